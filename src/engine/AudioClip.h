#pragma once
// Sound as plain data: mono samples at a rate. The sample count is known from the start, so
// playback (which tracks the clip's length) never needs the samples; a clip with a maker
// makes them the first time they are asked for, or beforehand a step at a time.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// Makes the samples of one clip in bounded steps, so the work can be spread over frames or
/// handed to a worker.
class SampleMaker {
public:
    virtual ~SampleMaker() = default;
    /// Does at least one step and about `work` samples' worth of steps in all; true once the
    /// samples are whole.
    virtual bool Advance(std::size_t work) = 0;
    /// The whole samples, once Advance has said so.
    virtual std::vector<float> Take() = 0;
    /// A maker that makes the same samples again from the start, or none. A clip whose maker
    /// has one keeps only the 16-bit form when nobody asked for the float samples.
    virtual std::unique_ptr<SampleMaker> Again() const { return nullptr; }
};

class AudioClip {
public:
    std::string name;
    int sampleRate = 22050;

    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    /// A clip made on demand: sampleCount is what the maker will make.
    AudioClip(std::string name, int sampleRate, std::size_t sampleCount, std::unique_ptr<SampleMaker> maker);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::size_t sampleCount() const { return count_; }
    float length() const { return sampleRate > 0 ? static_cast<float>(count_) / static_cast<float>(sampleRate) : 0.f; }
    /// The samples are made (always, for a clip given its samples).
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    /// The samples; a clip not made yet is made whole first, once, on whichever thread asks
    /// (made again when only the 16-bit form was kept).
    const std::vector<float>& samples() const;
    /// The samples as a sound device takes them: 16-bit, each clamped to -1..1 and scaled by
    /// 32767; made (whole, if need be) once. Unless someone asked for samples(), the float
    /// samples are then let go where the maker can make them again: half the memory.
    const std::vector<std::int16_t>& pcm16() const;
    /// One step of making the samples (none while another thread is making them); true once
    /// they are made.
    bool MakeSome(std::size_t work) const;

private:
    void MakeWhole() const;  // with mutex_ held
    void Keep() const;       // takes the maker's samples; with mutex_ held

    std::size_t count_ = 0;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<SampleMaker> maker_;  // kept once it is done, for Again
    mutable std::vector<float> samples_;
    mutable std::vector<std::int16_t> pcm_;
    mutable bool samplesKept_ = true;    // samples_ holds the made samples
    mutable bool samplesGiven_ = false;  // samples() handed them out: they stay
    mutable std::atomic<bool> ready_{true};
    mutable std::atomic<bool> pcmReady_{false};
};

}  // namespace engine
