#include "engine/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
bool ReadsBack(const char* text, float f) { return std::strtof(text, nullptr) == f; }

// Moves the last digit of a "%.*e" mantissa by one unit (carrying), keeping the exponent
// text as it is; false when the carry would change the exponent.
bool StepLastDigit(char* text, int dir) {
    char* e = std::strchr(text, 'e');
    if (!e) return false;
    for (char* p = e - 1; p >= text; --p) {
        if (*p == '.') continue;
        if (*p < '0' || *p > '9') return false;
        if (dir > 0) {
            if (*p < '9') {
                ++*p;
                return true;
            }
            *p = '0';
        } else {
            if (*p > '0') {
                // A leading digit stepping to 0 would change the length of the text.
                if (p == text || (p == text + 1 && text[0] == '-')) {
                    if (*p == '1') return false;
                }
                --*p;
                return true;
            }
            *p = '9';
        }
    }
    return false;
}
}  // namespace

std::string ShortestFloatText(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f < 0 ? "-inf" : "inf";
    char buf[48];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(f));
        if (ReadsBack(buf, f)) return buf;
        // The nearest text of this length missed; where the float's neighbours are unevenly
        // spaced (at a power of two) the next text up or down can still read back.
        for (int dir : {1, -1}) {
            char alt[48];
            std::memcpy(alt, buf, sizeof buf);
            if (StepLastDigit(alt, dir) && ReadsBack(alt, f)) return alt;
        }
    }
    std::snprintf(buf, sizeof buf, "%.8e", static_cast<double>(f));
    return buf;
}

}  // namespace engine
