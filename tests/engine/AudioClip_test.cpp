/*
 * Checks that engine::AudioClip puts off making its samples until they are asked for, and makes
 * them once. Two SampleMaker fakes feed it: one yields numbered samples step by step, the other a
 * fixed list that it may or may not be able to make again. Both raise a counter owned by the test
 * in Take(), and the tests read from it how many makings took place. The counter is declared
 * before the clip in each test because the makers keep a reference to it.
 */
#include "engine/AudioClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/AudioSource.h"
#include "engine/Scene.h"

namespace {

// Makes `count` samples of value 1, 2, 3, ... one per step, and counts what it is asked.
class Counting final : public engine::SampleMaker {
public:
    Counting(std::size_t count, std::atomic<int>& takes) : count_(count), takes_(takes) {}
    bool Advance(std::size_t work) override {
        // Work of 0 counts as 1, so a call makes progress while samples are missing. With 5
        // samples and work 2 the size goes 2, 4, 5, and only the third call returns true.
        for (std::size_t i = 0; i < std::max<std::size_t>(work, 1) && made_.size() < count_; ++i)
            made_.push_back(static_cast<float>(made_.size() + 1));
        return made_.size() == count_;
    }
    std::vector<float> Take() override {
        ++takes_;
        // Moves the samples out, so a second Take() on this maker would come back empty.
        return std::move(made_);
    }

private:
    std::size_t count_;
    // Atomic because the thread test may run the making on any of its threads.
    std::atomic<int>& takes_;
    std::vector<float> made_;
};

// At 1000 samples a second one sample lasts a millisecond, so a count of 300 is a clip of 0.3 s.
std::shared_ptr<const engine::AudioClip> Lazy(std::size_t count, std::atomic<int>& takes) {
    return std::make_shared<engine::AudioClip>("lazy", 1000, count, std::make_unique<Counting>(count, takes));
}

TEST(AudioClip, ASourcePlaysALazyClipForItsLengthWithoutMakingIt) {
    std::atomic<int> takes = 0;
    const auto clip = Lazy(300, takes);
    EXPECT_FLOAT_EQ(clip->length(), 0.3f);
    engine::Scene scene;
    auto* src = scene.CreateGameObject("a")->AddComponent<engine::AudioSource>();
    src->clip = clip;
    src->Play();
    for (int i = 0; i < 2; ++i) scene.Step(0.1f);
    EXPECT_TRUE(src->isPlaying());
    // Two steps reach 0.2 s of 0.3; this one reaches 0.31, far enough past the end that rounding
    // cannot decide the result.
    scene.Step(0.11f);
    EXPECT_FALSE(src->isPlaying());
    // The source ran its whole course on the clip's length alone, with no sample made.
    EXPECT_FALSE(clip->ready());
    EXPECT_EQ(takes, 0);
}

TEST(AudioClip, MadeInStepsOrWholeAndOnlyOnce) {
    std::atomic<int> takes = 0;
    const auto stepped = Lazy(5, takes);
    EXPECT_FALSE(stepped->MakeSome(2));
    EXPECT_FALSE(stepped->MakeSome(2));
    EXPECT_TRUE(stepped->MakeSome(2));
    EXPECT_TRUE(stepped->MakeSome(2));  // made: nothing more to do
    EXPECT_EQ(stepped->samples(), (std::vector<float>{1, 2, 3, 4, 5}));
    EXPECT_EQ(takes, 1);

    const auto whole = Lazy(4, takes);
    EXPECT_FALSE(whole->MakeSome(1));
    EXPECT_EQ(whole->samples(), (std::vector<float>{1, 2, 3, 4}));  // the rest at once
    // The same address twice means samples() hands out the stored vector and not a fresh copy.
    EXPECT_EQ(&whole->samples(), &whole->samples());
    // Both clips share the counter: one making for the stepped clip, one for this.
    EXPECT_EQ(takes, 2);

    const engine::AudioClip given("given", 1000, {0.5f, 0.25f});
    EXPECT_TRUE(given.ready());
    EXPECT_EQ(given.sampleCount(), 2u);
}

// Makes the given samples in one step; Again only when told it can.
class Listed final : public engine::SampleMaker {
public:
    Listed(std::vector<float> values, bool again, std::atomic<int>& takes)
        : values_(std::move(values)), again_(again), takes_(takes) {}
    bool Advance(std::size_t) override { return true; }
    std::vector<float> Take() override {
        ++takes_;
        // Returns a copy, since Again() still needs the values afterwards.
        return values_;
    }
    std::unique_ptr<engine::SampleMaker> Again() const override {
        // The new maker gets the same counter, so a remaking adds to the first; null says the
        // samples cannot be made again.
        return again_ ? std::make_unique<Listed>(values_, again_, takes_) : nullptr;
    }

private:
    std::vector<float> values_;
    bool again_;
    std::atomic<int>& takes_;
};

TEST(AudioClip, SixteenBitFormClampsAndLetsTheFloatsGoOnlyWhenTheyCanBeMadeAgain) {
    // Values are clamped to -1..1, scaled by 32767 and cut toward zero: 0.25 gives 8191.75, stored
    // as 8191, and -0.5 gives -16383. The lowest value is therefore -32767, not -32768.
    const std::vector<float> values{-2.f, -1.f, -0.5f, 0.f, 0.25f, 1.f, 3.f};
    const std::vector<std::int16_t> pcm{-32767, -32767, -16383, 0, 8191, 32767, 32767};
    struct Case {
        const char* what;
        bool again;        // the maker can make them again
        bool floatsFirst;  // samples() was asked for before the 16-bit form
        int takes;         // makings once samples() is asked for after pcm16()
    } cases[] = {
        {"16-bit only, made again when the floats are wanted", true, false, 2},
        {"floats handed out first stay", true, true, 1},
        {"a maker that cannot make them again keeps them", false, false, 1},
    };
    for (const Case& c : cases) {
        std::atomic<int> takes = 0;
        const engine::AudioClip clip("listed", 1000, values.size(), std::make_unique<Listed>(values, c.again, takes));
        if (c.floatsFirst) {
            EXPECT_EQ(clip.samples(), values) << c.what;
        }
        EXPECT_EQ(clip.pcm16(), pcm) << c.what;
        EXPECT_TRUE(clip.ready()) << c.what;
        EXPECT_EQ(&clip.pcm16(), &clip.pcm16()) << c.what;
        // Holds in all rows: the 16-bit form takes one making, or reuses the floats already handed
        // out.
        EXPECT_EQ(takes, 1) << c.what;
        EXPECT_EQ(clip.samples(), values) << c.what;  // bit for bit, made again or kept
        // Only the first row reaches 2, its floats having been dropped after the conversion. In
        // the second they stay because a caller may still hold the reference.
        EXPECT_EQ(takes, c.takes) << c.what;
        EXPECT_EQ(clip.pcm16(), pcm) << c.what;
    }
    // Passes a copy, so `values` is still there to compare with; this clip has no maker to restore
    // its floats from.
    const engine::AudioClip given("given", 1000, std::vector<float>(values));
    EXPECT_EQ(given.pcm16(), pcm);
    EXPECT_EQ(given.samples(), values);
}

#if !defined(__EMSCRIPTEN__)
TEST(AudioClip, ThreadsAskingTogetherGetOneMaking) {
    std::atomic<int> takes = 0;
    const auto clip = Lazy(200000, takes);
    // Holds the threads back until all are started, so that their first calls to samples() are
    // likely to overlap.
    std::atomic<bool> go = false;
    const std::vector<float>* seen[4] = {};
    std::vector<std::thread> threads;
    for (auto& s : seen)
        threads.emplace_back([&, out = &s] {
            while (!go) std::this_thread::yield();
            *out = &clip->samples();
        });
    go = true;
    // Each thread writes only its own slot of `seen`, and joining makes those writes visible here.
    for (auto& t : threads) t.join();
    EXPECT_EQ(takes, 1);
    for (const auto* s : seen) {
        EXPECT_EQ(s, &clip->samples());
        EXPECT_EQ(s->size(), 200000u);
    }
}
#endif

}  // namespace
