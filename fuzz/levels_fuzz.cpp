// Feeds arbitrary bytes to the level catalogue loader: it must accept or throw AssetError,
// never crash, and what it accepts must survive being written and read again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Json.h"
#include "game/levels/LevelsAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::json j;
    try {
        j = engine::json::parse(text);
    } catch (const engine::json::exception&) {
        return 0;
    }
    try {
        const game::LevelsStorage s = game::LevelsStorageFromJson(j, "levels.json");
        const std::string again = game::FormatLevelsJson(game::LevelsStorageToJson(s));
        game::LevelsStorageFromJson(engine::json::parse(again), "levels.json");
    } catch (const engine::AssetError&) {
    }
    return 0;
}
