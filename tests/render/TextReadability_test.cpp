// The measure itself, on small drawn fixtures: a glyph of known colours on a known ground.
#include "render/TextReadability.h"

#include <gtest/gtest.h>

namespace {

constexpr int kW = 40, kH = 40;

struct Picture {
    std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(kW * kH * 4, 0);
    std::vector<std::uint8_t> mask = std::vector<std::uint8_t>(kW * kH * 4, 0);
    void Fill(int x0, int y0, int x1, int y1, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                auto* p = &frame[(static_cast<std::size_t>(y) * kW + x) * 4];
                p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
            }
    }
    void Glyph(int x0, int y0, int x1, int y1, int n) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                mask[(static_cast<std::size_t>(y) * kW + x) * 4] = static_cast<std::uint8_t>(n);
    }
};

TEST(TextReadability, LuminanceAndRatioFollowWcag) {
    EXPECT_NEAR(readable::RelativeLuminance(255, 255, 255), 1.0, 1e-9);
    EXPECT_NEAR(readable::RelativeLuminance(0, 0, 0), 0.0, 1e-9);
    EXPECT_NEAR(readable::ContrastRatio(1.0, 0.0), 21.0, 1e-9);
    // #777777 on white is the well-known 4.48:1.
    EXPECT_NEAR(readable::ContrastRatio(readable::RelativeLuminance(0x77, 0x77, 0x77), 1.0), 4.48, 0.01);
}

TEST(TextReadability, GlyphAgainstWhatSurroundsIt) {
    struct Case {
        const char* what;
        bool outline;
        double ratio;
    };
    // White on #4CC759 (the old green) is about 2.2; a black outline around it counts as
    // what surrounds it.
    for (const Case& c : {Case{"bare", false, 2.2}, Case{"outlined", true, 21.0}}) {
        Picture p;
        p.Fill(0, 0, kW, kH, 0x4c, 0xc7, 0x59);
        if (c.outline) p.Fill(10, 10, 30, 30, 0, 0, 0);
        p.Fill(15, 15, 25, 25, 255, 255, 255);
        p.Glyph(15, 15, 25, 25, 1);
        const auto f = readable::Measure(p.frame, p.mask, kW, kH, {{"label", 30.f, 1.f, true}}, {0});
        ASSERT_EQ(f.size(), 1u);
        EXPECT_TRUE(f[0].visible && f[0].measured) << c.what;
        EXPECT_NEAR(f[0].ratio, c.ratio, 0.1) << c.what;
    }
}

TEST(TextReadability, WorstGlyphSizeAndLargeText) {
    Picture p;
    p.Fill(0, 0, 20, kH, 0, 0, 0);
    p.Fill(20, 0, kW, kH, 200, 200, 200);
    // One label, a glyph on black and one on light grey: the label reads as its worse glyph.
    p.Fill(6, 15, 12, 25, 255, 255, 255);
    p.Glyph(6, 15, 12, 25, 1);
    p.Fill(28, 15, 34, 25, 255, 255, 255);
    p.Glyph(28, 15, 34, 25, 2);
    // Sizes: 30 px at 1 px a unit is 8.6 CSS px (small, 4.5 needed); 90 px bold is large.
    for (float size : {30.f, 90.f}) {
        const auto f = readable::Measure(p.frame, p.mask, kW, kH, {{"label", size, 1.f, true}}, {0, 0});
        const double light = readable::RelativeLuminance(200, 200, 200);
        EXPECT_NEAR(f[0].ratio, readable::ContrastRatio(1.0, light), 0.01);
        EXPECT_NEAR(f[0].cssPx, size * readable::kEmPerLayoutSize / 3.0, 1e-3);
        EXPECT_EQ(f[0].need, size < 60.f ? 4.5 : 3.0);
    }
    // A label hidden whole (no pixel in the mask) is not on the frame.
    const auto hidden = readable::Measure(p.frame, std::vector<std::uint8_t>(kW * kH * 4, 0), kW, kH,
                                          {{"label", 30.f, 1.f, true}}, {0, 0});
    EXPECT_FALSE(hidden[0].visible);
}

}  // namespace
