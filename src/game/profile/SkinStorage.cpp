/*
 * Builds the hero and skin catalogue from JSON and stops with an AssetError at the first problem,
 * naming the source and the place in it. Load reads the file and passes it to FromJson, which uses
 * a Reader for the checks. Materials are read first into a table by name, then heroes and their
 * skins, whose material lists are resolved against that table. The storage is returned only when
 * everything has passed, so callers never get a half-read catalogue.
 */
#include "game/profile/SkinStorage.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "engine/Json.h"
#include "game/profile/ProfileNames.h"

namespace game {

namespace {

using engine::AssetError;
using engine::json;

// Keys every catalogue object may hold; anything else is a typo worth stopping for.
const std::set<std::string> kRootKeys = {"materials", "heroes"};
// A new field must be added both here and in ReadHero; a key missing from this set makes a file
// that uses it fail to load.
const std::set<std::string> kHeroKeys = {"heroType", "heroName", "heroCosthard", "heroIcon", "heroPrefab", "heroSkins"};
const std::set<std::string> kSkinKeys = {"skinType", "skinName", "skinDeccription", "currencyType",
                                         "skinCost", "skinIcon", "skinMaterials",   "additionalSkinMaterials"};
const std::set<std::string> kMaterialKeys = {"shader", "color", "texture", "tiling", "offset", "emission"};
// MaterialList also relies on the spelling "fury" to recognise the overlay.
const std::set<std::string> kShaders = {"lit", "unlit", "fury", "water"};

using MaterialTable = std::map<std::string, std::shared_ptr<engine::Material>>;

// Checks and converts JSON values. The where argument carries the path walked so far, such as
// heroes[0].heroSkins[2], so that an error points at the exact entry.
struct Reader {
    std::string file;

    // Never returns, which lets the callers use a value right after its check without an else
    // branch.
    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
        throw AssetError(file + ": " + where + ": " + problem);
    }
    void OnlyKeys(const json& j, const std::set<std::string>& keys, const std::string& where) const {
        if (!j.is_object()) Fail(where, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!keys.count(it.key())) Fail(where + "." + it.key(), "unknown field");
    }
    // The reference points into j, so the JSON must outlive its use.
    const json& Get(const json& j, const std::string& key, const std::string& where) const {
        auto it = j.find(key);
        if (it == j.end()) Fail(where + "." + key, "missing");
        return *it;
    }
    // An absent optional field gives an empty string, but a present one must still be a string. A
    // required field must also be non-empty.
    std::string Text(const json& j, const std::string& key, const std::string& where, bool required) const {
        if (!required && !j.contains(key)) return {};
        const json& v = Get(j, key, where);
        if (!v.is_string()) Fail(where + "." + key, "expected a string");
        if (required && v.get_ref<const std::string&>().empty()) Fail(where + "." + key, "must not be empty");
        return v.get<std::string>();
    }
    std::int32_t Price(const json& j, const std::string& key, const std::string& where) const {
        const json& v = Get(j, key, where);
        // Refuses anything written as a fraction, even 5.0.
        if (!v.is_number_integer()) Fail(where + "." + key, "expected a whole number");
        // Read as 64 bits so that a number above the int32 limit can be seen and refused, not
        // silently cut. An unsigned number too large even for that turns negative and fails the
        // same check.
        const auto x = v.get<std::int64_t>();
        if (x < 0 || x > std::numeric_limits<std::int32_t>::max())
            Fail(where + "." + key, "out of range 0..2147483647");
        return static_cast<std::int32_t>(x);
    }
    // Accepts names only, never numbers, and "None" passes; ReadHero therefore rejects it
    // separately.
    template <class E>
    E Enum(const json& j, const std::string& key, const std::string& where) const {
        const json& v = Get(j, key, where);
        E out{};
        if (!v.is_string() || !Parse(v.get_ref<const std::string&>(), out))
            Fail(where + "." + key, "unknown name " + v.dump());
        return out;
    }
    glm::vec4 Vec(const json& v, std::size_t minSize, std::size_t maxSize, float fill, const std::string& where) const {
        if (!v.is_array() || v.size() < minSize || v.size() > maxSize)
            Fail(where, "expected " + std::to_string(minSize) + " to " + std::to_string(maxSize) + " numbers");
        // Components the array leaves out keep the fill value: the colour [1, 0, 0] with fill 1
        // becomes (1, 0, 0, 1), while an emission of three numbers gets 0 as its fourth.
        glm::vec4 out(fill);
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) Fail(where, "expected numbers");
            out[static_cast<int>(i)] = static_cast<float>(v[i].get<double>());
        }
        return out;
    }

    // Optional fields that are absent keep the defaults of engine::Material, except texture, which
    // becomes empty.
    MaterialTable Materials(const json& root) const {
        MaterialTable table;
        const json& all = Get(root, "materials", "");
        if (!all.is_object()) Fail("materials", "expected an object of named materials");
        for (auto it = all.begin(); it != all.end(); ++it) {
            const std::string where = "materials." + it.key();
            const json& m = it.value();
            OnlyKeys(m, kMaterialKeys, where);
            auto mat = std::make_shared<engine::Material>();
            mat->name = it.key();
            if (m.contains("shader")) {
                mat->shader = Text(m, "shader", where, true);
                if (!kShaders.count(mat->shader)) Fail(where + ".shader", "unknown shader '" + mat->shader + "'");
            }
            if (m.contains("color")) mat->color = Vec(m["color"], 3, 4, 1.f, where + ".color");
            mat->texture = Text(m, "texture", where, false);
            if (m.contains("tiling")) mat->tiling = glm::vec2(Vec(m["tiling"], 2, 2, 0.f, where + ".tiling"));
            if (m.contains("offset")) mat->offset = glm::vec2(Vec(m["offset"], 2, 2, 0.f, where + ".offset"));
            if (m.contains("emission")) mat->emission = Vec(m["emission"], 3, 4, 0.f, where + ".emission");
            table[it.key()] = mat;
        }
        return table;
    }

    // Resolves names to the table's own objects, so skins that name the same material share it,
    // and changing it through one skin shows on the others. An optional list may be absent or
    // empty; once it has entries it obeys the same overlay rule as a required one.
    std::vector<std::shared_ptr<engine::Material>> MaterialList(const MaterialTable& table, const json& j,
                                                                const std::string& key, const std::string& where,
                                                                bool required) const {
        std::vector<std::shared_ptr<engine::Material>> out;
        if (!required && !j.contains(key)) return out;
        const json& a = Get(j, key, where);
        if (!a.is_array()) Fail(where + "." + key, "expected an array of material names");
        for (std::size_t i = 0; i < a.size(); ++i) {
            const std::string at = where + "." + key + "[" + std::to_string(i) + "]";
            if (!a[i].is_string()) Fail(at, "expected a material name");
            auto found = table.find(a[i].get<std::string>());
            if (found == table.end()) Fail(at, "no material named " + a[i].dump());
            out.push_back(found->second);
        }
        // The run control shows the last material only during fury: it must be the overlay.
        if (!out.empty() || required) {
            // Two is the minimum: one material for the model and the overlay after it.
            if (out.size() < 2) Fail(where + "." + key, "needs the model's materials followed by the fury overlay");
            if (out.back()->shader != "fury") Fail(where + "." + key, "must end with a material of shader 'fury'");
        }
        return out;
    }

    // The material table must already be complete, because the lists are resolved at once.
    Skin ReadSkin(const MaterialTable& table, const json& j, const std::string& where) const {
        OnlyKeys(j, kSkinKeys, where);
        Skin s;
        s.skinType = Enum<SkinType>(j, "skinType", where);
        s.skinName = Text(j, "skinName", where, true);
        s.skinDeccription = Text(j, "skinDeccription", where, false);
        s.currencyType =
            j.contains("currencyType") ? Enum<CurrencyType>(j, "currencyType", where) : CurrencyType::SoftCoin;
        s.skinCost = Price(j, "skinCost", where);
        s.skinIcon = Text(j, "skinIcon", where, false);
        s.skinMaterials = MaterialList(table, j, "skinMaterials", where, true);
        s.additionalSkinMaterials = MaterialList(table, j, "additionalSkinMaterials", where, false);
        return s;
    }

    Hero ReadHero(const MaterialTable& table, const json& j, const std::string& where) const {
        OnlyKeys(j, kHeroKeys, where);
        Hero h;
        h.heroType = Enum<HeroType>(j, "heroType", where);
        // None marks the absence of a hero elsewhere, for example when PlayerCanGetNewHero finds
        // nothing, so a catalogue entry of that type could not be told apart from it.
        if (h.heroType == HeroType::None) Fail(where + ".heroType", "None is not a hero");
        h.heroName = Text(j, "heroName", where, true);
        h.heroCosthard = Price(j, "heroCosthard", where);
        h.heroIcon = Text(j, "heroIcon", where, false);
        h.heroPrefab = Text(j, "heroPrefab", where, true);
        const json& skins = Get(j, "heroSkins", where);
        if (!skins.is_array() || skins.empty()) Fail(where + ".heroSkins", "expected a non-empty array (Alpha first)");
        for (std::size_t i = 0; i < skins.size(); ++i) {
            const std::string at = where + ".heroSkins[" + std::to_string(i) + "]";
            Skin s = ReadSkin(table, skins[i], at);
            // Skin n is looked up at index n - 1, so the list must run Alpha, Beta, ... without gaps.
            const auto expected = static_cast<SkinType>(static_cast<int>(i) + 1);
            // This also rejects None and duplicates, and limits a hero to ten skins: at index 10
            // the expected value is 11, which has no entry in kSkins and so cannot come from
            // parsing.
            if (s.skinType != expected)
                Fail(at + ".skinType", std::string("expected ") + ToString(expected) + " at this position, found " +
                                           ToString(s.skinType));
            h.heroSkins.push_back(std::move(s));
        }
        return h;
    }
};

}  // namespace

// Returns null for a hero not in the catalogue. The pointer refers into heroes and is invalid once
// that list is reallocated or destroyed.
const Hero* SkinStorage::GetHeroByType(game::HeroType heroType) const {
    for (const Hero& h : heroes)
        if (h.heroType == heroType) return &h;
    return nullptr;
}

SkinStorage SkinStorage::Load(const std::filesystem::path& file) {
    return FromJson(engine::ReadJsonFile(file), file.string());
}

// where is the source name put at the front of error messages; Load passes the file path.
SkinStorage SkinStorage::FromJson(const engine::json& root, const std::string& where) {
    const Reader r{where};
    r.OnlyKeys(root, kRootKeys, "catalogue");
    const MaterialTable table = r.Materials(root);
    const json& list = r.Get(root, "heroes", "catalogue");
    if (!list.is_array() || list.empty()) r.Fail("heroes", "expected a non-empty array");
    SkinStorage storage;
    std::set<HeroType> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = "heroes[" + std::to_string(i) + "]";
        Hero h = r.ReadHero(table, list[i], at);
        // Lookup by type returns the first match, so a second entry for the same hero could never
        // be reached through GetHeroByType.
        if (!seen.insert(h.heroType).second)
            r.Fail(at + ".heroType", std::string(ToString(h.heroType)) + " appears twice");
        storage.heroes.push_back(std::move(h));
    }
    return storage;
}

}  // namespace game
