#include "app/content/SoundTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/content/SoundSynth.h"

namespace {

using game::SoundType;

float Rms(const engine::AudioClip& c) {
    double sum = 0;
    for (float s : c.samples()) sum += static_cast<double>(s) * s;
    return c.samples().empty() ? 0.f : static_cast<float>(std::sqrt(sum / static_cast<double>(c.samples().size())));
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
            for (float s : clip->samples()) {
                ASSERT_TRUE(std::isfinite(s)) << clip->name;
                peak = std::max(peak, std::abs(s));
            }
            EXPECT_LE(peak, 1.f) << clip->name << " clips";
            EXPECT_GT(peak, 0.3f) << clip->name << " is too quiet";
            EXPECT_GT(Rms(*clip), 0.02f) << clip->name << " is nearly silent";
            // No click at the start: every clip begins from silence.
            EXPECT_LT(std::abs(clip->samples().front()), 0.05f) << clip->name;
            totalSamples += clip->samples().size();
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
            EXPECT_NE(row.audioClip[i]->samples(), row.audioClip[0]->samples()) << row.audioClip[i]->name;
}

TEST(SoundTable, FuryLoopJoinsWithoutAJump) {
    for (const auto& row : app::content::SoundTable()) {
        if (row.soundType != SoundType::FuryActive) continue;
        const auto& s = row.audioClip.front()->samples();
        ASSERT_GT(s.size(), 2u);
        // The step from the last sample back to the first is no larger than an ordinary one.
        float largest = 0;
        for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largest);
    }
}

// FNV-1a over the samples' bit patterns.
std::uint64_t Fingerprint(const std::vector<float>& samples) {
    std::uint64_t h = 1469598103934665603ull;
    for (float s : samples) {
        std::uint32_t u = 0;
        std::memcpy(&u, &s, sizeof u);
        for (int i = 0; i < 4; ++i) {
            h ^= (u >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
    return h;
}

TEST(SoundTable, ClipsMadeOnDemandSoundAsTheyAlwaysHave) {
    // The pins of ClipFingerprints.txt: a clip made on demand plays the same samples.
    // With SMASHWAY_REPIN_CLIPS set (scripts/repin-content) the test writes them instead.
    std::map<std::string, const engine::AudioClip*> clips;
    for (const auto& row : app::content::SoundTable())
        for (const auto& clip : row.audioClip) clips[clip->name] = clip.get();
    if (std::getenv("SMASHWAY_REPIN_CLIPS")) {
        std::ifstream in(SMASHWAY_CLIP_PINS);
        std::string header, line;
        while (std::getline(in, line) && line.starts_with("#")) header += line + "\n";
        in.close();
        std::ofstream out(SMASHWAY_CLIP_PINS, std::ios::trunc);
        out << header;
        char hex[19];
        for (const auto& [name, clip] : clips) {
            std::snprintf(hex, sizeof hex, "0x%016llx", static_cast<unsigned long long>(Fingerprint(clip->samples())));
            out << name << ' ' << clip->sampleCount() << ' ' << hex << '\n';
        }
        ASSERT_TRUE(out.flush()) << "cannot write " << SMASHWAY_CLIP_PINS;
        GTEST_SKIP() << "re-pinned " << clips.size() << " clips in " << SMASHWAY_CLIP_PINS;
    }
    struct Known {
        std::string name;
        std::size_t count = 0;
        std::uint64_t fingerprint = 0;
    };
    std::vector<Known> known;
    std::ifstream in(SMASHWAY_CLIP_PINS);
    ASSERT_TRUE(in) << "cannot read " << SMASHWAY_CLIP_PINS;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.starts_with("#")) continue;
        std::istringstream fields(line);
        Known k;
        ASSERT_TRUE(fields >> k.name >> k.count >> std::hex >> k.fingerprint) << "bad pin line: " << line;
        known.push_back(k);
    }
    ASSERT_EQ(clips.size(), known.size());
    for (const Known& k : known) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(clips.count(k.name));
        const engine::AudioClip& clip = *clips[k.name];
        EXPECT_EQ(clip.sampleCount(), k.count);
        EXPECT_EQ(clip.samples().size(), k.count);
        EXPECT_EQ(Fingerprint(clip.samples()), k.fingerprint);
    }
}

// A buffer with the kinds of step that carry state across samples or steps: a glide, a
// vibrato, two noises drawing from one source, the normalising at the end.
app::content::SampleBuffer SmallBuffer() {
    using namespace app::content;
    SampleBuffer b(0.3f, 5);
    b.Add(Tone{.length = 0.2f, .freq = 300, .freqEnd = 150, .amp = 0.5f, .wave = Wave::Square, .decay = 4.f});
    b.Add(Noise{.start = 0.05f, .length = 0.1f, .amp = 0.3f, .cutoff = 2000, .cutoffEnd = 500});
    b.Add(Tone{.start = 0.1f, .length = 0.25f, .freq = 600, .amp = 0.3f, .vibratoHz = 5, .vibratoDepth = 0.01f});
    b.Add(Noise{.start = 0.2f, .length = 0.2f, .amp = 0.2f, .cutoff = 5000, .highPass = true});
    b.Finish(0.7f);
    return b;
}

TEST(SampleBuffer, AClipMadeAStepAtATimeEqualsOneMadeAtOnce) {
    const auto buffer = SmallBuffer();
    const std::vector<float> atOnce = buffer.Make();
    ASSERT_EQ(atOnce.size(), buffer.sampleCount());
    const auto clip = buffer.ToClip("small");
    // The length (what playback goes by) is there before any sample is made.
    EXPECT_FALSE(clip->ready());
    EXPECT_EQ(clip->sampleCount(), atOnce.size());
    EXPECT_NEAR(clip->length(), 0.3f, 1e-4f);
    int steps = 0;
    while (!clip->MakeSome(1)) ASSERT_LT(++steps, 5) << "one step per synthesis step";
    EXPECT_EQ(steps, 4);  // five steps: four that leave it unfinished
    EXPECT_EQ(clip->samples(), atOnce);
    // Asked for whole, the same again.
    EXPECT_EQ(SmallBuffer().ToClip("again")->samples(), atOnce);
    // Kept as 16-bit only, the floats wanted later are made again from the start (the noise
    // source too), bit for bit.
    const auto sixteen = SmallBuffer().ToClip("16-bit");
    EXPECT_EQ(sixteen->pcm16(), clip->pcm16());
    EXPECT_EQ(sixteen->samples(), atOnce);
}

}  // namespace
