#pragma once
// One run seed feeds several random sources; each takes it xor its own constant, so their
// draws stay apart from each other and from the scene's source. Changing a value changes
// every seeded run.
#include <cstdint>

namespace app {

inline constexpr std::uint64_t kPlacerStream = 0x9e3779b97f4a7c15ULL;   // the placer's coin gaps and arcs
inline constexpr std::uint64_t kEffectsStream = 0x5eed50f7ULL;          // sound effects' clip draws
inline constexpr std::uint64_t kMusicStream = 0x5eed3a51ULL;            // music's clip draws
inline constexpr std::uint64_t kProfileStream = 0x70726f66696c65ULL;    // hero and box draws
inline constexpr std::uint64_t kJumpBotStream = 0x6a09e667f3bcc909ULL;  // the bot's misses and timing

}  // namespace app
