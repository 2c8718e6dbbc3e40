#pragma once
// Draws one frame of a scene with OpenGL 3.3 core / WebGL2: the meshes seen by the main
// camera (materials, light, fog, water, fury overlay, shadow blobs), the particles, then every
// canvas on top. It only reads the scene; poses and animations are computed locally.
#include <functional>
#include <future>
#include <glm/glm.hpp>
#include <map>
#include <memory>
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
}  // namespace engine

namespace render {

struct FrameStats {
    int meshes = 0;
    int triangles = 0;
    int particles = 0;
    int uiElements = 0;
    int world = 0;  // the world whose look was used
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

    void SetCardModelSource(CardModelSource source) { cardSource_ = std::move(source); }
    /// The player's reduce-flashing choice: a calmer fury glow and a fainter hit flash.
    void SetReduceFlashing(bool on) { reduceFlashing_ = on; }
    const FrameStats& stats() const { return stats_; }
    bool fontLoaded() const { return font_.loaded(); }

private:
    struct GpuMesh;
    struct DrawItem;
    /// Red emission of a hero just hit (its animator in the death pose), else none.
    glm::vec3 HitFlash(engine::Transform* t) const;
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
    void DrawParticles(engine::Scene& scene, const FrameEnv& env);
    GpuMesh& Upload(const std::shared_ptr<engine::Mesh>& mesh);
    GLuint Texture3d(const std::string& name);
    glm::mat4 WorldMatrix(engine::Transform* t);
    void SetEnv(GLuint program, const FrameEnv& env);
    void SweepMeshes();

    // UI
    void DrawUi(engine::Scene& scene, int width, int height);
    GLuint SpriteTexture(const std::string& name);
    GLuint HeroCard(int hero, int skin);
    void UiQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4]);

    std::string fontPath_;
    Font font_;
    GLuint fontTex_ = 0;
    GLuint meshProgram_ = 0, particleProgram_ = 0, uiProgram_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0;  // the unit quad for blobs
    GLuint dynVao_ = 0, dynVbo_ = 0;    // streamed vertices (particles, ui)
    std::unordered_map<const engine::Mesh*, std::unique_ptr<GpuMesh>> meshes_;
    std::map<std::string, GLuint> textures_, sprites_;
    // Painting is pure CPU work: it starts on worker threads when the renderer is made, while
    // the window opens and the scene is composed, and the first frame only uploads.
    std::shared_future<std::map<std::string, Pixmap>> paintedTextures_, paintedSprites_;
    std::map<std::pair<int, int>, GLuint> cards_;
    std::map<GLuint, bool> cardFromModel_;  // drawn into a framebuffer: rows bottom first
    CardModelSource cardSource_;
    std::unordered_map<engine::Transform*, glm::mat4> worldCache_;
    std::unordered_map<engine::Transform*, engine::Animator*> animatorCache_;
    FrameStats stats_;
    double time_ = 0;
    int world_ = 0;
    bool ready_ = false;
    bool reduceFlashing_ = false;
    std::vector<float> scratch_;
};

}  // namespace render
