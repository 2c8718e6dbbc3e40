#pragma once
// Numbers to and from text, the same on every toolchain (libc++ 13 has no float
// std::to_chars or std::from_chars).
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

/// Shortest decimal text of f that reads back (strtof) to exactly f; among texts of that
/// length, the one nearest to f. Scientific form ("8e-01"); "nan", "inf", "-inf".
std::string ShortestFloatText(float f);

/// Reads the whole of s as a number: no sign for unsigned types, no spaces, nothing after it.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    // strtod would skip leading spaces and take a plus sign; from_chars takes neither.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s.front())) || s.front() == '+') return false;
    if constexpr (std::is_floating_point_v<T>) {
        const std::string text(s);
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (end != text.c_str() + text.size()) return false;
        out = static_cast<T>(v);
        return true;
    } else {
        const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    }
}

}  // namespace engine
