#include "game/profile/PlayerSave.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "engine/Json.h"
#include "engine/NumberText.h"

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
    bool wholeElement = false;

    Place Inner(const char* key) const { return {path.empty() ? key : path + "." + key, unread, wholeElement}; }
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
        const Place element{at.path + "[" + std::to_string(i) + "]", at.unread, true};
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

// --- the records ---

// clang-format off
#define SMASHWAY_STORED(f)                                            \
    Field<R>{#f, [](const R& r) { return Put(r.f); },                 \
             [](R& r, const sorted_json& v, const Place& at) { Get(v, r.f, at); }}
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
        SMASHWAY_STORED(taskLevel),
        SMASHWAY_STORED(taskProgress),
        SMASHWAY_STORED(heroType),
    };
};

template <>
struct Stored<Currency> {
    using R = Currency;
    static constexpr Field<R> fields[] = {
        SMASHWAY_STORED(_hard),    SMASHWAY_STORED(_soft),        SMASHWAY_STORED(_softTmp),
        SMASHWAY_STORED(_hardTmp), SMASHWAY_STORED(collectedKey), SMASHWAY_STORED(moneyForAllTime),
    };
};

template <>
struct Stored<glm::vec3> {
    using R = glm::vec3;
    static constexpr Field<R> fields[] = {SMASHWAY_STORED(x), SMASHWAY_STORED(y), SMASHWAY_STORED(z)};
};

// Every field of the profile but isFury, which lives for one run.
template <>
struct Stored<Player> {
    using R = Player;
    static constexpr Field<R> fields[] = {
        SMASHWAY_STORED(worldType),
        SMASHWAY_STORED(keyLevels),
        SMASHWAY_STORED(playerCurrentLevel),
        SMASHWAY_STORED(bonusLVLFrequency),
        SMASHWAY_STORED(numberOfCompletePasses),
        SMASHWAY_STORED(numberOfAllAttempt),
        SMASHWAY_STORED(basicSpeed),
        SMASHWAY_STORED(furySpeed),
        SMASHWAY_STORED(basicScale),
        SMASHWAY_STORED(furyScale),
        SMASHWAY_STORED(furyTriggerValue),
        SMASHWAY_STORED(furyCurrentValue),
        SMASHWAY_STORED(furyBasicTime),
        SMASHWAY_STORED(furycurrentTime),
        SMASHWAY_STORED(playerAvailableHeroes),
        SMASHWAY_STORED(playerRefusedHeroes),
        SMASHWAY_STORED(currentHero),
        SMASHWAY_STORED(currentSkin),
        SMASHWAY_STORED(fittedHero),
        SMASHWAY_STORED(fittedSkin),
        SMASHWAY_STORED(currentHeroInProgress),
        SMASHWAY_STORED(playerLevel),
        SMASHWAY_STORED(playerExp),
        SMASHWAY_STORED(playerWinsAmount),
        SMASHWAY_STORED(currency),
        SMASHWAY_STORED(playerTasks),
        SMASHWAY_STORED(speedFuryLv),
        SMASHWAY_STORED(timeFuryLv),
        SMASHWAY_STORED(offlineMoneyLv),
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

}  // namespace

json PlayerSave::ToJson(const Player& p) { return Put(p); }

std::string PlayerSave::Write(const Player& player) { return ToJson(player).dump(); }

PlayerSave::Reading PlayerSave::Read(const std::string& text) {
    Reading out;
    try {
        const sorted_json root = engine::ParseStoredJson(text);
        if (!root.is_object()) {
            out.problem = std::string("not a JSON object but ") + root.type_name();
            return out;
        }
        Player p = Player::FirstRunValues();
        Get(root, p, Place{"", out.unread});
        out.player = std::move(p);
    } catch (const std::exception& e) {
        out.problem = e.what();
    }
    return out;
}

}  // namespace game
