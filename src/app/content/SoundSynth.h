#pragma once
// A small synthesiser for the game's own sounds: oscillators, filtered noise and envelopes
// written into mono sample buffers at 22050 Hz. Everything is deterministic for a seed.
// A buffer is a list of steps; its samples are made only when a clip of it is first heard.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Random.h"

namespace app::content {

inline constexpr int kSampleRate = 22050;

enum class Wave { Sine, Triangle, Square, Saw, Organ };

/// One pitched note. Frequency glides exponentially from freq to freqEnd (0: no glide).
struct Tone {
    float start = 0;      // seconds into the buffer
    float length = 0.2f;  // seconds, release included
    float freq = 440;
    float freqEnd = 0;
    float amp = 0.5f;
    Wave wave = Wave::Sine;
    float attack = 0.005f;
    float release = 0.04f;
    float decay = 0;  // exponential decay per second after the attack (0: none)
    float vibratoHz = 0;
    float vibratoDepth = 0;  // fraction of the frequency
};

/// Band of noise: a one-pole low-pass whose cutoff glides; highPass keeps what is above it.
struct Noise {
    float start = 0;
    float length = 0.2f;
    float amp = 0.5f;
    float cutoff = 4000;
    float cutoffEnd = 0;  // 0: constant
    bool highPass = false;
    float attack = 0.002f;
    float release = 0.03f;
    float decay = 0;
};

/// Scales so the loudest sample reaches peak, with short fades against clicks.
struct Normalise {
    float peak = 0.8f;
    float fade = 0.004f;
};

class SampleBuffer {
public:
    using Step = std::variant<Tone, Noise, Normalise>;

    explicit SampleBuffer(float seconds, std::uint64_t noiseSeed = 1);
    void Add(const Tone& t) { steps_.emplace_back(t); }
    void Add(const Noise& n) { steps_.emplace_back(n); }
    void Finish(float peak = 0.8f, float fade = 0.004f) { steps_.emplace_back(Normalise{peak, fade}); }

    std::size_t sampleCount() const { return count_; }
    /// A clip that makes these samples the first time they are asked for, or a step at a
    /// time before that.
    std::shared_ptr<const engine::AudioClip> ToClip(const std::string& name) const;
    /// The samples, made now.
    std::vector<float> Make() const;

private:
    std::size_t count_ = 0;
    std::uint64_t noiseSeed_ = 1;
    std::vector<Step> steps_;
};

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float Midi(float note);

}  // namespace app::content
