#include "app/content/SoundTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using game::SoundType;

float Rms(const engine::AudioClip& c) {
    double sum = 0;
    for (float s : c.samples) sum += static_cast<double>(s) * s;
    return c.samples.empty() ? 0.f : static_cast<float>(std::sqrt(sum / static_cast<double>(c.samples.size())));
}

TEST(SoundTable, EveryTypeHasOneRowOfRealAudibleClips) {
    const auto& table = app::content::SoundTable();
    std::set<int> types;
    std::set<std::string> names;
    std::size_t totalSamples = 0;
    for (const auto& row : table) {
        const std::string type = game::ToString(row.soundType);
        EXPECT_TRUE(types.insert(static_cast<int>(row.soundType)).second) << type << " has two rows";
        EXPECT_GT(row.soundVolume, 0.f) << type;
        EXPECT_LE(row.soundVolume, 1.f) << type;
        ASSERT_FALSE(row.audioClip.empty()) << type;
        for (const auto& clip : row.audioClip) {
            ASSERT_TRUE(clip) << type;
            EXPECT_TRUE(names.insert(clip->name).second) << clip->name << " twice";
            EXPECT_EQ(clip->sampleRate, 22050) << clip->name;
            const float len = clip->length();
            if (row.soundType == SoundType::MainMelody) {
                EXPECT_GE(len, 10.f) << clip->name;
                EXPECT_LE(len, 20.f) << clip->name;
            } else {
                EXPECT_GE(len, 0.05f) << clip->name;
                EXPECT_LE(len, 2.f) << clip->name;
            }
            float peak = 0;
            for (float s : clip->samples) {
                ASSERT_TRUE(std::isfinite(s)) << clip->name;
                peak = std::max(peak, std::abs(s));
            }
            EXPECT_LE(peak, 1.f) << clip->name << " clips";
            EXPECT_GT(peak, 0.3f) << clip->name << " is too quiet";
            EXPECT_GT(Rms(*clip), 0.02f) << clip->name << " is nearly silent";
            // No click at the start: every clip begins from silence.
            EXPECT_LT(std::abs(clip->samples.front()), 0.05f) << clip->name;
            totalSamples += clip->samples.size();
        }
    }
    EXPECT_EQ(types.size(), static_cast<std::size_t>(game::SoundTypeCount));
    EXPECT_GE(table.front().audioClip.size(), 3u) << "a few music tracks";
    // Memory stays modest: well under 8 MB of samples for the whole table.
    EXPECT_LT(totalSamples * sizeof(float), 8u * 1024 * 1024);
}

TEST(SoundTable, VariantsOfASoundDiffer) {
    for (const auto& row : app::content::SoundTable())
        for (std::size_t i = 1; i < row.audioClip.size(); ++i)
            EXPECT_NE(row.audioClip[i]->samples, row.audioClip[0]->samples) << row.audioClip[i]->name;
}

TEST(SoundTable, FuryLoopJoinsWithoutAJump) {
    for (const auto& row : app::content::SoundTable()) {
        if (row.soundType != SoundType::FuryActive) continue;
        const auto& s = row.audioClip.front()->samples;
        ASSERT_GT(s.size(), 2u);
        // The step from the last sample back to the first is no larger than an ordinary one.
        float largest = 0;
        for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largest);
    }
}

}  // namespace
