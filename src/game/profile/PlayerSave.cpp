#include "game/profile/PlayerSave.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/Json.h"
#include "engine/NumberText.h"

namespace game {

namespace {

using engine::json;

// The shortest decimal of f, so 0.8f is written as 0.8, not 0.800000011920929. The reader
// goes through a double, and for a rare value (7.038531e-26) that double rounding lands on
// a neighbour: then the exact double of f is written instead.
json FloatValue(float f) {
    const double shortest = std::strtod(engine::ShortestFloatText(f).c_str(), nullptr);
    if (static_cast<float>(shortest) == f) return json(shortest);
    return json(static_cast<double>(f));
}

json Date(const JsonDateTime& d) {
    json j = json::object();
    j["value"] = d.value;
    return j;
}

template <class E>
json Enum(E v) {
    return json(static_cast<std::int32_t>(v));
}

json CurrencyJson(const Currency& c) {
    json j = json::object();
    j["_hard"] = c._hard;
    j["_soft"] = c._soft;
    j["_softTmp"] = c._softTmp;
    j["_hardTmp"] = c._hardTmp;
    j["collectedKey"] = c.collectedKey;
    j["moneyForAllTime"] = c.moneyForAllTime;
    return j;
}

json HeroJson(const PlayerHero& h) {
    json j = json::object();
    j["heroType"] = Enum(h.heroType);
    json skins = json::array();
    for (const PlayerHeroSkin& s : h.heroSkins) {
        json sj = json::object();
        sj["skinType"] = Enum(s.skinType);
        skins.push_back(std::move(sj));
    }
    j["heroSkins"] = std::move(skins);
    return j;
}

json TaskJson(const PlayerTask& t) {
    json j = json::object();
    j["taskType"] = Enum(t.taskType);
    j["taskLevel"] = t.taskLevel;
    j["taskProgress"] = t.taskProgress;
    j["heroType"] = Enum(t.heroType);
    return j;
}

// --- reading ---

using engine::sorted_json;

// Why one value could not be read; thrown by the leaf readers, caught where the value's
// field or list element is, so only that one is left out.
struct Bad {
    std::string why;
};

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

std::int32_t Int32(const sorted_json& v) {
    return static_cast<std::int32_t>(
        Integer(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

float Float(const sorted_json& v) {
    if (!v.is_number()) throw Bad{std::string("not a number but ") + v.type_name()};
    const auto f = static_cast<float>(v.get<double>());
    if (!std::isfinite(f)) throw Bad{"beyond single precision"};
    return f;
}

// A newer version may store a flag as a number: its truth value is what it meant.
bool Bool(const sorted_json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0.0;
    throw Bad{std::string("not true or false but ") + v.type_name()};
}

const sorted_json& Object(const sorted_json& v) {
    if (!v.is_object()) throw Bad{std::string("not an object but ") + v.type_name()};
    return v;
}

const sorted_json& Array(const sorted_json& v) {
    if (!v.is_array()) throw Bad{std::string("not a list but ") + v.type_name()};
    return v;
}

template <class E>
E Enum(const sorted_json& v, int maxValue) {
    return static_cast<E>(Integer(v, 0, maxValue));
}

std::int64_t DateValue(const sorted_json& v) {
    const sorted_json& d = Object(v);
    auto it = d.find("value");
    if (it == d.end()) return 0;
    return Integer(*it, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
}

PlayerHeroSkin Skin(const sorted_json& v) {
    PlayerHeroSkin skin;
    const sorted_json& obj = Object(v);
    if (auto it = obj.find("skinType"); it != obj.end()) skin.skinType = Enum<SkinType>(*it, SkinTypeMax);
    return skin;
}

// Reads the fields of one record into values that already hold the first-run ones; a field
// that cannot be read keeps its value and is named in unread.
class Reader {
public:
    Reader(const sorted_json& obj, std::string prefix, std::vector<std::string>& unread)
        : obj_(obj), prefix_(std::move(prefix)), unread_(unread) {}

    template <class F>
    void Field(const char* key, F&& read) {
        auto it = obj_.find(key);
        if (it == obj_.end()) return;
        try {
            read(*it);
        } catch (const Bad& b) {
            unread_.push_back(prefix_ + key + " (" + b.why + ")");
        }
    }

    void Int(const char* key, std::int32_t& out) {
        Field(key, [&](const sorted_json& v) { out = Int32(v); });
    }
    void Flt(const char* key, float& out) {
        Field(key, [&](const sorted_json& v) { out = Float(v); });
    }
    void Flag(const char* key, bool& out) {
        Field(key, [&](const sorted_json& v) { out = Bool(v); });
    }
    template <class E>
    void En(const char* key, int maxValue, E& out) {
        Field(key, [&](const sorted_json& v) { out = Enum<E>(v, maxValue); });
    }
    void Date(const char* key, JsonDateTime& out) {
        Field(key, [&](const sorted_json& v) { out.value = DateValue(v); });
    }
    /// A list whose elements are read one by one: one that cannot be read is left out.
    template <class T, class F>
    void List(const char* key, std::vector<T>& out, F&& element) {
        Field(key, [&](const sorted_json& v) {
            std::vector<T> read;
            const sorted_json& a = Array(v);
            for (std::size_t i = 0; i < a.size(); ++i) {
                try {
                    read.push_back(element(a[i], prefix_ + key + "[" + std::to_string(i) + "]."));
                } catch (const Bad& b) {
                    unread_.push_back(prefix_ + key + "[" + std::to_string(i) + "] (" + b.why + ")");
                }
            }
            out = std::move(read);
        });
    }

private:
    const sorted_json& obj_;
    std::string prefix_;
    std::vector<std::string>& unread_;
};

// Inside a list element a value that cannot be read leaves the whole element out (a hero
// of a newer version is not half-owned), apart from its own skins, left out one by one.
PlayerHero Hero(const sorted_json& v, const std::string& where, std::vector<std::string>& unread) {
    const sorted_json& obj = Object(v);
    PlayerHero h;
    if (auto it = obj.find("heroType"); it != obj.end()) h.heroType = Enum<HeroType>(*it, HeroTypeMax);
    if (auto it = obj.find("heroSkins"); it != obj.end()) {
        const sorted_json& skins = Array(*it);
        for (std::size_t i = 0; i < skins.size(); ++i) {
            try {
                h.heroSkins.push_back(Skin(skins[i]));
            } catch (const Bad& b) {
                unread.push_back(where + "heroSkins[" + std::to_string(i) + "] (" + b.why + ")");
            }
        }
    }
    return h;
}

PlayerTask Task(const sorted_json& v) {
    const sorted_json& obj = Object(v);
    PlayerTask t;
    if (auto it = obj.find("taskType"); it != obj.end()) t.taskType = Enum<TaskType>(*it, TaskTypeMax);
    if (auto it = obj.find("taskLevel"); it != obj.end()) t.taskLevel = Int32(*it);
    if (auto it = obj.find("taskProgress"); it != obj.end()) t.taskProgress = Int32(*it);
    if (auto it = obj.find("heroType"); it != obj.end()) t.heroType = Enum<HeroType>(*it, HeroTypeMax);
    return t;
}

void ReadCurrency(const sorted_json& obj, Currency& c, std::vector<std::string>& unread) {
    Reader r(obj, "currency.", unread);
    r.Int("_hard", c._hard);
    r.Int("_soft", c._soft);
    r.Int("_softTmp", c._softTmp);
    r.Int("_hardTmp", c._hardTmp);
    r.Int("collectedKey", c.collectedKey);
    r.Int("moneyForAllTime", c.moneyForAllTime);
}

void ReadPlayer(const sorted_json& obj, Player& p, std::vector<std::string>& unread) {
    Reader r(obj, "", unread);
    r.En("worldType", WorldTypeCount - 1, p.worldType);
    r.List("keyLevels", p.keyLevels, [](const sorted_json& v, const std::string&) { return Int32(v); });
    r.Int("playerCurrentLevel", p.playerCurrentLevel);
    r.Int("bonusLVLFrequency", p.bonusLVLFrequency);
    r.Int("numberOfCompletePasses", p.numberOfCompletePasses);
    r.Int("numberOfAllAttempt", p.numberOfAllAttempt);
    r.Flt("basicSpeed", p.basicSpeed);
    r.Flt("furySpeed", p.furySpeed);
    r.Field("basicScale", [&](const sorted_json& v) {
        Reader s(Object(v), "basicScale.", unread);
        s.Flt("x", p.basicScale.x);
        s.Flt("y", p.basicScale.y);
        s.Flt("z", p.basicScale.z);
    });
    r.Flt("furyScale", p.furyScale);
    r.Int("furyTriggerValue", p.furyTriggerValue);
    r.Int("furyCurrentValue", p.furyCurrentValue);
    r.Flt("furyBasicTime", p.furyBasicTime);
    r.Flt("furycurrentTime", p.furycurrentTime);
    r.List("playerAvailableHeroes", p.playerAvailableHeroes,
           [&](const sorted_json& v, const std::string& where) { return Hero(v, where, unread); });
    r.List("playerRefusedHeroes", p.playerRefusedHeroes,
           [](const sorted_json& v, const std::string&) { return Enum<HeroType>(v, HeroTypeMax); });
    r.En("currentHero", HeroTypeMax, p.currentHero);
    r.En("currentSkin", SkinTypeMax, p.currentSkin);
    r.En("fittedHero", HeroTypeMax, p.fittedHero);
    r.En("fittedSkin", SkinTypeMax, p.fittedSkin);
    r.En("currentHeroInProgress", HeroTypeMax, p.currentHeroInProgress);
    r.Int("playerLevel", p.playerLevel);
    r.Int("playerExp", p.playerExp);
    r.Int("playerWinsAmount", p.playerWinsAmount);
    r.Field("currency", [&](const sorted_json& v) { ReadCurrency(Object(v), p.currency, unread); });
    r.List("playerTasks", p.playerTasks, [](const sorted_json& v, const std::string&) { return Task(v); });
    r.Int("speedFuryLv", p.speedFuryLv);
    r.Int("timeFuryLv", p.timeFuryLv);
    r.Int("offlineMoneyLv", p.offlineMoneyLv);
    r.Date("timeLastSession", p.timeLastSession);
    r.Flag("isRateUs", p.isRateUs);
    r.Date("dateLastRateTry", p.dateLastRateTry);
    r.Flag("isGDRPUsed", p.isGDRPUsed);
    r.Flag("isMusicOn", p.isMusicOn);
    r.Flag("isSoundOn", p.isSoundOn);
    r.Flag("isVibrationcOn", p.isVibrationcOn);
}

}  // namespace

json PlayerSave::ToJson(const Player& p) {
    json j = json::object();
    j["worldType"] = Enum(p.worldType);
    j["keyLevels"] = json::array();
    for (std::int32_t k : p.keyLevels) j["keyLevels"].push_back(k);
    j["playerCurrentLevel"] = p.playerCurrentLevel;
    j["bonusLVLFrequency"] = p.bonusLVLFrequency;
    j["numberOfCompletePasses"] = p.numberOfCompletePasses;
    j["numberOfAllAttempt"] = p.numberOfAllAttempt;
    j["basicSpeed"] = FloatValue(p.basicSpeed);
    j["furySpeed"] = FloatValue(p.furySpeed);
    json scale = json::object();
    scale["x"] = FloatValue(p.basicScale.x);
    scale["y"] = FloatValue(p.basicScale.y);
    scale["z"] = FloatValue(p.basicScale.z);
    j["basicScale"] = std::move(scale);
    j["furyScale"] = FloatValue(p.furyScale);
    j["furyTriggerValue"] = p.furyTriggerValue;
    j["furyCurrentValue"] = p.furyCurrentValue;
    j["furyBasicTime"] = FloatValue(p.furyBasicTime);
    j["furycurrentTime"] = FloatValue(p.furycurrentTime);
    j["playerAvailableHeroes"] = json::array();
    for (const PlayerHero& h : p.playerAvailableHeroes) j["playerAvailableHeroes"].push_back(HeroJson(h));
    j["playerRefusedHeroes"] = json::array();
    for (HeroType h : p.playerRefusedHeroes) j["playerRefusedHeroes"].push_back(Enum(h));
    j["currentHero"] = Enum(p.currentHero);
    j["currentSkin"] = Enum(p.currentSkin);
    j["fittedHero"] = Enum(p.fittedHero);
    j["fittedSkin"] = Enum(p.fittedSkin);
    j["currentHeroInProgress"] = Enum(p.currentHeroInProgress);
    j["playerLevel"] = p.playerLevel;
    j["playerExp"] = p.playerExp;
    j["playerWinsAmount"] = p.playerWinsAmount;
    j["currency"] = CurrencyJson(p.currency);
    j["playerTasks"] = json::array();
    for (const PlayerTask& t : p.playerTasks) j["playerTasks"].push_back(TaskJson(t));
    j["speedFuryLv"] = p.speedFuryLv;
    j["timeFuryLv"] = p.timeFuryLv;
    j["offlineMoneyLv"] = p.offlineMoneyLv;
    j["timeLastSession"] = Date(p.timeLastSession);
    j["isRateUs"] = p.isRateUs;
    j["dateLastRateTry"] = Date(p.dateLastRateTry);
    j["isGDRPUsed"] = p.isGDRPUsed;
    j["isMusicOn"] = p.isMusicOn;
    j["isSoundOn"] = p.isSoundOn;
    j["isVibrationcOn"] = p.isVibrationcOn;
    return j;
}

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
        ReadPlayer(root, p, out.unread);
        out.player = std::move(p);
    } catch (const std::exception& e) {
        out.problem = e.what();
    }
    return out;
}

}  // namespace game
