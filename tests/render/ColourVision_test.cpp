// Traps, walls, coins and the road have to part for every eye, as drawn: run frames of each
// world go through the screenshot command, each kind of object is found by drawing the frame
// again without it, and the median colour of its pixels is compared with CIEDE2000 under
// normal vision and the three dichromacies. 20 is a plain difference of colour at a glance.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <map>
#include <optional>
#include <sstream>

#include "app/Modes.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "render/ProceduralTextures.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace {

using Vec3 = std::array<double, 3>;
using Matrix = std::array<Vec3, 3>;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Encoded(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// Machado, Oliveira and Fernandes, "A Physiologically-based Model for Simulation of Color
// Vision Deficiency", IEEE TVCG 15(6), 2009: the matrices for severity 1.0, on linear RGB.
struct Vision {
    const char* name;
    Matrix m;
};
const std::array<Vision, 4> kVisions = {{
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protan", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deutan", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritan", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
}};

Vec3 Seen(const Matrix& m, const Vec3& lin) {
    Vec3 out{};
    for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
    return out;
}

// Linear sRGB to CIELAB, D65 white.
Vec3 Lab(const Vec3& l) {
    const double x = (0.4124564 * l[0] + 0.3575761 * l[1] + 0.1804375 * l[2]) / 0.95047;
    const double y = 0.2126729 * l[0] + 0.7151522 * l[1] + 0.0721750 * l[2];
    const double z = (0.0193339 * l[0] + 0.1191920 * l[1] + 0.9503041 * l[2]) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 (CIE 142-2001) with kL = kC = kH = 1.
double Ciede2000(const Vec3& a, const Vec3& b) {
    constexpr double kPi = 3.14159265358979323846;
    auto deg = [](double r) { return r * 180 / kPi; };
    auto rad = [](double d) { return d * kPi / 180; };
    const double c1 = std::hypot(a[1], a[2]), c2 = std::hypot(b[1], b[2]);
    const double cBar7 = std::pow((c1 + c2) / 2, 7);
    const double g = 0.5 * (1 - std::sqrt(cBar7 / (cBar7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * a[1], a2 = (1 + g) * b[1];
    const double cp1 = std::hypot(a1, a[2]), cp2 = std::hypot(a2, b[2]);
    auto hue = [&](double bb, double aa) {
        if (bb == 0 && aa == 0) return 0.0;
        const double h = deg(std::atan2(bb, aa));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(a[2], a1), h2 = hue(b[2], a2);
    const double dL = b[0] - a[0], dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2));
    const double lBar = (a[0] + b[0]) / 2, cBar = (cp1 + cp2) / 2;
    double hBar = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) <= 180)
            hBar = (h1 + h2) / 2;
        else
            hBar = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hBar - 30)) + 0.24 * std::cos(rad(2 * hBar)) +
                     0.32 * std::cos(rad(3 * hBar + 6)) - 0.20 * std::cos(rad(4 * hBar - 63));
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double cBarP7 = std::pow(cBar, 7);
    const double rc = 2 * std::sqrt(cBarP7 / (cBarP7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
    const double sc = 1 + 0.045 * cBar, sh = 1 + 0.015 * cBar * t;
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

TEST(ColourVision, FormulasMatchPublishedValues) {
    // Sharma, Wu and Dalal's test data for CIEDE2000 (pairs 1, 7, 17 and 34 of their table).
    EXPECT_NEAR(Ciede2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(Ciede2000({50, 0, 0}, {50, -1, 2}), 2.3669, 1e-4);
    EXPECT_NEAR(Ciede2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);
    EXPECT_NEAR(Ciede2000({2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}), 0.9082, 1e-4);
    // White stays white in every simulated vision (each row of a matrix sums to one).
    for (const Vision& v : kVisions) {
        const Vec3 w = Seen(v.m, {1, 1, 1});
        EXPECT_LT(Ciede2000(Lab(w), Lab({1, 1, 1})), 0.5) << v.name;
    }
    // Red and green, far apart to a normal eye, nearly meet for the red- and green-blind.
    // The blue-blind tell them apart still.
    const Vec3 red = {Linear(0.75), Linear(0.3), Linear(0.1)}, green = {Linear(0.45), Linear(0.5), Linear(0.1)};
    auto apart = [&](const Vision& v) { return Ciede2000(Lab(Seen(v.m, red)), Lab(Seen(v.m, green))); };
    EXPECT_GT(apart(kVisions[0]), 30);
    EXPECT_LT(apart(kVisions[1]), 15);
    EXPECT_LT(apart(kVisions[2]), 15);
    EXPECT_GT(apart(kVisions[3]), 20);
}

enum class Kind { Trap, Wall, Coin, Road };

// What a mesh renderer draws, by its mesh (the level templates name them) or a road material.
std::optional<std::pair<Kind, std::string>> KindOf(engine::MeshRenderer& mr) {
    if (!mr.mesh) return std::nullopt;
    const std::string& name = mr.mesh->name;
    for (const char* trap : {"PrimitiveSpikes", "MiningDrills", "VillageFireTrap"})
        if (name == trap) return std::pair{Kind::Trap, name};
    for (const char* wall : {"PrimitiveWall", "PrimitiveStoneWall", "MiningWall", "MiningCrates", "VillageWall",
                             "VillageHay", "BonusWall"})
        if (name == wall) return std::pair{Kind::Wall, name};
    if (name == "Coin") return std::pair{Kind::Coin, name};
    bool road = false;
    for (const auto& m : mr.materials)
        road |= m && (m->texture == "road" || render::WorldOfRoadTexture(m->texture) >= 0);
    for (engine::Transform* t = mr.gameObject()->transform().parent(); t && !road; t = t->parent())
        road = t->gameObject()->name == "Road";
    if (road) return std::pair{Kind::Road, std::string("road")};
    return std::nullopt;
}

// The linear colours of each kind's pixels over a world's frames, by mesh name.
struct Regions {
    std::map<std::string, Kind> kinds;
    std::map<std::string, std::vector<Vec3>> pixels;
};

void Measure(engine::Scene& scene, render::Renderer& renderer, const std::vector<std::uint8_t>& frame, int kW, int kH,
             Regions& out) {
    std::map<std::string, std::vector<engine::MeshRenderer*>> groups;
    for (const auto& o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        auto* mr = o->GetComponent<engine::MeshRenderer>();
        if (!mr || !mr->enabled()) continue;
        if (auto k = KindOf(*mr)) {
            groups[k->second].push_back(mr);
            out.kinds[k->second] = k->first;
        }
    }
    // Drawn again as it was, the frame comes out the same: what changes below is the object's.
    renderer.Render(scene, kW, kH);
    const auto again = renderer.ReadPixels(kW, kH);
    std::size_t moved = 0;
    for (std::size_t p = 0; p < again.size(); p += 4)
        moved += std::abs(int(frame[p]) - int(again[p])) + std::abs(int(frame[p + 1]) - int(again[p + 1])) +
                     std::abs(int(frame[p + 2]) - int(again[p + 2])) >
                 6;
    EXPECT_LT(moved, again.size() / 4 / 1000) << "pixels that change when the same frame is drawn again";
    // A pixel is a group's when the frame drawn without the group differs there; the road
    // keeps only pixels no other group claims (a blob under a wall darkens it too).
    std::vector<int> owner(static_cast<std::size_t>(kW * kH), -1);
    std::vector<std::string> names;
    for (auto& [name, renderers] : groups) {
        for (auto* mr : renderers) mr->SetEnabled(false);
        renderer.Render(scene, kW, kH);
        const auto without = renderer.ReadPixels(kW, kH);
        for (auto* mr : renderers) mr->SetEnabled(true);
        const int id = static_cast<int>(names.size());
        names.push_back(name);
        const bool road = out.kinds[name] == Kind::Road;
        for (std::size_t p = 0; p < owner.size(); ++p) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d += std::abs(int(frame[p * 4 + c]) - int(without[p * 4 + c]));
            if (d <= 6) continue;
            if (owner[p] == -1)
                owner[p] = id;
            else if (!road && owner[p] >= 0 && out.kinds[names[owner[p]]] == Kind::Road)
                owner[p] = id;
            else if (!road)
                owner[p] = -2;
        }
    }
    for (std::size_t p = 0; p < owner.size(); ++p) {
        if (owner[p] < 0) continue;  // -2: claimed by two objects (one behind the other's edge)
        out.pixels[names[owner[p]]].push_back(
            {Linear(frame[p * 4] / 255.0), Linear(frame[p * 4 + 1] / 255.0), Linear(frame[p * 4 + 2] / 255.0)});
    }
}

Vec3 Median(std::vector<Vec3> px) {
    Vec3 out{};
    for (int c = 0; c < 3; ++c) {
        auto mid = px.begin() + static_cast<std::ptrdiff_t>(px.size() / 2);
        std::nth_element(px.begin(), mid, px.end(), [c](const Vec3& a, const Vec3& b) { return a[c] < b[c]; });
        out[c] = (*mid)[c];
    }
    return out;
}

// The frame in the four visions, side by side, for the pictures of the docs.
void WriteViews(const std::string& path, const std::vector<std::uint8_t>& frame, int kW, int kH) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kW * 4 * kH * 4), 255);
    for (std::size_t v = 0; v < kVisions.size(); ++v)
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::size_t p = static_cast<std::size_t>(y * kW + x) * 4;
                const Vec3 s = Seen(kVisions[v].m, {Linear(frame[p] / 255.0), Linear(frame[p + 1] / 255.0),
                                                    Linear(frame[p + 2] / 255.0)});
                const std::size_t q = (static_cast<std::size_t>(y) * kW * 4 + v * kW + x) * 4;
                for (int c = 0; c < 3; ++c) out[q + c] = static_cast<std::uint8_t>(std::lround(Encoded(s[c]) * 255));
            }
    render::WritePng(path, kW * 4, kH, out);
}

TEST(ColourVision, TrapsWallsCoinsAndRoadPartInEveryWorld) {
    {
        render::Window probe;
        std::string error;
        if (!probe.Open(64, 64, "test", false, error)) GTEST_SKIP() << error;
    }
    const auto dir = std::filesystem::temp_directory_path() / ("smashway-colourvision-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ostringstream table;
    table << std::fixed << std::setprecision(1);
    double worst = 1e9;
    std::string worstPair;
    // A phone held upright, and a wide window, where the game draws its phone-shaped view
    // between bars. A world's colours are pooled over its moments: a single far moment sees
    // mostly fog.
    struct Shape {
        int w, h;
    };
    for (auto [kW, kH] : {Shape{360, 640}, Shape{640, 360}})
        for (int level : {1, 21, 41}) {
            const std::string where =
                "level " + std::to_string(level) + " at " + std::to_string(kW) + "x" + std::to_string(kH);
            Regions regions;
            // Early in the run, with the first traps, and further on.
            for (int frames : {40, 160, 320}) {
                app::Options o;
                o.mode = app::Options::Mode::Screenshot;
                o.scene = "run";
                o.levels = level;
                o.frames = frames;
                o.shotWidth = kW;
                o.shotHeight = kH;
                o.screenshotFile = (dir / ("run-" + std::to_string(level) + "-" + std::to_string(kW) + "-" +
                                           std::to_string(frames) + ".png"))
                                       .string();
                const int rc = app::RenderShot(o, [&](render::Renderer& r, app::GameContext& ctx, const auto& px) {
                    Measure(ctx.scene, r, px, kW, kH, regions);
                    if (frames == 160)
                        WriteViews(
                            (dir / ("views-" + std::to_string(level) + "-" + std::to_string(kW) + ".png")).string(), px,
                            kW, kH);
                    return true;
                });
                ASSERT_EQ(rc, 0) << where << ", " << frames << " frames";
            }
            std::map<Kind, std::vector<std::pair<std::string, Vec3>>> seen;
            for (const auto& [name, px] : regions.pixels) {
                if (px.size() < 40) continue;
                const Vec3 m = Median(px), lab = Lab(m);
                seen[regions.kinds[name]].push_back({name, m});
                table << where << "  " << name << ": " << px.size() << " pixels, median #" << std::hex
                      << std::setfill('0');
                for (double c : m) table << std::setw(2) << std::lround(Encoded(c) * 255);
                table << std::dec << std::setfill(' ') << ", Lab " << lab[0] << " " << lab[1] << " " << lab[2] << "\n";
            }
            for (Kind k : {Kind::Trap, Kind::Wall, Kind::Coin, Kind::Road})
                ASSERT_FALSE(seen[k].empty()) << where << ": no kind " << static_cast<int>(k) << " in view";
            std::vector<std::pair<std::pair<std::string, Vec3>, std::pair<std::string, Vec3>>> pairs;
            for (const auto& trap : seen[Kind::Trap]) {
                for (const auto& wall : seen[Kind::Wall]) pairs.push_back({trap, wall});
                pairs.push_back({trap, seen[Kind::Road][0]});
            }
            for (const auto& wall : seen[Kind::Wall]) pairs.push_back({wall, seen[Kind::Road][0]});
            pairs.push_back({seen[Kind::Coin][0], seen[Kind::Road][0]});
            for (const auto& [a, b] : pairs) {
                table << where << "  " << a.first << " / " << b.first << ":";
                for (const Vision& v : kVisions) {
                    const double d = Ciede2000(Lab(Seen(v.m, a.second)), Lab(Seen(v.m, b.second)));
                    table << "  " << v.name << " " << d;
                    if (d < worst) {
                        worst = d;
                        worstPair = where + " " + a.first + " / " + b.first + " (" + v.name + ")";
                    }
                    EXPECT_GE(d, 20.0) << where << ": " << a.first << " against " << b.first << ", " << v.name;
                }
                table << "\n";
            }
        }
    std::cout << table.str() << "worst: " << worstPair << " " << worst << "\n";
    if (!std::getenv("SMASHWAY_KEEP_VIEWS"))
        std::filesystem::remove_all(dir);
    else
        std::cout << "frames and views kept in " << dir << "\n";
}

}  // namespace
