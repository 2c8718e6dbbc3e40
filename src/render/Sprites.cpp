/*
 * Paints UI sprites from signed distance shapes and sorts sprite names by how the UI pass should
 * draw them. A name is first looked up in one table of painting functions; names with a hero and a
 * skin number are parsed and coloured by a formula instead. Painting happens on a fixed 128 grid
 * with y running down, through a small helper that scales each shape to the pixmap. Shapes are
 * laid down in call order, so later ones cover earlier ones. The name list and the style choice
 * read the same table, so a new entry there reaches both.
 */
#include "render/Sprites.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace render {

namespace {
using glm::vec2;
using glm::vec3;
using glm::vec4;
constexpr float kPi = 3.14159265f;

const vec4 kWhite(1.f), kDark(0.15f, 0.13f, 0.2f, 1.f), kGold(1.f, 0.80f, 0.15f, 1.f),
    kGoldDark(0.80f, 0.52f, 0.05f, 1.f);

// Sprites are painted on a 128 grid and scaled to the asked size.
struct Painter {
    // Borrowed, so a Painter must not outlive the pixmap it paints into.
    Pixmap& p;
    // Pixels per grid unit: a 256 pixel sprite has k = 2.
    float k;
    // The other shape methods all end here. A pixel is divided by k to reach the grid, and the
    // distance found there is multiplied by k so that it is in pixels again. With k = 2, pixel
    // (128, 128) is tested at (64, 64), and a distance of 3 units is handed on as 6 pixels.
    void Sdf(const std::function<float(vec2)>& f, vec4 c) {
        p.FillSdf([&](vec2 q) { return f(q / k) * k; }, c);
    }
    void Circle(vec2 c, float r, vec4 col) {
        Sdf([=](vec2 q) { return SdCircle(q, c, r); }, col);
    }
    // The absolute value turns the circle's edge into a line, and half of w widens it both ways: r
    // = 40 with w = 6 covers radii 37 to 43.
    void Ring(vec2 c, float r, float w, vec4 col) {
        Sdf([=](vec2 q) { return std::fabs(SdCircle(q, c, r)) - w * 0.5f; }, col);
    }
    void Box(vec2 c, vec2 h, float rad, vec4 col) {
        Sdf([=](vec2 q) { return SdBox(q, c, h, rad); }, col);
    }
    void Line(vec2 a, vec2 b, float t, vec4 col) {
        Sdf([=](vec2 q) { return SdSegment(q, a, b, t); }, col);
    }
    void Poly(std::vector<vec2> pts, vec4 col) {
        Sdf([pts](vec2 q) { return SdPolygon(q, pts); }, col);
    }
};

// Returns 2n points with outer and inner radius alternating, starting at -90 degrees, which is the
// top because y runs down. For n = 5 the points are 36 degrees apart and the first is (c.x, c.y -
// ro).
std::vector<vec2> Star(vec2 c, float ro, float ri, int n = 5) {
    std::vector<vec2> v;
    for (int i = 0; i < n * 2; ++i) {
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(n);
        const float r = i % 2 ? ri : ro;
        v.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
    }
    return v;
}

// The rim disc sits 6 units lower than the face, so it shows as a thick lower edge: it reaches y =
// 122 while the face ends at 116. The highlight comes last to lie over everything.
void Coin(Painter& g, vec4 face, vec4 rim, bool gem) {
    g.Circle({64, 68}, 54, rim);
    g.Circle({64, 62}, 54, face);
    g.Ring({64, 62}, 40, 6, rim);
    if (gem) {
        g.Poly({{64, 34}, {88, 56}, {64, 92}, {40, 56}}, vec4(0.85f, 0.95f, 1.f, 1.f));
        g.Poly({{64, 34}, {88, 56}, {64, 60}}, vec4(1.f, 1.f, 1.f, 0.6f));
    } else {
        g.Box({64, 62}, {9, 24}, 4, rim);
    }
    g.Circle({44, 40}, 8, vec4(1.f, 1.f, 1.f, 0.5f));
}

void Gear(Painter& g, vec4 c) {
    g.Sdf(
        [](vec2 q) {
            const vec2 d = q - vec2(64, 64);
            const float a = std::atan2(d.y, d.x);
            // The cosine has eight peaks per turn. Multiplying by 3 before the clamp flattens the
            // tops and the gaps, so the outline steps between radius 54 (at a = 0) and 34 (at 22.5
            // degrees) with short slopes between.
            const float teeth = 44.f + 10.f * glm::clamp(std::cos(a * 8.f) * 3.f, -1.f, 1.f);
            // The larger of two distances keeps only what lies in both shapes: inside the toothed
            // outline and outside the centre hole of radius 22.
            return std::max(glm::length(d) - teeth, 22.f - glm::length(d));
        },
        c);
}

void Person(Painter& g, vec3 col, vec3 skin) {
    g.Box({64, 92}, {30, 26}, 16, vec4(col, 1.f));
    g.Circle({64, 44}, 24, vec4(skin, 1.f));
    g.Box({64, 30}, {24, 8}, 6, vec4(col * 0.7f, 1.f));
    g.Circle({55, 46}, 4, kDark);
    g.Circle({73, 46}, 4, kDark);
}

// Built on the first call and shared afterwards. The keys are exact names, and StyleOfSprite tests
// "button", "panel" and "bar_bg" before it looks here, so an entry under one of those would not be
// drawn as a texture.
const std::map<std::string, std::function<void(Painter&)>>& Table() {
    static const std::map<std::string, std::function<void(Painter&)>> t = {
        {"coin", [](Painter& g) { Coin(g, kGold, kGoldDark, false); }},
        {"hard_coin", [](Painter& g) { Coin(g, vec4(0.35f, 0.75f, 1.f, 1.f), vec4(0.12f, 0.40f, 0.80f, 1.f), true); }},
        {"key",
         [](Painter& g) {
             // The dark key goes first, slightly thicker and 4 units lower, so that it shows as a
             // shaded edge under the gold one.
             g.Ring({40, 48}, 22, 14, kGoldDark);
             g.Line({58, 62}, {110, 108}, 16, kGoldDark);
             g.Line({92, 92}, {104, 80}, 12, kGoldDark);
             g.Line({80, 80}, {90, 70}, 12, kGoldDark);
             g.Ring({40, 44}, 22, 10, kGold);
             g.Line({56, 58}, {108, 104}, 10, kGold);
         }},
        {"gear", [](Painter& g) { Gear(g, kWhite); }},
        {"shop",
         [](Painter& g) {
             g.Poly({{20, 50}, {108, 50}, {98, 110}, {30, 110}}, kWhite);
             g.Ring({64, 46}, 22, 10, kWhite);
             g.Box({64, 34}, {30, 14}, 0, vec4(0.f));
         }},
        {"box",
         [](Painter& g) {
             g.Box({64, 78}, {46, 34}, 8, vec4(0.70f, 0.42f, 0.18f, 1.f));
             g.Box({64, 40}, {52, 14}, 6, vec4(0.85f, 0.55f, 0.25f, 1.f));
             g.Box({64, 64}, {8, 48}, 2, kGold);
             g.Box({64, 70}, {10, 10}, 3, kGoldDark);
         }},
        {"box_open",
         [](Painter& g) {
             g.Circle({64, 50}, 36, vec4(1.f, 0.95f, 0.5f, 0.6f));
             g.Box({64, 84}, {46, 28}, 8, vec4(0.70f, 0.42f, 0.18f, 1.f));
             g.Poly({{14, 40}, {60, 22}, {66, 36}, {20, 54}}, vec4(0.85f, 0.55f, 0.25f, 1.f));
             g.Box({64, 84}, {8, 28}, 2, kGold);
         }},
        {"tasks",
         [](Painter& g) {
             g.Box({64, 66}, {38, 50}, 8, kWhite);
             for (float y : {40.f, 64.f, 88.f}) {
                 g.Box({50, y}, {6, 6}, 2, kDark);
                 g.Line({64, y}, {90, y}, 6, kDark);
             }
         }},
        {"play",
         [](Painter& g) {
             g.Poly({{38, 20}, {108, 64}, {38, 108}}, kWhite);
         }},
        {"pause",
         [](Painter& g) {
             g.Box({44, 64}, {14, 40}, 5, kWhite);
             g.Box({84, 64}, {14, 40}, 5, kWhite);
         }},
        {"close",
         [](Painter& g) {
             g.Line({30, 30}, {98, 98}, 18, kWhite);
             g.Line({98, 30}, {30, 98}, 18, kWhite);
         }},
        {"back",
         [](Painter& g) {
             g.Poly({{80, 16}, {96, 32}, {62, 64}, {96, 96}, {80, 112}, {32, 64}}, kWhite);
         }},
        {"arrow_left",
         [](Painter& g) {
             g.Poly({{80, 16}, {96, 32}, {62, 64}, {96, 96}, {80, 112}, {32, 64}}, kWhite);
         }},
        {"arrow_right",
         [](Painter& g) {
             g.Poly({{48, 16}, {96, 64}, {48, 112}, {32, 96}, {66, 64}, {32, 32}}, kWhite);
         }},
        {"lock",
         [](Painter& g) {
             g.Ring({64, 52}, 24, 12, vec4(0.75f, 0.75f, 0.8f, 1.f));
             g.Box({64, 84}, {38, 30}, 8, vec4(0.95f, 0.75f, 0.2f, 1.f));
             g.Circle({64, 80}, 8, kDark);
             g.Box({64, 92}, {3, 10}, 2, kDark);
         }},
        {"check",
         [](Painter& g) {
             g.Line({24, 66}, {52, 94}, 18, kWhite);
             g.Line({52, 94}, {106, 34}, 18, kWhite);
         }},
        {"star",
         [](Painter& g) {
             // The larger dark star, 4 units lower, must come first to leave a shaded rim below
             // the gold one.
             g.Poly(Star({64, 68}, 58, 26), kGoldDark);
             g.Poly(Star({64, 64}, 56, 24), kGold);
         }},
        {"video",
         [](Painter& g) {
             g.Box({54, 64}, {40, 30}, 10, kWhite);
             g.Poly({{92, 54}, {120, 36}, {120, 92}, {92, 74}}, kWhite);
             g.Poly({{44, 50}, {68, 64}, {44, 78}}, vec4(0.9f, 0.3f, 0.3f, 1.f));
         }},
        {"wait",
         [](Painter& g) {
             // Dots round a ring, fading behind the lead one: turned, it reads as waiting.
             constexpr int kDots = 8;
             for (int i = 0; i < kDots; ++i) {
                 const float a = static_cast<float>(i) * 2.f * kPi / kDots;
                 // Grows from 1/8 to 1 clockwise from the top, so the dots go from radius 7.625
                 // and alpha 0.3 up to radius 12 and alpha 1. The outermost reach is 44 + 12 = 56
                 // units, inside the 64 available.
                 const float k = static_cast<float>(i + 1) / kDots;
                 g.Circle(vec2(64) + vec2(std::sin(a), -std::cos(a)) * 44.f, 7.f + 5.f * k,
                          vec4(1.f, 1.f, 1.f, 0.2f + 0.8f * k));
             }
         }},
        {"attention",
         [](Painter& g) {
             g.Circle({64, 64}, 56, vec4(0.95f, 0.20f, 0.20f, 1.f));
             g.Box({64, 52}, {9, 28}, 5, kWhite);
             g.Circle({64, 94}, 9, kWhite);
         }},
        {"circle",
         [](Painter& g) {
             g.Circle({64, 64}, 60, kWhite);
         }},
        {"rays",
         [](Painter& g) {
             // A sunburst round a disc: a glow whose turning shows.
             constexpr int kRays = 12;
             for (int i = 0; i < kRays; ++i) {
                 const float a = static_cast<float>(i) * 6.2831853f / kRays;
                 // The two far corners of a ray, 0.14 radians either side of its axis: each ray is
                 // about 16 degrees wide in a 30 degree step, which leaves gaps of about 14.
                 const vec2 l(std::sin(a - 0.14f), std::cos(a - 0.14f)), r(std::sin(a + 0.14f), std::cos(a + 0.14f));
                 g.Poly({{64, 64}, vec2(64) + l * 62.f, vec2(64) + r * 62.f}, vec4(1.f, 1.f, 1.f, 0.75f));
             }
             // Drawn last, it hides the centre where the translucent rays meet.
             g.Circle({64, 64}, 36, kWhite);
         }},
        {"hand",
         [](Painter& g) {
             // A pointing hand for the tutorial.
             const vec4 skin(1.f, 0.86f, 0.72f, 1.f), edge(0.45f, 0.30f, 0.22f, 1.f);
             // Both edge boxes are painted before both skin boxes, which are 3 units smaller each
             // way. That leaves a 3 unit outline round the whole hand and no line where finger and
             // palm join.
             g.Box({50, 34}, {12, 28}, 12, edge);
             g.Box({66, 88}, {38, 34}, 18, edge);
             g.Box({50, 34}, {9, 25}, 9, skin);
             g.Box({66, 88}, {35, 31}, 16, skin);
             g.Line({70, 60}, {70, 76}, 4, edge);
             g.Line({86, 62}, {86, 78}, 4, edge);
         }},
        {"upgrade_speed",
         [](Painter& g) {
             g.Poly({{74, 8}, {30, 72}, {60, 72}, {50, 120}, {98, 52}, {68, 52}}, kGold);
         }},
        {"upgrade_time",
         [](Painter& g) {
             g.Circle({64, 68}, 50, kWhite);
             g.Ring({64, 68}, 44, 6, kDark);
             g.Line({64, 68}, {64, 36}, 8, kDark);
             g.Line({64, 68}, {86, 80}, 8, kDark);
             g.Box({64, 12}, {12, 6}, 3, kWhite);
         }},
        {"upgrade_offline",
         [](Painter& g) {
             g.Circle({64, 64}, 52, vec4(0.25f, 0.25f, 0.45f, 1.f));
             g.Circle({76, 52}, 40, vec4(0.f));
             // A crescent: inside the first circle and, through the negated distance, outside the
             // second.
             g.Sdf([](vec2 q) { return std::max(SdCircle(q, {64, 64}, 50), -SdCircle(q, {82, 50}, 38)); }, kGold);
             g.Poly(Star({96, 90}, 16, 7), kWhite);
         }},
        {"logo",
         [](Painter& g) {
             // A fist through a cracked wall.
             g.Poly({{8, 30}, {120, 20}, {112, 108}, {16, 118}}, vec4(0.85f, 0.25f, 0.15f, 1.f));
             g.Line({30, 36}, {50, 70}, 4, vec4(0.5f, 0.1f, 0.05f, 1.f));
             g.Line({50, 70}, {36, 100}, 4, vec4(0.5f, 0.1f, 0.05f, 1.f));
             g.Box({74, 66}, {28, 24}, 12, vec4(1.f, 0.85f, 0.7f, 1.f));
             for (float x : {56.f, 70.f, 84.f}) g.Line({x, 50}, {x, 62}, 3, vec4(0.5f, 0.3f, 0.2f, 1.f));
         }},
    };
    return t;
}
}  // namespace

// Splits the text after the prefix at its first colon, so "hero:3:1" gives 3 and 1. The outputs
// mean something only when it returns true: "hero:3:x" returns false but has already set hero to
// 3.
bool ParseHeroSprite(const std::string& name, const std::string& prefix, int& hero, int& skin) {
    if (name.rfind(prefix, 0) != 0) return false;
    const std::string rest = name.substr(prefix.size());
    const auto colon = rest.find(':');
    if (colon == std::string::npos) return false;
    auto num = [](const std::string& s, int& out) {
        auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole text must be one number. Empty text, trailing characters and values too large
        // for int all fail, so "hero:1:2:3" is refused because "2:3" stops at its colon. A leading
        // minus is accepted.
        return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
    };
    return num(rest.substr(0, colon), hero) && num(rest.substr(colon + 1), skin);
}

glm::vec3 SkinColour(int hero, int skin) {
    // Hue by hero, shade by skin, so a hero's skins stay related.
    const float h = std::fmod(static_cast<float>(hero) * 0.137f + static_cast<float>(skin) * 0.071f, 1.f);
    // Brightness steps 0.95, 0.90, 0.85, 0.80 and then repeats from the fifth skin on.
    const float v = 0.95f - 0.05f * static_cast<float>(skin % 4);
    // Turns the hue into pure RGB. For h = 0 the three terms are 0, 4 and 2, which become 2, 0 and
    // 0 and clamp to red (1, 0, 0); mixing with white then gives (1, 0.35, 0.35) before the
    // brightness.
    const vec3 k = glm::clamp(glm::abs(glm::mod(h * 6.f + vec3(0, 4, 2), 6.f) - 3.f) - 1.f, 0.f, 1.f);
    return v * glm::mix(vec3(1.f), k, 0.65f);
}

SpriteStyle StyleOfSprite(const std::string& name) {
    if (name == "button") return SpriteStyle::Button;
    if (name == "panel" || name == "bar_bg") return SpriteStyle::Panel;
    // Needed only as outputs for the parser; the numbers are dropped here.
    int h = 0, s = 0;
    if (ParseHeroSprite(name, "hero:", h, s)) return SpriteStyle::HeroCard;
    if (Table().count(name) || ParseHeroSprite(name, "skin:", h, s)) return SpriteStyle::Texture;
    // Unknown names and malformed "hero:" or "skin:" texts end here, so they still draw as a plain
    // shape.
    return SpriteStyle::Rounded;
}

// Copied once from the table in its sorted key order. The "skin:" names are not listed, although
// they are painted as textures too.
const std::vector<std::string>& SpriteNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& [k, _] : Table()) v.push_back(k);
        return v;
    }();
    return names;
}

std::optional<Pixmap> MakeSprite(const std::string& name, int size) {
    Pixmap p(size, size);
    Painter g{p, static_cast<float>(size) / 128.f};
    int h = 0, s = 0;
    // Table names win over the two parsed forms.
    if (auto it = Table().find(name); it != Table().end()) {
        it->second(g);
        return p;
    }
    if (ParseHeroSprite(name, "skin:", h, s)) {
        const vec3 c = SkinColour(h, s);
        // The darker disc is 6 units larger than the one above it, which leaves a rim.
        g.Circle({64, 64}, 58, vec4(c * 0.6f, 1.f));
        g.Circle({64, 64}, 52, vec4(c, 1.f));
        g.Poly({{34, 46}, {52, 34}, {76, 34}, {94, 46}, {86, 60}, {80, 56}, {80, 96}, {48, 96}, {48, 56}, {42, 60}},
               vec4(c * 0.55f + vec3(0.45f), 1.f));
        return p;
    }
    if (ParseHeroSprite(name, "hero:", h, s)) {
        // The backdrop is a darkened version of the colour the figure wears, so the body stands
        // out from it.
        g.Box({64, 64}, {60, 60}, 16, vec4(SkinColour(h, s) * 0.45f + vec3(0.2f), 1.f));
        Person(g, SkinColour(h, s), vec3(1.f, 0.85f, 0.7f));
        return p;
    }
    return std::nullopt;
}

}  // namespace render
