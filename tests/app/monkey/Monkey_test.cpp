// The monkey on the whole game, a few thousand frames in CI; SMASHWAY_MONKEY_FRAMES and
// SMASHWAY_MONKEY_SEED ask for a longer run or repeat a failure. Every rule it checks is
// shown to catch a fault planted in what it watches.
#include "app/monkey/Monkey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "game/profile/PlayerStorage.h"
#include "game/ui/framework/UIController.h"

namespace {

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

TEST(Monkey, KeepsEveryRuleThroughRandomPlay) {
    const long frames = EnvNumber("SMASHWAY_MONKEY_FRAMES", 2000);
    std::vector<std::uint64_t> seeds{1, 2, 3};
    if (const long seed = EnvNumber("SMASHWAY_MONKEY_SEED", 0); seed > 0) seeds = {static_cast<std::uint64_t>(seed)};
    monkey::Monkey::Counts total;
    for (const std::uint64_t seed : seeds) {
        const auto dir = composed::FreshDir("monkey-" + std::to_string(seed));
        monkey::Monkey m(dir, seed);
        const auto failure = m.Run(frames);
        ASSERT_FALSE(failure) << *failure;
        const auto& c = m.counts();
        if (std::getenv("SMASHWAY_MONKEY_REPORT"))
            std::printf(
                "seed %llu: %ld frames, %ld presses (%ld on buttons), %ld drags, %ld keys, %ld focus changes, "
                "%ld restarts, %ld runs, %ld save checks, longest without a button %ld frames\n",
                static_cast<unsigned long long>(seed), c.frames, c.presses, c.buttonPresses, c.drags, c.keys,
                c.focusChanges, c.restarts, c.runs, c.saveChecks, c.longestWithoutButton);
        total.runs += c.runs;
        total.restarts += c.restarts;
        total.saveChecks += c.saveChecks;
        total.buttonPresses += c.buttonPresses;
        std::filesystem::remove_all(dir);
    }
    // The monkey got around: into runs, through restarts, past saves it compared.
    if (frames >= 2000) {
        EXPECT_GT(total.runs, 0);
        EXPECT_GT(total.restarts, 0);
        EXPECT_GT(total.saveChecks, 0);
        EXPECT_GT(total.buttonPresses, 0);
    }
}

// Each rule, with a fault planted in what it watches from a frame on, stops the monkey and
// names the seed and the frame.
TEST(Monkey, EachRuleCatchesAFaultPlantedInTheGame) {
    struct Plant {
        const char* name;
        std::function<void(monkey::Monkey&)> plant;  // each frame from frame 120 on
        const char* expected;
    };
    std::string stale;
    const std::vector<Plant> plants{
        {"coins made negative", [](monkey::Monkey& m) { m.game().player().currency._soft = -3; },
         "negative wallet: soft coins -3"},
        {"keys made negative", [](monkey::Monkey& m) { m.game().player().currency.collectedKey = -1; }, "keys -1"},
        {"an unowned hero worn",
         [](monkey::Monkey& m) {
             auto& p = m.game().player();
             p.currentHero = game::HeroType::Jager;
             std::erase_if(p.playerAvailableHeroes,
                           [](const game::PlayerHero& h) { return h.heroType == game::HeroType::Jager; });
         },
         "the chosen hero 9 skin"},
        {"an unowned skin worn", [](monkey::Monkey& m) { m.game().player().currentSkin = game::SkinType::Kappa; },
         "skin 10 is not owned"},
        {"every panel hidden",
         [](monkey::Monkey&) {
             for (game::IInterfacePanel* panel : game::UIController::InterfacePanels) panel->Hide();
         },
         "no screen is shown"},
        {"every button dead",
         [](monkey::Monkey& m) {
             for (const auto& o : m.game().ctx->scene.objects())
                 if (auto* s = o->GetComponent<engine::Selectable>()) s->interactable = false;
         },
         "no way out"},
        {"a store that keeps an old file",
         [&stale](monkey::Monkey& m) {
             const auto file = m.game().ctx->dataDir / "prefs.json";
             if (stale.empty()) stale = composed::ReadFile(file);
             composed::WriteFile(file, stale);
         },
         "the saved profile differs from the held one:"},
        {"an application pause that does not save",
         [](monkey::Monkey& m) { m.game().ctx->playerStorage->prefs = nullptr; },
         "an application pause left the held profile unsaved"},
    };
    for (const Plant& p : plants) {
        SCOPED_TRACE(p.name);
        stale.clear();
        const auto dir = composed::FreshDir("monkey-plant");
        monkey::Monkey m(dir, 7);
        m.restartChance = 0.f;  // a restart would undo what is planted in the held game
        m.afterStep = [&p](monkey::Monkey& mm) {
            if (mm.counts().frames >= 120) p.plant(mm);
        };
        const auto failure = m.Run(120 + monkey::Monkey::kWayOutFrames + 600);
        ASSERT_TRUE(failure) << "the monkey ran through a planted fault";
        EXPECT_NE(failure->find(p.expected), std::string::npos) << *failure;
        EXPECT_NE(failure->find("seed 7 frame "), std::string::npos) << *failure;
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
