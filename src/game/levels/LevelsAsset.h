#pragma once
// Reading and writing the level catalogue file (assets/levels.json). Templates and meshes
// are stored by name; the composer resolves them.
#include <filesystem>
#include <string>

#include "engine/JsonFwd.h"
#include "game/levels/LevelsStorage.h"

namespace game {

/// Fills a catalogue from the parsed file; any fault throws engine::AssetError
/// "file: field: problem". Meshes are left empty (only their names are kept).
LevelsStorage LevelsStorageFromJson(const engine::json& j, const std::string& file);
/// Reads and checks the catalogue file.
LevelsStorage LoadLevelsStorage(const std::filesystem::path& file);
/// The catalogue as the file stores it.
engine::json LevelsStorageToJson(const LevelsStorage& storage);
/// Text of the file: indented, with every point on one line.
std::string FormatLevelsJson(const engine::json& j);
/// Writes the catalogue atomically (temporary file, then rename).
void SaveLevelsStorage(const LevelsStorage& storage, const std::filesystem::path& file);

}  // namespace game
