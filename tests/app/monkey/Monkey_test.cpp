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
    const long frames = EnvNumber("SMASHWAY_MONKEY_FRAMES", 1500);
    std::vector<std::uint64_t> seeds{1, 2};
    if (const long seed = EnvNumber("SMASHWAY_MONKEY_SEED", 0); seed > 0) seeds = {static_cast<std::uint64_t>(seed)};
    for (const std::uint64_t seed : seeds) {
        const auto dir = composed::FreshDir("monkey-" + std::to_string(seed));
        monkey::Monkey m(dir, seed);
        const auto failure = m.Run(frames);
        ASSERT_FALSE(failure) << *failure;
        const auto& c = m.counts();
        if (std::getenv("SMASHWAY_MONKEY_REPORT"))
            std::printf("seed %llu: %ld frames, %ld presses (%ld on buttons), %ld drags, %ld keys, %ld focus changes, "
                        "%ld restarts, %ld runs, %ld save checks, longest without a button %ld frames\n",
                        static_cast<unsigned long long>(seed), c.frames, c.presses, c.buttonPresses, c.drags, c.keys,
                        c.focusChanges, c.restarts, c.runs, c.saveChecks, c.longestWithoutButton);
        // The monkey got around: a run, a restart, saves compared.
        EXPECT_GT(c.runs, 0) << "seed " << seed;
        EXPECT_GT(c.restarts, 0) << "seed " << seed;
        EXPECT_GT(c.saveChecks, 0) << "seed " << seed;
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
