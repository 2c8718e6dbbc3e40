/*
 * Draws a scene with OpenGL, from uploaded meshes to instanced draw calls, without writing poses
 * back to the scene. Construction starts painting the textures and sprites, Init makes the GL
 * objects once a context is current, and Render then runs once a frame. Render bumps a stamp that
 * outdates the cached matrices, and DrawWorld picks viewport, camera and world look. DrawObjects
 * then uploads, poses and culls objects, sorts them into passes and joins matching neighbours into
 * batches, which DrawBatches issues before DrawParticles adds the puffs. Program and vertex array
 * binds are cached in members, so code that binds directly must reset those members.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "render/ProceduralTextures.h"
#include "render/Shaders.h"
#include "render/Sprites.h"

namespace render {

// GL copy of one mesh, owning its vertex array and buffers. The destructor makes GL calls, so an
// entry may only be destroyed while the context is current.
struct Renderer::GpuMesh {
    // Weak, so that the cache does not keep a mesh alive: SweepMeshes sees it expire, and Upload
    // can tell a new mesh from a dead one that had the same address.
    std::weak_ptr<engine::Mesh> source;
    std::uint64_t revision = ~0ull;
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<GLsizei> counts;       // indices of each submesh
    std::vector<std::size_t> offsets;  // where each submesh starts in the index buffer, bytes
    engine::Bounds bounds;
    ~GpuMesh() {
        if (ebo) GLC(glDeleteBuffers)(1, &ebo);
        if (vbo) GLC(glDeleteBuffers)(1, &vbo);
        if (vao) GLC(glDeleteVertexArrays)(1, &vao);
    }
};

namespace {
constexpr int kFloatsPerVertex = 12;  // position, normal, uv, colour
// 2 + 2 + 4 + 4 + 4 + 4 floats, the six slots that Init lays out for the canvases.
constexpr int kUiFloatsPerVertex = 20;

// Describes the 48-byte vertex to the bound vertex array. Each pointer call also captures the
// buffer bound to GL_ARRAY_BUFFER, so both must be bound before this runs. The byte offsets follow
// the floats before each slot: 0, 3, 6 and 8.
void VertexLayout() {
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    GLC(glEnableVertexAttribArray)(0);
    GLC(glVertexAttribPointer)(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    GLC(glEnableVertexAttribArray)(1);
    GLC(glVertexAttribPointer)(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    GLC(glEnableVertexAttribArray)(2);
    GLC(glVertexAttribPointer)(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    GLC(glEnableVertexAttribArray)(3);
    GLC(glVertexAttribPointer)(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
}

// 16 model + 9 normal matrix + 4 colour + 4 emission floats, 132 bytes. AddInstance asserts that
// the struct has this size, and PointInstances walks it in this order.
constexpr GLsizei kInstanceStride = 33 * sizeof(float);  // Renderer::Instance

// The per-instance slots of a mesh's vertex array: read once per instance, pointed at a
// batch's first instance before each draw.
void InstanceLayout() {
    // Nine slots: a matrix attribute takes one per column, so four for the model, three for the
    // normal matrix, then colour and emission.
    for (GLuint i = 0; i < 9; ++i) {
        GLC(glEnableVertexAttribArray)(kInstanceAttrib + i);
        GLC(glVertexAttribDivisor)(kInstanceAttrib + i, 1);
    }
}

// The number goes to the shader as uMode and also steers DrawObjects: 2 goes to the additive
// overlay and 3 to the blended list. The fury test comes first, so a fury material on an object
// named "Water" still counts as overlay. Mode 4 is not given here; DrawObjects uses it for shadow
// blobs.
int ModeOf(const engine::Material& m, const engine::GameObject& go) {
    if (m.shader == "fury") return 2;
    if (m.shader == "water" || go.name == "Water") return 3;
    if (m.shader == "unlit") return 1;
    return 0;
}

bool Drawn(const engine::GameObject& go) { return !go.destroyPending() && go.activeInHierarchy(); }

// Beside the game viewport of a wide screen: the navy of the game's panels and promo.
constexpr glm::vec3 kSideFill{0.1f, 0.12f, 0.22f};
}  // namespace

void SyncViewport(engine::Scene& scene, int width, int height) {
    engine::ApplyScreenSize(scene, glm::vec2(width, height));
}

// Rounds both edges and subtracts, instead of rounding the width, so the right and top edges land
// on the pixel nearest to them. Edges at 100.4 and 300.6 give x 100 and width 201, where rounding
// 200.2 would give 200. The minimum of 1 keeps DrawWorld's aspect ratio from dividing by zero.
GameViewportPx GameViewportOf(int width, int height) {
    const engine::Rect vp = engine::GameViewport(glm::vec2(width, height));
    const int x = static_cast<int>(std::lround(vp.min.x));
    const int y = static_cast<int>(std::lround(vp.min.y));
    return GameViewportPx{x, y, std::max(1, static_cast<int>(std::lround(vp.max.x)) - x),
                          std::max(1, static_cast<int>(std::lround(vp.max.y)) - y)};
}

// An enabled camera on an object named "Main Camera" wins wherever it stands in the list;
// otherwise the first enabled one serves. Null when there is none, in which case DrawWorld only
// clears the screen.
engine::Camera* FindMainCamera(engine::Scene& scene) {
    engine::Camera* first = nullptr;
    for (const auto& o : scene.objects()) {
        if (!Drawn(*o)) continue;
        auto* c = o->camera();
        if (!c || !c->enabled()) continue;
        if (o->name == "Main Camera") return c;
        if (!first) first = c;
    }
    return first;
}

#if defined(__EMSCRIPTEN__)
// The page has no threads: painting runs on the main thread when the first frame needs it.
constexpr auto kPaintPolicy = std::launch::deferred;
#else
// Painting runs beside the window's start-up and the scene's composition.
constexpr auto kPaintPolicy = std::launch::async;
#endif

// Makes no GL calls, so it can run before a context exists. The painting lambdas capture nothing
// and return their own maps, so they share no state with the renderer until Take collects the
// result.
Renderer::Renderer(std::string fontPath) : fontPath_(std::move(fontPath)) {
    paintedTextures_.painting = std::async(kPaintPolicy, [] {
        std::map<std::string, Pixmap> m;
        for (const auto& name : TextureNames()) m[name] = MakeTexture(name, 128);
        return m;
    });
    paintedSprites_.painting = std::async(kPaintPolicy, [] {
        std::map<std::string, Pixmap> m;
        // The result is dereferenced directly, so each name in SpriteNames must be one MakeSprite
        // can paint.
        for (const auto& name : SpriteNames()) m[name] = *MakeSprite(name, 128);
        return m;
    });
}

// The first call waits for the painting (or runs it here, under the deferred policy); get() leaves
// the future invalid, so later calls go straight to the map. A pixmap is moved out and its entry
// erased, so a name is handed over once and the caller has to keep what it makes of it.
std::optional<Pixmap> Renderer::PaintedArt::Take(const std::string& name) {
    if (painting.valid()) waiting = painting.get();
    auto found = waiting.find(name);
    if (found == waiting.end()) return std::nullopt;
    std::optional<Pixmap> p = std::move(found->second);
    waiting.erase(found);
    return p;
}

// Needs the context current if Init has run. Without Init there are no GL objects, so only the
// painting is waited for.
Renderer::~Renderer() {
    if (paintedTextures_.painting.valid()) paintedTextures_.painting.wait();
    if (paintedSprites_.painting.valid()) paintedSprites_.painting.wait();
    if (!ready_) return;
    // Clearing both containers runs ~GpuMesh on live and spare entries, which frees their buffers.
    meshes_.clear();
    spareMeshes_.clear();
    for (auto& [_, t] : textures_) GLC(glDeleteTextures)(1, &t);
    for (auto& [_, t] : sprites_) GLC(glDeleteTextures)(1, &t);
    for (auto& [_, t] : cards_) GLC(glDeleteTextures)(1, &t);
    if (fontTex_) GLC(glDeleteTextures)(1, &fontTex_);
    const GLuint buffers[] = {quadVbo_, dynVbo_, uiVbo_, instanceVbo_};
    GLC(glDeleteBuffers)(4, buffers);
    const GLuint arrays[] = {quadVao_, dynVao_, uiVao_};
    GLC(glDeleteVertexArrays)(3, arrays);
    GLC(glDeleteProgram)(meshProgram_);
    GLC(glDeleteProgram)(particleProgram_);
    GLC(glDeleteProgram)(uiProgram_);
}

// Call once, with a context current, before the first Render. A font that fails to load does not
// stop it: the renderer still becomes ready, with fontTex_ left at 0.
void Renderer::Init() {
    meshProgram_ = BuildProgram(shaders::kMeshVertex, shaders::kMeshFragment, "mesh");
    particleProgram_ = BuildProgram(shaders::kParticleVertex, shaders::kParticleFragment, "particle");
    uiProgram_ = BuildProgram(shaders::kUiVertex, shaders::kUiFragment, "ui");
    meshU_ = LookUpUniforms(meshProgram_);
    particleU_ = LookUpUniforms(particleProgram_);
    uiU_ = LookUpUniforms(uiProgram_);
    // Both programs sample unit 0 only.
    GLC(glUseProgram)(meshProgram_);
    // A sampler's unit is stored in the program, so setting it once here lasts for the program's
    // life. glUniform acts on the program in use, hence the glUseProgram before each.
    GLC(glUniform1i)(meshU_.tex, 0);
    GLC(glUseProgram)(uiProgram_);
    GLC(glUniform1i)(uiU_.tex, 0);
    GLC(glUseProgram)(0);
    GLC(glGenBuffers)(1, &instanceVbo_);

    // A flat unit quad in xz facing up, for the shadow blobs.
    const float quad[] = {-0.5f, 0, -0.5f, 0, 1, 0, 0, 0, 1, 1, 1, 1, 0.5f,  0, -0.5f, 0, 1, 0, 1, 0, 1, 1, 1, 1,
                          0.5f,  0, 0.5f,  0, 1, 0, 1, 1, 1, 1, 1, 1, -0.5f, 0, 0.5f,  0, 1, 0, 0, 1, 1, 1, 1, 1,
                          -0.5f, 0, -0.5f, 0, 1, 0, 0, 0, 1, 1, 1, 1, 0.5f,  0, 0.5f,  0, 1, 0, 1, 1, 1, 1, 1, 1};
    // A vertex array with its buffer, left bound for the attribute layout that follows.
    const auto makeArray = [](GLuint& vao, GLuint& vbo, GLsizeiptr bytes, const void* data, GLenum usage) {
        GLC(glGenVertexArrays)(1, &vao);
        GLC(glGenBuffers)(1, &vbo);
        GLC(glBindVertexArray)(vao);
        GLC(glBindBuffer)(GL_ARRAY_BUFFER, vbo);
        GLC(glBufferData)(GL_ARRAY_BUFFER, bytes, data, usage);
    };
    makeArray(quadVao_, quadVbo_, sizeof(quad), quad, GL_STATIC_DRAW);
    // The quad has the mesh vertex format and the instance slots, so blobs go through the same
    // program and batches as meshes.
    VertexLayout();
    InstanceLayout();
    // Particles come in world space, six vertices a puff.
    makeArray(dynVao_, dynVbo_, 1024, nullptr, GL_DYNAMIC_DRAW);
    // No instance slots here: particles are already in world space and are drawn without
    // instancing. The 1024 bytes are only a first size, since DrawParticles gives the buffer new
    // storage with its data.
    VertexLayout();
    // The canvases: position, uv, colour, rect (size, radius, fill), look (gray, pressed,
    // mode, fill method), uv rect.
    makeArray(uiVao_, uiVbo_, 1024, nullptr, GL_DYNAMIC_DRAW);
    {
        const GLsizei stride = kUiFloatsPerVertex * sizeof(float);
        // Positions count in floats and are turned into bytes below. Slot 1, the normal in the
        // mesh layout, is left out, so uv and colour keep slots 2 and 3. The last entry ends at 16
        // + 4 = 20, the whole vertex.
        const struct {
            GLuint slot;
            GLint size;
            int at;
        } slots[] = {{0, 2, 0}, {2, 2, 2}, {3, 4, 4}, {4, 4, 8}, {5, 4, 12}, {6, 4, 16}};
        for (const auto& a : slots) {
            GLC(glEnableVertexAttribArray)(a.slot);
            GLC(glVertexAttribPointer)
            (a.slot, a.size, GL_FLOAT, GL_FALSE, stride,
             reinterpret_cast<void*>(static_cast<std::size_t>(a.at) * sizeof(float)));
        }
    }
    GLC(glBindVertexArray)(0);

    std::string error;
    if (font_.Load(fontPath_, error)) {
        GLC(glGenTextures)(1, &fontTex_);
        GLC(glBindTexture)(GL_TEXTURE_2D, fontTex_);
        // The atlas has one byte a texel, so its rows need not be a multiple of four bytes long.
        // With GL's default alignment of 4, such rows would be read skewed; the default is put
        // back after the upload.
        GLC(glPixelStorei)(GL_UNPACK_ALIGNMENT, 1);
        GLC(glTexImage2D)
        (GL_TEXTURE_2D, 0, GL_R8, font_.atlasSize(), font_.atlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE,
         font_.atlas().data());
        // Only after glTexImage2D, which has copied the pixels into the texture by the time it
        // returns.
        font_.ReleaseAtlas();
        GLC(glPixelStorei)(GL_UNPACK_ALIGNMENT, 4);
        // There are no mipmaps, and GL's default minifying filter wants them: without this line
        // the texture would be incomplete and could not be sampled properly.
        GLC(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        GLC(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GLC(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        GLC(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        std::fprintf(stderr, "smashway: %s; labels are not drawn\n", error.c_str());
    }
    ready_ = true;
}

// Gives the GL copy of a mesh, sending data only when the mesh is new or its revision has moved,
// so it is cheap to call several times a frame. Entries sit behind pointers, so the reference
// holds while others are added; DrawItem relies on that. When it does upload, it leaves no vertex
// array bound.
Renderer::GpuMesh& Renderer::Upload(const std::shared_ptr<engine::Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it == meshes_.end()) {
        // A mesh made since: the entry (and GL objects) of one gone before serves it.
        if (!spareMeshes_.empty()) {
            auto node = std::move(spareMeshes_.back());
            spareMeshes_.pop_back();
            // A node taken out of the map may have its key changed, so the entry goes back in
            // under the new address without a new allocation.
            node.key() = mesh.get();
            it = meshes_.insert(std::move(node)).position;
        } else {
            it = meshes_.emplace(mesh.get(), std::make_unique<GpuMesh>()).first;
        }
    }
    GpuMesh& g = *it->second;
    // Both tests are needed. The address alone may belong to a new mesh where an old one was
    // freed, which the weak pointer shows; the revision shows a change made in place.
    if (g.source.lock() == mesh && g.revision == mesh->revision) return g;
    // A mesh that changes keeps its buffers and vertex array: only the data goes up again.
    g.source = mesh;
    g.revision = mesh->revision;
    const auto& v = mesh->vertices;
    // Normals when the mesh has none: averaged from the faces, in a local copy.
    const bool own = mesh->normals.size() == v.size();
    // This buffer, and those for vertices and indices below, are members so that their capacity
    // survives from one upload to the next.
    std::vector<glm::vec3>& normals = uploadNormals_;
    if (!own) {
        normals.assign(v.size(), glm::vec3(0.f));
        for (const auto& sub : mesh->submeshes)
            for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
                const auto a = sub[i], b = sub[i + 1], c = sub[i + 2];
                if (a >= v.size() || b >= v.size() || c >= v.size()) continue;
                // Left unnormalised on purpose: the length of the cross product is twice the
                // triangle's area, so large faces weigh more in the average.
                const glm::vec3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
                normals[a] += n;
                normals[b] += n;
                normals[c] += n;
            }
        // A vertex that no face uses, or whose faces cancel out, has a sum near zero that cannot
        // be normalised; it gets straight up instead.
        for (auto& n : normals) n = glm::length(n) > 1e-8f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    }
    const std::vector<glm::vec3>& nrm = own ? mesh->normals : normals;
    std::vector<float>& data = uploadData_;
    data.clear();
    data.reserve(v.size() * kFloatsPerVertex);
    // Starts inside out, so the first vertex sets both corners.
    glm::vec3 mn(1e30f), mx(-1e30f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Without uv the texture is laid flat from above, one repeat every two units: a vertex at
        // x 3, z 1 gets (1.5, 0.5). Missing colours are white, which leaves the material colour as
        // it is.
        const glm::vec2 uv = i < mesh->uv.size() ? mesh->uv[i] : glm::vec2(v[i].x, v[i].z) * 0.5f;
        const glm::vec4 col = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.f);
        const float f[kFloatsPerVertex] = {v[i].x, v[i].y, v[i].z, nrm[i].x, nrm[i].y, nrm[i].z,
                                           uv.x,   uv.y,   col.r,  col.g,    col.b,    col.a};
        data.insert(data.end(), f, f + kFloatsPerVertex);
        mn = glm::min(mn, v[i]);
        mx = glm::max(mx, v[i]);
    }
    g.bounds = v.empty() ? engine::Bounds{} : engine::Bounds::FromMinMax(mn, mx);
    if (!g.vao) {
        GLC(glGenVertexArrays)(1, &g.vao);
        GLC(glGenBuffers)(1, &g.vbo);
        GLC(glGenBuffers)(1, &g.ebo);
        GLC(glBindVertexArray)(g.vao);
        GLC(glBindBuffer)(GL_ARRAY_BUFFER, g.vbo);
        VertexLayout();
        InstanceLayout();
        // Every submesh in one index buffer, which the vertex array keeps bound.
        GLC(glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    } else {
        // The vertex array brings back its index buffer but not GL_ARRAY_BUFFER, which is not part
        // of its state, so the vertex buffer is bound by hand before the new data goes in.
        GLC(glBindVertexArray)(g.vao);
        GLC(glBindBuffer)(GL_ARRAY_BUFFER, g.vbo);
    }
    GLC(glBufferData)
    (GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    std::vector<std::uint32_t>& idx = uploadIndices_;
    idx.clear();
    g.offsets.clear();
    g.counts.clear();
    for (const auto& sub : mesh->submeshes) {
        const std::size_t start = idx.size();
        for (auto i : sub)
            if (i < v.size()) idx.push_back(i);
        idx.resize(start + (idx.size() - start) / 3 * 3);
        // An empty submesh still gets an entry, so submesh numbers match these lists. GL wants the
        // start in bytes: after a first submesh of 36 indices the second starts at 144.
        g.offsets.push_back(start * sizeof(std::uint32_t));
        g.counts.push_back(static_cast<GLsizei>(idx.size() - start));
    }
    GLC(glBufferData)
    (GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer bind cannot change this mesh's vertex array. The binds
    // above went past BindVertexArray, so its cached name is cleared as well.
    GLC(glBindVertexArray)(0);
    vao_ = 0;
    return g;
}

// Runs at the start of a frame, before anything holds a GpuMesh pointer, because it may destroy
// entries. Beyond the spare limit an entry is erased and its GL objects go with it.
void Renderer::SweepMeshes() {
    // Entries of meshes gone are kept for new ones (some are made every frame), up to a few.
    constexpr std::size_t kSpare = 64;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second->source.expired()) {
            ++it;
        } else if (spareMeshes_.size() < kSpare) {
            it->second->revision = ~0ull;
            // The iterator steps on before the node leaves the map, since extracting invalidates
            // only iterators to that node.
            spareMeshes_.push_back(meshes_.extract(it++));
        } else {
            it = meshes_.erase(it);
        }
    }
}

// Looks in the uploaded textures, then in the art painted at start-up, and paints on the spot only
// if neither has the name. Keeping the result in textures_ is essential, as Take gives each pixmap
// once.
GLuint Renderer::Texture3d(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    std::optional<Pixmap> p = paintedTextures_.Take(name);
    if (!p) p = MakeTexture(name, 128);
    const GLuint t = UploadTexture(*p, GL_REPEAT);
    textures_[name] = t;
    return t;
}

// World matrix of a transform with the draw-time pose mixed in, worked out once per stamp. Parents
// come first through recursion, so a posed parent carries its children along. The animator found
// is cached with the matrix, for the children here and for HitFlash.
glm::mat4 Renderer::WorldMatrix(engine::Transform* t) {
    CachedTransform& cached = transforms_[t];  // node-based: stays put while parents are added
    if (cached.stamp == stamp_) return cached.world;
    const glm::mat4 parent = t->parent() ? WorldMatrix(t->parent()) : glm::mat4(1.f);
    engine::GameObject* go = t->gameObject();

    // The nearest animator at or above this object decides the pose (the parent's is known).
    engine::Animator* an = go->animator();
    // The parent's entry is certain to exist, because the call above has just filled it in.
    if (!an && t->parent()) an = transforms_.find(t->parent())->second.animator;
    PartPose pose;
    glm::vec3 pivot(0.f);
    // An animator that is off or has no controller gives no pose, yet it is still cached below.
    // Its children therefore inherit it and stay unposed too, rather than following an animator
    // higher up.
    if (an && an->isActiveAndEnabled() && an->controller) {
        const Motion m = MotionOf(an->currentState());
        const bool wall = m == Motion::WallTrap || m == Motion::WallBurst || m == Motion::WallStand;
        const bool root = an->gameObject() == go;
        if (wall) {
            if (root) {
                pose = WallPose(m, -1, static_cast<int>(t->childCount()), glm::vec3(0.f), an->stateTime());
                // The matrix below applies the offset before the local rotation, in the parent's
                // axes, so it has to be turned first.
                pose.offset = t->localRotation * pose.offset;  // a wall moves along its own axes
            } else if (t->parent() == &an->transform()) {
                pose = WallPose(m, static_cast<int>(t->GetSiblingIndex()), static_cast<int>(t->parent()->childCount()),
                                t->localPosition, an->stateTime());
            }
        } else if (root || IsHeroPart(go->name)) {
            static const std::string kRoot;
            // Only the root takes off from the state before.
            const Motion previous = root && m == Motion::Jump ? MotionOf(an->previousState()) : Motion::Idle;
            pose = HeroPose(root ? kRoot : go->name, *an, m, previous);
            if (!root) {
                // The pivot comes from the mesh's local bounds: Body and Head turn about the
                // middle of their bottom face, limbs about the middle of their top one. An arm
                // reaching from y -1 to 0 swings about y 0. A part without a mesh turns about its
                // own origin.
                if (auto* mr = go->meshRenderer(); mr && mr->mesh && !mr->mesh->vertices.empty()) {
                    const engine::Bounds& b = Upload(mr->mesh).bounds;
                    const bool hinge = go->name == "Body" || go->name == "Head";
                    pivot = glm::vec3(b.center.x, hinge ? b.min().y : b.max().y, b.center.z);
                }
            }
        }
    }
    // Reads right to left. The pose acts first, in the part's own space: the pivot moves to the
    // origin, the part is scaled and turned, and the pivot moves back. Then come the usual local
    // scale, rotation and position, so the part's own placement is untouched by the pivot.
    glm::mat4 local = glm::translate(glm::mat4(1.f), t->localPosition + pose.offset) *
                      glm::mat4_cast(t->localRotation) * glm::scale(glm::mat4(1.f), t->localScale);
    if (!pose.identity())
        local = local * glm::translate(glm::mat4(1.f), pivot) * glm::mat4_cast(pose.rotation) *
                glm::scale(glm::mat4(1.f), pose.scale) * glm::translate(glm::mat4(1.f), -pivot);
    cached.world = parent * local;
    cached.animator = an;
    cached.stamp = stamp_;
    return cached.world;
}

// Remembers names already resolved, which spares MotionOfState for each object and frame. Matching
// is exact, so two spellings of one state take two entries. Past 64 entries the answer is still
// worked out but no longer stored, which bounds the list.
Motion Renderer::MotionOf(const std::string& state) const {
    for (const auto& [name, motion] : motions_)
        if (name == state) return motion;
    const Motion m = MotionOfState(state);
    if (motions_.size() < 64) motions_.emplace_back(state, m);
    return m;
}

// Red glow added to the emission of an object whose animator is in the Die motion, fading out over
// 0.3 seconds: at 0.15 it is half as strong, and with reduced flashing 0.3 of that. WorldMatrix
// must have run for this object in the same frame; otherwise the result is black.
glm::vec3 Renderer::HitFlash(engine::Transform* t) const {
    // WorldMatrix has found the animator that poses this object.
    auto it = transforms_.find(t);
    engine::Animator* an = it == transforms_.end() || it->second.stamp != stamp_ ? nullptr : it->second.animator;
    if (!an || !an->isActiveAndEnabled() || MotionOf(an->currentState()) != Motion::Die) return glm::vec3(0.f);
    const float left = std::max(0.f, 1.f - an->stateTime() / 0.3f);
    return glm::vec3(0.9f, 0.08f, 0.05f) * left * (reduceFlashing_ ? 0.3f : 1.f);
}

// One list serves all three programs. A uniform a program lacks gets location -1, which the
// glUniform calls ignore.
Renderer::Uniforms Renderer::LookUpUniforms(GLuint p) {
    auto u = [p](const char* name) {
        ++gl::counts.uniformLookups;
        return GLC(glGetUniformLocation)(p, name);
    };
    Uniforms r;
    r.viewProj = u("uViewProj");
    r.camPos = u("uCamPos");
    r.fogColor = u("uFogColor");
    r.fogDensity = u("uFogDensity");
    r.lightDir = u("uLightDir");
    r.lightColor = u("uLightColor");
    r.skyColor = u("uSkyColor");
    r.groundColor = u("uGroundColor");
    r.time = u("uTime");
    r.calm = u("uCalm");
    r.tex = u("uTex");
    r.mode = u("uMode");
    r.tiling = u("uTiling");
    r.offset = u("uOffset");
    r.hasTex = u("uHasTex");
    r.screen = u("uScreen");
    r.mask = u("uMask");
    return r;
}

// Skips the GL call when the program is already in use. That holds only while program_ tells the
// truth, so Render resets it each frame along with the real binding.
void Renderer::UseProgram(GLuint program) {
    if (program == program_) return;
    ++gl::counts.programBinds;
    GLC(glUseProgram)(program);
    program_ = program;
}

// Same idea as UseProgram. Upload binds arrays directly and sets vao_ back to 0 for this check.
void Renderer::BindVertexArray(GLuint vao) {
    if (vao == vao_) return;
    ++gl::counts.vertexArrayBinds;
    GLC(glBindVertexArray)(vao);
    vao_ = vao;
}

// The program has to be in use first, as the uniforms below go to the current one. Resetting
// meshState_ makes DrawBatches compare its first batch with the defaults instead of the last batch
// of an earlier run.
void Renderer::SetEnv(const FrameEnv& env) {
    UseProgram(meshProgram_);
    const Uniforms& u = meshU_;
    GLC(glUniformMatrix4fv)(u.viewProj, 1, GL_FALSE, glm::value_ptr(env.viewProj));
    GLC(glUniform3fv)(u.camPos, 1, glm::value_ptr(env.camPos));
    GLC(glUniform3fv)(u.fogColor, 1, glm::value_ptr(env.look.fog));
    GLC(glUniform1f)(u.fogDensity, env.look.fogDensity);
    GLC(glUniform3fv)(u.lightDir, 1, glm::value_ptr(env.lightDir));
    GLC(glUniform3fv)(u.lightColor, 1, glm::value_ptr(env.look.light));
    GLC(glUniform3fv)(u.skyColor, 1, glm::value_ptr(env.look.sky));
    GLC(glUniform3fv)(u.groundColor, 1, glm::value_ptr(env.look.ground));
    GLC(glUniform1f)(u.time, static_cast<float>(time_));
    GLC(glUniform1f)(u.calm, reduceFlashing_ ? 1.f : 0.f);
    meshState_ = MeshState{};
}

// Appends an object and its descendants, parents before children. An inactive or dying object cuts
// off its whole subtree. The list is not cleared first.
void Renderer::CollectTree(engine::GameObject* root, std::vector<engine::GameObject*>& out) const {
    if (!root->activeSelf() || root->destroyPending()) return;
    out.push_back(root);
    for (engine::Transform* c : root->transform().children()) CollectTree(c->gameObject(), out);
}

// One material slot of one visible object. The mesh and material pointers are borrowed and serve
// only within the DrawObjects call that made them.
struct Renderer::DrawItem {
    const GpuMesh* mesh;
    std::size_t submesh;
    const engine::Material* material;
    glm::mat4 model;
    int mode;
    // Distance from the camera to the object's origin, not to its nearest surface.
    float depth;
    glm::vec3 flash;
    // 0 when the material names no texture.
    GLuint tex;
    glm::vec4 color;
    int order;  // in the scene walk: ties keep it (std::stable_sort would allocate)
};

namespace {
// The six planes of a view-projection (GL clip depth -1..1), normals pointing inwards.
struct Frustum {
    glm::vec4 planes[6];
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. Clip x is row 0
    // times the point and w is row 3, so x + w >= 0 gives the plane r3 + r0. glm stores columns,
    // hence the swapped indices. The planes stay unnormalised because Sees only looks at a sign.
    explicit Frustum(const glm::mat4& m) {
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
            r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    // A box (world centre, half extents) wholly outside one plane is not seen.
    bool Sees(glm::vec3 c, glm::vec3 e) const {
        // The last dot product is how far the box reaches along the normal. For the plane x >= -1,
        // a box centred at x -3 with half width 1 gives -3 + 1 + 1 = -1 and is culled; with half
        // width 2.5 it gives 0.5 and stays. A box beyond a corner of the frustum may pass, which
        // costs a draw but loses no pixels.
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w + glm::dot(glm::abs(glm::vec3(p)), e) < 0.f) return false;
        return true;
    }
};

// Water swells and the fury overlay puffs out in the vertex shader: boxes grow by this much
// (world units) so that culling never takes a visible pixel.
constexpr float kCullMargin = 0.25f;

// Half extents of a local box under an affine matrix.
glm::vec3 WorldExtents(const glm::mat4& m, glm::vec3 e) {
    // Absolute values make each axis add its full reach whatever its direction. Turned a quarter
    // about y, half extents (1, 2, 3) become (3, 2, 1).
    const glm::mat3 a(glm::abs(glm::vec3(m[0])), glm::abs(glm::vec3(m[1])), glm::abs(glm::vec3(m[2])));
    return a * e;
}
}  // namespace

// Grows a world-space box over the shadow casters in a subtree. The caller passes an inside-out
// box and any = false; if any stays false the box means nothing. A disabled renderer leaves out
// only its own mesh, an inactive object its children too.
void Renderer::ShadowBounds(engine::GameObject* go, glm::vec3& mn, glm::vec3& mx, bool& any) {
    if (!go->activeSelf() || go->destroyPending()) return;
    auto* r = go->meshRenderer();
    if (r && r->enabled() && r->castShadows && r->mesh && !r->mesh->vertices.empty()) {
        const engine::Bounds& b = Upload(r->mesh).bounds;
        const glm::mat4 m = WorldMatrix(&go->transform());
        // The bits of k pick the corner: 5 is +x, -y, +z. All eight are transformed because a
        // turned box can have its extremes at any of them.
        for (int k = 0; k < 8; ++k) {
            const glm::vec3 c = b.center + b.extents() * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
            const glm::vec3 w = glm::vec3(m * glm::vec4(c, 1.f));
            mn = glm::min(mn, w);
            mx = glm::max(mx, w);
        }
        any = true;
    }
    for (engine::Transform* c : go->transform().children()) ShadowBounds(c->gameObject(), mn, mx, any);
}

// Appends one instance; a batch covers a contiguous run of these, so instances must be added in
// the order of their batches.
void Renderer::AddInstance(const glm::mat4& model, const glm::vec4& color, const glm::vec4& emission) {
    static_assert(sizeof(Instance) == kInstanceStride);
    Instance& in = instances_.emplace_back();
    std::copy_n(glm::value_ptr(model), 16, in.model);
    // The inverse transpose keeps normals at right angles to the surface under uneven scale, which
    // the model matrix itself would not.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
    std::copy_n(glm::value_ptr(nm), 9, in.normal);
    std::copy_n(glm::value_ptr(color), 4, in.color);
    std::copy_n(glm::value_ptr(emission), 4, in.emission);
}

// Writes into the vertex array bound at the time, so bind the batch's array first. A batch whose
// first instance is 10 starts at byte 10 * 132 = 1320.
void Renderer::PointInstances(int first) {
    // GL 3.3 and GLES 3.0 draw instances from the start of their arrays: a batch points the
    // per-instance slots at its own first instance.
    GLC(glBindBuffer)(GL_ARRAY_BUFFER, instanceVbo_);
    const std::size_t base = static_cast<std::size_t>(first) * kInstanceStride;
    const GLint sizes[9] = {4, 4, 4, 4, 3, 3, 3, 4, 4};
    std::size_t at = base;
    for (GLuint i = 0; i < 9; ++i) {
        GLC(glVertexAttribPointer)
        (kInstanceAttrib + i, sizes[i], GL_FLOAT, GL_FALSE, kInstanceStride, reinterpret_cast<void*>(at));
        at += static_cast<std::size_t>(sizes[i]) * sizeof(float);
    }
}

// Works in three steps: sort visible material slots and shadow blobs into lists, order the lists,
// then turn them into batches in pass order (0 opaque, 1 blobs, 2 and 3 blended and water, 4
// overlay) for DrawBatches. With shadows false no blobs are made.
void Renderer::DrawObjects(const std::vector<engine::GameObject*>& objects, const FrameEnv& env, bool shadows) {
    opaque_.clear();
    blended_.clear();
    overlay_.clear();
    blobs_.clear();
    const Frustum frustum(env.viewProj);
    for (engine::GameObject* go : objects) {
        auto* mr = go->meshRenderer();
        if (mr && mr->enabled() && mr->mesh && !mr->mesh->vertices.empty()) {
            GpuMesh& g = Upload(mr->mesh);
            if (!g.counts.empty()) {
                const glm::mat4 model = WorldMatrix(&go->transform());
                const glm::vec3 centre(model * glm::vec4(g.bounds.center, 1.f));
                if (!frustum.Sees(centre, WorldExtents(model, g.bounds.extents()) + glm::vec3(kCullMargin))) {
                    stats_.culled++;
                } else {
                    const float depth = glm::length(glm::vec3(model[3]) - env.camPos);
                    const glm::vec3 flash = HitFlash(&go->transform());
                    // One draw per material slot, not per submesh: two submeshes with three
                    // materials draw submeshes 0, 1 and 1. An empty slot draws nothing.
                    for (std::size_t j = 0; j < mr->materials.size(); ++j) {
                        const engine::Material* mat = mr->materials[j].get();
                        if (!mat) continue;
                        // Slots past the last submesh draw the last submesh again (the fury overlay).
                        const std::size_t sub = std::min(j, g.counts.size() - 1);
                        GLuint tex = 0;
                        glm::vec4 color = mat->color;
                        if (!mat->texture.empty()) {
                            // "road" is the surface of the world on screen, drawn in its own colours.
                            if (mat->texture == "road") {
                                // Kept per world so that road pieces skip the lookup by name; 0
                                // means not fetched yet. The texture itself belongs to textures_,
                                // which deletes it.
                                GLuint& road = roadTex_[world_ % 3];
                                if (!road) road = Texture3d(RoadTextureOfWorld(world_));
                                tex = road;
                                color = glm::vec4(1.f, 1.f, 1.f, mat->color.a);
                            } else {
                                tex = Texture3d(mat->texture);
                            }
                        }
                        const DrawItem item{
                            &g,    sub,   mat, model, ModeOf(*mat, *go),
                            depth, flash, tex, color, static_cast<int>(opaque_.size() + blended_.size())};
                        // The order of the tests matters: fury goes to the overlay whatever its
                        // alpha, and water is blended even when its colour is opaque.
                        if (item.mode == 2)
                            overlay_.push_back(item);
                        else if (mat->color.a < 0.99f || item.mode == 3)
                            blended_.push_back(item);
                        else
                            opaque_.push_back(item);
                    }
                }
            }
        }
        // A soft blob under everything that animates (the hero and the walls).
        if (!shadows) continue;
        auto* an = go->animator();
        if (!an || !an->isActiveAndEnabled()) continue;
        // The pieces of a broken wall are flying apart, so one blob under their common box would
        // fit none of them.
        if (MotionOf(an->currentState()) == Motion::WallBurst) continue;
        glm::vec3 mn(1e30f), mx(-1e30f);
        bool any = false;
        ShadowBounds(go, mn, mx, any);
        if (!any) continue;
        // The blob lies 0.03 above y 0, or above the lowest point if that is below 0, in which
        // case the height comes out as 0. It widens and pales as the object rises: at height 2 it
        // is 1.3 times as wide with alpha 0.225. From height 3.4 the alpha stays at its floor of
        // 0.0675.
        const float ground = std::min(0.f, mn.y) + 0.03f;
        const float height = std::max(0.f, mn.y - ground);
        const float size = std::max(mx.x - mn.x, mx.z - mn.z) * 1.25f;
        const Blob blob{glm::vec3((mn.x + mx.x) * 0.5f, ground, (mn.z + mx.z) * 0.5f), size * (1.f + height * 0.15f),
                        0.45f * std::clamp(1.f - height / 4.f, 0.15f, 1.f)};
        if (!frustum.Sees(blob.pos, glm::vec3(blob.size * 0.5f, 0.f, blob.size * 0.5f) + glm::vec3(kCullMargin)))
            stats_.culled++;
        else
            blobs_.push_back(blob);
    }

    // Opaque draws go by texture and mesh so that repeated meshes become one instanced draw;
    // depth decides what is seen. Blended ones keep their back-to-front order and the
    // additive overlay its scene order: only neighbours that match join.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.tex != b.tex) return a.tex < b.tex;
        if (a.mesh->vao != b.mesh->vao) return a.mesh->vao < b.mesh->vao;
        if (a.submesh != b.submesh) return a.submesh < b.submesh;
        if (a.mode != b.mode) return a.mode < b.mode;
        // The scene order settles what is left, so equal draws do not swap places between frames.
        return a.order < b.order;
    });
    std::sort(blended_.begin(), blended_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    instances_.clear();
    batches_.clear();
    // Adds an instance to the last batch if everything set per draw matches, or opens a new one.
    // Colour, emission and matrix live in the instance and may differ. Three alike followed by one
    // other give runs starting at 0 and 3, with 3 and 1 instances.
    auto add = [&](const DrawItem& it, int pass) {
        const engine::Material& m = *it.material;
        Batch* last = batches_.empty() ? nullptr : &batches_.back();
        if (!last || last->pass != pass || last->vao != it.mesh->vao || last->indexAt != it.mesh->offsets[it.submesh] ||
            last->count != it.mesh->counts[it.submesh] || last->mode != it.mode || last->tex != it.tex ||
            last->tiling != m.tiling || last->offset != m.offset) {
            Batch b;
            b.vao = it.mesh->vao;
            b.count = it.mesh->counts[it.submesh];
            b.indexAt = it.mesh->offsets[it.submesh];
            b.mode = it.mode;
            b.tex = it.tex;
            b.tiling = m.tiling;
            b.offset = m.offset;
            b.pass = pass;
            b.first = static_cast<int>(instances_.size());
            batches_.push_back(b);
            last = &batches_.back();
        }
        last->instances++;
        last->nearest = std::min(last->nearest, it.depth);
        // The hit flash travels as extra emission, so flashing objects still share a batch with
        // others.
        AddInstance(it.model, it.color, m.emission + glm::vec4(it.flash, 0.f));
        stats_.meshes++;
        stats_.triangles += it.mesh->counts[it.submesh] / 3;
    };
    // The sort that follows must come before any other pass is added, or it would mix the passes.
    // It moves only the batches: each keeps the index of its first instance, so the instances stay
    // where they are.
    for (const auto& it : opaque_) add(it, 0);
    // Near batches first: what they cover fails the depth test before it is shaded.
    std::sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
        return a.nearest != b.nearest ? a.nearest < b.nearest : a.first < b.first;
    });
    for (const Blob& b : blobs_) {
        if (batches_.empty() || batches_.back().pass != 1) {
            Batch batch;
            batch.vao = quadVao_;
            batch.count = 6;
            batch.mode = 4;
            batch.pass = 1;
            batch.first = static_cast<int>(instances_.size());
            batches_.push_back(batch);
        }
        batches_.back().instances++;
        // The y scale is 1, not 0, although the quad is flat: a zero would leave AddInstance a
        // matrix without an inverse.
        const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.f), b.pos), glm::vec3(b.size, 1.f, b.size));
        AddInstance(m, glm::vec4(0.f, 0.f, 0.f, b.alpha), glm::vec4(0.f));
    }
    // Water and other blended draws stay in one back-to-front sequence, so passes 2 and 3 may
    // alternate.
    for (const auto& it : blended_) add(it, it.mode == 3 ? 3 : 2);
    for (const auto& it : overlay_) add(it, 4);
    DrawBatches(env);
}

// Uploads all instances once, then walks the batches, changing GL state only where it differs from
// the batch before. Passes must arrive in the order DrawObjects builds, since each change of state
// assumes the earlier passes are over.
void Renderer::DrawBatches(const FrameEnv& env) {
    SetEnv(env);
    if (!instances_.empty()) {
        GLC(glBindBuffer)(GL_ARRAY_BUFFER, instanceVbo_);
        GLC(glBufferData)
        (GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
         GL_STREAM_DRAW);
    }
    GLC(glEnable)(GL_DEPTH_TEST);
    // Less-or-equal, so a surface drawn again at the same depth, as extra material slots do, is
    // not rejected.
    GLC(glDepthFunc)(GL_LEQUAL);
    GLC(glDepthMask)(GL_TRUE);
    GLC(glDisable)(GL_BLEND);
    const Uniforms& u = meshU_;
    MeshState& st = meshState_;
    // Matches the opaque state just set, so opaque batches change nothing.
    int pass = 0;
    for (const Batch& b : batches_) {
        if (b.pass != pass) {
            // Blobs lie on the ground: blended, no depth writes, nudged towards the camera.
            if (b.pass >= 1 && pass == 0) {
                GLC(glEnable)(GL_BLEND);
                GLC(glBlendFunc)(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            if (b.pass == 1) {
                GLC(glDepthMask)(GL_FALSE);
                GLC(glEnable)(GL_POLYGON_OFFSET_FILL);
                GLC(glPolygonOffset)(-2.f, -4.f);
            }
            if (pass == 1) GLC(glDisable)(GL_POLYGON_OFFSET_FILL);
            // Water writes depth and other blended draws do not. It is set at each change because
            // the two can alternate.
            if (b.pass == 2 || b.pass == 3) GLC(glDepthMask)(b.pass == 3 ? GL_TRUE : GL_FALSE);
            if (b.pass == 4) {
                GLC(glDepthMask)(GL_FALSE);
                // Additive: the overlay brightens what is there instead of covering it.
                GLC(glBlendFunc)(GL_SRC_ALPHA, GL_ONE);
            }
            pass = b.pass;
        }
        // Blobs take the plain uv of their quad.
        if (b.mode != st.mode) GLC(glUniform1i)(u.mode, st.mode = b.mode);
        if (b.tiling != st.tiling) GLC(glUniform2fv)(u.tiling, 1, glm::value_ptr(st.tiling = b.tiling));
        if (b.offset != st.offset) GLC(glUniform2fv)(u.offset, 1, glm::value_ptr(st.offset = b.offset));
        const int hasTex = b.tex ? 1 : 0;
        if (hasTex != st.hasTex) GLC(glUniform1i)(u.hasTex, st.hasTex = hasTex);
        if (b.tex && b.tex != st.tex) {
            GLC(glActiveTexture)(GL_TEXTURE0);
            GLC(glBindTexture)(GL_TEXTURE_2D, st.tex = b.tex);
        }
        // Before PointInstances, which writes its pointers into the bound array.
        BindVertexArray(b.vao);
        PointInstances(b.first);
        ++gl::counts.draws;
        // The blob quad has its six vertices spelled out and no index buffer. Meshes draw from
        // their submesh's byte offset.
        if (b.pass == 1)
            GLC(glDrawArraysInstanced)(GL_TRIANGLES, 0, b.count, b.instances);
        else
            GLC(glDrawElementsInstanced)
        (GL_TRIANGLES, b.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(b.indexAt), b.instances);
    }
    // Needed when blobs were the last batch, as the loop only turns the offset off on the way to a
    // next pass. The blend function and depth writes also return to their usual values for what is
    // drawn next.
    if (pass == 1) GLC(glDisable)(GL_POLYGON_OFFSET_FILL);
    GLC(glBlendFunc)(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GLC(glDepthMask)(GL_TRUE);
}

namespace {
constexpr float kParticleNear = 1.5f;  // units from the camera
constexpr float kParticleFade = 2.5f;  // units over which a particle fades in beyond that
}  // namespace

// Builds a camera-facing quad per particle on the CPU and draws them all in one call. It runs
// after the meshes, so their depth hides the puffs behind them.
void Renderer::DrawParticles(engine::Scene& scene, const FrameEnv& env) {
    scratch_.clear();
    for (const auto& o : scene.objects()) {
        if (!Drawn(*o)) continue;
        auto* ps = o->particleSystem();
        if (!ps || !ps->enabled()) continue;
        for (const auto& pt : ps->particles()) {
            // A lifetime of 0 counts as finished, which makes the alpha 0 and skips the particle.
            const float life = pt.lifetime > 0 ? std::clamp(pt.age / pt.lifetime, 0.f, 1.f) : 1.f;
            const float size = pt.size * (0.6f + life * 0.8f);
            glm::vec4 c = ps->color;
            // Starts at a fifth of full strength and ramps up until life 0.1, where 8 * 0.1 + 0.2
            // reaches 1, while the first factor fades it evenly to nothing at the end.
            c.a *= (1.f - life) * std::min(1.f, life * 8.f + 0.2f);
            // Near the lens a puff would fill the screen: it thins out, gone at kParticleNear.
            const float near = (glm::length(pt.position - env.camPos) - kParticleNear) / kParticleFade;
            // At 1.5 units from the camera the factor is 0, at 2.75 a half, and from 4 on 1.
            c.a *= std::clamp(near, 0.f, 1.f);
            if (c.a <= 0.003f) continue;
            const glm::vec3 r = env.camRight * size * 0.5f, u = env.camUp * size * 0.5f;
            const glm::vec3 q[4] = {pt.position - r - u, pt.position + r - u, pt.position + r + u, pt.position - r + u};
            const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k : {0, 1, 2, 0, 2, 3}) {
                // The fixed upward normal only fills the slot of the shared 12-float layout.
                const float f[kFloatsPerVertex] = {q[k].x,  q[k].y,  q[k].z, 0,   1,   0,
                                                   uv[k].x, uv[k].y, c.r,    c.g, c.b, c.a};
                scratch_.insert(scratch_.end(), f, f + kFloatsPerVertex);
            }
            stats_.particles++;
        }
    }
    if (scratch_.empty()) return;
    UseProgram(particleProgram_);
    const Uniforms& u = particleU_;
    GLC(glUniformMatrix4fv)(u.viewProj, 1, GL_FALSE, glm::value_ptr(env.viewProj));
    GLC(glUniform3fv)(u.camPos, 1, glm::value_ptr(env.camPos));
    GLC(glUniform3fv)(u.fogColor, 1, glm::value_ptr(env.look.fog));
    GLC(glUniform1f)(u.fogDensity, env.look.fogDensity);
    GLC(glEnable)(GL_BLEND);
    GLC(glBlendFunc)(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GLC(glEnable)(GL_DEPTH_TEST);
    // Puffs test depth but do not write it, so one does not cut a hole in another drawn after it.
    GLC(glDepthMask)(GL_FALSE);
    BindVertexArray(dynVao_);
    GLC(glBindBuffer)(GL_ARRAY_BUFFER, dynVbo_);
    GLC(glBufferData)
    (GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
    ++gl::counts.draws;
    GLC(glDrawArrays)(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size() / kFloatsPerVertex));
    GLC(glDepthMask)(GL_TRUE);
}

// Chooses viewport, world look and camera, clears, then draws objects and particles. The clearing
// happens even without a camera.
void Renderer::DrawWorld(engine::Scene& scene, int screenWidth, int screenHeight) {
    // The game draws in its viewport (a wide screen shows it centred, the sides filled).
    const GameViewportPx vp = GameViewportOf(screenWidth, screenHeight);
    const int width = vp.width, height = vp.height;
    engine::Camera* cam = FindMainCamera(scene);
    objects_.clear();
    int world = -1;
    for (const auto& o : scene.objects()) {
        if (!Drawn(*o)) continue;
        objects_.push_back(o.get());
        // The first object in scene order that reveals a world decides it; later ones are not
        // asked.
        if (world < 0)
            if (auto* mr = o->meshRenderer(); mr && mr->enabled()) {
                for (const auto& m : mr->materials)
                    if (m && WorldOfRoadTexture(m->texture) >= 0) world = WorldOfRoadTexture(m->texture);
                // The scenery tells the world when the road does not.
                if (mr->mesh && world < 0) world = WorldOfSceneryMesh(mr->mesh->name);
            }
    }
    FrameEnv env;
    env.look = LookOfWorld(std::max(world, 0));
    // With no world known, fog takes the camera's background colour as well as the sky, so distant
    // things fade into what is behind them. Light and ground still come from world 0.
    if (world < 0 && cam) env.look.sky = env.look.fog = glm::vec3(cam->backgroundColor);
    stats_.world = std::max(world, 0);
    world_ = stats_.world;
    // glClear obeys the depth mask: with writes off, the depth buffer would keep the last frame.
    GLC(glDepthMask)(GL_TRUE);
    if (width < screenWidth || height < screenHeight) {
        GLC(glViewport)(0, 0, screenWidth, screenHeight);
        GLC(glClearColor)(kSideFill.r, kSideFill.g, kSideFill.b, 1.f);
        GLC(glClear)(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    GLC(glViewport)(vp.x, vp.y, width, height);
    // glClear ignores the viewport but respects the scissor box, which keeps the sky colour off
    // the filled sides.
    GLC(glEnable)(GL_SCISSOR_TEST);
    GLC(glScissor)(vp.x, vp.y, width, height);
    GLC(glClearColor)(env.look.sky.r, env.look.sky.g, env.look.sky.b, 1.f);
    GLC(glClear)(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GLC(glDisable)(GL_SCISSOR_TEST);
    if (!cam) return;
    // The camera's own matrices, with the aspect of the target we draw into.
    const glm::mat4 view = cam->viewMatrix();
    // The aspect is the viewport's, not the whole screen's. The -1..1 depth range of this
    // projection is what Frustum takes for granted.
    const glm::mat4 proj =
        glm::perspectiveLH_NO(glm::radians(cam->fieldOfView), static_cast<float>(width) / static_cast<float>(height),
                              cam->nearClipPlane, cam->farClipPlane);
    env.viewProj = proj * view;
    env.camPos = cam->transform().position();
    env.camRight = cam->transform().right();
    env.camUp = cam->transform().up();
    DrawObjects(objects_, env, true);
    DrawParticles(scene, env);
}

// Draws one frame: the world first, the canvases over it. The stamp must move before any
// WorldMatrix call, or last frame's matrices would be reused.
void Renderer::Render(engine::Scene& scene, int width, int height) {
    // The counters run on from frame to frame, so this copy is subtracted at the end to get the
    // frame's own share.
    const gl::Counts before = gl::counts;
    stats_ = FrameStats{};
    ++stamp_;
    ++frame_;
    time_ = scene.time().unscaledTime;
    // Whatever another pass left bound (and names of deleted arrays come back).
    GLC(glBindVertexArray)(0);
    GLC(glUseProgram)(0);
    vao_ = program_ = 0;
    SweepMeshes();
    DrawWorld(scene, width, height);
    DrawUi(scene, width, height);
    // Cached matrices of transforms not drawn for a while, and labels gone, are let go.
    if (frame_ % 600 == 0) {
        // Done after drawing, when each transform used this frame carries the current stamp; what
        // is erased is simply worked out again if it returns.
        for (auto it = transforms_.begin(); it != transforms_.end();)
            it = it->second.stamp != stamp_ ? transforms_.erase(it) : std::next(it);
        for (auto it = texts_.begin(); it != texts_.end();)
            it = frame_ - it->second.used > 600 ? texts_.erase(it) : std::next(it);
    }
    stats_.draws = static_cast<int>(gl::counts.draws - before.draws);
    stats_.glCalls = static_cast<int>(gl::counts.calls - before.calls);
    stats_.uniformLookups = static_cast<int>(gl::counts.uniformLookups - before.uniformLookups);
    stats_.vertexArrayBinds = static_cast<int>(gl::counts.vertexArrayBinds - before.vertexArrayBinds);
    stats_.programBinds = static_cast<int>(gl::counts.programBinds - before.programBinds);
}

// Copies the framebuffer as RGBA, four bytes a pixel, with the top row first.
std::vector<std::uint8_t> Renderer::ReadPixels(int width, int height) const {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width * height * 4));
    GLC(glPixelStorei)(GL_PACK_ALIGNMENT, 1);
    GLC(glReadPixels)(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows start at the bottom.
    const std::size_t row = static_cast<std::size_t>(width * 4);
    // Swaps rows from both ends towards the middle: with height 5, rows 0 and 4, then 1 and 3,
    // while row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(px.begin() + static_cast<std::ptrdiff_t>(y * row),
                         px.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         px.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return px;
}

}  // namespace render
