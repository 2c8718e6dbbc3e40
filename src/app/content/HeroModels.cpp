/*
 * Builds the hero models from a table of proportions and registers them as prefabs, along with
 * their clips, animator controllers and default materials. Registration stores only a pointer to a
 * hero's table entry; the first time that prefab is built, its base body is shaped, decorated and
 * finished into meshes, which later instances share. Each instance is then a tree of rigid parts
 * hung from the body, with particle effects, and its root carries the links to them. The clip and
 * controller lookups read the same table, so a hero's model and its playback speeds stay in step.
 */
#include "app/content/HeroModels.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <map>

#include "app/content/HeroMeshKit.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "game/player/HeroPrefabData.h"

namespace app::content {

namespace {

using hero::Accent;
using hero::PartMesh;
using hero::Primary;
using hero::Secondary;
using V = glm::vec3;

// Every hero jumps and recharges its punch in the same time, so a tap timed for one hero is
// timed for all; only the clips and their playback speeds differ. The two times are the
// ones the wall distances of the levels are chosen with (assets/README.md).
constexpr float kJumpSeconds = 0.8f;
// The playback multipliers of the punch clips divide by this, so changing it retimes every hero's
// punch at once without touching the clip lengths in the table.
constexpr float kPunchSeconds = 0.2f;

// Proportions of one hero. Lengths in units at scale 1; the feet rest at y = 0.
struct Shape {
    // The body object is placed at this height and the legs reach down by the same length, which
    // is what puts the soles at y = 0.
    float hipY = 0.8f;  // hip joint height (leg length)
    float hipX = 0.1f;  // half the distance between the legs
    float legR = 0.1f;
    float footLen = 0.26f;
    V torso{0.44f, 0.56f, 0.26f};  // width, height, depth
    float waist = 0.75f;           // width at the waist as a share of the chest
    bool boxTorso = false;
    float headR = 0.15f;
    // Stretches headR per axis. The scaled values place the base head and its eyes, while most
    // decorations work from headR alone, so changing the scale can part them from the head.
    V headScale{1.f, 1.f, 1.f};
    bool boxHead = false;
    // Added to the torso's top to place the head's origin; a negative value sinks the head between
    // the shoulders.
    float neck = 0.04f;
    float shoulderX = 0.28f;
    float armLen = 0.62f;
    float armR = 0.065f;
    float fistR = 0.09f;
    bool boxFists = false;
};

// One mesh per moving part, each modelled around its own joint: the hips for the body, the neck
// for the head, the shoulder or hip joint for a limb. Turning the part's object therefore swings
// it around that joint.
struct Parts {
    PartMesh body, head, armL, armR, legL, legR;
};

// Where the extra mesh sits: on which part, at which local position and turn.
struct Extra {
    std::string name;      // object name ("Hammer", "Shield", ...)
    // Compared with the object names BuildHero gives the limbs, so the spelling must match those;
    // a name that matches no limb puts the extra on the body.
    std::string attachTo;  // part name
    V position{0.f};
    V euler{0.f};
    // Fills an empty mesh in the extra's own space; position and euler then carry it to the part.
    std::function<void(PartMesh&)> build;
};

// The table fills these fields by position, so reordering them silently swaps values of the same
// type, such as the three clip lengths at the end.
struct HeroDef {
    game::HeroType type;
    Shape shape;
    // Runs after the base shape and appends to the same part meshes, so it can add geometry but
    // not replace what the base put there.
    std::function<void(Parts&, const Shape&)> decorate;
    Extra extra;                         // empty name: none
    float jumpClip, punchClip, runClip;  // clip lengths in seconds
};

// Top of the torso above the hips. The torso starts 0.1 up, inside the pelvis box, which reaches
// 0.14; with a height of 0.56 the top is at 0.66.
float TorsoTop(const Shape& s) { return 0.1f + s.torso.y; }

// Shapes the parts that all heroes have from their proportions alone. Left and right limbs get
// identical geometry; BuildHero sets them apart by where it places them.
void BuildBase(Parts& p, const Shape& s) {
    // Pelvis and torso, in the body's space (origin at the hips).
    p.body.Box(Secondary, V(0, 0.04f, 0), V(s.torso.x * s.waist, 0.2f, s.torso.z * 0.9f));
    // The box fills the torso's extent exactly, so its front face lies at half the depth and
    // decorations can be placed against it.
    if (s.boxTorso) {
        p.body.Box(Primary, V(0, 0.1f + s.torso.y * 0.5f, 0), s.torso);
    } else {
        // The round torso is a limb widening from waist to chest, topped by an ellipsoid centred
        // at 66% of the height with a radius of 36%. It ends at 102% of the height, close to the
        // top that the head and shoulders are placed from.
        p.body.Limb(Primary, V(0, 0.12f, 0), V(0, 0.1f + s.torso.y * 0.6f, 0), s.torso.x * s.waist * 0.5f,
                    s.torso.x * 0.45f);
        p.body.Ball(Primary, V(0, 0.1f + s.torso.y * 0.66f, 0),
                    V(s.torso.x * 0.5f, s.torso.y * 0.36f, s.torso.z * 0.5f));
    }
    // Head, in the head's space (origin at the neck).
    const V hr = V(s.headR) * s.headScale;
    // Both forms are centred one half-height above the origin, so the chin rests on the neck
    // whatever the scale. A box head takes the body colour, a round one the trim colour.
    if (s.boxHead)
        p.head.Box(Primary, V(0, hr.y, 0), hr * 2.f);
    else
        p.head.Ball(Secondary, V(0, hr.y, 0), hr);
    // Eyes on the front (+z).
    for (float x : {-0.4f, 0.4f}) p.head.Ball(Accent, V(x * hr.x, hr.y * 1.1f, hr.z * 0.88f), V(hr.x * 0.16f), 4, 6);
    // Arms hang from the shoulder joint, fists at the end.
    for (PartMesh* arm : {&p.armL, &p.armR}) {
        // The upper arm stops at 48% of the length and the forearm starts at 50%; the puppet's
        // elbow ball sits between them at 49%.
        arm->Limb(Primary, V(0), V(0, -s.armLen * 0.48f, 0), s.armR * 1.1f, s.armR);
        arm->Limb(Secondary, V(0, -s.armLen * 0.5f, 0), V(0, -s.armLen * 0.95f, 0), s.armR, s.armR * 0.85f);
        // Centring the fist half a radius below the arm's end lets it overlap the forearm, which
        // stops at 95% of the length. That holds while the fist radius exceeds a tenth of the arm
        // length: 0.09 against 0.062 for the default shape.
        const V fist(0, -s.armLen - s.fistR * 0.5f, 0);
        if (s.boxFists)
            arm->Box(Secondary, fist, V(s.fistR * 2.f));
        else
            arm->Ball(Secondary, fist, V(s.fistR), 6, 10);
    }
    // Legs from the hip joint to the ground, feet pointing forward.
    const float down = s.hipY;
    for (PartMesh* leg : {&p.legL, &p.legR}) {
        // Thigh and shin meet at half the hip height with the same radius, so the knee shows no
        // step.
        leg->Limb(Primary, V(0), V(0, -down * 0.5f, 0), s.legR * 1.1f, s.legR * 0.95f);
        // The ankle's rounded end must not reach below the sole.
        leg->Limb(Primary, V(0, -down * 0.5f, 0), V(0, -down + std::max(0.1f, s.legR * 0.8f), 0), s.legR * 0.95f,
                  s.legR * 0.8f);
        // The foot is 0.1 high and centred 0.05 above the leg's end, so its sole lies exactly at
        // -hipY. A quarter of its length forward of centre means it reaches 25% behind the ankle
        // and 75% in front.
        leg->Box(Secondary, V(0, -down + 0.05f, s.footLen * 0.25f), V(s.legR * 2.1f, 0.1f, s.footLen));
    }
}

// Shapes name only the fields that differ from the defaults, in declaration order as designated
// initialisers require. An empty pair of braces after the decoration leaves the extra's name
// empty, which means no extra mesh.
std::vector<HeroDef> MakeDefs() {
    std::vector<HeroDef> d;
    // A wooden puppet: slim, round head, joint balls at elbows and knees, a string loop.
    d.push_back({game::HeroType::Puppet,
                 Shape{},
                 [](Parts& p, const Shape& s) {
                     for (PartMesh* a : {&p.armL, &p.armR})
                         a->Ball(Accent, V(0, -s.armLen * 0.49f, 0), V(s.armR * 1.35f), 4, 8);
                     // The knee ball sits at half the hip height, where thigh and shin meet, and
                     // is 1.3 times the leg's radius so that it bulges out of both.
                     for (PartMesh* l : {&p.legL, &p.legR})
                         l->Ball(Accent, V(0, -s.hipY * 0.5f, 0), V(s.legR * 1.3f), 4, 8);
                     for (float y : {0.3f, 0.45f}) p.body.Ball(Accent, V(0, y, s.torso.z * 0.48f), V(0.03f), 3, 6);
                     // Starts at twice the head radius, which is the crown only because this hero
                     // leaves the head unscaled.
                     p.head.Limb(Accent, V(0, s.headR * 2.f, 0), V(0, s.headR * 2.f + 0.12f, 0), 0.012f, 0.012f, 5);
                 },
                 {},
                 1.0f,
                 0.4f,
                 0.60f});
    // A huge brawler: wide shoulders, tiny head sunk low, enormous fists, torn shorts.
    d.push_back({game::HeroType::Nulk,
                 Shape{.hipY = 0.72f,
                       .hipX = 0.18f,
                       .legR = 0.17f,
                       .footLen = 0.34f,
                       .torso = V(0.86f, 0.72f, 0.52f),
                       .waist = 0.62f,
                       .headR = 0.14f,
                       .headScale = V(1.1f, 0.95f, 1.f),
                       .neck = -0.04f,
                       .shoulderX = 0.52f,
                       .armLen = 0.8f,
                       .armR = 0.15f,
                       .fistR = 0.21f},
                 [](Parts& p, const Shape& s) {
                     p.body.Box(Secondary, V(0, -0.04f, 0), V(s.torso.x * 0.68f, 0.26f, s.torso.z * 0.95f));
                     // A brow ridge across the front of the head, as wide as the unscaled head.
                     p.head.Box(Secondary, V(0, s.headR * 1.35f, s.headR * 0.7f), V(s.headR * 2.f, 0.05f, 0.08f));
                     for (float x : {-1.f, 1.f})
                         p.body.Ball(Primary, V(x * s.torso.x * 0.42f, s.torso.y * 0.9f, 0), V(0.2f, 0.16f, 0.2f), 5,
                                     10);
                 },
                 {},
                 1.2f,
                 0.5f,
                 0.70f});
    // A storm warrior: broad, winged helmet, a cape at the back, a hammer in the right fist.
    d.push_back(
        {game::HeroType::Thor,
         Shape{.hipY = 0.85f,
               .hipX = 0.12f,
               .legR = 0.11f,
               .footLen = 0.28f,
               .torso = V(0.56f, 0.62f, 0.3f),
               .waist = 0.72f,
               .headR = 0.15f,
               .shoulderX = 0.34f,
               .armLen = 0.66f,
               .armR = 0.085f,
               .fistR = 0.1f},
         [](Parts& p, const Shape& s) {
             // Its centre lies 55% of the depth behind the middle, just past the torso's back, and
             // the slight tilt keeps the sheet from hanging flat against it.
             p.body.Box(Secondary, V(0, 0.1f + s.torso.y * 0.45f, -s.torso.z * 0.55f),
                        V(s.torso.x * 0.95f, s.torso.y * 1.15f, 0.03f), V(-6, 0, 0));
             // The helmet's top is at 1.35 + 0.7 = 2.05 head radii, a little above the crown at 2,
             // so it covers the skull while the lower face stays bare.
             p.head.Ball(Accent, V(0, s.headR * 1.35f, 0), V(s.headR * 1.05f, s.headR * 0.7f, s.headR * 1.05f), 5, 10);
             for (float x : {-1.f, 1.f})
                 p.head.Spike(Accent, V(x * s.headR, s.headR * 1.5f, 0), 0.03f,
                              V(x * s.headR * 1.9f, s.headR * 2.4f, -0.05f));
             for (PartMesh* a : {&p.armL, &p.armR})
                 a->Limb(Accent, V(0, -s.armLen * 0.62f, 0), V(0, -s.armLen * 0.9f, 0), s.armR * 1.15f, s.armR * 1.1f);
         },
         Extra{"Hammer", "ArmR", V(0, -0.72f, 0.04f), V(90, 0, 0),
               [](PartMesh& m) {
                   // The handle passes through the mesh's origin, which is placed 0.72 below the
                   // shoulder. The fist's centre is at 0.66 + 0.05 = 0.71, so the hand closes
                   // around it; the extra's 90 degree turn then lays the handle along z.
                   m.Limb(Secondary, V(0, 0.12f, 0), V(0, -0.28f, 0), 0.025f, 0.025f, 6);
                   m.Box(Primary, V(0, -0.33f, 0), V(0.3f, 0.16f, 0.16f));
                   // The band is 0.01 larger than the hammer head in width and depth, so its faces
                   // stand clear of the head's instead of flickering against them.
                   m.Box(Accent, V(0, -0.33f, 0), V(0.31f, 0.05f, 0.17f));
               }},
         0.96f, 0.36f, 0.58f});
    // A soldier: athletic, helmet with a star, stripes at the waist, a round shield.
    d.push_back({game::HeroType::CaptainAmerica,
                 Shape{.hipY = 0.84f,
                       .hipX = 0.11f,
                       .legR = 0.1f,
                       .footLen = 0.28f,
                       .torso = V(0.5f, 0.6f, 0.28f),
                       .waist = 0.7f,
                       .headR = 0.145f,
                       .shoulderX = 0.31f,
                       .armLen = 0.64f,
                       .armR = 0.075f,
                       .fistR = 0.092f},
                 [](Parts& p, const Shape& s) {
                     // Five sides make the small disc read as a star at a distance; the emblem on
                     // the helmet and the one on the shield do the same.
                     p.body.Disc(Accent, V(0, 0.1f + s.torso.y * 0.62f, s.torso.z * 0.5f), 0.07f, 0.02f, 5);
                     p.body.Box(Secondary, V(0, 0.14f, 0), V(s.torso.x * 0.78f, 0.07f, s.torso.z * 0.95f));
                     // Moved back by 0.01 and raised above the head's middle, so the shell covers
                     // the crown and leaves the face open.
                     p.head.Ball(Primary, V(0, s.headR * 1.25f, -0.01f),
                                 V(s.headR * 1.06f, s.headR * 0.85f, s.headR * 1.06f), 5, 10);
                     p.head.Disc(Accent, V(0, s.headR * 1.75f, s.headR * 0.9f), 0.03f, 0.015f, 5);
                 },
                 Extra{"Shield", "ArmL", V(-0.09f, -0.42f, 0.05f), V(0, -90, 0),
                       [](PartMesh& m) {
                           // Three discs of shrinking radius, each centred further along +z, so
                           // each smaller one shows in front of the last. The extra's turn of -90
                           // degrees around y points that face to -x, away from the body on the
                           // left arm.
                           m.Disc(Secondary, V(0), 0.3f, 0.04f, 24);
                           m.Disc(Primary, V(0, 0, 0.025f), 0.22f, 0.02f, 24);
                           m.Disc(Accent, V(0, 0, 0.04f), 0.1f, 0.02f, 5);
                       }},
                 1.04f, 0.4f, 0.56f});
    // A walking statue of steel: tall, square head, blocky torso and fists.
    d.push_back({game::HeroType::Collos,
                 Shape{.hipY = 0.9f,
                       .hipX = 0.16f,
                       .legR = 0.14f,
                       .footLen = 0.34f,
                       .torso = V(0.72f, 0.7f, 0.42f),
                       .waist = 0.7f,
                       .boxTorso = true,
                       .headR = 0.14f,
                       .headScale = V(1.f, 1.05f, 0.95f),
                       .boxHead = true,
                       .neck = 0.02f,
                       .shoulderX = 0.46f,
                       .armLen = 0.74f,
                       .armR = 0.11f,
                       .fistR = 0.15f,
                       .boxFists = true},
                 [](Parts& p, const Shape& s) {
                     // Raised bands centred on the torso's flat front face: half of their 0.02
                     // depth stands out and half is buried. This relies on the box torso.
                     for (float y : {0.3f, 0.5f, 0.7f})
                         p.body.Box(Secondary, V(0, 0.1f + s.torso.y * y, s.torso.z * 0.5f),
                                    V(s.torso.x * 0.8f, 0.03f, 0.02f));
                     // The head's depth scale is 0.95, so 0.95 head radii is exactly its front
                     // face and the bar stands half out of it.
                     p.head.Box(Accent, V(0, s.headR * 1.2f, s.headR * 0.95f), V(s.headR * 1.6f, 0.04f, 0.03f));
                 },
                 {},
                 1.12f,
                 0.46f,
                 0.68f});
    // A giant suit of armour: the widest silhouette, shoulder plates, a visor, heavy boots.
    d.push_back({game::HeroType::NulkBuster,
                 Shape{.hipY = 0.78f,
                       .hipX = 0.2f,
                       .legR = 0.19f,
                       .footLen = 0.4f,
                       .torso = V(0.9f, 0.72f, 0.56f),
                       .waist = 0.66f,
                       .boxTorso = true,
                       .headR = 0.16f,
                       .boxHead = true,
                       .neck = 0.0f,
                       .shoulderX = 0.58f,
                       .armLen = 0.76f,
                       .armR = 0.16f,
                       .fistR = 0.22f,
                       .boxFists = true},
                 [](Parts& p, const Shape& s) {
                     // The sign of x mirrors the plate to the other shoulder; at 55% of the torso
                     // width its centre lies just outside the chest's side.
                     for (float x : {-1.f, 1.f})
                         p.body.Box(Secondary, V(x * s.torso.x * 0.55f, s.torso.y * 1.0f, 0), V(0.34f, 0.16f, 0.44f),
                                    V(x * 12, 0, 0));
                     p.body.Disc(Accent, V(0, 0.1f + s.torso.y * 0.62f, s.torso.z * 0.5f), 0.09f, 0.03f, 12);
                     p.head.Box(Accent, V(0, s.headR * 1.1f, s.headR * 1.0f), V(s.headR * 1.5f, 0.06f, 0.03f));
                     // The boot is 0.22 high and centred 0.12 above the sole, so it ends 0.01
                     // above the ground and the foot box alone touches it.
                     for (PartMesh* l : {&p.legL, &p.legR})
                         l->Box(Secondary, V(0, -s.hipY + 0.12f, 0.04f), V(s.legR * 2.5f, 0.22f, s.legR * 2.6f));
                 },
                 {},
                 1.2f,
                 0.5f,
                 0.72f});
    // A conqueror from space: broad, long ridged chin, a jewelled gauntlet on the left fist.
    d.push_back({game::HeroType::Vanos,
                 Shape{.hipY = 0.84f,
                       .hipX = 0.14f,
                       .legR = 0.13f,
                       .footLen = 0.3f,
                       .torso = V(0.64f, 0.66f, 0.36f),
                       .waist = 0.78f,
                       .headR = 0.15f,
                       .headScale = V(0.95f, 1.3f, 1.f),
                       .neck = 0.03f,
                       .shoulderX = 0.4f,
                       .armLen = 0.7f,
                       .armR = 0.1f,
                       .fistR = 0.115f},
                 [](Parts& p, const Shape& s) {
                     // The ridges follow the stretched head: its half-height is 0.15 * 1.3 =
                     // 0.195, which puts them about 0.088 and 0.127 above the neck, both below the
                     // head's middle.
                     const float hy = s.headR * s.headScale.y;
                     for (float y : {0.45f, 0.65f})
                         p.head.Box(Primary, V(0, hy * y, s.headR * 0.7f), V(s.headR * 1.2f, 0.04f, 0.06f));
                     p.body.Box(Secondary, V(0, 0.12f, 0), V(s.torso.x * 0.85f, 0.1f, s.torso.z * 1.02f));
                 },
                 Extra{"Gauntlet", "ArmL", V(0, -0.68f, 0), V(0),
                       [](PartMesh& m) {
                           // Cuff and ball have radii of 0.12 to 0.14 against the fist's 0.115, so
                           // together they enclose the hand built by the base shape.
                           m.Limb(Primary, V(0, 0.1f, 0), V(0, -0.08f, 0), 0.12f, 0.13f, 12);
                           m.Ball(Primary, V(0, -0.14f, 0), V(0.14f), 6, 10);
                           // Five jewels from x = -0.08 to 0.08 in steps of 0.04, alternating in
                           // slot and starting with the trim.
                           for (int i = 0; i < 5; ++i)
                               m.Ball(i % 2 ? Accent : Secondary, V(-0.08f + 0.04f * i, -0.1f, 0.13f), V(0.025f), 3, 6);
                       }},
                 1.08f, 0.44f, 0.64f});
    // A living shadow: hunched, long arms with claws, big white eye patches, spikes on the back.
    d.push_back({game::HeroType::Vinom,
                 Shape{.hipY = 0.8f,
                       .hipX = 0.12f,
                       .legR = 0.11f,
                       .footLen = 0.3f,
                       .torso = V(0.7f, 0.62f, 0.36f),
                       .waist = 0.5f,
                       .headR = 0.17f,
                       .headScale = V(1.1f, 1.f, 1.05f),
                       .neck = -0.02f,
                       .shoulderX = 0.4f,
                       .armLen = 0.86f,
                       .armR = 0.085f,
                       .fistR = 0.1f},
                 [](Parts& p, const Shape& s) {
                     // The patches sit almost on the base eyes and are about twice as wide,
                     // turning the small eyes into broad ones.
                     for (float x : {-1.f, 1.f})
                         p.head.Ball(Accent, V(x * s.headR * 0.45f, s.headR * 1.15f, s.headR * 0.85f),
                                     V(s.headR * 0.34f, s.headR * 0.22f, 0.04f), 4, 8);
                     // Bases climb the spine from 0.25 to 0.64 in steps of 0.13; each tip is 0.05
                     // higher and 0.14 further back than its base.
                     for (int i = 0; i < 4; ++i)
                         p.body.Spike(Secondary, V(0, 0.25f + 0.13f * i, -s.torso.z * 0.42f), 0.04f,
                                      V(0, 0.3f + 0.13f * i, -s.torso.z * 0.42f - 0.14f));
                     // Three claws per hand, starting near the lower end of the fist and spreading
                     // slightly, from 0.05 off the middle at the base to 0.065 at the tip.
                     for (PartMesh* a : {&p.armL, &p.armR})
                         for (float x : {-0.05f, 0.f, 0.05f})
                             a->Spike(Accent, V(x, -s.armLen - s.fistR * 0.9f, 0.03f), 0.015f,
                                      V(x * 1.3f, -s.armLen - s.fistR * 2.f, 0.08f));
                 },
                 {},
                 0.88f,
                 0.32f,
                 0.55f});
    // A hunter: lean and long-legged, a hood with pointed ears, a pack worn on the back.
    d.push_back({game::HeroType::Jager,
                 Shape{.hipY = 0.92f,
                       .hipX = 0.1f,
                       .legR = 0.085f,
                       .footLen = 0.26f,
                       .torso = V(0.44f, 0.54f, 0.26f),
                       .waist = 0.8f,
                       .headR = 0.14f,
                       .neck = 0.05f,
                       .shoulderX = 0.27f,
                       .armLen = 0.62f,
                       .armR = 0.06f,
                       .fistR = 0.08f},
                 [](Parts& p, const Shape& s) {
                     p.head.Ball(Primary, V(0, s.headR * 1.1f, -0.02f),
                                 V(s.headR * 1.12f, s.headR * 1.1f, s.headR * 1.1f), 6, 10);
                     for (float x : {-1.f, 1.f})
                         p.head.Spike(Primary, V(x * s.headR * 0.6f, s.headR * 1.9f, 0), 0.035f,
                                      V(x * s.headR * 0.8f, s.headR * 2.7f, -0.02f));
                     // A strap slanted by 35 degrees and 5% deeper than the torso, so that one box
                     // can show on the chest and on the back.
                     p.body.Box(Accent, V(0, 0.1f + s.torso.y * 0.55f, s.torso.z * 0.02f),
                                V(0.05f, s.torso.y * 0.9f, s.torso.z * 1.05f), V(0, 0, 35));
                 },
                 Extra{"Pack", "Body", V(0, 0.42f, -0.2f), V(0),
                       [](PartMesh& m) {
                           // Placed 0.2 behind the body's middle with a depth of 0.16, the pack's
                           // front lies at -0.12 and sinks 0.01 into the back at -0.13, leaving no
                           // gap.
                           m.Box(Primary, V(0), V(0.34f, 0.4f, 0.16f));
                           m.Box(Secondary, V(0, 0.22f, 0), V(0.36f, 0.06f, 0.18f));
                           for (float x : {-0.1f, 0.1f})
                               m.Limb(Accent, V(x, -0.22f, -0.02f), V(x, -0.32f, -0.02f), 0.05f, 0.035f, 8);
                       }},
                 0.92f, 0.36f, 0.52f});
    return d;
}

// Built on first use and not changed afterwards, so pointers to its entries stay valid; Def and
// the registered prefab builders depend on that.
const std::vector<HeroDef>& Defs() {
    static const std::vector<HeroDef> defs = MakeDefs();
    return defs;
}

// Null for a hero without a table entry, such as None; callers must handle that.
const HeroDef* Def(game::HeroType h) {
    for (const auto& d : Defs())
        if (d.type == h) return &d;
    return nullptr;
}

// The one spelling used for mesh names, template names and controller names. Empty for None, which
// HeroModelTemplate passes on as an empty template name.
const char* HeroName(game::HeroType h) {
    switch (h) {
        case game::HeroType::Puppet:
            return "Puppet";
        case game::HeroType::Nulk:
            return "Nulk";
        case game::HeroType::Thor:
            return "Thor";
        case game::HeroType::CaptainAmerica:
            return "CaptainAmerica";
        case game::HeroType::Collos:
            return "Collos";
        case game::HeroType::NulkBuster:
            return "NulkBuster";
        case game::HeroType::Vanos:
            return "Vanos";
        case game::HeroType::Vinom:
            return "Vinom";
        case game::HeroType::Jager:
            return "Jager";
        case game::HeroType::None:
            break;
    }
    return "";
}

// The part meshes of one hero, built once and shared by every instance (meshes are data).
struct HeroMeshes {
    // The extra stays null for heroes without one, and BuildHero tests it before adding the
    // object.
    std::shared_ptr<engine::Mesh> body, head, armL, armR, legL, legR, extra;
};

// Returns a reference into the cache. Map entries do not move when others are added, so it stays
// valid while further heroes are built.
const HeroMeshes& Meshes(const HeroDef& d) {
    static std::map<game::HeroType, HeroMeshes> cache;
    auto it = cache.find(d.type);
    if (it != cache.end()) return it->second;
    Parts p;
    BuildBase(p, d.shape);
    // Must come after the base shape and before Finish, which turns the parts into the meshes that
    // are cached.
    if (d.decorate) d.decorate(p, d.shape);
    const std::string n = HeroName(d.type);
    const std::size_t slots = hero::kBodyMaterialSlots;
    HeroMeshes m{p.body.Finish(n + ".Body", slots),
                 p.head.Finish(n + ".Head", slots),
                 p.armL.Finish(n + ".ArmL", slots),
                 p.armR.Finish(n + ".ArmR", slots),
                 p.legL.Finish(n + ".LegL", slots),
                 p.legR.Finish(n + ".LegR", slots),
                 nullptr};
    if (!d.extra.name.empty()) {
        PartMesh e;
        d.extra.build(e);
        // One material slot folds every colour slot into a single submesh, followed by the
        // overlay's; the renderer's two materials match that.
        m.extra = e.Finish(n + "." + d.extra.name, 1);
    }
    return cache.emplace(d.type, std::move(m)).first->second;
}

// Setup runs before the function returns and is not kept, so callers may pass lambdas that capture
// their locals by reference.
engine::ParticleSystem* AddParticles(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                     const std::function<void(engine::ParticleSystem&)>& setup, V at = V(0.f)) {
    auto* go = scene.CreateGameObject(name, parent);
    go->transform().localPosition = at;
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    setup(*ps);
    return ps;
}

// Creates root, skin, body and limbs in that order, since each object needs its parent's
// transform, and links the finished pieces into the root's HeroPrefabData.
engine::GameObject* BuildHero(engine::Scene& scene, engine::Transform* parent, const HeroDef& d) {
    const HeroMeshes& meshes = Meshes(d);
    const Shape& s = d.shape;
    auto* root = scene.CreateGameObject(HeroModelTemplate(d.type), parent);
    // The tree stays inactive until the last link is set, so nothing in it is live while half
    // built.
    root->SetActive(false);
    auto* skin = scene.CreateGameObject("Skin", &root->transform());
    auto* animator = skin->AddComponent<engine::Animator>();
    animator->controller = HeroAnimatorController(d.type);

    // Three entries, body, trim and an empty overlay, one for each submesh of a body part. The
    // order has to follow the submeshes.
    const auto bodyMats = HeroDefaultMaterials(hero::kBodyMaterialSlots);
    auto part = [&](const std::string& name, engine::Transform* under, V at,
                    const std::shared_ptr<engine::Mesh>& mesh) {
        auto* go = scene.CreateGameObject(name, under);
        go->transform().localPosition = at;
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->materials = bodyMats;
        return r;
    };
    engine::MeshRenderer* body = part("Body", &skin->transform(), V(0, s.hipY, 0), meshes.body);
    engine::Transform* bt = &body->transform();
    const float top = TorsoTop(s);
    // The arm starts with a radius of 1.1 arm radii, so lowering the joint by 1.2 keeps the
    // shoulder just under the torso's top: 0.66 - 0.078 = 0.582 for the default shape.
    const float shoulderY = top - s.armR * 1.2f;
    // The limbs hang from the body, so they follow it when it moves. The legs share its height
    // because its origin is at the hips.
    std::vector<engine::MeshRenderer*> limbs = {
        part("Head", bt, V(0, top + s.neck, 0), meshes.head),
        part("ArmL", bt, V(-s.shoulderX, shoulderY, 0), meshes.armL),
        part("ArmR", bt, V(s.shoulderX, shoulderY, 0), meshes.armR),
        part("LegL", bt, V(-s.hipX, 0, 0), meshes.legL),
        part("LegR", bt, V(s.hipX, 0, 0), meshes.legR),
    };

    auto* data = root->AddComponent<game::HeroPrefabData>();
    data->heroAnimator = animator;
    data->skinTransform = skin;
    data->skinnedMesh = body;
    // The body is linked separately as skinnedMesh, so code that dresses the hero has to handle
    // both it and this list.
    for (auto* l : limbs) data->skinnedParts.emplace_back(l);
    data->jumpClip = HeroJumpClip(d.type);
    data->punchClip = HeroPunchClip(d.type);

    const glm::vec4 fury(1.f, 0.45f, 0.1f, 0.9f);
    data->furyParticles = AddParticles(
        scene, &skin->transform(), "FuryParticles",
        [&](engine::ParticleSystem& p) {
            p.loop = true;
            // With a lifetime of 0.6 seconds, about 22 embers are alive at once.
            p.rateOverTime = 36;
            p.startLifetime = 0.6f;
            p.startSpeed = 1.4f;
            p.startSize = 0.18f;
            p.gravity = -1.5f;  // embers rise
            p.color = fury;
        },
        V(0, s.hipY, 0));
    data->crackParticles = AddParticles(scene, &skin->transform(), "CrackParticles", [](engine::ParticleSystem& p) {
        p.duration = 0.1f;
        // No steady stream: each play throws its 16 chips in one burst, and positive gravity pulls
        // them down.
        p.rateOverTime = 0;
        p.burst = 16;
        p.startLifetime = 0.5f;
        p.startSpeed = 2.6f;
        p.startSize = 0.16f;
        p.gravity = 7.f;
        p.color = glm::vec4(0.55f, 0.5f, 0.44f, 1.f);
    });
    auto meshEffect = [&](engine::Transform* under, const std::string& name) {
        engine::ParticleSystem* e = AddParticles(scene, under, name, [&](engine::ParticleSystem& p) {
            p.loop = true;
            // Together with the inactive object this makes the object's active state the switch:
            // turning it on starts the sparks.
            p.playOnAwake = true;
            p.rateOverTime = 50;
            p.startLifetime = 0.35f;
            p.startSpeed = 0.5f;
            p.startSize = 0.1f;
            p.color = glm::vec4(1.f, 0.8f, 0.25f, 0.9f);
        });
        e->gameObject()->SetActive(false);  // shown only during fury
        return e;
    };
    data->furyMeshEffect = meshEffect(bt, "FuryMeshEffect");

    if (meshes.extra) {
        // The body is the fallback and also how an extra meant for "Body" gets there, since the
        // loop looks through the limbs only.
        engine::Transform* under = bt;
        for (auto* l : limbs)
            if (l->gameObject()->name == d.extra.attachTo) under = &l->transform();
        auto* go = scene.CreateGameObject(d.extra.name, under);
        go->transform().localPosition = d.extra.position;
        go->transform().SetLocalEulerAngles(d.extra.euler);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh = meshes.extra;
        r->materials = HeroDefaultMaterials(1);
        data->additionalMesh = r;
        // Parented to the extra itself, so the sparks follow the hammer or shield as the arm
        // swings.
        data->additionalFuryMeshEffect = meshEffect(&go->transform(), "AdditionalFuryMeshEffect");
    }
    root->SetActive(true);
    return root;
}

}  // namespace

// For example, CaptainAmerica gives "hero_captainamerica". Prefabs are registered under this name
// and the model's root object carries it too.
std::string HeroModelTemplate(game::HeroType hero) {
    const std::string n = HeroName(hero);
    if (n.empty()) return n;
    std::string lower;
    // The cast to unsigned char is needed because tolower is undefined for negative character
    // values.
    for (char ch : n) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return "hero_" + lower;
}

// Each call returns a new list, but the materials in it are shared: recolouring one changes every
// renderer that still holds it.
std::vector<std::shared_ptr<engine::Material>> HeroDefaultMaterials(std::size_t colorSlots) {
    static const std::shared_ptr<engine::Material> body = [] {
        auto m = std::make_shared<engine::Material>();
        m->name = "hero_default_body";
        m->color = glm::vec4(0.72f, 0.7f, 0.66f, 1.f);
        return m;
    }();
    static const std::shared_ptr<engine::Material> trim = [] {
        auto m = std::make_shared<engine::Material>();
        m->name = "hero_default_trim";
        m->color = glm::vec4(0.32f, 0.3f, 0.28f, 1.f);
        return m;
    }();
    std::vector<std::shared_ptr<engine::Material>> out;
    // Two slots give body, trim and the empty overlay; one slot gives trim and the overlay, so an
    // extra mesh takes the darker trim.
    if (colorSlots > 1) out.push_back(body);
    for (std::size_t i = out.size(); i < colorSlots; ++i) out.push_back(trim);
    out.push_back(nullptr);  // the fury overlay's slot, empty outside fury
    return out;
}

bool HeroHasAdditionalMesh(game::HeroType hero) {
    const HeroDef* d = Def(hero);
    return d && !d->extra.name.empty();
}

void RegisterHeroModels(engine::PrefabRegistry& prefabs) {
    for (const HeroDef& d : Defs()) {
        // Captures the table entry's address rather than a copy; the table outlives the registry's
        // use of it.
        const HeroDef* def = &d;
        prefabs.Register(HeroModelTemplate(d.type), [def](engine::Scene& scene, engine::Transform* parent) {
            return BuildHero(scene, parent, *def);
        });
    }
}

engine::AnimationClip HeroJumpClip(game::HeroType hero) {
    const HeroDef* d = Def(hero);
    // The clip's own length, before the speed multiplier. A hero without an entry gets the jump
    // time itself, which makes its multiplier 1.
    return engine::AnimationClip{"Jump", d ? d->jumpClip : kJumpSeconds};
}

engine::AnimationClip HeroPunchClip(game::HeroType hero) {
    const HeroDef* d = Def(hero);
    return engine::AnimationClip{"Punch", d ? d->punchClip : kPunchSeconds};
}

// Built once per hero and then shared as const, so state that differs between instances cannot be
// kept here. Heroes without an entry also get a controller, with the fallback lengths.
std::shared_ptr<const engine::AnimatorController> HeroAnimatorController(game::HeroType hero) {
    static std::map<game::HeroType, std::shared_ptr<const engine::AnimatorController>> cache;
    if (auto it = cache.find(hero); it != cache.end()) return it->second;
    const HeroDef* d = Def(hero);
    const float jump = d ? d->jumpClip : kJumpSeconds;
    const float punch = d ? d->punchClip : kPunchSeconds;
    const float run = d ? d->runClip : 0.6f;

    using C = engine::AnimatorController::Condition;
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = HeroName(hero);
    // The last field names the float that scales a state's speed; it must match a key in
    // defaultFloats below. Jump, Punch and Die play once, the others repeat.
    c->states = {
        {"Idle", 2.0f, true, ""},
        {"Run", run, true, ""},
        {"Jump", jump, false, "JumpMultiplier"},
        {"Punch", punch, false, "PunchMultiplier"},
        {"Win", 1.6f, true, ""},
        {"Die", 1.2f, false, ""},
    };
    auto trig = [](const char* p) { return C{C::Kind::Trigger, p}; };
    // The two conditions are opposites on one flag, so a finished jump or punch has exactly one
    // way out, to Run or to Idle.
    const C running{C::Kind::BoolTrue, "IsRun"};
    const C stopped{C::Kind::BoolFalse, "IsRun"};
    // Triggers first, so a pose set together with "IsRun" false is not lost to the run/idle
    // switch. A run starts from whatever the last one ended in: idle, victory or death.
    c->transitions = {
        {"Any", "Die", {trig("Die")}, false},   {"Any", "Win", {trig("Win")}, false},
        {"Any", "Jump", {trig("Jump")}, false}, {"Any", "Punch", {trig("Punch")}, false},
        {"Any", "Idle", {trig("Idle")}, false}, {"Jump", "Run", {running}, true},
        {"Jump", "Idle", {stopped}, true},      {"Punch", "Run", {running}, true},
        {"Punch", "Idle", {stopped}, true},     {"Idle", "Run", {running}, false},
        {"Win", "Run", {running}, false},       {"Die", "Run", {running}, false},
        {"Run", "Idle", {stopped}, false},
    };
    c->defaultState = "Idle";
    // Clip length over the fixed time gives the speed that fits the clip into it: a 1.2 second
    // jump plays at 1.2 / 0.8 = 1.5 and a 0.5 second punch at 0.5 / 0.2 = 2.5.
    c->defaultFloats = {{"JumpMultiplier", jump / kJumpSeconds},
                        {"PunchMultiplier", punch / kPunchSeconds},
                        {"SpeedBlend", 0.f},
                        {"JumpBlend", 0.f},
                        {"PunchBlend", 0.f},
                        {"DieBlend", 0.f}};
    return cache.emplace(hero, c).first->second;
}

}  // namespace app::content
