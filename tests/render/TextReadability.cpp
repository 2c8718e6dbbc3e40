/*
 * Works out how clearly each text label stands out in a drawn frame, and how large it appears in
 * CSS pixels. Measure reads two images of equal size: the frame, and a mask whose colours are
 * glyph numbers, which glyphLabel maps to labels. One pass over the mask finds each glyph's
 * bounds; then the median luminance of the glyph's pixels is set against that of a ring around it.
 * A label keeps the ratio of its worst glyph.
 */
#include "render/TextReadability.h"

#include <algorithm>
#include <cmath>

namespace readable {

namespace {

// Undoes the sRGB curve, as light adds up only in linear values. Byte 10 is 0.0392 and takes the
// straight part; 11 already takes the power.
double Linear(std::uint8_t c) {
    const double s = c / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// Needs at least one value, and reorders the caller's vector. For an even count it takes the upper
// middle: of 6 values, the fourth smallest. A few blended edge pixels hardly move it, as they
// would a mean.
double Median(std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Starts inside out, so the first pixel sets all four sides through min and max.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int pixels = 0;
};

// Fewer pixels than this and a glyph (a dot, a comma) says nothing about its colour.
constexpr int kMinGlyphPixels = 6;

}  // namespace

double RelativeLuminance(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

// The order of the two does not matter. The 0.05 keeps the divisor above zero: white on black
// gives 1.05 / 0.05 = 21, equal luminances give 1.
double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

std::vector<Figure> Measure(const std::vector<std::uint8_t>& frame, const std::vector<std::uint8_t>& mask, int width,
                            int height, const std::vector<Label>& labels, const std::vector<int>& glyphLabel) {
    std::vector<Figure> out(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        out[i].name = labels[i].name;
        // Dividing by pxPerUnit, which must not be zero, turns frame pixels into canvas units, and
        // three units make one CSS pixel.
        out[i].cssPx = labels[i].sizePx * kEmPerLayoutSize / labels[i].pxPerUnit / 3.0;
        // At 20 CSS px a bold label counts as large and needs 3, while a regular one needs 4.5.
        const bool large = out[i].cssPx >= 24.0 || (labels[i].bold && out[i].cssPx >= 18.7);
        out[i].need = large ? 3.0 : 4.5;
        // Above any real ratio, so the first measured glyph replaces it.
        out[i].ratio = 1e9;
    }
    const auto at = [width](int x, int y) { return (static_cast<std::size_t>(y) * width + x) * 4; };
    // Red is the lowest byte, so red 1 with green 1 is glyph 257; alpha is ignored.
    const auto number = [&](int x, int y) {
        const std::size_t k = at(x, y);
        return static_cast<int>(mask[k]) | static_cast<int>(mask[k + 1]) << 8 | static_cast<int>(mask[k + 2]) << 16;
    };
    // Glyph numbers start at 1, as 0 is the empty mask. Numbers past the table give -1 too.
    const auto labelOf = [&](int n) {
        return n > 0 && n <= static_cast<int>(glyphLabel.size()) ? glyphLabel[n - 1] : -1;
    };

    std::vector<Box> boxes(glyphLabel.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int n = number(x, y);
            if (labelOf(n) < 0) continue;
            Box& b = boxes[static_cast<std::size_t>(n - 1)];
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
            ++b.pixels;
            // One pixel makes a label visible; being measured takes more.
            out[static_cast<std::size_t>(labelOf(n))].visible = true;
        }

    std::vector<double> glyphLum, ringLum;
    std::vector<std::uint8_t> near, fringe, tmp;
    for (std::size_t g = 0; g < boxes.size(); ++g) {
        const Box& b = boxes[g];
        // This also drops glyphs without a label, whose pixels were never counted, so the label
        // below is a valid index.
        if (b.pixels < kMinGlyphPixels) continue;
        const int label = glyphLabel[g];
        const int n = static_cast<int>(g) + 1;
        // The ring: pixels within reach of the glyph, past its anti-aliased fringe (one pixel),
        // and no part of the same label's glyphs.
        const int reach =
            std::max(3, static_cast<int>(std::ceil(labels[static_cast<std::size_t>(label)].sizePx * 0.08f)));
        // Clamped to the frame, so a glyph at the edge gets a narrower ring. The reach is 5 for a
        // size of 60 and 3 for a size of 20.
        const int x0 = std::max(0, b.x0 - reach), y0 = std::max(0, b.y0 - reach);
        const int x1 = std::min(width - 1, b.x1 + reach), y1 = std::min(height - 1, b.y1 + reach);
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        const auto idx = [w](int x, int y) { return static_cast<std::size_t>(y) * w + x; };
        // Square dilation of the glyph's pixels by r, separable: rows, then columns.
        const auto dilate = [&](int r, std::vector<std::uint8_t>& dst) {
            // Both buffers are reused from glyph to glyph and must be cleared here.
            tmp.assign(static_cast<std::size_t>(w * h), 0);
            dst.assign(static_cast<std::size_t>(w * h), 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (number(x0 + x, y0 + y) == n)
                        for (int d = std::max(0, x - r); d <= std::min(w - 1, x + r); ++d) tmp[idx(d, y)] = 1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (tmp[idx(x, y)])
                        for (int d = std::max(0, y - r); d <= std::min(h - 1, y + r); ++d) dst[idx(x, d)] = 1;
        };
        dilate(reach, near);
        dilate(1, fringe);
        glyphLum.clear();
        ringLum.clear();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int m = number(x0 + x, y0 + y);
                const std::size_t k = at(x0 + x, y0 + y);
                const double lum = RelativeLuminance(frame[k], frame[k + 1], frame[k + 2]);
                // Other letters of the same label are left out, as they would pull the ring
                // towards the text colour. Pixels of another label count as background.
                if (m == n)
                    glyphLum.push_back(lum);
                else if (near[idx(x, y)] && !fringe[idx(x, y)] && labelOf(m) != label)
                    ringLum.push_back(lum);
            }
        // Keeps Median from an empty list, and a ring of a few pixels from deciding the result.
        if (glyphLum.size() < kMinGlyphPixels || ringLum.size() < kMinGlyphPixels) continue;
        Figure& f = out[static_cast<std::size_t>(label)];
        f.ratio = std::min(f.ratio, ContrastRatio(Median(glyphLum), Median(ringLum)));
        f.measured = true;
    }
    // Swaps the starting value for 0 where no glyph could be measured; the measured flag tells
    // this from a real ratio.
    for (Figure& f : out)
        if (!f.measured) f.ratio = 0;
    return out;
}

}  // namespace readable
