/*
 * Checks how a Player profile becomes JSON save text and how such text, whole, partly wrong or cut
 * short, becomes a profile again. Busy fills the stored fields with values unlike the first-run
 * ones, so a field lost on the way shows up, while ExpectSameStored and Keys compare the outcome.
 * PlayerSave::Read returns a Reading whose player is empty if the text is no profile; otherwise
 * unread, mended and damage tell what was dropped, moved into range or cut off. Key order, ranges
 * and message texts are matched exactly, so changing a stored field means changing several
 * expectations together.
 */
#include "game/profile/PlayerSave.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Json.h"

using engine::json;
using game::HeroType;
using game::Player;
using game::PlayerSave;
using game::SkinType;

namespace {

// Returns the names in the order the JSON object iterates them. The order tests rely on
// engine::json keeping keys in insertion order: with a sorting object type, "basicScale" would
// come before "worldType" and the declaration order could not be seen.
std::vector<std::string> Keys(const json& j) {
    std::vector<std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
}

// A profile with every stored field away from its first-run value.
Player Busy() {
    // Starts from the first-run profile and overwrites it. The numbers must stay inside the ranges
    // that Read enforces, for example key levels within 0..19 and speeds from 1 up, or reading
    // would mend them and the round trip would no longer match.
    Player p;
    p.worldType = game::WorldType::Third;
    p.keyLevels = {0, 7, 19};
    p.playerCurrentLevel = 14;
    p.bonusLVLFrequency = 4;
    p.numberOfCompletePasses = 2;
    p.numberOfAllAttempt = 321;
    // Deliberately set although it is not part of the save: the round trip expects false
    // afterwards, which would prove nothing if the flag started out false.
    p.isFury = true;
    p.basicSpeed = 5.5f;
    p.furySpeed = 5.16129f;
    p.basicScale = {0.7f, 0.9f, 1.1f};
    p.furyScale = 1.45f;
    p.furyTriggerValue = 30;
    p.furyCurrentValue = 12;
    p.furyBasicTime = 6.f;
    p.furycurrentTime = 5.19804f;
    // The first-run profile already owns Puppet with Alpha, so this call adds a second skin to
    // that entry, while the Vinom call below appends a new hero. The saved list becomes hero 1
    // with skins 1 and 3, then hero 8 with skin 1.
    p.AddHeroOrSkin(HeroType::Puppet, game::UnlockType::random_achievement, SkinType::Gamma);
    p.AddHeroOrSkin(HeroType::Vinom, game::UnlockType::specific_currency, SkinType::Alpha);
    p.playerRefusedHeroes = {HeroType::Thor, HeroType::Jager};
    p.currentHero = HeroType::Vinom;
    p.currentSkin = SkinType::Alpha;
    p.fittedHero = HeroType::Puppet;
    p.fittedSkin = SkinType::Gamma;
    p.currentHeroInProgress = HeroType::Collos;
    p.playerLevel = 9;
    p.playerExp = 700;
    p.playerWinsAmount = 55;
    // The values follow the member order _hard, _soft, _softTmp, _hardTmp, collectedKey,
    // moneyForAllTime. They all differ, so two swapped members would be noticed, and collectedKey
    // is 2 because Read accepts at most 3 there.
    p.currency = {11, 22, 33, 44, 2, 66};
    game::PlayerTask collect(game::TaskType::Collect);
    collect.taskLevel = 3;
    collect.taskProgress = 9;
    // The two tasks cover both shapes of the record: the first carries a level and progress but no
    // hero, which is saved as heroType 0, and the second names a hero and leaves its counters at
    // 0.
    p.playerTasks = {collect, game::PlayerTask(game::TaskType::GetHero, HeroType::Nulk)};
    p.speedFuryLv = 1;
    p.timeFuryLv = 2;
    p.offlineMoneyLv = 3;
    // Far beyond the int32 range, so this fails if the time stamp is narrowed to 32 bits anywhere
    // between writing and reading.
    p.timeLastSession.value = 134116992000000000;
    p.isRateUs = true;
    p.dateLastRateTry.value = 134116000000000000;
    p.isGDRPUsed = true;
    p.isMusicOn = false;
    p.isSoundOn = false;
    p.isVibrationcOn = false;
    return p;
}

// Compares member by member so that a failure names the field. isFury and unknownKeys are left out
// on purpose, since neither is a declared stored field. A newly stored field needs a line here and
// a distinctive value in Busy, or the round trip will not compare it by name.
void ExpectSameStored(const Player& a, const Player& b) {
    EXPECT_EQ(a.worldType, b.worldType);
    EXPECT_EQ(a.keyLevels, b.keyLevels);
    EXPECT_EQ(a.playerCurrentLevel, b.playerCurrentLevel);
    EXPECT_EQ(a.bonusLVLFrequency, b.bonusLVLFrequency);
    EXPECT_EQ(a.numberOfCompletePasses, b.numberOfCompletePasses);
    EXPECT_EQ(a.numberOfAllAttempt, b.numberOfAllAttempt);
    EXPECT_EQ(a.basicSpeed, b.basicSpeed);
    EXPECT_EQ(a.furySpeed, b.furySpeed);
    EXPECT_EQ(a.basicScale, b.basicScale);
    EXPECT_EQ(a.furyScale, b.furyScale);
    EXPECT_EQ(a.furyTriggerValue, b.furyTriggerValue);
    EXPECT_EQ(a.furyCurrentValue, b.furyCurrentValue);
    EXPECT_EQ(a.furyBasicTime, b.furyBasicTime);
    EXPECT_EQ(a.furycurrentTime, b.furycurrentTime);
    EXPECT_EQ(a.playerAvailableHeroes, b.playerAvailableHeroes);
    EXPECT_EQ(a.playerRefusedHeroes, b.playerRefusedHeroes);
    EXPECT_EQ(a.currentHero, b.currentHero);
    EXPECT_EQ(a.currentSkin, b.currentSkin);
    EXPECT_EQ(a.fittedHero, b.fittedHero);
    EXPECT_EQ(a.fittedSkin, b.fittedSkin);
    EXPECT_EQ(a.currentHeroInProgress, b.currentHeroInProgress);
    EXPECT_EQ(a.playerLevel, b.playerLevel);
    EXPECT_EQ(a.playerExp, b.playerExp);
    EXPECT_EQ(a.playerWinsAmount, b.playerWinsAmount);
    EXPECT_EQ(a.currency, b.currency);
    EXPECT_EQ(a.playerTasks, b.playerTasks);
    EXPECT_EQ(a.speedFuryLv, b.speedFuryLv);
    EXPECT_EQ(a.timeFuryLv, b.timeFuryLv);
    EXPECT_EQ(a.offlineMoneyLv, b.offlineMoneyLv);
    EXPECT_EQ(a.timeLastSession, b.timeLastSession);
    EXPECT_EQ(a.isRateUs, b.isRateUs);
    EXPECT_EQ(a.dateLastRateTry, b.dateLastRateTry);
    EXPECT_EQ(a.isGDRPUsed, b.isGDRPUsed);
    EXPECT_EQ(a.isMusicOn, b.isMusicOn);
    EXPECT_EQ(a.isSoundOn, b.isSoundOn);
    EXPECT_EQ(a.isVibrationcOn, b.isVibrationcOn);
}

}  // namespace

TEST(PlayerSave, FirstRunTextHasTheStoredFieldsInDeclarationOrder) {
    const std::string text = PlayerSave::Write(Player());
    // Looks for whitespace anywhere in the text, which works because no first-run value is a
    // string that could contain some itself.
    EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos) << "compact JSON";
    const json j = json::parse(text);
    const std::vector<std::string> expected = {"worldType",
                                               "keyLevels",
                                               "playerCurrentLevel",
                                               "bonusLVLFrequency",
                                               "numberOfCompletePasses",
                                               "numberOfAllAttempt",
                                               "basicSpeed",
                                               "furySpeed",
                                               "basicScale",
                                               "furyScale",
                                               "furyTriggerValue",
                                               "furyCurrentValue",
                                               "furyBasicTime",
                                               "furycurrentTime",
                                               "playerAvailableHeroes",
                                               "playerRefusedHeroes",
                                               "currentHero",
                                               "currentSkin",
                                               "fittedHero",
                                               "fittedSkin",
                                               "currentHeroInProgress",
                                               "playerLevel",
                                               "playerExp",
                                               "playerWinsAmount",
                                               "currency",
                                               "playerTasks",
                                               "speedFuryLv",
                                               "timeFuryLv",
                                               "offlineMoneyLv",
                                               "timeLastSession",
                                               "isRateUs",
                                               "dateLastRateTry",
                                               "isGDRPUsed",
                                               "isMusicOn",
                                               "isSoundOn",
                                               "isVibrationcOn"};
    // Compares names and order at once, so a key added, dropped, renamed or moved fails here. The
    // nested objects are checked separately below because Keys looks at one level.
    EXPECT_EQ(Keys(j), expected);
    EXPECT_EQ(Keys(j["basicScale"]), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(Keys(j["currency"]),
              (std::vector<std::string>{"_hard", "_soft", "_softTmp", "_hardTmp", "collectedKey", "moneyForAllTime"}));
    EXPECT_EQ(Keys(j["timeLastSession"]), std::vector<std::string>{"value"});
    // Enums are stored as their numbers: the single first-run hero is Puppet, 1, with the skin
    // Alpha, 1. Renumbering an enum would therefore change the meaning of saves that already
    // exist.
    EXPECT_EQ(j["playerAvailableHeroes"].dump(), R"([{"heroType":1,"heroSkins":[{"skinType":1}]}])");
    EXPECT_EQ(j["keyLevels"].dump(), "[]");
    EXPECT_EQ(j["currentHero"], 1);
    // Checks the JSON type and not just the value, because the reader also takes a number as a
    // truth value and so a 1 written here would go unnoticed in a round trip.
    EXPECT_TRUE(j["isMusicOn"].is_boolean());
    // Floats are written as the shortest text of the single-precision value.
    EXPECT_NE(text.find(R"("basicScale":{"x":0.8,"y":0.8,"z":0.8},"furyScale":1.4)"), std::string::npos) << text;
}

TEST(PlayerSave, TaskRecordKeysInOrder) {
    // A blank profile has no tasks, so the record added next is the sole element of the dumped
    // list. Its level and progress show the constructor's zeros, and GetHero and Thor both happen
    // to be 3.
    Player p{Player::Blank{}};
    p.playerTasks.emplace_back(game::TaskType::GetHero, HeroType::Thor);
    const json j = PlayerSave::ToJson(p);
    EXPECT_EQ(j["playerTasks"].dump(), R"([{"taskType":3,"taskLevel":0,"taskProgress":0,"heroType":3}])");
}

TEST(PlayerSave, RoundTripsEveryStoredField) {
    const Player before = Busy();
    // Takes the player out of the temporary Reading into an optional of its own, so it stays valid
    // after that Reading is gone at the end of the statement.
    const std::optional<Player> after = PlayerSave::Read(PlayerSave::Write(before)).player;
    ASSERT_TRUE(after.has_value());
    ExpectSameStored(before, *after);
    EXPECT_FALSE(after->isFury);  // run-time only
    // A second comparison through the text: it also covers anything the writer emits that
    // ExpectSameStored does not list.
    EXPECT_EQ(PlayerSave::Write(*after), PlayerSave::Write(before));
}

TEST(PlayerSave, FloatsAreWrittenToReadBackExactly) {
    // 7.038531e-26 is the one float whose shortest text reads back to a neighbour through a double.
    for (float f : {0.8f, 5.16129f, 7.038531e-26f, 1e-45f, 3.4028235e38f, -0.f, 1.f / 3.f}) {
        // The samples reach the edges of single precision: the smallest denormal, the largest
        // finite value, negative zero, and 1/3, which has no finite decimal form. Each must come
        // back as the same float.
        Player p{Player::Blank{}};
        p.furySpeed = f;
        const json j = json::parse(PlayerSave::Write(p));
        // The reader's own path: the number as a double, then single precision.
        EXPECT_EQ(static_cast<float>(j["furySpeed"].get<double>()), f) << f;
    }
    Player p{Player::Blank{}};
    p.furySpeed = 7.038531e-26f;
    // The usual short text, 7.038531e-26, is rounded twice on reading, first to a double and then
    // to a float, and ends one float off. For such a value the writer falls back to the digits of
    // the float widened to double, which narrow back without loss.
    EXPECT_NE(PlayerSave::Write(p).find(R"("furySpeed":7.038530691851209e-26,)"), std::string::npos)
        << "its exact double, not its shortest text";
    p.furySpeed = 5.16129f;
    EXPECT_EQ(PlayerSave::Read(PlayerSave::Write(p)).player->furySpeed, 5.16129f);
}

TEST(PlayerSave, ReadsNumbersInEitherFormAsSinglePrecision) {
    // Covers a whole number without a decimal point and a double with more digits than a float
    // holds: 1.4000000000000001 narrows to the same float as 1.4.
    const auto p = PlayerSave::Read(R"({"basicSpeed":7,"furySpeed":5.16129,"furyScale":1.4000000000000001})").player;
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->basicSpeed, 7.f);
    EXPECT_EQ(p->furySpeed, 5.16129f);
    EXPECT_EQ(p->furyScale, 1.4f);
}

TEST(PlayerSave, MissingKeysKeepFirstRunValues) {
    // The defaults apply at both levels: a top-level key that is absent keeps its first-run value,
    // and so does a member absent from an object that is there. Here _soft becomes 5 while _hard
    // beside it stays 0.
    const auto p = PlayerSave::Read(R"({"playerCurrentLevel":9,"currency":{"_soft":5}})").player;
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->playerCurrentLevel, 9);
    EXPECT_EQ(p->currency._soft, 5);
    EXPECT_EQ(p->currency._hard, 0);
    EXPECT_EQ(p->bonusLVLFrequency, 6);
    EXPECT_EQ(p->basicSpeed, 5.f);
    ASSERT_EQ(p->playerAvailableHeroes.size(), 1u);
    EXPECT_EQ(p->playerAvailableHeroes[0].heroType, HeroType::Puppet);
    EXPECT_EQ(p->currentSkin, SkinType::Alpha);
    EXPECT_TRUE(p->isSoundOn);
}

// A newer version's keys come back with the next save: the known keys in their order, then the
// unknown ones as they were, in key order. isFury is never written, whoever stored it.
TEST(PlayerSave, KeysOfANewerVersionAreWrittenBackAfterTheKnownOnes) {
    // The keys come in the order zeta, alpha, mid so that sorting them on writing is visible.
    // Their values test that unknown data is not squeezed into the profile's types: nested lists,
    // null, escaped letters, and -1e300, which no float could hold.
    const std::string text =
        R"({"zeta":{"a":[1,2.5,"x"],"b":null},"playerCurrentLevel":9,"alpha":"\u00e9t\u00e9","isFury":true,)"
        R"("currency":{"_soft":5},"mid":-1e300})";
    const PlayerSave::Reading r = PlayerSave::Read(text);
    // Unknown keys are kept, so they do not make the reading incomplete. The stored isFury does
    // not count as a loss either, though it is dropped.
    ASSERT_TRUE(r.Complete()) << "nothing of it is lost";
    const std::string saved = PlayerSave::Write(*r.player);
    const json j = json::parse(saved);
    // Builds the expected order from a default profile's own keys, so this test follows when a
    // stored field is added, and then appends the three unknown names in sorted order.
    std::vector<std::string> expected = Keys(json::parse(PlayerSave::Write(Player())));
    expected.insert(expected.end(), {"alpha", "mid", "zeta"});
    EXPECT_EQ(Keys(j), expected);
    const json original = json::parse(text);
    for (const char* key : {"alpha", "mid", "zeta"}) EXPECT_EQ(j[key], original[key]) << key;
    EXPECT_EQ(j["playerCurrentLevel"], 9);
    EXPECT_EQ(saved.find("isFury"), std::string::npos);
    EXPECT_EQ(PlayerSave::Write(*PlayerSave::Read(saved).player), saved) << "and again, unchanged";
    // The declared part is the text this version always wrote.
    Player known = *r.player;
    // Clearing the preserved keys on a copy leaves the declared fields alone, so the text written
    // next is what the full save must begin with.
    known.unknownKeys.clear();
    const std::string declared = PlayerSave::Write(known);
    // The last character is cut from the declared text because it is the closing brace, and at
    // that position the full save has the comma before "alpha".
    EXPECT_EQ(saved.substr(0, declared.size() - 1), declared.substr(0, declared.size() - 1));
}

TEST(PlayerSave, TextsThatAreNoProfileGiveNothingAndSayWhy) {
    // The first group is not JSON, the next is valid JSON of the wrong kind, and the last nests
    // too deeply. The string holding a brace shows that the kind is decided by parsing, not by
    // finding a brace. In the final case the list sits inside an object, so depth counts below the
    // top level too.
    const std::pair<std::string, const char*> cases[] = {
        {"", "not JSON"},
        {"garbage", "not JSON"},
        {"  \"{\"", "not a JSON object but string"},
        {"[1,2,3]", "not a JSON object but array"},
        {"null", "not a JSON object but null"},
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 64 levels"},
        {"{\"a\":" + std::string(65, '[') + std::string(65, ']') + "}", "nested deeper than 64 levels"},
    };
    for (const auto& [text, why] : cases) {
        const PlayerSave::Reading r = PlayerSave::Read(text);
        // Only the first 40 characters go into a failure message, since one of the texts is 200000
        // brackets long.
        EXPECT_FALSE(r.player.has_value()) << text.substr(0, 40);
        // Compares just the beginning, so the problem text may go on with further detail after the
        // reason.
        EXPECT_TRUE(r.problem.starts_with(why)) << r.problem;
    }
    // Brackets inside strings are no nesting.
    EXPECT_TRUE(PlayerSave::Read("{\"note\":\"" + std::string(1000, '[') + "\\\"{\"}").Complete());
}

// A newer version's save keeps everything this one understands; each value left out is
// named and keeps the first-run value, or leaves out just its list element.
TEST(PlayerSave, ReadsWhatItCanAndNamesWhatItLeavesOut) {
    struct Case {
        std::string text;
        // The expected messages in full and in order. Each gives the path of the value, with list
        // positions counted from 0, and then the reason in brackets.
        std::vector<std::string> unread;
    };
    // The path shows how much was dropped. "currency._soft" loses one member and its siblings
    // stay, while "playerTasks[0]" loses the whole record, and just its first problem is named
    // even if a later field is bad too. A bad skin costs the skin and not its hero. An integer too
    // big for 64 bits is parsed as a floating number and so is reported as "not an integer". The
    // last case lists its values out of order to show that messages follow declaration order, not
    // the order in the text.
    const Case cases[] = {
        {R"({"playerCurrentLevel":"3"})", {"playerCurrentLevel (not an integer but string)"}},
        {R"({"playerCurrentLevel":2.5})", {"playerCurrentLevel (not an integer but number)"}},
        {R"({"playerCurrentLevel":2147483648})", {"playerCurrentLevel (out of range -2147483648..2147483647)"}},
        {R"({"playerCurrentLevel":-2147483649})", {"playerCurrentLevel (out of range -2147483648..2147483647)"}},
        {R"({"currency":{"_soft":99999999999999999999999}})", {"currency._soft (not an integer but number)"}},
        {R"({"timeLastSession":{"value":9223372036854775808}})",
         {"timeLastSession (out of range -9223372036854775808..9223372036854775807)"}},
        {R"({"timeLastSession":1234})", {"timeLastSession (not an object but number)"}},
        {R"({"basicSpeed":"fast"})", {"basicSpeed (not a number but string)"}},
        {R"({"basicSpeed":1e39})", {"basicSpeed (beyond single precision)"}},
        {R"({"furyScale":-1e300})", {"furyScale (beyond single precision)"}},
        {R"({"basicScale":[1,1,1]})", {"basicScale (not an object but array)"}},
        {R"({"basicScale":{"x":1,"y":"w"}})", {"basicScale.y (not a number but string)"}},
        {R"({"currency":5})", {"currency (not an object but number)"}},
        {R"({"keyLevels":{"0":1}})", {"keyLevels (not a list but object)"}},
        {R"({"keyLevels":[3,"x",5]})", {"keyLevels[1] (not an integer but string)"}},
        {R"({"currentHero":10})", {"currentHero (out of range 0..9)"}},
        {R"({"currentSkin":-1})", {"currentSkin (out of range 0..10)"}},
        {R"({"worldType":5})", {"worldType (out of range 0..2)"}},
        {R"({"isMusicOn":"yes"})", {"isMusicOn (not true or false but string)"}},
        {R"({"playerRefusedHeroes":[2,42,3]})", {"playerRefusedHeroes[1] (out of range 0..9)"}},
        {R"({"playerTasks":[{"taskType":77},{"taskType":2,"taskLevel":4}]})", {"playerTasks[0] (out of range 0..4)"}},
        {R"({"playerAvailableHeroes":[1,{"heroType":99},{"heroType":2,"heroSkins":[{"skinType":1}]}]})",
         {"playerAvailableHeroes[0] (not an object but number)", "playerAvailableHeroes[1] (out of range 0..9)"}},
        {R"({"playerAvailableHeroes":[{"heroType":1,"heroSkins":[{"skinType":true},{"skinType":2}]}]})",
         {"playerAvailableHeroes[0].heroSkins[0] (not an integer but boolean)"}},
        {R"({"playerAvailableHeroes":[{"heroType":2,"heroSkins":3}]})",
         {"playerAvailableHeroes[0] (not a list but number)"}},
        {R"({"playerTasks":[{"taskType":2,"taskLevel":"x","heroType":42}]})",
         {"playerTasks[0] (not an integer but string)"}},
        {R"({"currency":{"_soft":"a","_hard":"b"},"basicScale":{"x":2,"z":true}})",
         {"basicScale.z (not a number but boolean)", "currency._hard (not an integer but string)",
          "currency._soft (not an integer but string)"}},
    };
    for (const Case& c : cases) {
        const PlayerSave::Reading r = PlayerSave::Read(c.text);
        // A wrong field must not cost the profile: a player is expected even when the one value in
        // the text is unusable. The assertion also ends the test before the later checks rely on
        // it.
        ASSERT_TRUE(r.player.has_value()) << c.text;
        EXPECT_EQ(r.unread, c.unread) << c.text;
        EXPECT_FALSE(r.Complete());
    }

    // What is left out keeps its first-run value; the rest of the save stands.
    const PlayerSave::Reading r = PlayerSave::Read(
        R"({"worldType":5,"playerCurrentLevel":9,"isMusicOn":1,"isSoundOn":0,"currentHero":99,)"
        R"("playerRefusedHeroes":[2,42],"playerTasks":[{"taskType":77},{"taskType":2,"taskLevel":4}],)"
        R"("playerAvailableHeroes":[{"heroType":99},{"heroType":3,"heroSkins":[{"skinType":12},{"skinType":2}]}],)"
        R"("currency":{"_soft":"many","_hard":40}})");
    ASSERT_TRUE(r.player.has_value());
    const Player& p = *r.player;
    EXPECT_EQ(p.playerCurrentLevel, 9);
    // Primitive is 0, the first-run world. The 5 is dropped rather than pulled back to the nearest
    // valid world, since a neighbouring enum value would mean something unrelated.
    EXPECT_EQ(p.worldType, game::WorldType::Primitive);
    EXPECT_TRUE(p.isMusicOn);  // a number is its truth value
    EXPECT_FALSE(p.isSoundOn);
    EXPECT_EQ(p.currentHero, HeroType::Puppet);
    EXPECT_EQ(p.playerRefusedHeroes, std::vector<HeroType>{HeroType::Nulk});
    // Task type 77 is left out and the good task moves up from position 1 to 0, so positions in
    // messages refer to the stored list and not to the resulting one.
    ASSERT_EQ(p.playerTasks.size(), 1u);
    EXPECT_EQ(p.playerTasks[0].taskType, game::TaskType::Destroy);
    EXPECT_EQ(p.playerTasks[0].taskLevel, 4);
    // A list in the save replaces the first-run list instead of adding to it: hero 99 is dropped,
    // Thor stays, and Puppet is not put back. Within Thor, skin 12 is dropped and skin 2 remains.
    ASSERT_EQ(p.playerAvailableHeroes.size(), 1u);
    EXPECT_EQ(p.playerAvailableHeroes[0].heroType, HeroType::Thor);
    ASSERT_EQ(p.playerAvailableHeroes[0].heroSkins.size(), 1u);
    EXPECT_EQ(p.playerAvailableHeroes[0].heroSkins[0].skinType, SkinType::Beta);
    EXPECT_EQ(p.currency._soft, 0);
    EXPECT_EQ(p.currency._hard, 40);
    // The seven are worldType, currentHero, one refused hero, one task, one hero, one skin of the
    // second hero, and currency._soft. The 1 and 0 given for the two switches are accepted and do
    // not count.
    EXPECT_EQ(r.unread.size(), 7u);
}

TEST(PlayerSave, AcceptsTheLimitsOfEachRange) {
    const PlayerSave::Reading r = PlayerSave::Read(
        R"({"playerCurrentLevel":20,"numberOfAllAttempt":2147483647,"keyLevels":[0,19],"basicSpeed":10,)"
        R"("furySpeed":1,"basicScale":{"x":0.1,"y":10,"z":0.1},"furycurrentTime":100,"furyTriggerValue":1,)"
        R"("currency":{"collectedKey":3,"_soft":0},"playerTasks":[{"taskType":1,"taskLevel":2147483647}],)"
        R"("timeLastSession":{"value":9223372036854775807},"dateLastRateTry":{"value":-9223372036854775808},)"
        R"("currentHero":9,"currentSkin":10,"worldType":2})");
    // Both ends of a range belong to it, so limits such as level 20, speed 10 and scale 0.1 must
    // pass unmended. If one is mended, the first such message is shown.
    ASSERT_TRUE(r.Complete()) << (r.mended.empty() ? "" : r.mended.front());
    const Player& p = *r.player;
    EXPECT_EQ(p.playerCurrentLevel, 20);
    EXPECT_EQ(p.numberOfAllAttempt, 2147483647);
    // Key levels run 0..19 while playerCurrentLevel runs 1..20, so 0 is valid in this list though
    // it would be mended to 1 as a current level.
    EXPECT_EQ(p.keyLevels, (std::vector<std::int32_t>{0, 19}));
    EXPECT_EQ(p.basicScale.x, 0.1f);
    EXPECT_EQ(p.currency.collectedKey, 3);
    EXPECT_EQ(p.playerTasks[0].taskLevel, 2147483647);
    // The largest 64-bit value must stay an integer all the way: as a double it would round up to
    // 2 to the power 63, which no longer fits.
    EXPECT_EQ(p.timeLastSession.value, 9223372036854775807);
    EXPECT_EQ(p.currentHero, HeroType::Jager);
    EXPECT_EQ(p.currentSkin, SkinType::Kappa);
}

// Numbers that fit their field but not the game: a speed of 0 never reaches the finish, 1e30
// wins in 0 s, a level past the world plays no level, counts at the int32 limit overflow. Each
// becomes the nearest number the game plays with (a list drops the element) and is named.
TEST(PlayerSave, MendsNumbersTheGameCannotPlayWith) {
    struct Case {
        std::string text;
        const char* pointer;  // the field in the save text
        // What ToJson gives at the pointer afterwards. For keyLevels this is the list that is
        // left, and it is spelled json::array() when empty because empty braces would make a null.
        json mended;
        std::string says;
    };
    // Most fields are clamped to the nearer limit: 21 becomes 20 and 0 becomes 1 for the current
    // level. A key level out of range is removed instead, so [3,20,7] becomes [3,7], as clamping
    // would invent a level. The message shows the number as the JSON library prints it, hence
    // 1e+30 for 1e30 but 1000000000.0 for 1e9. Negative zero counts as below the minimum like any
    // other value under 1.
    const Case cases[] = {
        {R"({"basicSpeed":0})", "/basicSpeed", 1.0, "basicSpeed: 0 is outside 1..10, mended to 1"},
        {R"({"basicSpeed":-5})", "/basicSpeed", 1.0, "basicSpeed: -5 is outside 1..10, mended to 1"},
        {R"({"basicSpeed":-0.0})", "/basicSpeed", 1.0, "basicSpeed: -0.0 is outside 1..10, mended to 1"},
        {R"({"basicSpeed":1e-300})", "/basicSpeed", 1.0, "basicSpeed: 1e-300 is outside 1..10, mended to 1"},
        {R"({"basicSpeed":1e30})", "/basicSpeed", 10.0, "basicSpeed: 1e+30 is outside 1..10, mended to 10"},
        {R"({"furySpeed":0})", "/furySpeed", 1.0, "furySpeed: 0 is outside 1..100, mended to 1"},
        {R"({"furySpeed":3e38})", "/furySpeed", 100.0, "furySpeed: 3e+38 is outside 1..100, mended to 100"},
        {R"({"basicScale":{"x":0.8,"y":-1,"z":0.8}})", "/basicScale/y", 0.1,
         "basicScale.y: -1 is outside 0.1..10, mended to 0.1"},
        {R"({"furyScale":1e9})", "/furyScale", 10.0, "furyScale: 1000000000.0 is outside 0.1..10, mended to 10"},
        {R"({"furyBasicTime":0})", "/furyBasicTime", 1.0, "furyBasicTime: 0 is outside 1..100, mended to 1"},
        {R"({"furycurrentTime":-3})", "/furycurrentTime", 1.0, "furycurrentTime: -3 is outside 1..100, mended to 1"},
        {R"({"playerCurrentLevel":0})", "/playerCurrentLevel", 1,
         "playerCurrentLevel: 0 is outside 1..20, mended to 1"},
        {R"({"playerCurrentLevel":21})", "/playerCurrentLevel", 20,
         "playerCurrentLevel: 21 is outside 1..20, mended to 20"},
        {R"({"playerCurrentLevel":2147483647})", "/playerCurrentLevel", 20,
         "playerCurrentLevel: 2147483647 is outside 1..20, mended to 20"},
        {R"({"playerCurrentLevel":-2147483648})", "/playerCurrentLevel", 1,
         "playerCurrentLevel: -2147483648 is outside 1..20, mended to 1"},
        {R"({"keyLevels":[3,20,7]})", "/keyLevels", {3, 7}, "keyLevels[1]: 20 is outside 0..19, left out"},
        {R"({"keyLevels":[-1]})", "/keyLevels", json::array(), "keyLevels[0]: -1 is outside 0..19, left out"},
        {R"({"bonusLVLFrequency":-6})", "/bonusLVLFrequency", 0,
         "bonusLVLFrequency: -6 is outside 0..2147483647, mended to 0"},
        {R"({"numberOfCompletePasses":-1})", "/numberOfCompletePasses", 0,
         "numberOfCompletePasses: -1 is outside 0..2147483647, mended to 0"},
        {R"({"numberOfAllAttempt":-2147483648})", "/numberOfAllAttempt", 0,
         "numberOfAllAttempt: -2147483648 is outside 0..2147483647, mended to 0"},
        {R"({"furyTriggerValue":0})", "/furyTriggerValue", 1,
         "furyTriggerValue: 0 is outside 1..2147483647, mended to 1"},
        {R"({"furyCurrentValue":-3})", "/furyCurrentValue", 0,
         "furyCurrentValue: -3 is outside 0..2147483647, mended to 0"},
        {R"({"playerLevel":-1})", "/playerLevel", 0, "playerLevel: -1 is outside 0..2147483647, mended to 0"},
        {R"({"playerExp":-100})", "/playerExp", 0, "playerExp: -100 is outside 0..2147483647, mended to 0"},
        {R"({"playerWinsAmount":-1})", "/playerWinsAmount", 0,
         "playerWinsAmount: -1 is outside 0..2147483647, mended to 0"},
        {R"({"currency":{"_hard":-5}})", "/currency/_hard", 0,
         "currency._hard: -5 is outside 0..2147483647, mended to 0"},
        {R"({"currency":{"_soft":-2147483648}})", "/currency/_soft", 0,
         "currency._soft: -2147483648 is outside 0..2147483647, mended to 0"},
        {R"({"currency":{"_softTmp":-1}})", "/currency/_softTmp", 0,
         "currency._softTmp: -1 is outside 0..2147483647, mended to 0"},
        {R"({"currency":{"_hardTmp":-1}})", "/currency/_hardTmp", 0,
         "currency._hardTmp: -1 is outside 0..2147483647, mended to 0"},
        {R"({"currency":{"collectedKey":2147483647}})", "/currency/collectedKey", 3,
         "currency.collectedKey: 2147483647 is outside 0..3, mended to 3"},
        {R"({"currency":{"collectedKey":-1}})", "/currency/collectedKey", 0,
         "currency.collectedKey: -1 is outside 0..3, mended to 0"},
        {R"({"currency":{"moneyForAllTime":-60}})", "/currency/moneyForAllTime", 0,
         "currency.moneyForAllTime: -60 is outside 0..2147483647, mended to 0"},
        {R"({"playerTasks":[{"taskType":1,"taskLevel":-1}]})", "/playerTasks/0/taskLevel", 0,
         "playerTasks[0].taskLevel: -1 is outside 0..2147483647, mended to 0"},
        {R"({"playerTasks":[{"taskType":2,"taskProgress":-7}]})", "/playerTasks/0/taskProgress", 0,
         "playerTasks[0].taskProgress: -7 is outside 0..2147483647, mended to 0"},
        {R"({"speedFuryLv":-1})", "/speedFuryLv", 0, "speedFuryLv: -1 is outside 0..2147483647, mended to 0"},
        {R"({"timeFuryLv":-1})", "/timeFuryLv", 0, "timeFuryLv: -1 is outside 0..2147483647, mended to 0"},
        {R"({"offlineMoneyLv":-1})", "/offlineMoneyLv", 0, "offlineMoneyLv: -1 is outside 0..2147483647, mended to 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PlayerSave::Reading r = PlayerSave::Read(c.text);
        ASSERT_TRUE(r.player.has_value());
        // A number of the right type but outside its range belongs in mended and not in unread, so
        // the two lists stay separate.
        EXPECT_TRUE(r.unread.empty());
        EXPECT_EQ(r.mended, std::vector<std::string>{c.says});
        EXPECT_FALSE(r.Complete()) << "the stored text is kept aside";
        // The comparison is exact, so a mended scale must appear as the double 0.1 and not as the
        // float 0.1 widened to 0.10000000149.
        EXPECT_EQ(PlayerSave::ToJson(*r.player).at(json::json_pointer(c.pointer)), c.mended);
    }
    // Beside a mended value the rest stands.
    const auto p = PlayerSave::Read(R"({"basicSpeed":0,"playerCurrentLevel":7,"currency":{"_soft":-1,"_hard":9}})");
    EXPECT_EQ(p.player->playerCurrentLevel, 7);
    EXPECT_EQ(p.player->currency._hard, 9);
    EXPECT_EQ(p.mended.size(), 2u);
}

// A save cut at any length, or damaged at any place, keeps every field that stands whole
// before the damage; the fields after it keep their first-run values. A list is cut between
// its elements, never inside a record of it.
TEST(PlayerSave, ReadsACutSaveUpToTheCut) {
    // Uses the filled profile because its values differ from the first-run ones, which lets the
    // checks tell a field that was read from one that fell back to its default.
    const std::string text = PlayerSave::Write(Busy());
    const json whole = json::parse(text);
    const json fresh = PlayerSave::ToJson(Player::FirstRunValues());
    // Where each top-level value ends in the text: just before the next key, or the last brace.
    std::vector<std::pair<std::string, std::size_t>> ends;
    const std::vector<std::string> keys = Keys(whole);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // Searching for the comma, the quoted name and the colon together keeps "currentHero" from
        // matching "currentHeroInProgress". The position found is that of the comma, one past the
        // value's last character; the last value ends at the closing brace.
        const std::size_t end = k + 1 < keys.size() ? text.find(",\"" + keys[k + 1] + "\":") : text.size() - 1;
        ASSERT_NE(end, std::string::npos);
        ends.emplace_back(keys[k], end);
    }
    // Starts at 1 because an empty text is no profile at all, and ends one short of the full
    // length, where just the closing brace is lost.
    for (std::size_t cut = 1; cut < text.size(); ++cut) {
        // A cut, and the same place overwritten with a byte that JSON has nowhere, not even in a string.
        for (const std::string& damaged : {text.substr(0, cut), text.substr(0, cut) + "\x01" + text.substr(cut + 1)}) {
            SCOPED_TRACE(damaged);
            const PlayerSave::Reading r = PlayerSave::Read(damaged);
            ASSERT_TRUE(r.player.has_value()) << r.problem;
            // The position equals the number of intact characters before the damage, counted from
            // 0, and is the same whether the text stops there or a bad byte stands there.
            EXPECT_TRUE(r.damage.starts_with("cut off or damaged from character " + std::to_string(cut) + " on ("))
                << r.damage;
            EXPECT_FALSE(r.Complete());
            // The broken field is reported through damage alone. Half a list element or an
            // unfinished number must not show up as a separate unread or mended value.
            EXPECT_TRUE(r.unread.empty());
            EXPECT_TRUE(r.mended.empty());
            const json read = PlayerSave::ToJson(*r.player);
            // Begin is where the current key's opening quote stands, first right after the opening
            // brace. Adding the key length and 3, for two quotes and a colon, gives the value's
            // first character: for worldType 1 + 9 + 3 = 13. A cut at 13 or before leaves nothing
            // of the value.
            std::size_t begin = 1;
            for (const auto& [key, end] : ends) {
                // A number is whole only once what follows it is there.
                if (end < cut || (end == cut && !whole[key].is_number())) {
                    // A list, object or boolean shows its own end, so a cut right behind it is
                    // enough. A number does not: worldType ends at 14, and with a cut at 14 its 2
                    // might have gone on, so it is accepted from 15 on.
                    EXPECT_EQ(read[key], whole[key]) << key << " stands before the cut";
                } else if (cut <= begin + key.size() + 3) {
                    EXPECT_EQ(read[key], fresh[key]) << key << " is cut before its value";
                } else if (whole[key].is_array()) {
                    // Cut inside: the whole elements before the cut.
                    ASSERT_LE(read[key].size(), whole[key].size()) << key;
                    // The elements read must be the first ones of the full list, unchanged. A
                    // Puppet entry cut after its first skin may not appear with that skin alone,
                    // and the first-run hero list may not take its place.
                    for (std::size_t i = 0; i < read[key].size(); ++i) EXPECT_EQ(read[key][i], whole[key][i]) << key;
                } else if (whole[key].is_object()) {
                    // Objects are kept member by member, unlike list records. If basicScale is cut
                    // after x, x is 0.7 as saved and y and z are the first-run 0.8.
                    for (const auto& [inner, value] : read[key].items())
                        EXPECT_TRUE(value == whole[key][inner] || value == fresh[key][inner]) << key << "." << inner;
                } else {
                    // A partly written number must not be taken for a shorter one: 321 attempts
                    // cut after "32" read as the first-run 0, not as 32.
                    EXPECT_EQ(read[key], fresh[key]) << key << " is cut in its value";
                }
                // Steps over the comma at end to the next key's opening quote.
                begin = end + 1;
            }
        }
    }
}

// The exact text the game has always written, so a save made by this version reads the same
// in an older one and nothing moves in a player's file.
TEST(PlayerSave, WritesTheTextEarlierVersionsWrote) {
    // Literal texts, unlike the round trips, also catch a change that writer and reader make
    // together. Note that whole floats keep their decimal point, as in 5.0, while integers have
    // none.
    const std::pair<Player, std::string> cases[] = {
        {Player(), R"({"worldType":0,"keyLevels":[],"playerCurrentLevel":1,"bonusLVLFrequency":6,)"
                   R"("numberOfCompletePasses":0,"numberOfAllAttempt":0,"basicSpeed":5.0,"furySpeed":5.0,)"
                   R"("basicScale":{"x":0.8,"y":0.8,"z":0.8},"furyScale":1.4,"furyTriggerValue":25,)"
                   R"("furyCurrentValue":0,"furyBasicTime":5.0,"furycurrentTime":5.0,)"
                   R"("playerAvailableHeroes":[{"heroType":1,"heroSkins":[{"skinType":1}]}],"playerRefusedHeroes":[],)"
                   R"("currentHero":1,"currentSkin":1,"fittedHero":1,"fittedSkin":1,"currentHeroInProgress":0,)"
                   R"("playerLevel":1,"playerExp":0,"playerWinsAmount":0,"currency":{"_hard":0,"_soft":0,"_softTmp":0,)"
                   R"("_hardTmp":0,"collectedKey":0,"moneyForAllTime":0},"playerTasks":[],"speedFuryLv":0,)"
                   R"("timeFuryLv":0,"offlineMoneyLv":0,"timeLastSession":{"value":0},"isRateUs":false,)"
                   R"("dateLastRateTry":{"value":0},"isGDRPUsed":false,"isMusicOn":true,"isSoundOn":true,)"
                   R"("isVibrationcOn":true})"},
        {Busy(), R"({"worldType":2,"keyLevels":[0,7,19],"playerCurrentLevel":14,"bonusLVLFrequency":4,)"
                 R"("numberOfCompletePasses":2,"numberOfAllAttempt":321,"basicSpeed":5.5,"furySpeed":5.16129,)"
                 R"("basicScale":{"x":0.7,"y":0.9,"z":1.1},"furyScale":1.45,"furyTriggerValue":30,)"
                 R"("furyCurrentValue":12,"furyBasicTime":6.0,"furycurrentTime":5.19804,)"
                 R"("playerAvailableHeroes":[{"heroType":1,"heroSkins":[{"skinType":1},{"skinType":3}]},)"
                 R"({"heroType":8,"heroSkins":[{"skinType":1}]}],"playerRefusedHeroes":[3,9],"currentHero":8,)"
                 R"("currentSkin":1,"fittedHero":1,"fittedSkin":3,"currentHeroInProgress":5,"playerLevel":9,)"
                 R"("playerExp":700,"playerWinsAmount":55,"currency":{"_hard":11,"_soft":22,"_softTmp":33,)"
                 R"("_hardTmp":44,"collectedKey":2,"moneyForAllTime":66},"playerTasks":[{"taskType":1,"taskLevel":3,)"
                 R"("taskProgress":9,"heroType":0},{"taskType":3,"taskLevel":0,"taskProgress":0,"heroType":2}],)"
                 R"("speedFuryLv":1,"timeFuryLv":2,"offlineMoneyLv":3,"timeLastSession":{"value":134116992000000000},)"
                 R"("isRateUs":true,"dateLastRateTry":{"value":134116000000000000},"isGDRPUsed":true,)"
                 R"("isMusicOn":false,"isSoundOn":false,"isVibrationcOn":false})"},
    };
    for (const auto& [player, text] : cases) {
        EXPECT_EQ(PlayerSave::Write(player), text);
        // Every field of it is read back.
        const PlayerSave::Reading r = PlayerSave::Read(text);
        ASSERT_TRUE(r.Complete()) << text;
        // Writing the profile again must give the same text byte for byte, so loading and saving
        // without playing leaves the stored save unchanged.
        EXPECT_EQ(PlayerSave::Write(*r.player), text);
    }
}
