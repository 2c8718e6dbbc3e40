#pragma once

namespace path {

/// How a distance beyond either end of a path maps back onto it.
enum class EndOfPathInstruction {
    Loop = 0,     ///< wraps around to the start (and from the start to the end)
    Reverse = 1,  ///< runs back and forth (ping-pong)
    Stop = 2,     ///< clamps to the nearest end
};

}  // namespace path
