#pragma once
// Reads a drawn frame as a player would: for each label, the contrast of its glyphs against
// the pixels right around them (WCAG 2.1 relative luminance, an outline or a shadow counting
// as what is around), and the size it was drawn at on the 360 CSS px wide phone page.
#include <cstdint>
#include <string>
#include <vector>

namespace readable {

/// WCAG 2.1 relative luminance of an sRGB colour (0-255 channels).
double RelativeLuminance(std::uint8_t r, std::uint8_t g, std::uint8_t b);
/// (lighter + 0.05) / (darker + 0.05).
double ContrastRatio(double a, double b);

/// A label of the text mask.
struct Label {
    std::string name;       // what the report calls it
    float sizePx = 0.f;     // the size its layout used, pixels of the frame
    float pxPerUnit = 1.f;  // pixels of the frame per canvas unit
    bool bold = false;
};

struct Figure {
    std::string name;
    double ratio = 0;       // the label's worst glyph against the pixels around it
    double need = 4.5;      // 3 for large text
    double cssPx = 0;       // its font size (em) on the 360 CSS px wide page (1080 canvas units)
    bool visible = false;   // some glyph pixel is on the frame, not hidden
    bool measured = false;  // false: no glyph was big enough to read a ratio from
};

/// The game's font (DejaVu Sans Bold) is laid out by its ascent-to-descent height, 2384 of
/// its 2048 units to the em.
inline constexpr double kEmPerLayoutSize = 2048.0 / 2384.0;

/// Smallest size, in CSS px of the phone page, any text may have.
inline constexpr double kMinCssPx = 12.0;

/// frame and mask are RGBA, rows top first, width x height. The mask numbers each glyph's
/// pixels r + 256 g + 65536 b (from 1) and glyphLabel[n - 1] is that glyph's label.
std::vector<Figure> Measure(const std::vector<std::uint8_t>& frame, const std::vector<std::uint8_t>& mask, int width,
                            int height, const std::vector<Label>& labels, const std::vector<int>& glyphLabel);

}  // namespace readable
