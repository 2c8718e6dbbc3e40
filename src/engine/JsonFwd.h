#pragma once
// The JSON types by name only, for headers whose signatures take or return them; the
// definitions (engine/Json.h) cost every includer seconds of compile.
#include <nlohmann/json_fwd.hpp>

namespace engine {

using json = nlohmann::ordered_json;
/// Keys looked up by name: parsing and building it stays n log n, where ordered_json's
/// linear key search makes a large object quadratic. For texts whose key order nobody needs.
using sorted_json = nlohmann::json;

}  // namespace engine
