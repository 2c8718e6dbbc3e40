#pragma once
// A top view of a built level, drawn in software and written as PNG.
#include <string>

namespace game {
class CurrentLevel;
}
namespace path {
class RoadPath;
}

namespace tools {

/// Draws the road with its walls, coins, key, start and finish; false when writing fails.
bool WritePreview(const path::RoadPath& road, const game::CurrentLevel& level, const std::string& file, int size = 900);

}  // namespace tools
