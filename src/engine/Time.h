#pragma once
// The clocks of one scene. Game time is scaled by timeScale and stands still while paused;
// unscaled and real time are neither. Headless runs advance every clock by the simulated
// frame; the window by the wall clock.
namespace engine {

class Time {
public:
    double time = 0;      // scaled game time since start
    float deltaTime = 0;  // scaled; inside FixedUpdate it equals fixedDeltaTime
    double unscaledTime = 0;
    float unscaledDeltaTime = 0;
    double realtimeSinceStartup = 0;
    double fixedTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.f;
    // Apart from timeScale, which the platform's overlays own: a paused game keeps its time
    // scale for when it goes on.
    bool paused = false;
    float maximumDeltaTime = 1.f / 3.f;  // caps the game time one frame may cover
    long long frameCount = 0;
    bool inFixedTimeStep = false;
};

}  // namespace engine
