/*
 * Parses JSON text and turns the library's parse errors into exceptions that say what went wrong.
 * Stored text is checked for nesting before the parser sees it; files read by path skip that check
 * and keep their key order.
 */
#include "engine/Json.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {
// The nesting is counted before parsing, outside strings, so a deep text costs one pass.
bool DeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string and a
            // bracket after it is still not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, [[1]] passes and [[[ stops at its third bracket.
            if (++depth > maxDepth) return true;
        } else if (c == ']' || c == '}') {
            // Stray closers can take this below zero; the parser rejects such text.
            --depth;
        }
    }
    return false;
}
}  // namespace

sorted_json ParseStoredJson(std::string_view text, int maxDepth) {
    if (DeeperThan(text, maxDepth))
        throw std::runtime_error("nested deeper than " + std::to_string(maxDepth) + " levels");
    try {
        return sorted_json::parse(text);
    } catch (const sorted_json::parse_error& e) {
        throw std::runtime_error(std::string("not JSON (") + e.what() + ")");
    }
}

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
