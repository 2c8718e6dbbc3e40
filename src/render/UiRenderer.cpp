// The canvas pass of the renderer: images, sprites, buttons, text and hero cards.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "render/ProceduralTextures.h"
#include "render/Renderer.h"
#include "render/Sprites.h"

namespace render {

namespace {
GLint U(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

GLuint UploadPixmap(const Pixmap& p) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

engine::Canvas* CanvasOf(engine::GameObject* go) {
    for (engine::Transform* t = &go->transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<engine::Canvas>()) return c;
    return nullptr;
}

struct Look {
    bool pressed = false;
    float gray = 0.f;
};

// Buttons show pressed and disabled on themselves and on everything drawn inside them.
Look LookOf(engine::GameObject* go) {
    Look l;
    for (engine::Transform* t = &go->transform(); t; t = t->parent()) {
        if (auto* s = t->gameObject()->GetComponent<engine::Selectable>()) {
            if (s->pressed()) l.pressed = true;
            if (!s->interactable) l.gray = 0.85f;
        }
        if (t->gameObject()->GetComponent<engine::Canvas>()) break;
    }
    return l;
}
}  // namespace

GLuint Renderer::SpriteTexture(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    std::optional<Pixmap> pix;
    const auto& painted = paintedSprites_.get();
    if (auto found = painted.find(name); found != painted.end())
        pix = found->second;
    else
        pix = MakeSprite(name, 128);
    const GLuint t = pix ? UploadPixmap(*pix) : 0;
    sprites_[name] = t;
    return t;
}

GLuint Renderer::HeroCard(int hero, int skin) {
    const auto key = std::make_pair(hero, skin);
    if (auto it = cards_.find(key); it != cards_.end()) return it->second;
    GLuint tex = 0;
    if (cardSource_) {
        cardSource_(hero, skin, [&](engine::GameObject* root) {
            if (!root) return;
            constexpr int kSize = 256;
            worldCache_.clear();
            animatorCache_.clear();
            std::vector<engine::GameObject*> tree;
            CollectTree(root, tree);
            glm::vec3 mn(1e30f), mx(-1e30f);
            for (engine::GameObject* o : tree) {
                auto* r = o->GetComponent<engine::MeshRenderer>();
                if (!r || !r->mesh || r->mesh->vertices.empty()) continue;
                const glm::mat4 m = WorldMatrix(&o->transform());
                for (const auto& v : r->mesh->vertices) {
                    const glm::vec3 w(m * glm::vec4(v, 1.f));
                    mn = glm::min(mn, w);
                    mx = glm::max(mx, w);
                }
            }
            if (mn.x > mx.x) return;
            GLuint fbo = 0, depth = 0;
            GLint previous = 0;  // the frame being drawn may be off-screen too
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
            // A card first met inside a scrolled list is drawn while the list's clip is on;
            // the clip is in screen pixels and would crop the card's own picture.
            const GLboolean clipped = glIsEnabled(GL_SCISSOR_TEST);
            glDisable(GL_SCISSOR_TEST);
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // Left bound, a material without a texture of its own would sample the card it is
            // drawn into (WebGL refuses such a feedback loop).
            glBindTexture(GL_TEXTURE_2D, 0);
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSize, kSize);
            glGenFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
            glViewport(0, 0, kSize, kSize);
            glDepthMask(GL_TRUE);  // the canvas pass leaves depth writes off
            const glm::vec3 bg = SkinColour(hero, skin) * 0.45f + glm::vec3(0.25f);
            glClearColor(bg.r, bg.g, bg.b, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // Front view: the hero faces +z, so the camera stands ahead of it looking back.
            const glm::vec3 c = (mn + mx) * 0.5f;
            const float h = std::max({mx.y - mn.y, mx.x - mn.x, 0.1f});
            FrameEnv env;
            env.look = LookOfWorld(0);
            env.look.fogDensity = 0.f;
            env.camPos = c + glm::vec3(h * 0.35f, h * 0.25f, h * 1.9f);
            const glm::mat4 view = glm::lookAtLH(env.camPos, c, glm::vec3(0, 1, 0));
            env.viewProj = glm::perspectiveLH_NO(glm::radians(35.f), 1.f, 0.05f, h * 10.f) * view;
            env.lightDir = glm::normalize(glm::vec3(0.3f, -0.7f, -0.6f));
            DrawObjects(tree, env, false);
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
            if (clipped) glEnable(GL_SCISSOR_TEST);
            glDeleteFramebuffers(1, &fbo);
            glDeleteRenderbuffers(1, &depth);
            worldCache_.clear();
            animatorCache_.clear();
        });
    }
    if (tex) cardFromModel_[tex] = true;
    if (!tex)
        if (auto pix = MakeSprite("hero:" + std::to_string(hero) + ":" + std::to_string(skin), 128))
            tex = UploadPixmap(*pix);
    cards_[key] = tex;
    return tex;
}

void Renderer::UiQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4]) {
    float v[6 * 12];
    int n = 0;
    for (int k : {0, 1, 2, 0, 2, 3}) {
        const float f[12] = {corners[k].x, corners[k].y, 0, 0, 0, 1, uvs[k].x, uvs[k].y, 1, 1, 1, 1};
        std::copy(f, f + 12, v + n * 12);
        ++n;
    }
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(v), v, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void Renderer::DrawUi(engine::Scene& scene, int screenWidth, int screenHeight) {
    // The canvases lay out in the game viewport; the pass draws in its pixels.
    const GameViewportPx vp = GameViewportOf(screenWidth, screenHeight);
    const int width = vp.width, height = vp.height;
    const auto order = engine::UIInput::DrawOrder(scene);
    glViewport(vp.x, vp.y, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const GLuint p = uiProgram_;
    glUseProgram(p);
    glUniform2f(U(p, "uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(U(p, "uTex"), 0);
    glBindVertexArray(dynVao_);
    glActiveTexture(GL_TEXTURE0);

    auto setCommon = [&](int mode, glm::vec4 color, glm::vec2 size, float radius, int fillMethod, float fill,
                         const Look& look) {
        glUniform1i(U(p, "uMode"), mode);
        glUniform4fv(U(p, "uColor"), 1, glm::value_ptr(color));
        glUniform2fv(U(p, "uRectSize"), 1, glm::value_ptr(size));
        glUniform1f(U(p, "uRadius"), radius);
        glUniform1i(U(p, "uFillMethod"), fillMethod);
        glUniform1f(U(p, "uFill"), fill);
        glUniform1f(U(p, "uGray"), look.gray);
        glUniform1f(U(p, "uPressed"), look.pressed ? 1.f : 0.f);
        glUniform4f(U(p, "uUvRect"), 0, 0, 1, 1);
    };

    for (engine::GameObject* go : order) {
        auto* g = go->GetComponent<engine::Graphic>();
        auto* rt = go->GetComponent<engine::RectTransform>();
        if (!g || !rt || !g->isActiveAndEnabled() || g->color.a <= 0.003f) continue;
        engine::Canvas* canvas = CanvasOf(go);
        if (!canvas) continue;
        // Canvas units -> pixels of this target (the canvas may think of another screen size).
        const float canvasWidth = canvas->viewportRect().size().x;
        const float s = canvas->scaleFactor() * (canvasWidth > 0 ? static_cast<float>(width) / canvasWidth : 1.f);
        const engine::Rect r = rt->worldRect();
        glm::vec2 mn = r.min * s, mx = r.max * s;
        if (mx.x < 0 || mx.y < 0 || mn.x > static_cast<float>(width) || mn.y > static_cast<float>(height)) continue;
        const Look look = LookOf(go);
        if (look.pressed) {
            const glm::vec2 c = (mn + mx) * 0.5f;
            mn = c + (mn - c) * 0.94f;
            mx = c + (mx - c) * 0.94f;
        }
        // Scroll views clip what lies inside them.
        bool clip = false;
        glm::vec2 cmn(0.f), cmx(static_cast<float>(width), static_cast<float>(height));
        for (engine::Transform* t = go->transform().parent(); t; t = t->parent()) {
            if (auto* sr = t->gameObject()->GetComponent<engine::ScrollRect>()) {
                if (auto* srt = t->gameObject()->GetComponent<engine::RectTransform>()) {
                    const engine::Rect vr = srt->worldRect();
                    cmn = glm::max(cmn, vr.min * s);
                    cmx = glm::min(cmx, vr.max * s);
                    clip = true;
                }
                (void)sr;
            }
        }
        if (clip) {
            if (cmx.x <= cmn.x || cmx.y <= cmn.y) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(vp.x + static_cast<GLint>(cmn.x), vp.y + static_cast<GLint>(cmn.y),
                      static_cast<GLsizei>(cmx.x - cmn.x), static_cast<GLsizei>(cmx.y - cmn.y));
        }
        const float angle = glm::radians(go->transform().eulerAngles().z);
        const glm::vec2 pivot = rt->worldPivot() * s;
        auto rotate = [&](glm::vec2 q) {
            if (std::fabs(angle) < 1e-4f) return q;
            const glm::vec2 d = q - pivot;
            return pivot + glm::vec2(d.x * std::cos(angle) - d.y * std::sin(angle),
                                     d.x * std::sin(angle) + d.y * std::cos(angle));
        };
        stats_.uiElements++;

        if (auto* img = dynamic_cast<engine::Image*>(g)) {
            const SpriteStyle style = img->sprite.empty() ? SpriteStyle::Rounded : StyleOfSprite(img->sprite);
            glm::vec2 a = mn, b = mx;
            const glm::vec2 size = b - a;
            int mode = 1;
            float radius = img->cornerRadius * s;
            GLuint tex = 0;
            switch (style) {
                case SpriteStyle::Texture:
                    mode = 0;
                    tex = SpriteTexture(img->sprite);
                    break;
                case SpriteStyle::HeroCard: {
                    int h = 0, k = 0;
                    ParseHeroSprite(img->sprite, "hero:", h, k);
                    mode = 0;
                    tex = HeroCard(h, k);
                    glViewport(vp.x, vp.y, width, height);
                    glUseProgram(p);
                    glBindVertexArray(dynVao_);
                    glDisable(GL_DEPTH_TEST);
                    glDepthMask(GL_FALSE);
                    glEnable(GL_BLEND);
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                    break;
                }
                case SpriteStyle::Button:
                    mode = 3;
                    radius = std::max(radius, std::min(size.x, size.y) * 0.22f);
                    break;
                case SpriteStyle::Panel:
                    mode = 4;
                    radius = img->sprite == "bar_bg" ? std::min(size.x, size.y) * 0.5f : std::max(radius, 36.f * s);
                    break;
                case SpriteStyle::Rounded:
                    mode = 1;
                    if (img->sprite == "bar_fill")
                        radius = std::min(size.x, size.y) * 0.5f;
                    else if (!img->sprite.empty())
                        radius = std::max(radius, 12.f * s);
                    break;
            }
            if (mode == 0 && !tex) {
                mode = 1;
                radius = std::max(radius, 12.f * s);
            }
            if (mode == 0 && img->preserveAspect) {
                const float side = std::min(size.x, size.y);
                const glm::vec2 c = (a + b) * 0.5f;
                a = c - glm::vec2(side * 0.5f);
                b = c + glm::vec2(side * 0.5f);
            }
            int fillMethod = -1;
            if (img->type == engine::Image::Type::Filled)
                fillMethod = img->fillMethod == engine::Image::FillMethod::Horizontal ? 0
                             : img->fillMethod == engine::Image::FillMethod::Vertical ? 1
                                                                                      : 2;
            setCommon(mode, img->color, b - a, radius, fillMethod, std::clamp(img->fillAmount, 0.f, 1.f), look);
            if (tex) glBindTexture(GL_TEXTURE_2D, tex);
            // Textures are stored top row first; the quad's v runs up.
            const glm::vec2 corners[4] = {rotate(a), rotate({b.x, a.y}), rotate(b), rotate({a.x, b.y})};
            const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            if (mode == 0) {
                glUniform4f(U(p, "uUvRect"), 0, 1, 1, 0);
                if (style == SpriteStyle::HeroCard && cardFromModel_.count(tex))
                    glUniform4f(U(p, "uUvRect"), 0, 0, 1, 1);
            }
            UiQuad(corners, uvs);
        } else if (auto* txt = dynamic_cast<engine::Text*>(g)) {
            if (!font_.loaded() || txt->text.empty()) {
                if (clip) glDisable(GL_SCISSOR_TEST);
                continue;
            }
            std::vector<Font::Quad> quads;
            const Font::Align al = txt->alignment == engine::Text::Align::Left    ? Font::Align::Left
                                   : txt->alignment == engine::Text::Align::Right ? Font::Align::Right
                                                                                  : Font::Align::Center;
            font_.Layout(txt->text, txt->fontSize * s, mx - mn, al, quads);
            if (quads.empty()) {
                if (clip) glDisable(GL_SCISSOR_TEST);
                continue;
            }
            std::vector<float> v;
            v.reserve(quads.size() * 6 * 12);
            for (const auto& q : quads) {
                const glm::vec2 c[4] = {rotate(mn + q.min), rotate(mn + glm::vec2(q.max.x, q.min.y)),
                                        rotate(mn + q.max), rotate(mn + glm::vec2(q.min.x, q.max.y))};
                const glm::vec2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
                for (int k : {0, 1, 2, 0, 2, 3}) {
                    const float f[12] = {c[k].x, c[k].y, 0, 0, 0, 1, uv[k].x, uv[k].y, 1, 1, 1, 1};
                    v.insert(v.end(), f, f + 12);
                }
            }
            glBindTexture(GL_TEXTURE_2D, fontTex_);
            glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
            const GLsizei count = static_cast<GLsizei>(v.size() / 12);
            // A soft drop shadow keeps labels readable over the 3D scene.
            const float lum = glm::dot(glm::vec3(txt->color), glm::vec3(0.3f, 0.59f, 0.11f));
            if (lum > 0.5f) {
                setCommon(2, glm::vec4(0.f, 0.f, 0.f, txt->color.a * 0.35f), mx - mn, 0.f, -1, 1.f, Look{});
                std::vector<float> sh = v;
                const float off = std::max(1.f, txt->fontSize * s * 0.05f);
                for (std::size_t i = 0; i < sh.size(); i += 12) {
                    sh[i] += off * 0.5f;
                    sh[i + 1] -= off;
                }
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sh.size() * sizeof(float)), sh.data(),
                             GL_STREAM_DRAW);
                glDrawArrays(GL_TRIANGLES, 0, count);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                             GL_STREAM_DRAW);
            }
            setCommon(2, txt->color, mx - mn, 0.f, -1, 1.f, look);
            glDrawArrays(GL_TRIANGLES, 0, count);
        }
        if (clip) glDisable(GL_SCISSOR_TEST);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace render
