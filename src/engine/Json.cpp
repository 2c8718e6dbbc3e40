#include "engine/Json.h"

#include <fstream>
#include <sstream>

namespace engine {

json ReadJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path.string() + ": cannot open the file");
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return json::parse(ss.str());
    } catch (const json::parse_error& e) {
        throw AssetError(path.string() + ": not valid JSON (" + e.what() + ")");
    }
}

}  // namespace engine
