// Every scene of the screenshot command, drawn through it at a tall phone shape and a wide
// window: each label on the frame must stand out from the pixels around its glyphs (4.5:1,
// 3:1 for large text) and be drawn at 12 CSS px or more on the phone page. The three worst
// of each are printed, so a change that spoils one names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/GameContext.h"
#include "app/Modes.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/profile/PlayerStorage.h"
#include "render/Renderer.h"
#include "render/TextReadability.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
};
// A 9:20 phone and a 16:9 window (the game in its 3:4 viewport).
constexpr Shape kShapes[] = {{"tall", 720, 1600}, {"wide", 1280, 720}};

struct Shot {
    const char* scene;
    int level;
};
constexpr Shot kShots[] = {{"menu", 1},  {"run", 1},    {"run", 21},  {"run", 41},   {"hint", 1}, {"hint", 21},
                           {"hint", 41}, {"pause", 1},  {"leave", 1}, {"result", 1}, {"hero", 1}, {"settings", 1},
                           {"shop", 1},  {"reveal", 1}, {"boxes", 1}, {"tasks", 1}};

std::string NameOf(const engine::Text& t) {
    const engine::GameObject* go = t.gameObject();
    std::string name = go->name;
    if (const engine::Transform* p = go->transform().parent()) name = p->gameObject()->name + "/" + name;
    return name + " \"" + t.text + "\"";
}

std::vector<readable::Figure> MeasureShot(const Shot& shot, const Shape& shape, bool larger) {
    app::Options o;
    o.mode = app::Options::Mode::Screenshot;
    o.scene = shot.scene;
    o.levels = shot.level;
    o.frames = 30;
    o.shotWidth = shape.width;
    o.shotHeight = shape.height;
    std::vector<readable::Figure> figures;
    const auto prepare = [larger](app::GameContext& ctx) { ctx.playerStorage->SetLargerText(larger); };
    const app::ShotSink sink = [&](render::Renderer& r, app::GameContext& ctx, const std::vector<std::uint8_t>& px) {
        std::vector<render::Renderer::MaskedLabel> masked;
        std::vector<int> glyphLabel;
        r.RenderTextMask(ctx.scene, shape.width, shape.height, masked, glyphLabel);
        const auto mask = r.ReadPixels(shape.width, shape.height);
        std::vector<readable::Label> labels;
        for (const auto& m : masked)
            // Every label is drawn in the bold face.
            labels.push_back({std::string(shot.scene) + (shot.level > 1 ? std::to_string(shot.level) : "") + "@" +
                                  shape.name + (larger ? " larger " : " ") + NameOf(*m.text),
                              m.sizePx, m.pxPerUnit, true});
        figures = readable::Measure(px, mask, shape.width, shape.height, labels, glyphLabel);
        return true;
    };
    const int rc = app::RenderShot(o, sink, prepare);
    EXPECT_EQ(rc, 0) << shot.scene << " at " << shape.name;
    return figures;
}

struct Sized {
    std::vector<readable::Figure> figures;  // visible labels
    int low = 0, small = 0;
};

Sized Check(const Shape& shape, bool larger) {
    Sized out;
    for (const Shot& shot : kShots)
        for (auto& x : MeasureShot(shot, shape, larger))
            if (x.visible) out.figures.push_back(std::move(x));
    std::vector<readable::Figure> contrast;
    for (const auto& f : out.figures)
        if (f.measured) contrast.push_back(f);
    std::sort(contrast.begin(), contrast.end(),
              [](const auto& a, const auto& b) { return a.ratio / a.need < b.ratio / b.need; });
    std::vector<readable::Figure> bySize = out.figures;
    std::sort(bySize.begin(), bySize.end(), [](const auto& a, const auto& b) { return a.cssPx < b.cssPx; });
    std::printf("%s text, lowest contrast:\n", larger ? "larger" : "normal");
    for (std::size_t i = 0; i < std::min<std::size_t>(3, contrast.size()); ++i)
        std::printf("  %.2f:1 (needs %.1f) %s\n", contrast[i].ratio, contrast[i].need, contrast[i].name.c_str());
    std::printf("%s text, smallest:\n", larger ? "larger" : "normal");
    for (std::size_t i = 0; i < std::min<std::size_t>(3, bySize.size()); ++i)
        std::printf("  %.1f CSS px %s\n", bySize[i].cssPx, bySize[i].name.c_str());
    // SMASHWAY_READABLE_ALL=1 lists every label below the rule.
    const bool list = std::getenv("SMASHWAY_READABLE_ALL") != nullptr;
    for (const auto& f : contrast)
        if (f.ratio < f.need && ++out.low && list) std::printf("  low %.2f:1 %s\n", f.ratio, f.name.c_str());
    for (const auto& f : bySize)
        if (f.cssPx < readable::kMinCssPx && ++out.small && list)
            std::printf("  small %.1f %s\n", f.cssPx, f.name.c_str());
    return out;
}

// One shape a test, so that CTest runs them side by side.
class Readable : public ::testing::TestWithParam<Shape> {};

TEST_P(Readable, EveryTextOfEveryScreenAtBothSizes) {
    const Sized normal = Check(GetParam(), false);
    const Sized larger = Check(GetParam(), true);
    ASSERT_GT(normal.figures.size(), 100u) << "the scenes show their labels";
    EXPECT_EQ(normal.low, 0) << "labels below their contrast";
    EXPECT_EQ(normal.small, 0) << "labels below " << readable::kMinCssPx << " CSS px";
    EXPECT_EQ(larger.low, 0) << "labels below their contrast with larger text";
    EXPECT_EQ(larger.small, 0) << "labels below " << readable::kMinCssPx << " CSS px with larger text";

    // Larger text is larger: no label is drawn smaller than at the normal size, and those with
    // room in their box grow by the whole step (the rest are listed).
    std::map<std::string, double> normalSize;
    for (const auto& f : normal.figures) normalSize[f.name] = f.cssPx;
    int grown = 0, compared = 0;
    for (const auto& f : larger.figures) {
        std::string key = f.name;
        key.erase(key.find(" larger"), 7);
        const auto it = normalSize.find(key);
        if (it == normalSize.end()) continue;
        ++compared;
        EXPECT_GE(f.cssPx, it->second - 0.05) << f.name << " is drawn smaller with larger text";
        if (f.cssPx >= it->second * game::PlayerStorage::kLargerTextScale - 0.05)
            ++grown;
        else
            std::printf("  grows less: %.1f -> %.1f CSS px %s\n", it->second, f.cssPx, key.c_str());
    }
    EXPECT_GT(compared, 100);
    std::printf("%d of %d labels grow by the whole step\n", grown, compared);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Readable, ::testing::ValuesIn(kShapes),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
