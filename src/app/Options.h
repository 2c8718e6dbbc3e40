#pragma once
// Command line of the smashway program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    enum class Mode { Window, Headless, Screenshot, Profile, Help, Version };
    Mode mode = Mode::Window;
    bool autoplay = false;
    int levels = 1;
    std::uint64_t seed = 1;
    std::optional<std::string> profileDir;
    bool json = false;
    float missRate = 0.f;
    int fps = 60;
    double speed = 1.0;  // the window's game clock against the wall clock
    int gameSpeed = 0;   // --game-speed: the Game speed setting to store (0: leave it as it is)
    std::string screenshotFile;
    int frames = 120;
    int hashFrames = 0;  // headless: play this many frames, then print the scene hash
    std::string scene = "menu";
    int shotWidth = 720;  // --size WxH of the screenshot, pixels
    int shotHeight = 1280;
    std::string assetsDir;
    std::vector<std::string> subcommand;  // profile show|reset
    bool web = false;
    bool operator==(const Options&) const = default;
};

/// Parses argv; on a bad argument returns nullopt and fills error with a message naming it.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string Usage();

}  // namespace app
