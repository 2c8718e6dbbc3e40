/*
 * Turns a list of tone, noise and normalise steps into mono samples. SampleBuffer only records the
 * steps; ToClip and Make hand copies of them to a Synthesis, which mixes each one into a shared
 * sample array in the order it was added. Tones multiply an oscillator by an envelope, noise runs
 * random values through a one-pole filter, and normalising rescales everything mixed before it.
 * The random source carries on from one noise step to the next, so the order of steps is part of
 * the sound.
 */
#include "app/content/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Math.h"

namespace app::content {

using engine::math::Sin;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.f * kPi;

float Oscillator(Wave w, float phase) {
    // phase in [0, 1)
    switch (w) {
        case Wave::Sine:
            return Sin(kTwoPi * phase);
        case Wave::Triangle:
            // Starts at the peak: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1. A tone with an
            // attack still begins at silence, because the envelope starts at 0.
            return 4.f * std::abs(phase - 0.5f) - 1.f;
        case Wave::Square: {
            // A few odd harmonics: round and soft rather than buzzing.
            const float x = kTwoPi * phase;
            // The seventh harmonic stays below half the sample rate (11025 Hz) only for notes
            // under 1575 Hz; higher ones would fold back as false pitches.
            return 0.9f * (Sin(x) + Sin(3 * x) / 3.f + Sin(5 * x) / 5.f + Sin(7 * x) / 7.f);
        }
        case Wave::Saw: {
            const float x = kTwoPi * phase;
            return 0.6f * (Sin(x) + Sin(2 * x) / 2.f + Sin(3 * x) / 3.f + Sin(4 * x) / 4.f);
        }
        case Wave::Organ: {
            const float x = kTwoPi * phase;
            return 0.6f * Sin(x) + 0.3f * Sin(2 * x) + 0.15f * Sin(4 * x);
        }
    }
    return 0;
}

// Level at t seconds into a step: a linear rise, exponential decay counted from the end of the
// attack, and a linear release inside the length. With length 0.2 and release 0.04, t = 0.19 gives
// 0.01 / 0.04 = 0.25 when there is no decay.
float Envelope(float t, float length, float attack, float release, float decay) {
    if (t < 0 || t >= length) return 0;
    float e = attack > 0 && t < attack ? t / attack : 1.f;
    if (decay > 0 && t > attack) e *= std::exp(-decay * (t - attack));
    const float toEnd = length - t;
    if (release > 0 && toEnd < release) e *= toEnd / release;
    return e;
}

}  // namespace

float Midi(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

SampleBuffer::SampleBuffer(float seconds, std::uint64_t noiseSeed)
    : count_(static_cast<std::size_t>(std::max(0.f, seconds) * kSampleRate)), noiseSeed_(noiseSeed) {}

namespace {

// Runs a buffer's steps in order into its samples. The noise source is shared by the steps,
// so the steps run one after another, each whole: a clip made in steps equals one made at once.
class Synthesis final : public engine::SampleMaker {
public:
    Synthesis(std::size_t count, std::uint64_t noiseSeed, std::vector<SampleBuffer::Step> steps)
        : count_(count), seed_(noiseSeed), rng_(noiseSeed), steps_(std::move(steps)) {}

    // Runs whole steps until their cost, in samples, reaches work, and returns true once none are
    // left. A step is never split, so a call can overshoot, and even work = 0 gets one step done.
    bool Advance(std::size_t work) override {
        if (samples_.size() != count_) samples_.assign(count_, 0.f);
        std::size_t done = 0;
        while (next_ < steps_.size()) {
            done += std::visit([this](const auto& step) { return Run(step); }, steps_[next_++]);
            if (done >= work) break;
        }
        return next_ == steps_.size();
    }
    std::vector<float> Take() override {
        if (samples_.size() != count_) samples_.assign(count_, 0.f);
        return std::move(samples_);
    }
    // Starts over from the original seed, not from the current state of rng_, so the copy yields
    // the same samples.
    std::unique_ptr<engine::SampleMaker> Again() const override {
        return std::make_unique<Synthesis>(count_, seed_, steps_);
    }

private:
    std::size_t Run(const Tone& t);
    std::size_t Run(const Noise& n);
    std::size_t Run(const Normalise& f);

    std::size_t count_;
    std::uint64_t seed_;
    engine::Random rng_;
    std::vector<SampleBuffer::Step> steps_;
    std::size_t next_ = 0;
    std::vector<float> samples_;
};

std::size_t Synthesis::Run(const Tone& t) {
    const auto first = static_cast<long>(t.start * kSampleRate);
    const auto count = static_cast<long>(t.length * kSampleRate);
    // The exponent that takes freq to freqEnd over the length, so both must be positive. From 130
    // to 45 Hz the midpoint is 76.5 Hz, the geometric mean.
    const float glide = t.freqEnd > 0 ? std::log(t.freqEnd / t.freq) / std::max(t.length, 1e-4f) : 0.f;
    // Phase is summed sample by sample because the frequency can change on the way; freq * time
    // would give wrong pitches during a glide or vibrato.
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const long at = first + i;
        if (at < 0) continue;
        if (at >= static_cast<long>(samples_.size())) break;
        const float time = static_cast<float>(i) / kSampleRate;
        float f = t.freq * (glide != 0 ? std::exp(glide * time) : 1.f);
        if (t.vibratoHz > 0) f *= 1.f + t.vibratoDepth * Sin(kTwoPi * t.vibratoHz * time);
        phase += f / kSampleRate;
        phase -= std::floor(phase);
        samples_[static_cast<std::size_t>(at)] += t.amp * Envelope(time, t.length, t.attack, t.release, t.decay) *
                                                  Oscillator(t.wave, static_cast<float>(phase));
    }
    return static_cast<std::size_t>(std::max(0L, count));
}

std::size_t Synthesis::Run(const Noise& n) {
    const auto first = static_cast<long>(n.start * kSampleRate);
    const auto count = static_cast<long>(n.length * kSampleRate);
    float low = 0;
    for (long i = 0; i < count; ++i) {
        const long at = first + i;
        if (at >= static_cast<long>(samples_.size())) break;
        const float time = static_cast<float>(i) / kSampleRate;
        const float u = n.length > 0 ? time / n.length : 0.f;
        const float cutoff = n.cutoffEnd > 0 ? n.cutoff * std::pow(n.cutoffEnd / n.cutoff, u) : n.cutoff;
        const float a = 1.f - std::exp(-kTwoPi * cutoff / kSampleRate);
        // Drawn before the check for samples ahead of the buffer, so those still advance the
        // filter and the random source. Changing a noise step's length can alter the noise of
        // later steps.
        const float white = rng_.Range(-1.f, 1.f);
        low += a * (white - low);
        const float v = n.highPass ? white - low : low;
        if (at < 0) continue;
        samples_[static_cast<std::size_t>(at)] += n.amp * Envelope(time, n.length, n.attack, n.release, n.decay) * v;
    }
    return static_cast<std::size_t>(std::max(0L, count));
}

std::size_t Synthesis::Run(const Normalise& f) {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    // A silent buffer stays silent instead of dividing by zero.
    const float gain = loudest > 0 ? f.peak / loudest : 0.f;
    // Each fade takes at most half the buffer, so the two never overlap; 0.004 s is 88 samples.
    const std::size_t fadeN = std::min(samples_.size() / 2, static_cast<std::size_t>(f.fade * kSampleRate));
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        float g = gain;
        if (fadeN > 0) {
            if (i < fadeN) g *= static_cast<float>(i) / static_cast<float>(fadeN);
            const std::size_t fromEnd = samples_.size() - 1 - i;
            if (fromEnd < fadeN) g *= static_cast<float>(fromEnd) / static_cast<float>(fadeN);
        }
        samples_[i] *= g;
    }
    return 2 * samples_.size();
}

}  // namespace

std::shared_ptr<const engine::AudioClip> SampleBuffer::ToClip(const std::string& name) const {
    return std::make_shared<engine::AudioClip>(name, kSampleRate, count_,
                                               std::make_unique<Synthesis>(count_, noiseSeed_, steps_));
}

std::vector<float> SampleBuffer::Make() const {
    Synthesis s(count_, noiseSeed_, steps_);
    // The largest size_t as the work limit lets the steps run without pausing.
    while (!s.Advance(static_cast<std::size_t>(-1))) {
    }
    return s.Take();
}

}  // namespace app::content
