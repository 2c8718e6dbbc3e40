// The store file's reader against a JSON reader: a text it reads whole is one the JSON reader
// takes as an object of strings, to the same values, and every such text with distinct keys
// it reads whole. Whatever it reads, damaged or not, the store writes and reads back whole.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Json.h"
#include "engine/StoreText.h"

namespace {

// The JSON reader's values when the text is an object of strings, and whether a key of it
// comes twice (the reader keeps the last one then).
struct Reference {
    std::optional<std::map<std::string, std::string>> values;
    bool twice = false;
};

Reference ReadWithJson(const std::string& text) {
    Reference ref;
    std::size_t keys = 0;
    try {
        const engine::sorted_json j = engine::sorted_json::parse(
            text, [&](int depth, engine::sorted_json::parse_event_t event, engine::sorted_json&) {
                if (event == engine::sorted_json::parse_event_t::key && depth == 1) ++keys;
                return true;
            });
        if (!j.is_object()) return ref;
        std::map<std::string, std::string> values;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!it.value().is_string()) return ref;
            values.emplace(it.key(), it.value().get<std::string>());
        }
        ref.twice = keys != values.size();
        ref.values = std::move(values);
    } catch (const std::exception&) {
    }
    return ref;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::StoreReading read = engine::ReadStoreText(text);

    const Reference ref = ReadWithJson(text);
    if (read.Whole() && (!ref.values || ref.twice || *ref.values != read.values)) __builtin_trap();
    // The JSON reader stops at a NUL byte as at the end of the text; what follows is damage
    // to the store's reader (bytes past the end), which still reads the same keys.
    const bool nul = text.find('\0') != std::string::npos;
    if (ref.values && !ref.twice && !read.Whole() && (!nul || read.values != *ref.values)) __builtin_trap();

    // What was read is valid text for the store's writer (which refuses bad UTF-8).
    const std::string written = engine::sorted_json(read.values).dump();
    const engine::StoreReading again = engine::ReadStoreText(written);
    if (!again.Whole() || again.values != read.values) __builtin_trap();
    return 0;
}
