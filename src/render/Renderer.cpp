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

struct Renderer::GpuMesh {
    std::weak_ptr<engine::Mesh> source;
    std::uint64_t revision = ~0ull;
    GLuint vao = 0, vbo = 0;
    std::vector<GLuint> ebos;
    std::vector<GLsizei> counts;
    engine::Bounds bounds;
    ~GpuMesh() {
        if (!ebos.empty()) glDeleteBuffers(static_cast<GLsizei>(ebos.size()), ebos.data());
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }
};

namespace {
constexpr int kFloatsPerVertex = 12;  // position, normal, uv, colour

void VertexLayout() {
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
}

GLint U(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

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

GameViewportPx GameViewportOf(int width, int height) {
    const engine::Rect vp = engine::GameViewport(glm::vec2(width, height));
    const int x = static_cast<int>(std::lround(vp.min.x));
    const int y = static_cast<int>(std::lround(vp.min.y));
    return GameViewportPx{x, y, std::max(1, static_cast<int>(std::lround(vp.max.x)) - x),
                          std::max(1, static_cast<int>(std::lround(vp.max.y)) - y)};
}

engine::Camera* FindMainCamera(engine::Scene& scene) {
    engine::Camera* first = nullptr;
    for (const auto& o : scene.objects()) {
        if (!Drawn(*o)) continue;
        auto* c = o->GetComponent<engine::Camera>();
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

Renderer::Renderer(std::string fontPath) : fontPath_(std::move(fontPath)) {
    paintedTextures_ = std::async(kPaintPolicy, [] {
                           std::map<std::string, Pixmap> m;
                           for (const auto& name : TextureNames()) m[name] = MakeTexture(name, 128);
                           return m;
                       }).share();
    paintedSprites_ = std::async(kPaintPolicy, [] {
                          std::map<std::string, Pixmap> m;
                          for (const auto& name : SpriteNames()) m[name] = *MakeSprite(name, 128);
                          return m;
                      }).share();
}

Renderer::~Renderer() {
    if (paintedTextures_.valid()) paintedTextures_.wait();
    if (paintedSprites_.valid()) paintedSprites_.wait();
    if (!ready_) return;
    meshes_.clear();
    for (auto& [_, t] : textures_) glDeleteTextures(1, &t);
    for (auto& [_, t] : sprites_) glDeleteTextures(1, &t);
    for (auto& [_, t] : cards_) glDeleteTextures(1, &t);
    if (fontTex_) glDeleteTextures(1, &fontTex_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &dynVbo_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteVertexArrays(1, &dynVao_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(particleProgram_);
    glDeleteProgram(uiProgram_);
}

void Renderer::Init() {
    meshProgram_ = BuildProgram(shaders::kMeshVertex, shaders::kMeshFragment, "mesh");
    particleProgram_ = BuildProgram(shaders::kParticleVertex, shaders::kParticleFragment, "particle");
    uiProgram_ = BuildProgram(shaders::kUiVertex, shaders::kUiFragment, "ui");

    // A flat unit quad in xz facing up, for the shadow blobs.
    const float quad[] = {-0.5f, 0, -0.5f, 0, 1, 0, 0, 0, 1, 1, 1, 1, 0.5f,  0, -0.5f, 0, 1, 0, 1, 0, 1, 1, 1, 1,
                          0.5f,  0, 0.5f,  0, 1, 0, 1, 1, 1, 1, 1, 1, -0.5f, 0, 0.5f,  0, 1, 0, 0, 1, 1, 1, 1, 1,
                          -0.5f, 0, -0.5f, 0, 1, 0, 0, 0, 1, 1, 1, 1, 0.5f,  0, 0.5f,  0, 1, 0, 1, 1, 1, 1, 1, 1};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    VertexLayout();
    glGenVertexArrays(1, &dynVao_);
    glGenBuffers(1, &dynVbo_);
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, 1024, nullptr, GL_DYNAMIC_DRAW);
    VertexLayout();
    glBindVertexArray(0);

    std::string error;
    if (font_.Load(fontPath_, error)) {
        glGenTextures(1, &fontTex_);
        glBindTexture(GL_TEXTURE_2D, fontTex_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.atlasSize(), font_.atlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     font_.atlas().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        std::fprintf(stderr, "smashway: %s; labels are not drawn\n", error.c_str());
    }
    ready_ = true;
}

Renderer::GpuMesh& Renderer::Upload(const std::shared_ptr<engine::Mesh>& mesh) {
    auto& slot = meshes_[mesh.get()];
    if (slot && slot->source.lock() == mesh && slot->revision == mesh->revision) return *slot;
    slot = std::make_unique<GpuMesh>();
    GpuMesh& g = *slot;
    g.source = mesh;
    g.revision = mesh->revision;
    const auto& v = mesh->vertices;
    // Normals when the mesh has none: averaged from the faces, in a local copy.
    std::vector<glm::vec3> normals = mesh->normals;
    if (normals.size() != v.size()) {
        normals.assign(v.size(), glm::vec3(0.f));
        for (const auto& sub : mesh->submeshes)
            for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
                const auto a = sub[i], b = sub[i + 1], c = sub[i + 2];
                if (a >= v.size() || b >= v.size() || c >= v.size()) continue;
                const glm::vec3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
                normals[a] += n;
                normals[b] += n;
                normals[c] += n;
            }
        for (auto& n : normals) n = glm::length(n) > 1e-8f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    }
    std::vector<float> data;
    data.reserve(v.size() * kFloatsPerVertex);
    glm::vec3 mn(1e30f), mx(-1e30f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const glm::vec2 uv = i < mesh->uv.size() ? mesh->uv[i] : glm::vec2(v[i].x, v[i].z) * 0.5f;
        const glm::vec4 col = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.f);
        const float f[kFloatsPerVertex] = {v[i].x, v[i].y, v[i].z, normals[i].x, normals[i].y, normals[i].z,
                                           uv.x,   uv.y,   col.r,  col.g,        col.b,        col.a};
        data.insert(data.end(), f, f + kFloatsPerVertex);
        mn = glm::min(mn, v[i]);
        mx = glm::max(mx, v[i]);
    }
    g.bounds = v.empty() ? engine::Bounds{} : engine::Bounds::FromMinMax(mn, mx);
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    VertexLayout();
    for (const auto& sub : mesh->submeshes) {
        std::vector<std::uint32_t> idx;
        idx.reserve(sub.size());
        for (auto i : sub)
            if (i < v.size()) idx.push_back(i);
        idx.resize(idx.size() / 3 * 3);
        GLuint ebo = 0;
        glGenBuffers(1, &ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        g.ebos.push_back(ebo);
        g.counts.push_back(static_cast<GLsizei>(idx.size()));
    }
    glBindVertexArray(0);
    return g;
}

void Renderer::SweepMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();)
        it = it->second->source.expired() ? meshes_.erase(it) : std::next(it);
}

GLuint Renderer::Texture3d(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    const auto& painted = paintedTextures_.get();
    auto found = painted.find(name);
    const Pixmap p = found != painted.end() ? found->second : MakeTexture(name, 128);
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    textures_[name] = t;
    return t;
}

glm::mat4 Renderer::WorldMatrix(engine::Transform* t) {
    if (auto it = worldCache_.find(t); it != worldCache_.end()) return it->second;
    const glm::mat4 parent = t->parent() ? WorldMatrix(t->parent()) : glm::mat4(1.f);
    engine::GameObject* go = t->gameObject();

    // The nearest animator at or above this object decides the pose.
    engine::Animator* an = nullptr;
    if (auto it = animatorCache_.find(t); it != animatorCache_.end()) {
        an = it->second;
    } else {
        for (engine::Transform* p = t; p && !an; p = p->parent())
            an = p->gameObject()->GetComponent<engine::Animator>();
        animatorCache_[t] = an;
    }
    PartPose pose;
    glm::vec3 pivot(0.f);
    if (an && an->isActiveAndEnabled() && an->controller) {
        const Motion m = MotionOfState(an->currentState());
        const bool wall = m == Motion::WallTrap || m == Motion::WallBurst || m == Motion::WallStand;
        const bool root = an->gameObject() == go;
        if (wall) {
            if (root) {
                pose = WallPose(m, -1, static_cast<int>(t->childCount()), glm::vec3(0.f), an->stateTime());
                pose.offset = t->localRotation * pose.offset;  // a wall moves along its own axes
            } else if (t->parent() == &an->transform()) {
                pose = WallPose(m, static_cast<int>(t->GetSiblingIndex()), static_cast<int>(t->parent()->childCount()),
                                t->localPosition, an->stateTime());
            }
        } else if (root || IsHeroPart(go->name)) {
            pose = HeroPose(root ? std::string() : go->name, m, an->normalizedTime(), an->stateTime());
            if (!root) {
                if (auto* mr = go->GetComponent<engine::MeshRenderer>();
                    mr && mr->mesh && !mr->mesh->vertices.empty()) {
                    const engine::Bounds& b = Upload(mr->mesh).bounds;
                    const bool hinge = go->name == "Body" || go->name == "Head";
                    pivot = glm::vec3(b.center.x, hinge ? b.min().y : b.max().y, b.center.z);
                }
            }
        }
    }
    glm::mat4 local = glm::translate(glm::mat4(1.f), t->localPosition + pose.offset) *
                      glm::mat4_cast(t->localRotation) * glm::scale(glm::mat4(1.f), t->localScale);
    if (!pose.identity())
        local = local * glm::translate(glm::mat4(1.f), pivot) * glm::mat4_cast(pose.rotation) *
                glm::scale(glm::mat4(1.f), pose.scale) * glm::translate(glm::mat4(1.f), -pivot);
    const glm::mat4 world = parent * local;
    worldCache_[t] = world;
    return world;
}

glm::vec3 Renderer::HitFlash(engine::Transform* t) const {
    // WorldMatrix has found the animator that poses this object.
    auto it = animatorCache_.find(t);
    engine::Animator* an = it == animatorCache_.end() ? nullptr : it->second;
    if (!an || !an->isActiveAndEnabled() || MotionOfState(an->currentState()) != Motion::Die) return glm::vec3(0.f);
    const float left = std::max(0.f, 1.f - an->stateTime() / 0.3f);
    return glm::vec3(0.9f, 0.08f, 0.05f) * left * (reduceFlashing_ ? 0.3f : 1.f);
}

void Renderer::SetEnv(GLuint p, const FrameEnv& env) {
    glUseProgram(p);
    glUniformMatrix4fv(U(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(env.viewProj));
    glUniform3fv(U(p, "uCamPos"), 1, glm::value_ptr(env.camPos));
    glUniform3fv(U(p, "uFogColor"), 1, glm::value_ptr(env.look.fog));
    glUniform1f(U(p, "uFogDensity"), env.look.fogDensity);
    glUniform3fv(U(p, "uLightDir"), 1, glm::value_ptr(env.lightDir));
    glUniform3fv(U(p, "uLightColor"), 1, glm::value_ptr(env.look.light));
    glUniform3fv(U(p, "uSkyColor"), 1, glm::value_ptr(env.look.sky));
    glUniform3fv(U(p, "uGroundColor"), 1, glm::value_ptr(env.look.ground));
    glUniform1f(U(p, "uTime"), static_cast<float>(time_));
    glUniform1f(U(p, "uCalm"), reduceFlashing_ ? 1.f : 0.f);
    glUniform1i(U(p, "uTex"), 0);
}

void Renderer::CollectTree(engine::GameObject* root, std::vector<engine::GameObject*>& out) const {
    if (!root->activeSelf() || root->destroyPending()) return;
    out.push_back(root);
    for (engine::Transform* c : root->transform().children()) CollectTree(c->gameObject(), out);
}

struct Renderer::DrawItem {
    const GpuMesh* mesh;
    std::size_t submesh;
    const engine::Material* material;
    glm::mat4 model;
    int mode;
    float depth;
    glm::vec3 flash;
};

void Renderer::DrawObjects(const std::vector<engine::GameObject*>& objects, const FrameEnv& env, bool shadows) {
    std::vector<DrawItem> opaque, blended, overlay;
    struct Blob {
        glm::vec3 pos;
        float size, alpha;
    };
    std::vector<Blob> blobs;
    for (engine::GameObject* go : objects) {
        auto* mr = go->GetComponent<engine::MeshRenderer>();
        if (mr && mr->enabled() && mr->mesh && !mr->mesh->vertices.empty()) {
            GpuMesh& g = Upload(mr->mesh);
            if (!g.counts.empty()) {
                const glm::mat4 model = WorldMatrix(&go->transform());
                const float depth = glm::length(glm::vec3(model[3]) - env.camPos);
                const glm::vec3 flash = HitFlash(&go->transform());
                for (std::size_t j = 0; j < mr->materials.size(); ++j) {
                    const engine::Material* mat = mr->materials[j].get();
                    if (!mat) continue;
                    // Slots past the last submesh draw the last submesh again (the fury overlay).
                    const std::size_t sub = std::min(j, g.counts.size() - 1);
                    const DrawItem item{&g, sub, mat, model, ModeOf(*mat, *go), depth, flash};
                    if (item.mode == 2)
                        overlay.push_back(item);
                    else if (mat->color.a < 0.99f || item.mode == 3)
                        blended.push_back(item);
                    else
                        opaque.push_back(item);
                }
            }
        }
        // A soft blob under everything that animates (the hero and the walls).
        if (!shadows) continue;
        auto* an = go->GetComponent<engine::Animator>();
        if (!an || !an->isActiveAndEnabled()) continue;
        if (MotionOfState(an->currentState()) == Motion::WallBurst) continue;
        glm::vec3 mn(1e30f), mx(-1e30f);
        bool any = false;
        std::vector<engine::GameObject*> tree;
        CollectTree(go, tree);
        for (engine::GameObject* o : tree) {
            auto* r = o->GetComponent<engine::MeshRenderer>();
            if (!r || !r->enabled() || !r->castShadows || !r->mesh || r->mesh->vertices.empty()) continue;
            const engine::Bounds& b = Upload(r->mesh).bounds;
            const glm::mat4 m = WorldMatrix(&o->transform());
            for (int k = 0; k < 8; ++k) {
                const glm::vec3 c = b.center + b.extents() * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
                const glm::vec3 w = glm::vec3(m * glm::vec4(c, 1.f));
                mn = glm::min(mn, w);
                mx = glm::max(mx, w);
            }
            any = true;
        }
        if (!any) continue;
        const float ground = std::min(0.f, mn.y) + 0.03f;
        const float height = std::max(0.f, mn.y - ground);
        const float size = std::max(mx.x - mn.x, mx.z - mn.z) * 1.25f;
        blobs.push_back({glm::vec3((mn.x + mx.x) * 0.5f, ground, (mn.z + mx.z) * 0.5f), size * (1.f + height * 0.15f),
                         0.45f * std::clamp(1.f - height / 4.f, 0.15f, 1.f)});
    }

    SetEnv(meshProgram_, env);
    const GLuint p = meshProgram_;
    auto draw = [&](const DrawItem& it) {
        glUniformMatrix4fv(U(p, "uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(it.model)));
        glUniformMatrix3fv(U(p, "uNormalMat"), 1, GL_FALSE, glm::value_ptr(nm));
        glUniform1i(U(p, "uMode"), it.mode);
        glUniform4fv(U(p, "uColor"), 1, glm::value_ptr(it.material->color));
        const glm::vec4 emission = it.material->emission + glm::vec4(it.flash, 0.f);
        glUniform4fv(U(p, "uEmission"), 1, glm::value_ptr(emission));
        glUniform2fv(U(p, "uTiling"), 1, glm::value_ptr(it.material->tiling));
        glUniform2fv(U(p, "uOffset"), 1, glm::value_ptr(it.material->offset));
        const bool tex = !it.material->texture.empty();
        glUniform1i(U(p, "uHasTex"), tex ? 1 : 0);
        if (tex) {
            glActiveTexture(GL_TEXTURE0);
            // "road" is the surface of the world on screen, drawn in its own colours.
            const bool road = it.material->texture == "road";
            glBindTexture(GL_TEXTURE_2D, Texture3d(road ? RoadTextureOfWorld(world_) : it.material->texture));
            if (road) glUniform4f(U(p, "uColor"), 1.f, 1.f, 1.f, it.material->color.a);
        }
        glBindVertexArray(it.mesh->vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, it.mesh->ebos[it.submesh]);
        glDrawElements(GL_TRIANGLES, it.mesh->counts[it.submesh], GL_UNSIGNED_INT, nullptr);
        stats_.meshes++;
        stats_.triangles += it.mesh->counts[it.submesh] / 3;
    };
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    for (const auto& it : opaque) draw(it);

    // Blobs lie on the ground: blended, no depth writes, nudged towards the camera.
    if (!blobs.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-2.f, -4.f);
        glBindVertexArray(quadVao_);
        glUniform1i(U(p, "uMode"), 4);
        for (const Blob& b : blobs) {
            const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.f), b.pos), glm::vec3(b.size, 1.f, b.size));
            glUniformMatrix4fv(U(p, "uModel"), 1, GL_FALSE, glm::value_ptr(m));
            glUniform4f(U(p, "uColor"), 0.f, 0.f, 0.f, b.alpha);
            glDrawArrays(GL_TRIANGLES, 0, 6);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    std::sort(blended.begin(), blended.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const auto& it : blended) {
        glDepthMask(it.mode == 3 ? GL_TRUE : GL_FALSE);
        draw(it);
    }
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    for (const auto& it : overlay) draw(it);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

namespace {
constexpr float kParticleNear = 1.5f;  // units from the camera
constexpr float kParticleFade = 2.5f;  // units over which a particle fades in beyond that
}  // namespace

void Renderer::DrawParticles(engine::Scene& scene, const FrameEnv& env) {
    scratch_.clear();
    for (const auto& o : scene.objects()) {
        if (!Drawn(*o)) continue;
        auto* ps = o->GetComponent<engine::ParticleSystem>();
        if (!ps || !ps->enabled()) continue;
        for (const auto& pt : ps->particles()) {
            const float life = pt.lifetime > 0 ? std::clamp(pt.age / pt.lifetime, 0.f, 1.f) : 1.f;
            const float size = pt.size * (0.6f + life * 0.8f);
            glm::vec4 c = ps->color;
            c.a *= (1.f - life) * std::min(1.f, life * 8.f + 0.2f);
            // Near the lens a puff would fill the screen: it thins out, gone at kParticleNear.
            const float near = (glm::length(pt.position - env.camPos) - kParticleNear) / kParticleFade;
            c.a *= std::clamp(near, 0.f, 1.f);
            if (c.a <= 0.003f) continue;
            const glm::vec3 r = env.camRight * size * 0.5f, u = env.camUp * size * 0.5f;
            const glm::vec3 q[4] = {pt.position - r - u, pt.position + r - u, pt.position + r + u, pt.position - r + u};
            const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k : {0, 1, 2, 0, 2, 3}) {
                const float f[kFloatsPerVertex] = {q[k].x,  q[k].y,  q[k].z, 0,   1,   0,
                                                   uv[k].x, uv[k].y, c.r,    c.g, c.b, c.a};
                scratch_.insert(scratch_.end(), f, f + kFloatsPerVertex);
            }
            stats_.particles++;
        }
    }
    if (scratch_.empty()) return;
    SetEnv(particleProgram_, env);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size() / kFloatsPerVertex));
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void Renderer::DrawWorld(engine::Scene& scene, int screenWidth, int screenHeight) {
    // The game draws in its viewport (a wide screen shows it centred, the sides filled).
    const GameViewportPx vp = GameViewportOf(screenWidth, screenHeight);
    const int width = vp.width, height = vp.height;
    engine::Camera* cam = FindMainCamera(scene);
    std::vector<engine::GameObject*> objects;
    int world = -1;
    for (const auto& o : scene.objects()) {
        if (!Drawn(*o)) continue;
        objects.push_back(o.get());
        if (world < 0)
            if (auto* mr = o->GetComponent<engine::MeshRenderer>(); mr && mr->enabled()) {
                for (const auto& m : mr->materials)
                    if (m && WorldOfRoadTexture(m->texture) >= 0) world = WorldOfRoadTexture(m->texture);
                // The scenery tells the world when the road does not.
                if (mr->mesh && world < 0) world = WorldOfSceneryMesh(mr->mesh->name);
            }
    }
    FrameEnv env;
    env.look = LookOfWorld(std::max(world, 0));
    if (world < 0 && cam) env.look.sky = env.look.fog = glm::vec3(cam->backgroundColor);
    stats_.world = std::max(world, 0);
    world_ = stats_.world;
    glDepthMask(GL_TRUE);
    if (width < screenWidth || height < screenHeight) {
        glViewport(0, 0, screenWidth, screenHeight);
        glClearColor(kSideFill.r, kSideFill.g, kSideFill.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glViewport(vp.x, vp.y, width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, width, height);
    glClearColor(env.look.sky.r, env.look.sky.g, env.look.sky.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    if (!cam) return;
    // The camera's own matrices, with the aspect of the target we draw into.
    const glm::mat4 view = cam->viewMatrix();
    const glm::mat4 proj =
        glm::perspectiveLH_NO(glm::radians(cam->fieldOfView), static_cast<float>(width) / static_cast<float>(height),
                              cam->nearClipPlane, cam->farClipPlane);
    env.viewProj = proj * view;
    env.camPos = cam->transform().position();
    env.camRight = cam->transform().right();
    env.camUp = cam->transform().up();
    DrawObjects(objects, env, true);
    DrawParticles(scene, env);
}

void Renderer::Render(engine::Scene& scene, int width, int height) {
    stats_ = FrameStats{};
    worldCache_.clear();
    animatorCache_.clear();
    time_ = scene.time().unscaledTime;
    SweepMeshes();
    DrawWorld(scene, width, height);
    DrawUi(scene, width, height);
}

std::vector<std::uint8_t> Renderer::ReadPixels(int width, int height) const {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width * height * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows start at the bottom.
    const std::size_t row = static_cast<std::size_t>(width * 4);
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(px.begin() + static_cast<std::ptrdiff_t>(y * row),
                         px.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         px.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return px;
}

}  // namespace render
