#pragma once
// The save text of the profile: compact JSON, one object per record, keys in declaration
// order, every stored field written (isFury never), enumerations as their numbers, floats
// as the shortest text that reads back to the same single-precision value, basicScale as
// {"x","y","z"}, a JsonDateTime as {"value"}.
//
// Reading matches keys by name and ignores keys it does not know. A key the text lacks
// keeps the field's first-run value (inside a list element: the element's made value, e.g.
// a task at level 0). Anything else that does not fit the format fails the whole text: not
// JSON, a value of the wrong type, a number out of its field's range (ints are 32-bit, the
// date 64-bit), a non-finite float, or an enumeration number that names no member.
#include <optional>
#include <string>

#include "engine/Json.h"
#include "game/profile/Player.h"

namespace game {

class PlayerSave {
public:
    /// The profile as a JSON value in the save format.
    static engine::json ToJson(const Player& player);
    /// The save text (compact JSON).
    static std::string Write(const Player& player);
    /// Reads a save text; nullopt when it cannot be read as a profile. Raises no event.
    static std::optional<Player> Read(const std::string& text);
};

}  // namespace game
