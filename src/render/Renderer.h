#pragma once
// Draws one frame of a scene with OpenGL 3.3 core / WebGL2: the meshes seen by the main
// camera (materials, light, fog, water, fury overlay, shadow blobs), the particles, then every
// canvas on top. It only reads the scene; poses and animations are computed locally.
#include <cstdint>
#include <functional>
#include <future>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/Font.h"
#include "render/Gl.h"
#include "render/Pixmap.h"
#include "render/Pose.h"
#include "render/ProceduralTextures.h"

namespace engine {
class Scene;
class GameObject;
class Transform;
class Mesh;
class Camera;
struct Material;
class Animator;
class Text;
}  // namespace engine

namespace render {

struct FrameStats {
    int meshes = 0;  // mesh instances drawn
    int triangles = 0;
    int particles = 0;
    int uiElements = 0;
    int world = 0;   // the world whose look was used
    int culled = 0;  // mesh instances and blobs left out, outside the camera's view
    // What the frame asked of GL at the renderer's own call sites.
    int draws = 0;
    int glCalls = 0;
    int uniformLookups = 0;
    int vertexArrayBinds = 0;
    int programBinds = 0;
};

/// The presenting form's part of a frame: tells cameras and canvases the screen size
/// (engine::ApplyScreenSize: cameras take the aspect of the game viewport).
void SyncViewport(engine::Scene& scene, int width, int height);

/// The game viewport of a framebuffer (engine::GameViewport) in whole GL pixels, from the
/// bottom-left: where the renderer draws the 3D view and the canvases.
struct GameViewportPx {
    int x = 0, y = 0, width = 0, height = 0;
};
GameViewportPx GameViewportOf(int width, int height);

/// The scene's main camera: the active one named "Main Camera", else the first active one.
engine::Camera* FindMainCamera(engine::Scene& scene);

class Renderer {
public:
    /// Builds the model of a hero in a skin (in a scene of its own), hands its root to draw
    /// and removes it again; does nothing when it has no such model.
    using CardModelSource =
        std::function<void(int hero, int skin, const std::function<void(engine::GameObject*)>& draw)>;

    /// Starts painting the procedural art on worker threads; needs no GL context yet.
    explicit Renderer(std::string fontPath);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Needs a current GL context; throws std::runtime_error when shaders fail.
    void Init();
    /// Draws the scene into the bound framebuffer of the given size.
    void Render(engine::Scene& scene, int width, int height);
    /// Reads the bound framebuffer back, rows top first, RGBA.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;

    /// A label as the text mask drew it.
    struct MaskedLabel {
        const engine::Text* text = nullptr;
        float sizePx = 0.f;     // the size its layout used (after shrinking to fit), pixels
        float pxPerUnit = 1.f;  // pixels of the target per canvas unit
    };
    /// Draws the canvases' labels alone into the bound framebuffer, for checks of what players
    /// read: each glyph's pixels (coverage at least half) in the colour that numbers it (1 +
    /// its index in glyphLabel, as r + 256 g + 65536 b), elements that hide what lies under
    /// them (alpha at least half) in black, the rest cleared to black. glyphLabel gets each
    /// glyph's index in labels.
    void RenderTextMask(engine::Scene& scene, int width, int height, std::vector<MaskedLabel>& labels,
                        std::vector<int>& glyphLabel);

    void SetCardModelSource(CardModelSource source) { cardSource_ = std::move(source); }
    /// The player's reduce-flashing choice: a calmer fury glow and a fainter hit flash.
    void SetReduceFlashing(bool on) { reduceFlashing_ = on; }
    /// Every label drawn this many times its size (the player's larger text), still shrunk to
    /// fit its box.
    void SetTextScale(float scale) { textScale_ = scale; }
    const FrameStats& stats() const { return stats_; }
    bool fontLoaded() const { return font_.loaded(); }

private:
    struct GpuMesh;
    struct DrawItem;
    // Locations looked up once at link; -1 where the program has no such uniform.
    struct Uniforms {
        GLint viewProj = -1, camPos = -1, fogColor = -1, fogDensity = -1, lightDir = -1, lightColor = -1, skyColor = -1,
              groundColor = -1, time = -1, calm = -1, tex = -1, mode = -1, tiling = -1, offset = -1, hasTex = -1,
              screen = -1, mask = -1;
    };
    static Uniforms LookUpUniforms(GLuint program);
    // Per instance of a mesh draw: model matrix, normal matrix, tint, emission.
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
        float emission[4];
    };
    // Consecutive instances drawn by one call.
    struct Batch {
        GLuint vao = 0;
        GLsizei count = 0;        // indices (or vertices for blobs)
        std::size_t indexAt = 0;  // byte offset in the mesh's index buffer
        int mode = 0;
        GLuint tex = 0;
        glm::vec2 tiling{1.f}, offset{0.f};
        int pass = 0;  // 0 opaque, 1 blob, 2 blended, 3 blended with depth writes (water), 4 overlay
        int first = 0, instances = 0;
        float nearest = 1e30f;  // distance of its nearest instance from the camera
    };
    // What the mesh program was last given inside a pass, so unchanged values are not sent.
    struct MeshState {
        int mode = -1, hasTex = -1;
        GLuint tex = 0;
        glm::vec2 tiling{-1.f}, offset{-1.f};
    };
    // One canvas element's look, carried by each of its vertices.
    struct UiLook {
        int mode = 1;
        glm::vec4 color{1.f};
        glm::vec2 size{0.f};
        float radius = 0.f;
        int fillMethod = -1;
        float fill = 1.f;
        float gray = 0.f;
        bool pressed = false;
        glm::vec4 uvRect{0, 0, 1, 1};
    };
    struct UiClip {
        bool on = false;
        GLint x = 0, y = 0;
        GLsizei w = 0, h = 0;
        bool operator==(const UiClip& o) const {
            return on == o.on && (!on || (x == o.x && y == o.y && w == o.w && h == o.h));
        }
    };
    struct UiBatch {
        GLuint tex = 0;  // 0: any (no element of it samples)
        UiClip clip;
        GLint first = 0;
        GLsizei count = 0;
    };
    // A label's glyph quads, kept until its text, size, box or alignment changes.
    struct TextLayout {
        std::string text;
        float size = 0.f;
        glm::vec2 box{0.f};
        Font::Align align = Font::Align::Center;
        std::vector<Font::Quad> quads;
        float usedSize = 0.f;  // after shrinking to fit the box
        std::uint32_t used = 0;
    };
    struct CachedTransform {
        glm::mat4 world{1.f};
        engine::Animator* animator = nullptr;
        std::uint32_t stamp = 0;
    };
    /// Red emission of a hero just hit (its animator in the death pose), else none.
    glm::vec3 HitFlash(engine::Transform* t) const;
    /// MotionOfState, remembered per state name (asked for every posed part of every frame).
    Motion MotionOf(const std::string& state) const;
    struct FrameEnv {
        glm::mat4 viewProj{1.f};
        glm::vec3 camPos{0.f};
        glm::vec3 camRight{1, 0, 0}, camUp{0, 1, 0};
        WorldLook look{};
        glm::vec3 lightDir = glm::normalize(glm::vec3(-0.35f, -0.85f, 0.4f));
    };

    // 3D
    void DrawWorld(engine::Scene& scene, int width, int height);
    void CollectTree(engine::GameObject* root, std::vector<engine::GameObject*>& out) const;
    void DrawObjects(const std::vector<engine::GameObject*>& objects, const FrameEnv& env, bool shadows);
    void ShadowBounds(engine::GameObject* go, glm::vec3& mn, glm::vec3& mx, bool& any);
    void AddInstance(const glm::mat4& model, const glm::vec4& color, const glm::vec4& emission);
    void PointInstances(int first);
    void DrawBatches(const FrameEnv& env);
    void DrawParticles(engine::Scene& scene, const FrameEnv& env);
    GpuMesh& Upload(const std::shared_ptr<engine::Mesh>& mesh);
    GLuint Texture3d(const std::string& name);
    glm::mat4 WorldMatrix(engine::Transform* t);
    void SetEnv(const FrameEnv& env);
    void UseProgram(GLuint program);
    void BindVertexArray(GLuint vao);
    void SweepMeshes();

    // UI
    struct TextMask {
        std::vector<MaskedLabel>* labels;
        std::vector<int>* glyphLabel;
    };
    void DrawUi(engine::Scene& scene, int width, int height, TextMask* mask = nullptr);
    GLuint SpriteTexture(const std::string& name);
    GLuint HeroCard(int hero, int skin);
    void UiQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const UiLook& look);
    void UiAdd(GLuint tex, const UiClip& clip, GLsizei vertices);
    const TextLayout& LayoutText(const engine::Text* text, float size, glm::vec2 box, Font::Align align);

    std::string fontPath_;
    Font font_;
    GLuint fontTex_ = 0;
    GLuint meshProgram_ = 0, particleProgram_ = 0, uiProgram_ = 0;
    Uniforms meshU_, particleU_, uiU_;
    GLuint quadVao_ = 0, quadVbo_ = 0;  // the unit quad for blobs
    GLuint dynVao_ = 0, dynVbo_ = 0;    // streamed particle vertices, in world space
    GLuint uiVao_ = 0, uiVbo_ = 0;      // the canvases' vertices, one upload a frame
    GLuint instanceVbo_ = 0;            // mesh instances, one upload per pass of meshes
    GLuint program_ = 0, vao_ = 0;      // bound now
    using MeshMap = std::unordered_map<const engine::Mesh*, std::unique_ptr<GpuMesh>>;
    MeshMap meshes_;
    std::vector<MeshMap::node_type> spareMeshes_;
    std::map<std::string, GLuint> textures_, sprites_;
    // Painting is pure CPU work: it starts on worker threads when the renderer is made, while
    // the window opens and the scene is composed, and the first frame only uploads. A pixmap
    // is let go once it is uploaded; one wanted again is painted anew.
    struct PaintedArt {
        std::future<std::map<std::string, Pixmap>> painting;
        std::map<std::string, Pixmap> waiting;
        /// The painted pixmap of name, handed over once (waits for the painting the first time).
        std::optional<Pixmap> Take(const std::string& name);
    };
    PaintedArt paintedTextures_, paintedSprites_;
    std::map<std::pair<int, int>, GLuint> cards_;
    std::map<GLuint, bool> cardFromModel_;  // drawn into a framebuffer: rows bottom first
    CardModelSource cardSource_;
    // World matrices and posing animators, valid while their stamp is the current one (a
    // frame, or a hero card); entries stay so that a frame allocates nothing.
    std::unordered_map<engine::Transform*, CachedTransform> transforms_;
    std::uint32_t stamp_ = 1;
    std::unordered_map<const engine::Text*, TextLayout> texts_;
    std::uint32_t frame_ = 0;
    GLuint roadTex_[3] = {0, 0, 0};
    mutable std::vector<std::pair<std::string, Motion>> motions_;
    FrameStats stats_;
    double time_ = 0;
    int world_ = 0;
    bool ready_ = false;
    bool reduceFlashing_ = false;
    float textScale_ = 1.f;
    // Kept between frames so that drawing reuses their storage.
    std::vector<float> scratch_;
    std::vector<glm::vec3> uploadNormals_;
    std::vector<float> uploadData_;
    std::vector<std::uint32_t> uploadIndices_;
    std::vector<engine::GameObject*> objects_, uiOrder_;
    std::vector<DrawItem> opaque_, blended_, overlay_;
    struct Blob {
        glm::vec3 pos;
        float size, alpha;
    };
    std::vector<Blob> blobs_;
    std::vector<Instance> instances_;
    std::vector<Batch> batches_;
    MeshState meshState_;
    std::vector<float> uiVerts_;
    std::vector<UiBatch> uiBatches_;
};

}  // namespace render
