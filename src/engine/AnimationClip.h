#pragma once
#include <string>

namespace engine {

/// An animation clip as plain data: its name (the state that plays it) and its length in
/// seconds at speed 1. Renderers pose models from the animator's state and time.
struct AnimationClip {
    std::string name;
    float length = 1.f;
};

}  // namespace engine
