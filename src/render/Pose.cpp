#include "render/Pose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace render {

namespace {
constexpr float kTau = 6.2831853f;
constexpr float kKnockBack = 0.6f;  // units the hero is thrown back by the trap

glm::quat AboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
glm::quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

// Whether s holds the lower-case word w, whatever the case of s (no copy: poses are asked for
// every part of every frame).
bool Has(const std::string& s, std::string_view w) {
    return std::search(s.begin(), s.end(), w.begin(), w.end(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }) != s.end();
}
float Smooth(float x) {
    x = std::clamp(x, 0.f, 1.f);
    return x * x * (3.f - 2.f * x);
}
// The jump movement's own ease: the lift it starts from goes as the arc's straight line
// would from that height to the landing, so the two add up to a jump from where the body was.
float EaseInSine(float x) { return 1.f - std::cos(std::clamp(x, 0.f, 1.f) * kTau * 0.25f); }
}  // namespace

bool PartPose::identity() const {
    return rotation == glm::quat(1.f, 0.f, 0.f, 0.f) && offset == glm::vec3(0.f) && scale == glm::vec3(1.f);
}

Motion MotionOfState(const std::string& state) {
    const std::string& s = state;
    if (Has(s, "trigger") || Has(s, "trap") || Has(s, "fire")) return Motion::WallTrap;
    if (Has(s, "destroy") || Has(s, "burst") || Has(s, "break")) return Motion::WallBurst;
    if (Has(s, "wallinit") || Has(s, "stand")) return Motion::WallStand;
    if (Has(s, "die") || Has(s, "death") || Has(s, "dead") || Has(s, "lose") || Has(s, "fall")) return Motion::Die;
    if (Has(s, "jump") || Has(s, "air")) return Motion::Jump;
    if (Has(s, "punch") || Has(s, "hit") || Has(s, "attack") || Has(s, "smash")) return Motion::Punch;
    if (Has(s, "win") || Has(s, "victory") || Has(s, "dance") || Has(s, "celebr")) return Motion::Win;
    if (Has(s, "run") || Has(s, "sprint")) return Motion::Run;
    return Motion::Idle;
}

bool IsHeroPart(const std::string& n) {
    return n == "ArmL" || n == "ArmR" || n == "LegL" || n == "LegR" || n == "Body" || n == "Head";
}

PartPose HeroPose(const std::string& part, Motion motion, float t, float seconds, float from) {
    PartPose p;
    const bool left = part == "ArmL" || part == "LegL";
    const float side = left ? 1.f : -1.f;
    switch (motion) {
        case Motion::Run: {
            const float ph = std::sin(t * kTau);
            if (part == "LegL" || part == "LegR") p.rotation = AboutX(side * ph * 42.f);
            if (part == "ArmL" || part == "ArmR") p.rotation = AboutX(-side * ph * 38.f) * AboutZ(side * 8.f);
            if (part == "Body") p.rotation = AboutX(10.f);
            // The bounce starts at its top; from where the body was (on the road after a
            // landing or a punch) it is blended in over the quarter cycle it takes to come
            // down from there, so it never steps up in one frame.
            if (part.empty()) p.offset.y = glm::mix(from, std::fabs(std::cos(t * kTau)) * 0.08f, Smooth(t * 4.f));
            break;
        }
        case Motion::Jump: {
            const float tuck = std::sin(std::clamp(t, 0.f, 1.f) * 3.14159f);
            if (part == "LegL" || part == "LegR") p.rotation = AboutX(-70.f * tuck + side * 10.f);
            if (part == "ArmL" || part == "ArmR") p.rotation = AboutX(-150.f * tuck) * AboutZ(side * 15.f * tuck);
            if (part == "Body") p.rotation = AboutX(-12.f * tuck);
            if (part.empty()) p.offset.y = from * (1.f - EaseInSine(t));
            break;
        }
        case Motion::Punch: {
            // Wind up, strike, recover over one clip; the right arm strikes.
            const float k = std::fmod(std::max(t, 0.f), 1.f);
            const float strike = k < 0.3f   ? -Smooth(k / 0.3f) * 0.3f
                                 : k < 0.5f ? Smooth((k - 0.3f) / 0.2f)
                                            : 1.f - Smooth((k - 0.5f) / 0.5f);
            if (part == "ArmR") p.rotation = AboutX(-95.f * strike);
            if (part == "ArmL") p.rotation = AboutX(25.f * strike);
            if (part == "Body") p.rotation = glm::angleAxis(glm::radians(-20.f * strike), glm::vec3(0, 1, 0));
            if (part == "LegL") p.rotation = AboutX(-20.f * strike);
            if (part == "LegR") p.rotation = AboutX(15.f * strike);
            // Feet planted for the blow: the run's lift is let go of over the punch.
            if (part.empty()) p.offset.y = from * (1.f - Smooth(t));
            break;
        }
        case Motion::Win: {
            const float wave = std::sin(seconds * 8.f);
            if (part == "ArmL" || part == "ArmR") p.rotation = AboutZ(side * (150.f + wave * 20.f));
            if (part.empty()) p.offset.y = std::fabs(std::sin(seconds * 5.f)) * 0.25f;
            if (part == "Head") p.rotation = AboutZ(wave * 8.f);
            break;
        }
        case Motion::Die: {
            // The hit first: thrown back off the trap with a hop in the first tenths of a
            // second, then toppling, all before the result panel slides over him.
            const float k = Smooth(seconds / 0.4f);
            const float hit = Smooth(seconds / 0.15f);
            if (part.empty()) {
                p.rotation = AboutX(-85.f * k);
                p.offset.z = -kKnockBack * hit;
                p.offset.y = 0.15f * k + 0.35f * std::sin(3.14159f * std::clamp(seconds / 0.3f, 0.f, 1.f));
            }
            if (part == "ArmL" || part == "ArmR") p.rotation = AboutZ(side * 110.f * k);
            if (part == "LegL" || part == "LegR") p.rotation = AboutZ(side * 20.f * k);
            break;
        }
        default: {
            const float breath = std::sin(seconds * 2.2f);
            if (part == "ArmL" || part == "ArmR") p.rotation = AboutZ(side * (6.f + breath * 3.f));
            if (part == "Body") p.scale = glm::vec3(1.f, 1.f + breath * 0.015f, 1.f);
            if (part == "Head") p.rotation = AboutX(breath * 3.f);
            break;
        }
    }
    return p;
}

PartPose HeroPose(const std::string& part, const engine::Animator& an, Motion motion, Motion previous) {
    float from = 0.f;
    if (part.empty() && (motion == Motion::Jump || motion == Motion::Run || motion == Motion::Punch))
        from = HeroPose(part, previous, an.previousNormalizedTime(), an.previousStateTime()).offset.y;
    return HeroPose(part, motion, an.normalizedTime(), an.stateTime(), from);
}

PartPose WallPose(Motion motion, int index, int count, glm::vec3 pieceOffset, float seconds) {
    PartPose p;
    if (motion == Motion::WallTrap) {
        // A short violent shake that settles, then a slow pulse, so the player sees it armed.
        const float amp = 0.06f * std::exp(-seconds * 2.5f) + 0.01f;
        if (index < 0) {
            p.offset = glm::vec3(std::sin(seconds * 60.f) * amp, 0.f, std::cos(seconds * 47.f) * amp * 0.5f);
            p.scale = glm::vec3(1.f + 0.04f * std::sin(seconds * 10.f));
        }
    } else if (motion == Motion::WallBurst) {
        const float k = std::min(seconds, 1.2f);
        if (index < 0) {
            if (count == 0) {
                // Smashed ahead of the hero, faster than any hero runs, tipping over as it
                // goes: a broken wall never comes between him and the camera behind him.
                const float left = std::max(0.f, 1.f - k / kBurstSeconds);
                p.scale = glm::vec3(left);
                p.offset = glm::vec3(0.f, 0.f, kBurstSpeed * k);
                p.rotation = AboutX(80.f * (1.f - left));
            }
        } else {
            // Each piece flies out from the wall's centre and up, tumbling, then shrinks.
            glm::vec3 dir = pieceOffset;
            dir.y = 0.f;
            if (glm::length(dir) < 1e-3f) dir = glm::vec3(std::sin(static_cast<float>(index) * 2.4f), 0.f, 0.f);
            dir = glm::normalize(dir) + glm::vec3(0.f, 0.f, 0.6f);
            p.offset = dir * (k * 4.f) + glm::vec3(0.f, k * 5.f - 9.f * k * k, 0.f);
            const float spin = (static_cast<float>(index % 5) - 2.f) * 200.f * k;
            p.rotation = glm::angleAxis(glm::radians(spin),
                                        glm::normalize(glm::vec3(1.f, 0.3f * static_cast<float>(index % 3), 0.5f)));
            p.scale = glm::vec3(std::max(0.f, 1.f - k * 0.8f));
        }
    }
    return p;
}

}  // namespace render
