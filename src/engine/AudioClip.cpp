/*
 * Holds a clip's samples, or makes them on demand through its maker, and derives the 16-bit form
 * from them. MakeSome spreads the work over calls, while samples and pcm16 finish whatever is
 * left. The mutex guards the maker and both buffers; the atomic flags let readers skip it once the
 * data is published.
 */
#include "engine/AudioClip.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name(std::move(name)), sampleRate(sampleRate), count_(samples.size()), samples_(std::move(samples)) {}

// Without a maker the clip counts as ready at once. The flags test the member maker_, which is
// declared before them and so already set.
AudioClip::AudioClip(std::string name, int sampleRate, std::size_t sampleCount, std::unique_ptr<SampleMaker> maker)
    : name(std::move(name)),
      sampleRate(sampleRate),
      count_(sampleCount),
      maker_(std::move(maker)),
      samplesKept_(!maker_),
      ready_(!maker_) {}

void AudioClip::Keep() const {
    samples_ = maker_->Take();
    // Playback has gone by the promised count from the start: a maker that breaks it is a bug.
    if (samples_.size() != count_) {
        std::fprintf(stderr, "smashway: clip %s made %zu samples, not %zu\n", name.c_str(), samples_.size(), count_);
        std::abort();
    }
    samplesKept_ = true;
    ready_.store(true, std::memory_order_release);
}

void AudioClip::MakeWhole() const {
    while (!maker_->Advance(static_cast<std::size_t>(-1))) {
    }
    Keep();
}

const std::vector<float>& AudioClip::samples() const {
    std::lock_guard lock(mutex_);
    if (!samplesKept_) MakeWhole();
    // The caller now holds a reference to the vector, so pcm16 must not empty it.
    samplesGiven_ = true;
    return samples_;
}

const std::vector<std::int16_t>& AudioClip::pcm16() const {
    if (pcmReady_.load(std::memory_order_acquire)) return pcm_;
    std::lock_guard lock(mutex_);
    if (pcmReady_.load(std::memory_order_relaxed)) return pcm_;
    if (!samplesKept_) MakeWhole();
    pcm_.resize(samples_.size());
    // Conversion truncates towards zero: -0.5 gives -16383, and 2 is clamped to 32767.
    std::transform(samples_.begin(), samples_.end(), pcm_.begin(),
                   [](float s) { return static_cast<std::int16_t>(std::clamp(s, -1.f, 1.f) * 32767.f); });
    pcmReady_.store(true, std::memory_order_release);
    if (!samplesGiven_ && maker_)
        if (auto again = maker_->Again()) {
            // The used maker is swapped for a fresh one, so a later samples call can make the
            // floats again; ready stays true meanwhile.
            maker_ = std::move(again);
            std::vector<float>().swap(samples_);
            samplesKept_ = false;
        }
    return pcm_;
}

bool AudioClip::MakeSome(std::size_t work) const {
    if (ready()) return true;
    std::unique_lock lock(mutex_, std::try_to_lock);
    // Another thread may have finished between the first check and the lock; advancing again would
    // use a maker already drained.
    if (!lock.owns_lock() || ready()) return ready();
    if (maker_->Advance(work)) Keep();
    return ready();
}

}  // namespace engine
