#pragma once
// The save text of the profile: compact JSON, one object per record, keys in declaration
// order, every stored field written (isFury never), enumerations as their numbers, floats
// as the shortest text that reads back to the same single-precision value, basicScale as
// {"x","y","z"}, a JsonDateTime as {"value"}.
//
// Reading matches keys by name. A key the text lacks
// keeps the field's first-run value (inside a list element: the element's made value, e.g.
// a task at level 0). Reading takes what it can, so a save of a newer version keeps its
// progress: a value that does not fit its field (wrong type, out of the field's range, an
// enumeration number that names no member, a non-finite float) keeps the field's first-run
// value; such a value inside a list element leaves that element out; a number where a flag
// is stored is its truth value. Each value left out is named. A number read whole that the
// game cannot play with (outside the range its field is played in) is mended to the nearest
// one it can, and named. A text cut short or damaged is read up to the damage (what follows
// keeps its first-run values). Keys of the profile this version does not know are kept and
// written back after the known ones. Only a text that does not start as a JSON object (or is
// nested deeper than any save) is not read at all.
#include <optional>
#include <string>
#include <vector>

#include "engine/JsonFwd.h"
#include "game/profile/Player.h"

namespace game {

class PlayerSave {
public:
    /// The profile as a JSON value in the save format.
    static engine::json ToJson(const Player& player);
    /// The save text (compact JSON).
    static std::string Write(const Player& player);
    struct Reading {
        /// The profile read; empty when the text is not a profile at all.
        std::optional<Player> player;
        /// Why not, when player is empty.
        std::string problem;
        /// The values the text holds that were left out, e.g. "worldType (out of range 0..2)".
        std::vector<std::string> unread;
        /// The values changed to ones the game can play, e.g. "basicSpeed: 0 is outside 1..10,
        /// mended to 1".
        std::vector<std::string> mended;
        /// Where the text stops being JSON, when it is cut short or damaged, e.g. "cut off or
        /// damaged from character 812 on (not JSON (...))"; the fields before it are read.
        std::string damage;
        /// The text was read whole and as it stands: nothing of it is lost by replacing it.
        bool Complete() const { return player && unread.empty() && mended.empty() && damage.empty(); }
    };
    /// Reads a save text. Raises no event.
    static Reading Read(const std::string& text);
};

}  // namespace game
