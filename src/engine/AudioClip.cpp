#include "engine/AudioClip.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name(std::move(name)), sampleRate(sampleRate), count_(samples.size()), samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t sampleCount, std::unique_ptr<SampleMaker> maker)
    : name(std::move(name)), sampleRate(sampleRate), count_(sampleCount), maker_(std::move(maker)), ready_(!maker_) {}

void AudioClip::Keep() const {
    samples_ = maker_->Take();
    maker_.reset();
    // Playback has gone by the promised count from the start: a maker that breaks it is a bug.
    if (samples_.size() != count_) {
        std::fprintf(stderr, "smashway: clip %s made %zu samples, not %zu\n", name.c_str(), samples_.size(), count_);
        std::abort();
    }
    ready_.store(true, std::memory_order_release);
}

const std::vector<float>& AudioClip::samples() const {
    if (ready()) return samples_;
    std::lock_guard lock(mutex_);
    if (!ready()) {
        while (!maker_->Advance(static_cast<std::size_t>(-1))) {
        }
        Keep();
    }
    return samples_;
}

bool AudioClip::MakeSome(std::size_t work) const {
    if (ready()) return true;
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || ready()) return ready();
    if (maker_->Advance(work)) Keep();
    return ready();
}

}  // namespace engine
