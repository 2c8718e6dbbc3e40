#include "game/profile/PlayerSave.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "engine/Json.h"
#include "engine/NumberText.h"
#include "game/core/GameBaseParameters.h"

namespace game {

namespace {

using engine::json;
using engine::sorted_json;

// Why one value could not be read; thrown by the leaf readers, caught where the value's
// field or list element is, so only that one is left out.
struct Bad {
    std::string why;
};

// Where a value is read: its name in the list of values left out, and whether it belongs to
// a list element, where a value that cannot be read leaves the whole element out (a hero of
// a newer version is not half-owned) instead of keeping its first-run value.
struct Place {
    std::string path;
    std::vector<std::string>& unread;
    std::vector<std::string>& mended;
    bool wholeElement = false;

    Place Inner(const char* key) const { return {path.empty() ? key : path + "." + key, unread, mended, wholeElement}; }
    Place Element(std::size_t i) const { return {path + "[" + std::to_string(i) + "]", unread, mended, true}; }
};

// One stored field of a record: its key and how its value is written and read.
template <class R>
struct Field {
    const char* key;
    json (*write)(const R&);
    void (*read)(R&, const sorted_json&, const Place&);
};

// The stored fields of each record, in save order; specialised below for every record.
template <class R>
struct Stored {};

template <class R>
concept Record = requires {
    Stored<R>::fields;
};

// The highest number of each stored enumeration.
constexpr int Highest(WorldType) { return WorldTypeCount - 1; }
constexpr int Highest(HeroType) { return HeroTypeMax; }
constexpr int Highest(SkinType) { return SkinTypeMax; }
constexpr int Highest(TaskType) { return TaskTypeMax; }

// --- writing ---

json Put(std::int32_t v) { return json(v); }

// The shortest decimal of f, so 0.8f is written as 0.8, not 0.800000011920929. The reader
// goes through a double, and for a rare value (7.038531e-26) that double rounding lands on
// a neighbour: then the exact double of f is written instead.
json Put(float f) {
    const double shortest = std::strtod(engine::ShortestFloatText(f).c_str(), nullptr);
    if (static_cast<float>(shortest) == f) return json(shortest);
    return json(static_cast<double>(f));
}

json Put(bool v) { return json(v); }

template <class E>
requires std::is_enum_v<E> json Put(E v) { return json(static_cast<std::int32_t>(v)); }

json Put(const JsonDateTime& d) {
    json j = json::object();
    j["value"] = d.value;
    return j;
}

template <Record R>
json Put(const R& r) {
    json j = json::object();
    for (const Field<R>& f : Stored<R>::fields) j[f.key] = f.write(r);
    return j;
}

template <class T>
json Put(const std::vector<T>& list) {
    json j = json::array();
    for (const T& e : list) j.push_back(Put(e));
    return j;
}

// --- reading ---

std::int64_t Integer(const sorted_json& v, std::int64_t lo, std::int64_t hi) {
    const auto range = [&] { return Bad{"out of range " + std::to_string(lo) + ".." + std::to_string(hi)}; };
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) throw range();
        return static_cast<std::int64_t>(v.get<std::uint64_t>());
    }
    if (!v.is_number_integer()) throw Bad{std::string("not an integer but ") + v.type_name()};
    const auto i = v.get<std::int64_t>();
    if (i < lo || i > hi) throw range();
    return i;
}

const sorted_json& Object(const sorted_json& v) {
    if (!v.is_object()) throw Bad{std::string("not an object but ") + v.type_name()};
    return v;
}

const sorted_json& Array(const sorted_json& v) {
    if (!v.is_array()) throw Bad{std::string("not a list but ") + v.type_name()};
    return v;
}

void Get(const sorted_json& v, std::int32_t& out, const Place&) {
    out = static_cast<std::int32_t>(
        Integer(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void Get(const sorted_json& v, float& out, const Place&) {
    if (!v.is_number()) throw Bad{std::string("not a number but ") + v.type_name()};
    const auto f = static_cast<float>(v.get<double>());
    if (!std::isfinite(f)) throw Bad{"beyond single precision"};
    out = f;
}

// A newer version may store a flag as a number: its truth value is what it meant.
void Get(const sorted_json& v, bool& out, const Place&) {
    if (v.is_boolean()) {
        out = v.get<bool>();
    } else if (v.is_number()) {
        out = v.get<double>() != 0.0;
    } else {
        throw Bad{std::string("not true or false but ") + v.type_name()};
    }
}

template <class E>
requires std::is_enum_v<E>
void Get(const sorted_json& v, E& out, const Place&) { out = static_cast<E>(Integer(v, 0, Highest(E{}))); }

// A date is one value: an object without "value" is the zero date.
void Get(const sorted_json& v, JsonDateTime& out, const Place&) {
    const sorted_json& d = Object(v);
    auto it = d.find("value");
    out.value = it == d.end()
                    ? 0
                    : Integer(*it, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
}

// Reads the fields the text has onto values that already hold the first-run ones (inside a
// list element: the element's made value); a key the record does not know is ignored.
template <Record R>
void Get(const sorted_json& v, R& r, const Place& at) {
    const sorted_json& obj = Object(v);
    for (const Field<R>& f : Stored<R>::fields) {
        auto it = obj.find(f.key);
        if (it == obj.end()) continue;
        const Place inner = at.Inner(f.key);
        if (at.wholeElement) {
            f.read(r, *it, inner);
            continue;
        }
        try {
            f.read(r, *it, inner);
        } catch (const Bad& b) {
            at.unread.push_back(inner.path + " (" + b.why + ")");
        }
    }
}

// A list is read element by element: one that cannot be read is left out and named.
template <class T>
void Get(const sorted_json& v, std::vector<T>& out, const Place& at) {
    const sorted_json& a = Array(v);
    std::vector<T> read;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Place element = at.Element(i);
        try {
            T e{};
            Get(a[i], e, element);
            read.push_back(std::move(e));
        } catch (const Bad& b) {
            at.unread.push_back(element.path + " (" + b.why + ")");
        }
    }
    out = std::move(read);
}

// --- what the game can play ---

// A number as the save text writes it, without a trailing ".0".
std::string Text(std::int32_t v) { return std::to_string(v); }
std::string Text(float v) {
    std::string t = Put(v).dump();
    if (t.ends_with(".0")) t.resize(t.size() - 2);
    return t;
}
std::string Text(double v) {
    return v == std::floor(v) && std::abs(v) < 1e10 ? std::to_string(static_cast<std::int64_t>(v))
                                                    : Text(static_cast<float>(v));
}

// A number read whole that the game cannot play with (a speed of 0 never reaches the finish, a
// count at the int32 limit overflows the next step) becomes the nearest one it can, named.
template <class T>
void Mend(T& out, double lo, double hi, const sorted_json& v, const Place& at) {
    const double x = static_cast<double>(out);
    if (x >= lo && x <= hi) return;
    out = static_cast<T>(x < lo ? lo : hi);
    at.mended.push_back(at.path + ": " + v.dump() + " is outside " + Text(lo) + ".." + Text(hi) + ", mended to " +
                        Text(out));
}

template <class T>
void GetIn(const sorted_json& v, T& out, double lo, double hi, const Place& at) {
    Get(v, out, at);
    Mend(out, lo, hi, v, at);
}

// In a list of numbers one outside the range is left out: a level that is not in the world
// has no key to remember.
void GetIn(const sorted_json& v, std::vector<std::int32_t>& out, double lo, double hi, const Place& at) {
    const sorted_json& a = Array(v);
    std::vector<std::int32_t> read;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Place element = at.Element(i);
        std::int32_t e = 0;
        try {
            Get(a[i], e, element);
        } catch (const Bad& b) {
            at.unread.push_back(element.path + " (" + b.why + ")");
            continue;
        }
        if (e >= lo && e <= hi) {
            read.push_back(e);
        } else {
            at.mended.push_back(element.path + ": " + a[i].dump() + " is outside " + Text(lo) + ".." + Text(hi) +
                                ", left out");
        }
    }
    out = std::move(read);
}

// Counts, coins, levels of tasks and upgrades: never negative; every step on them saturates.
constexpr double kCount = std::numeric_limits<std::int32_t>::max();
// Speeds in units per second: the walls and jumps are tuned for 5 (10 in fury), and every wall
// is still met at 10; a fury speed that upgrades raise stops near 60 in single precision.
constexpr double kSlowest = 1, kFastest = 10, kFastestFury = 100;
// The hero's scale, and fury seconds (upgrades stop them near 60 as well).
constexpr double kSmallest = 0.1, kLargest = 10;
constexpr double kShortestFury = 1, kLongestFury = 100;

// --- the records ---

// clang-format off
#define SMASHWAY_STORED(f)                                            \
    Field<R>{#f, [](const R& r) { return Put(r.f); },                 \
             [](R& r, const sorted_json& v, const Place& at) { Get(v, r.f, at); }}
// A stored number the game plays only within lo..hi.
#define SMASHWAY_IN(f, lo, hi)                                        \
    Field<R>{#f, [](const R& r) { return Put(r.f); },                 \
             [](R& r, const sorted_json& v, const Place& at) { GetIn(v, r.f, lo, hi, at); }}
// clang-format on

template <>
struct Stored<PlayerHeroSkin> {
    using R = PlayerHeroSkin;
    static constexpr Field<R> fields[] = {SMASHWAY_STORED(skinType)};
};

template <>
struct Stored<PlayerHero> {
    using R = PlayerHero;
    static constexpr Field<R> fields[] = {SMASHWAY_STORED(heroType), SMASHWAY_STORED(heroSkins)};
};

template <>
struct Stored<PlayerTask> {
    using R = PlayerTask;
    static constexpr Field<R> fields[] = {
        SMASHWAY_STORED(taskType),
        SMASHWAY_IN(taskLevel, 0, kCount),
        SMASHWAY_IN(taskProgress, 0, kCount),
        SMASHWAY_STORED(heroType),
    };
};

template <>
struct Stored<Currency> {
    using R = Currency;
    static constexpr Field<R> fields[] = {
        SMASHWAY_IN(_hard, 0, kCount),
        SMASHWAY_IN(_soft, 0, kCount),
        SMASHWAY_IN(_softTmp, 0, kCount),
        SMASHWAY_IN(_hardTmp, 0, kCount),
        // No more keys than the slots that show them: the boxes panel lets go at 0 keys only.
        SMASHWAY_IN(collectedKey, 0, GameBaseParameters::ShownKeySlots),
        SMASHWAY_IN(moneyForAllTime, 0, kCount),
    };
};

template <>
struct Stored<glm::vec3> {
    using R = glm::vec3;
    static constexpr Field<R> fields[] = {
        SMASHWAY_IN(x, kSmallest, kLargest),
        SMASHWAY_IN(y, kSmallest, kLargest),
        SMASHWAY_IN(z, kSmallest, kLargest),
    };
};

// Every field of the profile but isFury, which lives for one run.
template <>
struct Stored<Player> {
    using R = Player;
    static constexpr Field<R> fields[] = {
        SMASHWAY_STORED(worldType),
        SMASHWAY_IN(keyLevels, 0, LevelsPerWorld - 1),
        SMASHWAY_IN(playerCurrentLevel, 1, LevelsPerWorld),
        SMASHWAY_IN(bonusLVLFrequency, 0, kCount),
        SMASHWAY_IN(numberOfCompletePasses, 0, kCount),
        SMASHWAY_IN(numberOfAllAttempt, 0, kCount),
        SMASHWAY_IN(basicSpeed, kSlowest, kFastest),
        SMASHWAY_IN(furySpeed, kSlowest, kFastestFury),
        SMASHWAY_STORED(basicScale),
        SMASHWAY_IN(furyScale, kSmallest, kLargest),
        SMASHWAY_IN(furyTriggerValue, 1, kCount),
        SMASHWAY_IN(furyCurrentValue, 0, kCount),
        SMASHWAY_IN(furyBasicTime, kShortestFury, kLongestFury),
        SMASHWAY_IN(furycurrentTime, kShortestFury, kLongestFury),
        SMASHWAY_STORED(playerAvailableHeroes),
        SMASHWAY_STORED(playerRefusedHeroes),
        SMASHWAY_STORED(currentHero),
        SMASHWAY_STORED(currentSkin),
        SMASHWAY_STORED(fittedHero),
        SMASHWAY_STORED(fittedSkin),
        SMASHWAY_STORED(currentHeroInProgress),
        SMASHWAY_IN(playerLevel, 0, kCount),
        SMASHWAY_IN(playerExp, 0, kCount),
        SMASHWAY_IN(playerWinsAmount, 0, kCount),
        SMASHWAY_STORED(currency),
        SMASHWAY_STORED(playerTasks),
        SMASHWAY_IN(speedFuryLv, 0, kCount),
        SMASHWAY_IN(timeFuryLv, 0, kCount),
        SMASHWAY_IN(offlineMoneyLv, 0, kCount),
        SMASHWAY_STORED(timeLastSession),
        SMASHWAY_STORED(isRateUs),
        SMASHWAY_STORED(dateLastRateTry),
        SMASHWAY_STORED(isGDRPUsed),
        SMASHWAY_STORED(isMusicOn),
        SMASHWAY_STORED(isSoundOn),
        SMASHWAY_STORED(isVibrationcOn),
    };
};

#undef SMASHWAY_STORED
#undef SMASHWAY_IN

// --- a text cut short or damaged ---

// Where the text stops being JSON (0-based), or nullopt when it is no JSON object at all.
std::optional<std::size_t> DamageAt(const std::string& text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos || text[start] != '{') return std::nullopt;
    try {
        const sorted_json whole = sorted_json::parse(text);
    } catch (const sorted_json::parse_error& e) {
        return std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    }
    return std::nullopt;
}

bool Bare(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-'; }

// The text up to the last whole value before damage, with the brackets still open closed after
// it. A value is whole when it ends before the damage: a string at its quote, a list or record
// at its bracket, a number only at what follows it (1 may be the start of 14). A record inside a
// list is never cut, so a hero is not half-owned: the whole element is left out. The text up to
// damage is JSON so far (the parser got there), so keys and values alternate as they should.
std::string Closed(const std::string& text, std::size_t damage) {
    struct Open {
        char close;
        bool element;  // a value of a list
        bool keyNext;  // a record whose next string is a key
    };
    std::vector<Open> open;
    std::size_t wholeTo = 0;
    std::string closers;
    auto whole = [&](std::size_t end) {
        for (const Open& o : open)
            if (o.element) return;
        wholeTo = end;
        closers.clear();
        for (auto it = open.rbegin(); it != open.rend(); ++it) closers += it->close;
    };
    bool inString = false, escaped = false;
    std::size_t bare = std::string::npos;  // start of a number or literal being read
    for (std::size_t i = 0; i < damage; ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
                if (!open.empty() && open.back().keyNext) {
                    open.back().keyNext = false;
                } else {
                    whole(i + 1);
                }
            }
            continue;
        }
        if (bare != std::string::npos) {
            if (Bare(c)) continue;
            bare = std::string::npos;
            whole(i);
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '{':
            case '[': {
                const bool element = !open.empty() && open.back().close == ']';
                open.push_back({c == '{' ? '}' : ']', element, c == '{'});
                whole(i + 1);
                break;
            }
            case '}':
            case ']':
                if (!open.empty()) open.pop_back();
                if (!open.empty()) whole(i + 1);
                break;
            case ',':
                if (!open.empty() && open.back().close == '}') open.back().keyNext = true;
                break;
            default:
                if (Bare(c)) bare = i;
                break;
        }
    }
    if (bare != std::string::npos) {
        const std::string_view last(text.data() + bare, damage - bare);
        if (last == "true" || last == "false" || last == "null") whole(damage);
    }
    return text.substr(0, wholeTo) + closers;
}

// The key and value of every key of obj that no stored field of the profile has.
std::vector<std::pair<std::string, std::string>> Unknown(const sorted_json& obj) {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = it.key() == "isFury";  // run-time only: a text that has it gets it dropped
        for (const Field<Player>& f : Stored<Player>::fields) known = known || it.key() == f.key;
        if (!known) out.emplace_back(it.key(), it->dump(-1, ' ', false, sorted_json::error_handler_t::replace));
    }
    return out;
}

}  // namespace

json PlayerSave::ToJson(const Player& p) {
    json j = Put(p);
    // Unknown keys are distinct from the stored ones and from each other: appended as they are,
    // with no key search.
    for (const auto& [key, value] : p.unknownKeys) j.get_ref<json::object_t&>().emplace_back(key, json::parse(value));
    return j;
}

std::string PlayerSave::Write(const Player& player) { return ToJson(player).dump(); }

PlayerSave::Reading PlayerSave::Read(const std::string& text) {
    Reading out;
    try {
        sorted_json root;
        try {
            root = engine::ParseStoredJson(text);
        } catch (const std::runtime_error& e) {
            const std::optional<std::size_t> damage =
                std::string_view(e.what()).starts_with("not JSON") ? DamageAt(text) : std::nullopt;
            if (!damage) throw;
            // A cut or damaged save still holds the fields before the damage.
            root = engine::ParseStoredJson(Closed(text, *damage));
            out.damage = "cut off or damaged from character " + std::to_string(*damage) + " on (" + e.what() + ")";
        }
        if (!root.is_object()) {
            out.problem = std::string("not a JSON object but ") + root.type_name();
            return out;
        }
        Player p = Player::FirstRunValues();
        Get(root, p, Place{"", out.unread, out.mended});
        p.unknownKeys = Unknown(root);
        out.player = std::move(p);
    } catch (const std::exception& e) {
        out = Reading{};
        out.problem = e.what();
    }
    return out;
}

}  // namespace game
