#pragma once
#include <string>
#include <vector>

namespace engine {

/// Sound as plain data: mono samples at a rate; the length is what playback tracks.
struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<float> samples;
    float length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.f;
    }
};

}  // namespace engine
