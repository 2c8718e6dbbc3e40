// Procedural art, fonts and poses: no GL needed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "render/Font.h"
#include "render/Pose.h"
#include "render/ProceduralTextures.h"
#include "render/Sprites.h"

namespace {

// Gives the gap between the darkest and brightest r + g + b, reading every third pixel both ways,
// about a ninth of the picture. A flat picture gives 0, so the result serves as a simple measure
// of detail.
float Spread(const render::Pixmap& p) {
    float lo = 1e9f, hi = -1e9f;
    for (int y = 0; y < p.height; y += 3)
        for (int x = 0; x < p.width; x += 3) {
            const glm::vec4 c = p.Get(x, y);
            const float l = c.r + c.g + c.b;
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    return hi - lo;
}

TEST(ProceduralTextures, EveryNamedTextureHasDetailAndTilesWithoutASeam) {
    for (const auto& name : render::TextureNames()) {
        SCOPED_TRACE(name);
        const render::Pixmap p = render::MakeTexture(name, 128);
        EXPECT_GT(Spread(p), 0.08f);
        // Across the wrap the step must look like a step inside the texture, not a cut.
        float wrap = 0, inside = 0;
        // The step from the last column to the first is summed over the rows, next to the step
        // between the two middle columns (63 and 64 at width 128) as a yardstick.
        for (int y = 0; y < p.height; ++y) {
            wrap += glm::length(p.Get(0, y) - p.Get(p.width - 1, y));
            inside += glm::length(p.Get(p.width / 2, y) - p.Get(p.width / 2 - 1, y));
        }
        // The fixed 6 is about 0.05 a row over 128 rows. It keeps a texture whose middle columns
        // happen to be nearly equal from failing on a tiny difference at the wrap.
        EXPECT_LT(wrap, inside * 3.f + 6.f);
    }
}

TEST(ProceduralTextures, WorldsDifferInSkyAndRoad) {
    std::set<int> worlds;
    for (const char* n : {"road_primitive", "road_mining", "road_third"}) worlds.insert(render::WorldOfRoadTexture(n));
    // Comparing sets asks for three different numbers from 0 to 2 without fixing which road has
    // which.
    EXPECT_EQ(worlds, (std::set<int>{0, 1, 2}));
    // A texture that is no road belongs to no world and gives -1.
    EXPECT_EQ(render::WorldOfRoadTexture("brick"), -1);
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            EXPECT_GT(glm::length(render::LookOfWorld(a).sky - render::LookOfWorld(b).sky), 0.15f);
    const auto avg = [](const render::Pixmap& p) {
        glm::vec4 s(0.f);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) s += p.Get(x, y);
        // The vec3 drops alpha, so the average compares colour alone.
        return glm::vec3(s) / static_cast<float>(p.width * p.height);
    };
    EXPECT_GT(glm::length(avg(render::MakeTexture("road_primitive", 64)) - avg(render::MakeTexture("road_mining", 64))),
              0.1f);
    EXPECT_GT(glm::length(avg(render::MakeTexture("road_mining", 64)) - avg(render::MakeTexture("road_third", 64))),
              0.1f);
}

TEST(ProceduralTextures, BreakableWallsAndTrapsReadApart) {
    // Warm/light for what breaks, red or steel for what kills.
    const auto mean = [](const std::string& n) {
        const auto p = render::MakeTexture(n, 64);
        glm::vec4 s(0.f);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) s += p.Get(x, y);
        // 4096 is 64 * 64, the number of pixels summed.
        return glm::vec3(s) / 4096.f;
    };
    for (const char* breakable : {"brick", "wood", "ice"})
        for (const char* trap : {"metal", "spikes", "hazard"})
            EXPECT_GT(glm::length(mean(breakable) - mean(trap)), 0.15f) << breakable << " vs " << trap;
}

TEST(Sprites, StylesAndPaintedSprites) {
    using S = render::SpriteStyle;
    // A name that is unknown, or a hero name whose number does not parse, such as hero:x:2, falls
    // back to Rounded instead of failing.
    const std::pair<const char*, S> cases[] = {
        {"coin", S::Texture},    {"hard_coin", S::Texture}, {"key", S::Texture},      {"gear", S::Texture},
        {"button", S::Button},   {"panel", S::Panel},       {"bar_bg", S::Panel},     {"bar_fill", S::Rounded},
        {"no_such", S::Rounded}, {"hero:3:2", S::HeroCard}, {"skin:3:2", S::Texture}, {"hero:x:2", S::Rounded},
    };
    for (const auto& [name, style] : cases) EXPECT_EQ(render::StyleOfSprite(name), style) << name;
    for (const auto& name : render::SpriteNames()) {
        SCOPED_TRACE(name);
        const auto p = render::MakeSprite(name, 64);
        ASSERT_TRUE(p.has_value());
        int opaque = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) opaque += p->Get(x, y).a > 0.5f;
        // 4096 / 12 is 341, so a sprite needs at least 342 opaque pixels, and at least one that is
        // not.
        EXPECT_GT(opaque, 64 * 64 / 12);  // something is drawn
        EXPECT_LT(opaque, 64 * 64);       // and it is a shape, not a filled square
    }
    // An unknown name gives an empty optional, so a caller has to check before using the picture.
    EXPECT_FALSE(render::MakeSprite("no_such").has_value());
}

TEST(Sprites, HeroSpriteNamesParseStrictly) {
    int h = -1, s = -1;
    EXPECT_TRUE(render::ParseHeroSprite("hero:9:10", "hero:", h, s));
    EXPECT_EQ(h, 9);
    EXPECT_EQ(s, 10);
    // Each of these breaks one rule: a number is missing or empty, text follows the last number,
    // the prefix is another one, or letters stand where digits belong.
    for (const char* bad : {"hero:", "hero:1", "hero:1:", "hero::2", "hero:1:2x", "skin:1:2", "hero:a:b"})
        EXPECT_FALSE(render::ParseHeroSprite(bad, "hero:", h, s)) << bad;
    // Changing either argument alone must change the colour.
    EXPECT_NE(render::SkinColour(1, 1), render::SkinColour(2, 1));
    EXPECT_NE(render::SkinColour(1, 1), render::SkinColour(1, 2));
}

// Loads the TrueType file anew for each test. The ASSERT in SetUp is fatal, so a test body does
// not run with a font that failed to load.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(font.Load(SMASHWAY_FONT_PATH, error)) << error;
    }
    render::Font font;
};

// The page ships the baked font: it must lay text out exactly as the TrueType file does,
// and a damaged file must be refused with its name, not half-read.
TEST_F(FontTest, BakedFontLaysOutLikeTheTrueTypeOne) {
    const auto path = std::filesystem::temp_directory_path() / "smashway-font-test.atlas";
    std::string error;
    ASSERT_TRUE(font.Save(path.string(), error)) << error;
    render::Font baked;
    ASSERT_TRUE(baked.Load(path.string(), error)) << error;
    EXPECT_EQ(baked.atlas(), font.atlas());
    // The samples mix capitals, digits, a slash, umlauts and Cyrillic, so the saved file is tried
    // beyond plain ASCII.
    for (const char* text : {"TAP TO PLAY", "Level 12/20", "Ärger über Übung", "Привет", "x1000"}) {
        std::vector<render::Font::Quad> a, b;
        // The size that Layout settles on is compared exactly, since a small difference could
        // break lines elsewhere.
        EXPECT_EQ(font.Layout(text, 48.f, {400.f, 120.f}, render::Font::Align::Center, a),
                  baked.Layout(text, 48.f, {400.f, 120.f}, render::Font::Align::Center, b));
        // The loop indexes b by the size of a, so a mismatch has to end the test here.
        ASSERT_EQ(a.size(), b.size()) << text;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].min, b[i].min) << text;
            EXPECT_EQ(a[i].uvMax, b[i].uvMax) << text;
        }
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The cuts leave 6 bytes, 40 bytes and all but the last byte, so even a file that is nearly
    // whole has to be refused.
    for (std::size_t cut : {std::size_t{6}, std::size_t{40}, bytes.size() - 1}) {
        const auto broken = path.string() + ".cut";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(broken, std::ios::binary) << bytes.substr(0, cut);
        // A new font and a cleared error make sure that what is checked below comes from this load
        // and not from the one before.
        render::Font f;
        error.clear();
        EXPECT_FALSE(f.Load(broken, error)) << cut;
        EXPECT_NE(error.find(broken), std::string::npos) << error;
        EXPECT_FALSE(f.loaded());
        std::filesystem::remove(broken);
    }
    std::filesystem::remove(path);

    // The page's smaller set draws a letter it lacks as '?', never as nothing.
    render::Font latin;
    ASSERT_TRUE(latin.Load(SMASHWAY_FONT_PATH, error, render::Font::LatinRanges())) << error;
    std::vector<render::Font::Quad> a, b;
    // The six Cyrillic letters are matched by six question marks in the second text. Equal uvMin
    // means that the same glyph of the atlas is drawn.
    latin.Layout("Ab Привет", 48.f, {600.f, 120.f}, render::Font::Align::Left, a);
    latin.Layout("Ab ??????", 48.f, {600.f, 120.f}, render::Font::Align::Left, b);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].uvMin, b[i].uvMin);
    // Without this the loop above would also pass if every quad pointed at one spot in the atlas.
    EXPECT_NE(a.back().uvMin, a.front().uvMin);
}

TEST_F(FontTest, LayoutStaysInsideItsBoxAndWraps) {
    std::vector<render::Font::Quad> q;
    const glm::vec2 box(300.f, 200.f);
    // Layout returns the size it used, which may be smaller than the 60 asked for when the text
    // would not fit the box.
    const float used =
        font.Layout("Collect 500 coins to open the next hero", 60.f, box, render::Font::Align::Center, q);
    ASSERT_FALSE(q.empty());
    EXPECT_LE(used, 60.f);
    float minY = 1e9f, maxY = -1e9f;
    for (const auto& g : q) {
        // One unit of slack at each side allows for glyph edges that reach slightly past the box.
        EXPECT_GE(g.min.x, -1.f);
        EXPECT_LE(g.max.x, box.x + 1.f);
        minY = std::min(minY, g.min.y);
        maxY = std::max(maxY, g.max.y);
    }
    EXPECT_GT(maxY - minY, 60.f);  // more than one line
    // A long single word does not fit any width at the asked size: it shrinks.
    EXPECT_LT(font.Layout("WWWWWWWWWWWWWWWW", 80.f, {200.f, 100.f}, render::Font::Align::Left, q), 40.f);
}

TEST_F(FontTest, AlignmentAndUtf8) {
    std::vector<render::Font::Quad> l, r;
    font.Layout("Hi", 40.f, {400.f, 60.f}, render::Font::Align::Left, l);
    font.Layout("Hi", 40.f, {400.f, 60.f}, render::Font::Align::Right, r);
    ASSERT_EQ(l.size(), 2u);
    ASSERT_EQ(r.size(), 2u);
    // The same two letters start near 0 when aligned left and end near 400, the box width, when
    // aligned right.
    EXPECT_LT(l[0].min.x, 10.f);
    EXPECT_GT(r[1].max.x, 380.f);
    // The two bytes C3 A9 join to E9, and the three bytes E2 82 AC to 20AC; the plain letter
    // passes through as it is.
    EXPECT_EQ(render::Font::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::vector<std::uint32_t>{'a', 0xE9, 0x20AC}));
    // A lead byte with nothing after it gives one question mark, and decoding must not run past
    // the end of the text.
    EXPECT_EQ(render::Font::DecodeUtf8("\xC3"), (std::vector<std::uint32_t>{'?'}));  // cut sequence
    EXPECT_NE(font.Measure("Привет", 40.f), font.Measure("??????", 40.f));           // real glyphs, not stand-ins
}

TEST(Pose, StateNamesMapToMotions) {
    using M = render::Motion;
    // Extra text around the key word, as in run_fast, Hit2 or FuryWallDestroy, must not hide it,
    // and upper or lower case does not matter for run. An empty name gives Idle.
    const std::pair<const char*, M> cases[] = {{"Run", M::Run},
                                               {"run_fast", M::Run},
                                               {"Jump", M::Jump},
                                               {"Punch", M::Punch},
                                               {"Hit2", M::Punch},
                                               {"Win", M::Win},
                                               {"Dance", M::Win},
                                               {"Die", M::Die},
                                               {"Death", M::Die},
                                               {"Idle", M::Idle},
                                               {"", M::Idle},
                                               {"WallTrigger", M::WallTrap},
                                               {"WallDestroy", M::WallBurst},
                                               {"FuryWallDestroy", M::WallBurst},
                                               {"WallInit", M::WallStand},
                                               {"Standing", M::WallStand},
                                               {"Triggered", M::WallTrap},
                                               {"Destroyed", M::WallBurst}};
    for (const auto& [state, motion] : cases) EXPECT_EQ(render::MotionOfState(state), motion) << state;
}

// Turns the direction of a hanging limb by the pose. A positive z then means that it points
// forward, a negative one back, and a positive y that it is raised.
glm::vec3 Down(const render::PartPose& p) { return p.rotation * glm::vec3(0, -1, 0); }

TEST(Pose, RunCycleSwingsLegsAgainstEachOtherAndPunchStrikesForward) {
    using M = render::Motion;
    const auto l = render::HeroPose("LegL", M::Run, 0.25f, 0.f), r = render::HeroPose("LegR", M::Run, 0.25f, 0.f);
    EXPECT_GT(Down(l).z * Down(r).z, -1.f);
    // The product is negative when the legs point opposite ways. Swings of 0.5 and -0.5 give -0.25
    // and pass; 0.4 and -0.4 give -0.16, too small a stride.
    EXPECT_LT(Down(l).z * Down(r).z, -0.2f);  // one forward, one back
    const auto l2 = render::HeroPose("LegL", M::Run, 0.75f, 0.f);
    EXPECT_LT(Down(l).z * Down(l2).z, 0.f);  // half a cycle later the other way
    // At the strike the right arm points forward.
    EXPECT_GT(Down(render::HeroPose("ArmR", M::Punch, 0.5f, 0.f)).z, 0.9f);
    // Jump tucks the legs, win raises the arms, dying tips the whole model over.
    EXPECT_GT(Down(render::HeroPose("LegL", M::Jump, 0.5f, 0.f)).z, 0.5f);
    EXPECT_GT(Down(render::HeroPose("ArmL", M::Win, 0.f, 0.f)).y, 0.5f);
    // An empty part name asks for the pose of the whole model. Its up axis has to lie nearly
    // level, at least 64 degrees from upright, and fabs accepts a fall to either side.
    EXPECT_GT(std::fabs((render::HeroPose("", M::Die, 0.f, 2.f).rotation * glm::vec3(0, 1, 0)).z), 0.9f);
    // A part with no motion of its own stays at rest, and so does the whole model while idle.
    EXPECT_TRUE(render::HeroPose("Cape", M::Run, 0.3f, 0.f).identity());
    EXPECT_TRUE(render::HeroPose("", M::Idle, 0.3f, 1.f).identity());
}

TEST(Pose, TrapsShakeAndBrokenWallsFlyApart) {
    using M = render::Motion;
    EXPECT_TRUE(render::WallPose(M::WallStand, -1, 3, {}, 0.5f).identity());
    // A hundredth of a second in, the trap must already have moved, so the shaking starts without
    // a delay.
    EXPECT_GT(glm::length(render::WallPose(M::WallTrap, -1, 0, {}, 0.01f).offset), 0.f);
    // Two pieces, one on each side of the middle. Each has to fly out on its own side, more than
    // half a unit from its place after 0.4 s.
    const auto a = render::WallPose(M::WallBurst, 0, 2, {-1.f, 0.f, 0.f}, 0.4f);
    const auto b = render::WallPose(M::WallBurst, 1, 2, {1.f, 0.f, 0.f}, 0.4f);
    EXPECT_LT(a.offset.x, -0.5f);
    EXPECT_GT(b.offset.x, 0.5f);
    EXPECT_LT(render::WallPose(M::WallBurst, 0, 2, {-1.f, 0.f, 0.f}, 1.f).scale.x, 0.5f);
    // A wall made of one piece shrinks away instead.
    EXPECT_LT(render::WallPose(M::WallBurst, -1, 0, {}, 0.5f).scale.x, 0.5f);
}

TEST(Pose, ASmashedWallStaysAheadOfTheHeroUntilItIsGone) {
    // It breaks with the hero up to 1.6 units before it (a punch) or 0.1 past it (contact),
    // and he runs on at up to 15 units a second: its face towards him never comes nearer
    // the camera than his back (0.3 behind his centre; the wall is 0.3 deep).
    using M = render::Motion;
    // Steps through one second at 60 frames a second for nine pairs of speed and start. The
    // hardest is speed 15 from 0.1: after 0.2 s his back is at 0.1 + 3 - 0.3 = 2.8, and the wall
    // must be at least that far on.
    for (float speed : {5.f, 10.f, 15.f})
        for (float start : {-1.6f, -0.4f, 0.1f})
            for (float t = 0.f; t <= 1.f; t += 1.f / 60.f) {
                const auto pose = render::WallPose(M::WallBurst, -1, 0, {}, t);
                // A wall shrunk to nothing is no longer seen, so its position stops mattering.
                if (pose.scale.x <= 0.f) continue;
                // The near face is half the depth of 0.3 from the centre, and it draws in as the
                // wall shrinks.
                const float wallFace = pose.offset.z - 0.15f * pose.scale.z;
                const float heroBack = start + speed * t - 0.3f;
                EXPECT_GE(wallFace, heroBack) << "speed " << speed << " from " << start << " at " << t << " s";
            }
    // The scale has to be exactly 0 here, as any remainder would leave a sliver on show after the
    // burst.
    EXPECT_EQ(render::WallPose(M::WallBurst, -1, 0, {}, render::kBurstSeconds).scale.x, 0.f);
}

TEST(Pose, ALossThrowsTheHeroBackBeforeHeFalls) {
    using M = render::Motion;
    // Within the first fifth of a second he is thrown back and off the ground, already tipping.
    const auto hit = render::HeroPose("", M::Die, 0.f, 0.18f);
    // He runs towards positive z, so a negative offset carries him back.
    EXPECT_LT(hit.offset.z, -0.4f);
    EXPECT_GT(hit.offset.y, 0.2f);
    // A z of 0.2 in the up axis is a tilt of about 12 degrees; by 0.4 s it has to pass 64.
    EXPECT_GT(std::fabs((hit.rotation * glm::vec3(0, 1, 0)).z), 0.2f);
    // Down by 0.4 s, while the result panel is still sliding in.
    EXPECT_GT(std::fabs((render::HeroPose("", M::Die, 0.f, 0.4f).rotation * glm::vec3(0, 1, 0)).z), 0.9f);
}

}  // namespace
