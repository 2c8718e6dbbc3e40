#include "game/profile/PlayerSave.h"

#include "engine/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace game {

namespace {

using engine::json;

// Thrown inside Read only; it never leaves this file.
struct Unreadable {};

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

const json* Find(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

std::int64_t Integer(const json& v, std::int64_t lo, std::int64_t hi) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) throw Unreadable{};
        return static_cast<std::int64_t>(u);
    }
    if (!v.is_number_integer()) throw Unreadable{};
    const auto i = v.get<std::int64_t>();
    if (i < lo || i > hi) throw Unreadable{};
    return i;
}

void ReadInt(const json& obj, const char* key, std::int32_t& out) {
    if (const json* v = Find(obj, key))
        out = static_cast<std::int32_t>(
            Integer(*v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

template <class E>
void ReadEnum(const json& obj, const char* key, int maxValue, E& out) {
    if (const json* v = Find(obj, key)) out = static_cast<E>(Integer(*v, 0, maxValue));
}

void ReadWorld(const json& obj, const char* key, WorldType& out) {
    if (const json* v = Find(obj, key)) out = static_cast<WorldType>(Integer(*v, 0, WorldTypeCount - 1));
}

void ReadFloat(const json& obj, const char* key, float& out) {
    if (const json* v = Find(obj, key)) {
        if (!v->is_number()) throw Unreadable{};
        const auto f = static_cast<float>(v->get<double>());
        if (!std::isfinite(f)) throw Unreadable{};
        out = f;
    }
}

void ReadBool(const json& obj, const char* key, bool& out) {
    if (const json* v = Find(obj, key)) {
        if (!v->is_boolean()) throw Unreadable{};
        out = v->get<bool>();
    }
}

const json& Object(const json& v) {
    if (!v.is_object()) throw Unreadable{};
    return v;
}

const json* Array(const json& obj, const char* key) {
    const json* v = Find(obj, key);
    if (v && !v->is_array()) throw Unreadable{};
    return v;
}

void ReadDate(const json& obj, const char* key, JsonDateTime& out) {
    if (const json* v = Find(obj, key)) {
        const json& d = Object(*v);
        if (const json* value = Find(d, "value"))
            out.value =
                Integer(*value, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    }
}

void ReadCurrency(const json& obj, Currency& c) {
    ReadInt(obj, "_hard", c._hard);
    ReadInt(obj, "_soft", c._soft);
    ReadInt(obj, "_softTmp", c._softTmp);
    ReadInt(obj, "_hardTmp", c._hardTmp);
    ReadInt(obj, "collectedKey", c.collectedKey);
    ReadInt(obj, "moneyForAllTime", c.moneyForAllTime);
}

PlayerHero ReadHero(const json& v) {
    const json& obj = Object(v);
    PlayerHero h;
    ReadEnum(obj, "heroType", HeroTypeMax, h.heroType);
    if (const json* skins = Array(obj, "heroSkins")) {
        for (const json& s : *skins) {
            PlayerHeroSkin skin;
            ReadEnum(Object(s), "skinType", SkinTypeMax, skin.skinType);
            h.heroSkins.push_back(skin);
        }
    }
    return h;
}

PlayerTask ReadTask(const json& v) {
    const json& obj = Object(v);
    PlayerTask t;
    ReadEnum(obj, "taskType", TaskTypeMax, t.taskType);
    ReadInt(obj, "taskLevel", t.taskLevel);
    ReadInt(obj, "taskProgress", t.taskProgress);
    ReadEnum(obj, "heroType", HeroTypeMax, t.heroType);
    return t;
}

void ReadPlayer(const json& obj, Player& p) {
    ReadWorld(obj, "worldType", p.worldType);
    if (const json* a = Array(obj, "keyLevels")) {
        p.keyLevels.clear();
        for (const json& v : *a)
            p.keyLevels.push_back(static_cast<std::int32_t>(
                Integer(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
    }
    ReadInt(obj, "playerCurrentLevel", p.playerCurrentLevel);
    ReadInt(obj, "bonusLVLFrequency", p.bonusLVLFrequency);
    ReadInt(obj, "numberOfCompletePasses", p.numberOfCompletePasses);
    ReadInt(obj, "numberOfAllAttempt", p.numberOfAllAttempt);
    ReadFloat(obj, "basicSpeed", p.basicSpeed);
    ReadFloat(obj, "furySpeed", p.furySpeed);
    if (const json* s = Find(obj, "basicScale")) {
        const json& scale = Object(*s);
        ReadFloat(scale, "x", p.basicScale.x);
        ReadFloat(scale, "y", p.basicScale.y);
        ReadFloat(scale, "z", p.basicScale.z);
    }
    ReadFloat(obj, "furyScale", p.furyScale);
    ReadInt(obj, "furyTriggerValue", p.furyTriggerValue);
    ReadInt(obj, "furyCurrentValue", p.furyCurrentValue);
    ReadFloat(obj, "furyBasicTime", p.furyBasicTime);
    ReadFloat(obj, "furycurrentTime", p.furycurrentTime);
    if (const json* a = Array(obj, "playerAvailableHeroes")) {
        p.playerAvailableHeroes.clear();
        for (const json& v : *a) p.playerAvailableHeroes.push_back(ReadHero(v));
    }
    if (const json* a = Array(obj, "playerRefusedHeroes")) {
        p.playerRefusedHeroes.clear();
        for (const json& v : *a) p.playerRefusedHeroes.push_back(static_cast<HeroType>(Integer(v, 0, HeroTypeMax)));
    }
    ReadEnum(obj, "currentHero", HeroTypeMax, p.currentHero);
    ReadEnum(obj, "currentSkin", SkinTypeMax, p.currentSkin);
    ReadEnum(obj, "fittedHero", HeroTypeMax, p.fittedHero);
    ReadEnum(obj, "fittedSkin", SkinTypeMax, p.fittedSkin);
    ReadEnum(obj, "currentHeroInProgress", HeroTypeMax, p.currentHeroInProgress);
    ReadInt(obj, "playerLevel", p.playerLevel);
    ReadInt(obj, "playerExp", p.playerExp);
    ReadInt(obj, "playerWinsAmount", p.playerWinsAmount);
    if (const json* c = Find(obj, "currency")) ReadCurrency(Object(*c), p.currency);
    if (const json* a = Array(obj, "playerTasks")) {
        p.playerTasks.clear();
        for (const json& v : *a) p.playerTasks.push_back(ReadTask(v));
    }
    ReadInt(obj, "speedFuryLv", p.speedFuryLv);
    ReadInt(obj, "timeFuryLv", p.timeFuryLv);
    ReadInt(obj, "offlineMoneyLv", p.offlineMoneyLv);
    ReadDate(obj, "timeLastSession", p.timeLastSession);
    ReadBool(obj, "isRateUs", p.isRateUs);
    ReadDate(obj, "dateLastRateTry", p.dateLastRateTry);
    ReadBool(obj, "isGDRPUsed", p.isGDRPUsed);
    ReadBool(obj, "isMusicOn", p.isMusicOn);
    ReadBool(obj, "isSoundOn", p.isSoundOn);
    ReadBool(obj, "isVibrationcOn", p.isVibrationcOn);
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

std::optional<Player> PlayerSave::Read(const std::string& text) {
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    Player p = Player::FirstRunValues();
    try {
        ReadPlayer(root, p);
    } catch (const Unreadable&) {
        return std::nullopt;
    } catch (const json::exception&) {
        return std::nullopt;
    }
    return p;
}

}  // namespace game
