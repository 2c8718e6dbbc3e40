// The first window's size against the monitor's work area and scale.
#include <gtest/gtest.h>

#include "render/Window.h"

namespace {

TEST(FirstWindowSize, FitsTheWorkAreaAtItsScaleKeepingThePortraitShape) {
    struct Case {
        render::WorkArea area;
        glm::ivec2 size;
    };
    const glm::ivec2 portrait(540, 960);
    const Case cases[] = {
        {{{0, 0}, {1366, 768 - 32}, 1.f}, {414, 736}},  // a laptop, its panel taken off
        {{{0, 0}, {1366, 768}, 1.f}, {432, 768}},
        {{{0, 0}, {1920, 1080}, 1.f}, {540, 960}},    // room enough: the size asked for
        {{{0, 0}, {3840, 2160}, 2.f}, {1080, 1920}},  // a high-density screen: twice as many pixels
        {{{0, 0}, {1920, 1080}, 1.5f}, {607, 1080}},  // scaled, then fitted
        {{{100, 50}, {400, 400}, 1.f}, {225, 400}},   // a wide, low area
        {{{0, 0}, {0, 0}, 1.f}, {540, 960}},          // the system does not say
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area.size.x << "x" << c.area.size.y << " at " << c.area.scale);
        const glm::ivec2 got = render::Window::FirstWindowSize(portrait, c.area);
        EXPECT_EQ(got, c.size);
        if (c.area.size.y > 0) {
            EXPECT_LE(got.y, c.area.size.y);
        }
        EXPECT_NEAR(static_cast<float>(got.x) / static_cast<float>(got.y), 540.f / 960.f, 0.01f);
    }
}

}  // namespace
