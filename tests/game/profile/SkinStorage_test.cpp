/*
 * Checks the reader of the hero catalogue: what it accepts, how it words a refusal, and whether
 * the heroes.json among the assets is complete. The FromJson tests start from the small catalogue
 * of Valid() and pass a file name for the messages to begin with, while Load takes a path. A
 * refusal arrives as engine::AssetError, and the tests search its text for the field path and the
 * problem.
 */
#include "game/profile/SkinStorage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/Json.h"
#include "game/profile/HeroType.h"
#include "game/profile/ProfileNames.h"

using engine::json;
using game::CurrencyType;
using game::HeroType;
using game::SkinStorage;

namespace {

// Builds a new value on each call, so a test can edit its copy freely. Alpha leaves out
// currencyType to exercise the default, the skins stand in type order, and each material list ends
// with the fury overlay, since the reader insists on both orders.
json Valid() {
    return json::parse(R"({
      "materials": {"red": {"color": [1, 0, 0, 1]}, "fury": {"shader": "fury"}},
      "heroes": [
        {"heroType": "Puppet", "heroName": "Pip", "heroCosthard": 0, "heroPrefab": "m1",
         "heroSkins": [{"skinType": "Alpha", "skinName": "a", "skinCost": 0, "skinMaterials": ["red", "fury"]},
                       {"skinType": "Beta", "skinName": "b", "currencyType": "HardCoin", "skinCost": 50,
                        "skinMaterials": ["red", "fury"], "additionalSkinMaterials": ["red", "fury"]}]}
      ]})");
}

}  // namespace

TEST(SkinStorage, ReadsTheCatalogue) {
    const SkinStorage s = SkinStorage::FromJson(Valid(), "heroes.json");
    ASSERT_EQ(s.heroes.size(), 1u);
    const game::Hero* pip = s.GetHeroByType(HeroType::Puppet);
    ASSERT_NE(pip, nullptr);
    EXPECT_EQ(pip->heroName, "Pip");
    EXPECT_EQ(pip->GetSkin(game::SkinType::Beta)->currencyType, CurrencyType::HardCoin);
    EXPECT_EQ(pip->GetSkin(game::SkinType::Alpha)->currencyType, CurrencyType::SoftCoin) << "the default";
    // Material names are resolved to the materials themselves in the listed order, so red comes
    // first and the fury overlay last.
    EXPECT_EQ(pip->GetSkin(game::SkinType::Alpha)->skinMaterials.back()->shader, "fury");
    EXPECT_EQ(pip->GetSkin(game::SkinType::Alpha)->skinMaterials[0]->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(pip->GetSkin(game::SkinType::Gamma), nullptr);
    // A type without a skin gives null, not the first skin, so callers have to check before using
    // the result.
    EXPECT_EQ(pip->GetSkin(game::SkinType::None), nullptr);
    EXPECT_EQ(s.GetHeroByType(HeroType::Thor), nullptr);
}

TEST(SkinStorage, BrokenCataloguesNameTheFieldAndProblem) {
    struct Case {
        const char* pointer;  // where to change the valid catalogue
        json value;
        // A part of the text is enough to match. The first case includes the file name, the others
        // start at the field path.
        const char* message;
    };
    // Skin types are tied to their position: Alpha first, Beta second. A material list needs at
    // least two entries, so {"fury"} is refused although it ends with the right shader.
    const Case cases[] = {
        {"/heroes/0/heroType", "Hulkish", "heroes.json: heroes[0].heroType: unknown name"},
        {"/heroes/0/heroType", "None", "heroes[0].heroType: None is not a hero"},
        {"/heroes/0/heroName", "", "heroes[0].heroName: must not be empty"},
        {"/heroes/0/heroCosthard", -5, "heroes[0].heroCosthard: out of range"},
        {"/heroes/0/heroCosthard", 1.5, "heroes[0].heroCosthard: expected a whole number"},
        {"/heroes/0/heroSkins", json::array(), "heroes[0].heroSkins: expected a non-empty array"},
        {"/heroes/0/heroSkins/1/skinType", "Gamma", "heroes[0].heroSkins[1].skinType: expected Beta at this position"},
        {"/heroes/0/heroSkins/0/skinType", "Beta", "heroes[0].heroSkins[0].skinType: expected Alpha"},
        {"/heroes/0/heroSkins/0/currencyType", "Gems", "heroes[0].heroSkins[0].currencyType: unknown name"},
        {"/heroes/0/heroSkins/0/skinMaterials", json::array({"blue", "fury"}),
         "heroes[0].heroSkins[0].skinMaterials[0]: no material named \"blue\""},
        {"/heroes/0/heroSkins/0/skinMaterials", json::array({"red", "red"}),
         "heroes[0].heroSkins[0].skinMaterials: must end with a material of shader 'fury'"},
        {"/heroes/0/heroSkins/0/skinMaterials", json::array({"fury"}),
         "heroes[0].heroSkins[0].skinMaterials: needs the model's materials followed by the fury overlay"},
        {"/heroes/0/heroSkins/0/skinCosts", 3, "heroes[0].heroSkins[0].skinCosts: unknown field"},
        {"/materials/red/shader", "glossy", "materials.red.shader: unknown shader"},
        {"/materials/red/color", json::array({1, 0}), "materials.red.color: expected 3 to 4 numbers"},
        {"/heroes/1", json::parse(R"({"heroType":"Puppet"})"), "heroes[1].heroName: missing"},
        {"/heroes", json::object(), "heroes: expected a non-empty array"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh catalogue, so its single change is the only possible cause
        // of the error.
        json j = Valid();
        // Assigning through a JSON pointer creates what is absent. skinCosts becomes an extra
        // field, and /heroes/1 appends a second hero to the one-element array.
        j[json::json_pointer(c.pointer)] = c.value;
        try {
            SkinStorage::FromJson(j, "heroes.json");
            // Without this a catalogue read without an exception would let the case pass.
            ADD_FAILURE() << c.pointer << " was accepted";
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(SkinStorage, DuplicateHeroIsRefused) {
    json j = Valid();
    json second = j["heroes"][0];
    // With another name, the refusal has to come from the repeated heroType.
    second["heroName"] = "Other";
    j["heroes"].push_back(second);
    EXPECT_THROW(
        {
            try {
                SkinStorage::FromJson(j, "heroes.json");
            } catch (const engine::AssetError& e) {
                EXPECT_NE(std::string(e.what()).find("heroes[1].heroType: Puppet appears twice"), std::string::npos);
                // Rethrown so that EXPECT_THROW still sees the AssetError after its text has been
                // checked.
                throw;
            }
        },
        engine::AssetError);
}

TEST(SkinStorage, NotJsonNamesTheFile) {
    const auto path = std::filesystem::temp_directory_path() / "smashway_heroes_broken.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(path) << "{ not json";
    try {
        SkinStorage::Load(path);
        ADD_FAILURE() << "accepted";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos);
    }
    // Reached after a failed check too, because the checks above are not fatal and the AssetError
    // is caught.
    std::filesystem::remove(path);
}

TEST(SkinStorage, ShippedCatalogueHasEveryHeroWithOurOwnNames) {
    const SkinStorage s = SkinStorage::Load(std::filesystem::path(SMASHWAY_ASSETS_DIR) / "heroes.json");
    ASSERT_EQ(s.heroes.size(), 9u);
    // One set for hero names and skin names together, so a skin may not repeat a name used by
    // another hero either.
    std::set<std::string> names;
    bool soft = false, hard = false;
    for (int t = 1; t <= game::HeroTypeMax; ++t) {
        const auto type = static_cast<HeroType>(t);
        const game::Hero* h = s.GetHeroByType(type);
        // Fatal, because the lines below use the pointer.
        ASSERT_NE(h, nullptr) << game::ToString(type);
        // The shown name must differ from the enum's own name.
        EXPECT_NE(h->heroName, game::ToString(type));
        EXPECT_TRUE(names.insert(h->heroName).second) << h->heroName << " twice";
        EXPECT_GE(h->heroSkins.size(), 2u) << h->heroName;
        EXPECT_FALSE(h->heroPrefab.empty());
        // Compares two conditions, so it works both ways: Puppet must be free and each other hero
        // must cost something.
        EXPECT_EQ(h->heroCosthard > 0, type != HeroType::Puppet) << h->heroName;
        // The shop lists heroes and the reveal shows skin names: the first skin is the hero
        // itself, the others read as its skins.
        EXPECT_EQ(h->heroSkins.front().skinName, h->heroName);
        // Starts at 1 because the first skin repeats the hero's name, which is already in the set
        // and would be reported as a duplicate.
        for (std::size_t i = 1; i < h->heroSkins.size(); ++i) {
            // rfind from position 0 can match only at the start, so this tests for a prefix. With
            // a hero "Pip", "Pip Red" passes and "Pipred" does not.
            EXPECT_EQ(h->heroSkins[i].skinName.rfind(h->heroName + " ", 0), 0u) << h->heroSkins[i].skinName;
            EXPECT_TRUE(names.insert(h->heroSkins[i].skinName).second) << h->heroSkins[i].skinName << " twice";
            // Gathered over all heroes: one priced skin in each currency anywhere is enough, and
            // free skins do not count.
            soft |= h->heroSkins[i].currencyType == CurrencyType::SoftCoin && h->heroSkins[i].skinCost > 0;
            hard |= h->heroSkins[i].currencyType == CurrencyType::HardCoin && h->heroSkins[i].skinCost > 0;
        }
    }
    EXPECT_TRUE(soft && hard) << "some skins in soft coins and some in hard coins";
}
