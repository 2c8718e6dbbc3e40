#pragma once
// Sound as plain data: mono samples at a rate. The sample count is known from the start, so
// playback (which tracks the clip's length) never needs the samples; a clip with a maker
// makes them the first time they are asked for, or beforehand a step at a time.
#include <atomic>
#include <cstddef>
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
    /// The samples; a clip not made yet is made whole first, once, on whichever thread asks.
    const std::vector<float>& samples() const;
    /// One step of making the samples (none while another thread is making them); true once
    /// they are made.
    bool MakeSome(std::size_t work) const;

private:
    void Keep() const;  // takes the maker's samples; with mutex_ held

    std::size_t count_ = 0;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<SampleMaker> maker_;
    mutable std::vector<float> samples_;
    mutable std::atomic<bool> ready_{true};
};

}  // namespace engine
