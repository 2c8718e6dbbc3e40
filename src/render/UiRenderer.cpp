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
#include "render/Shaders.h"
#include "render/Sprites.h"

namespace render {

namespace {
// Four floats of position and uv plus the sixteen UiQuad copies from the look. UiAdd divides by
// this to count vertices, so a change to UiQuad's layout must change it too, together with the
// vertex attributes that read the buffer.
constexpr int kUiFloatsPerVertex = 20;  // position, uv, colour, rect, look, uv rect
// A label's outline: copies of its glyphs around a circle of this radius (a share of the
// size drawn, at least some pixels) under the glyphs themselves.
constexpr int kOutlineCopies = 8;
// At 60 pixels the outline reaches 5.4 pixels; below about 33 the minimum of 3 takes over.
constexpr float kOutlineShare = 0.09f;
constexpr float kOutlineMinPx = 3.f;

// Climbs from the object itself, so the nearest canvas wins. Null means the object is under no
// canvas, and DrawUi then skips it.
engine::Canvas* CanvasOf(engine::GameObject* go) {
    for (engine::Transform* t = &go->transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->canvas()) return c;
    return nullptr;
}

struct Look {
    bool pressed = false;
    // Strength of the graying: 0 is normal, and LookOf sets 0.85 for something disabled.
    float gray = 0.f;
};

// Buttons show pressed and disabled on themselves and on everything drawn inside them.
Look LookOf(engine::GameObject* go) {
    Look l;
    // Gathers from every selectable on the way up instead of stopping at the first, so a label in
    // an enabled button still goes gray when an outer selectable is disabled.
    for (engine::Transform* t = &go->transform(); t; t = t->parent()) {
        if (auto* s = t->gameObject()->selectable()) {
            if (s->pressed()) l.pressed = true;
            if (!s->interactable) l.gray = 0.85f;
        }
        // Tested after the selectable, so one on the canvas object itself still counts, while
        // nothing above that canvas does.
        if (t->gameObject()->canvas()) break;
    }
    return l;
}
}  // namespace

// Looks in the cache, then among sprites painted beforehand, and paints the sprite on the spot
// only if both have nothing.
GLuint Renderer::SpriteTexture(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    std::optional<Pixmap> pix = paintedSprites_.Take(name);
    if (!pix) pix = MakeSprite(name, 128);
    const GLuint t = pix ? UploadTexture(*pix, GL_CLAMP_TO_EDGE) : 0;
    // A failure is stored as 0 as well, so a name that cannot be painted is not tried again each
    // frame. DrawUi replaces a 0 with a rounded shape.
    sprites_[name] = t;
    return t;
}

GLuint Renderer::HeroCard(int hero, int skin) {
    const auto key = std::make_pair(hero, skin);
    if (auto it = cards_.find(key); it != cards_.end()) return it->second;
    GLuint tex = 0;
    if (cardSource_) {
        // The callback writes tex through a reference to this call's local and tex is read right
        // afterwards, so cardSource_ has to run it before returning and must not keep it.
        cardSource_(hero, skin, [&](engine::GameObject* root) {
            if (!root) return;
            constexpr int kSize = 256;
            ++stamp_;  // the card's model has matrices of its own
            std::vector<engine::GameObject*> tree;
            CollectTree(root, tree);
            // Starts inside out, so the first vertex sets both ends of the box.
            glm::vec3 mn(1e30f), mx(-1e30f);
            for (engine::GameObject* o : tree) {
                auto* r = o->meshRenderer();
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
            GLC(glGetIntegerv)(GL_FRAMEBUFFER_BINDING, &previous);
            // Cards are drawn while the canvas pass gathers its elements, before any scroll
            // view's clip is set (a clip in screen pixels would crop the card's picture).
            GLC(glGenTextures)(1, &tex);
            GLC(glBindTexture)(GL_TEXTURE_2D, tex);
            GLC(glTexImage2D)(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // The texture has a single level. The default minifying filter expects mipmaps and
            // would leave it incomplete.
            GLC(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            GLC(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            GLC(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            GLC(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // Left bound, a material without a texture of its own would sample the card it is
            // drawn into (WebGL refuses such a feedback loop).
            GLC(glBindTexture)(GL_TEXTURE_2D, 0);
            GLC(glGenRenderbuffers)(1, &depth);
            GLC(glBindRenderbuffer)(GL_RENDERBUFFER, depth);
            GLC(glRenderbufferStorage)(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSize, kSize);
            GLC(glGenFramebuffers)(1, &fbo);
            GLC(glBindFramebuffer)(GL_FRAMEBUFFER, fbo);
            GLC(glFramebufferTexture2D)(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
            GLC(glFramebufferRenderbuffer)(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
            // Not put back at the end: DrawUi sets its own viewport after all elements are
            // gathered.
            GLC(glViewport)(0, 0, kSize, kSize);
            GLC(glDepthMask)(GL_TRUE);  // the canvas pass leaves depth writes off
            const glm::vec3 bg = SkinColour(hero, skin) * 0.45f + glm::vec3(0.25f);
            GLC(glClearColor)(bg.r, bg.g, bg.b, 1.f);
            GLC(glClear)(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // Front view: the hero faces +z, so the camera stands ahead of it looking back.
            const glm::vec3 c = (mn + mx) * 0.5f;
            // The larger of height and width, so a wide model fits as well as a tall one. The
            // floor of 0.1 keeps the camera away from the centre and the far plane beyond the near
            // one for a tiny model.
            const float h = std::max({mx.y - mn.y, mx.x - mn.x, 0.1f});
            FrameEnv env;
            // Cards take the look of world 0 without fog, whichever world the scene is showing,
            // which suits a picture that is cached.
            env.look = LookOfWorld(0);
            env.look.fogDensity = 0.f;
            // For a model 2 high, h = 2 and the camera stands at c + (0.7, 0.5, 3.8), about 3.9
            // away. A 35 degree view covers about 2.46 there, which leaves a margin round the
            // model.
            env.camPos = c + glm::vec3(h * 0.35f, h * 0.25f, h * 1.9f);
            const glm::mat4 view = glm::lookAtLH(env.camPos, c, glm::vec3(0, 1, 0));
            env.viewProj = glm::perspectiveLH_NO(glm::radians(35.f), 1.f, 0.05f, h * 10.f) * view;
            env.lightDir = glm::normalize(glm::vec3(0.3f, -0.7f, -0.6f));
            DrawObjects(tree, env, false);
            GLC(glBindFramebuffer)(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
            // Only the framebuffer and its depth buffer go; the colour texture lives on as the
            // card.
            GLC(glDeleteFramebuffers)(1, &fbo);
            GLC(glDeleteRenderbuffers)(1, &depth);
            // Ends the stamp the card was drawn under, so what is drawn next does not share it
            // with the card's model.
            ++stamp_;
        });
    }
    if (tex) cardFromModel_[tex] = true;
    if (!tex)
        if (auto pix = MakeSprite("hero:" + std::to_string(hero) + ":" + std::to_string(skin), 128))
            tex = UploadTexture(*pix, GL_CLAMP_TO_EDGE);
    cards_[key] = tex;
    return tex;
}

// Appends two triangles, 0-1-2 and 0-2-3, so the corners must go round the quad in order. That is
// 6 vertices or 120 floats, each vertex carrying the full look; this is what lets quads with
// different looks share one draw call. The caller must follow up with UiAdd, or the vertices
// belong to no batch.
void Renderer::UiQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const UiLook& look) {
    const float lookRest[16] = {look.color.r,
                                look.color.g,
                                look.color.b,
                                look.color.a,
                                look.size.x,
                                look.size.y,
                                look.radius,
                                look.fill,
                                look.gray,
                                look.pressed ? 1.f : 0.f,
                                static_cast<float>(look.mode),
                                static_cast<float>(look.fillMethod),
                                look.uvRect.x,
                                look.uvRect.y,
                                look.uvRect.z,
                                look.uvRect.w};
    for (int k : {0, 1, 2, 0, 2, 3}) {
        const float head[4] = {corners[k].x, corners[k].y, uvs[k].x, uvs[k].y};
        uiVerts_.insert(uiVerts_.end(), head, head + 4);
        uiVerts_.insert(uiVerts_.end(), lookRest, lookRest + 16);
    }
}

// Call it after the vertices are in uiVerts_, since the start of a new batch is counted back from
// the end. With 18 vertices stored and 6 just added, the batch starts at 12.
void Renderer::UiAdd(GLuint tex, const UiClip& clip, GLsizei vertices) {
    // Elements join the last batch unless their clip differs or both need other textures;
    // the batches keep the canvases' draw order.
    UiBatch* last = uiBatches_.empty() ? nullptr : &uiBatches_.back();
    // A texture of 0 fits any batch: a plain panel, its label and another panel can share one,
    // while a sprite with a texture other than the font's starts the next.
    if (!last || !(last->clip == clip) || (tex && last->tex && last->tex != tex)) {
        const GLint first = static_cast<GLint>(uiVerts_.size() / kUiFloatsPerVertex) - vertices;
        last = &uiBatches_.emplace_back(UiBatch{0, clip, first, 0});
    }
    // A batch begun by plain shapes takes the texture of the first textured element that joins it.
    if (tex) last->tex = tex;
    last->count += vertices;
}

// Keeps one layout per Text object and redoes it only when an input has changed. The inputs are
// compared as well as the address, so a new Text at a reused address does not get the old one's
// glyphs unless they would be the same.
const Renderer::TextLayout& Renderer::LayoutText(const engine::Text* text, float size, glm::vec2 box,
                                                 Font::Align align) {
    TextLayout& l = texts_[text];
    l.used = frame_;
    // This compares the size asked for, not usedSize, which is what the layout reports back. A
    // text that yields no glyphs is laid out again on each call.
    if (l.text != text->text || l.size != size || l.box != box || l.align != align || l.quads.empty()) {
        l.text = text->text;
        l.size = size;
        l.box = box;
        l.align = align;
        l.quads.clear();
        l.usedSize = font_.Layout(text->text, size, box, align, l.quads);
    }
    return l;
}

// Draws into whichever framebuffer is bound, so the caller binds the target first. A pixel holding
// number n > 0 belongs to the label at labels[glyphLabel[n - 1]].
void Renderer::RenderTextMask(engine::Scene& scene, int width, int height, std::vector<MaskedLabel>& labels,
                              std::vector<int>& glyphLabel) {
    labels.clear();
    glyphLabel.clear();
    GLC(glBindVertexArray)(0);
    GLC(glUseProgram)(0);
    // The remembered bindings must agree with the zeros just bound, or a later bind could be taken
    // as already done.
    vao_ = program_ = 0;
    // A scissor left on would limit the clear as well and leave old numbers outside it.
    GLC(glDisable)(GL_SCISSOR_TEST);
    GLC(glViewport)(0, 0, width, height);
    GLC(glClearColor)(0.f, 0.f, 0.f, 1.f);
    GLC(glClear)(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    TextMask mask{&labels, &glyphLabel};
    DrawUi(scene, width, height, &mask);
}

// Works in two phases: first every visible element becomes quads and batches in draw order, then
// the GL state is set and the batches are drawn. The phases must not be mixed, because gathering
// may create textures and render hero cards, which changes the viewport and the bindings. With a
// mask, labels are drawn as numbered glyphs instead of in their colours.
void Renderer::DrawUi(engine::Scene& scene, int screenWidth, int screenHeight, TextMask* mask) {
    // The canvases lay out in the game viewport; the pass draws in its pixels.
    const GameViewportPx vp = GameViewportOf(screenWidth, screenHeight);
    const int width = vp.width, height = vp.height;
    engine::UIInput::DrawOrder(scene, uiOrder_);
    uiVerts_.clear();
    uiBatches_.clear();

    for (engine::GameObject* go : uiOrder_) {
        auto* g = go->graphic();
        auto* rt = go->rectTransform();
        // An alpha of 0.003 is less than one step of an 8 bit channel, so such an element could
        // not be seen.
        if (!g || !rt || !g->isActiveAndEnabled() || g->color.a <= 0.003f) continue;
        engine::Canvas* canvas = CanvasOf(go);
        if (!canvas) continue;
        // Canvas units -> pixels of this target (the canvas may think of another screen size).
        const float canvasWidth = canvas->viewportRect().size().x;
        // With a scale factor of 2 on a canvas that believes in 1000 pixels and a target of 500, s
        // is 2 * 0.5 = 1. A canvas without a width uses its scale factor alone.
        const float s = canvas->scaleFactor() * (canvasWidth > 0 ? static_cast<float>(width) / canvasWidth : 1.f);
        const engine::Rect r = rt->worldRect();
        glm::vec2 mn = r.min * s, mx = r.max * s;
        if (mx.x < 0 || mx.y < 0 || mn.x > static_cast<float>(width) || mn.y > static_cast<float>(height)) continue;
        const Look look = LookOf(go);
        if (look.pressed) {
            const glm::vec2 c = (mn + mx) * 0.5f;
            // A pressed element shrinks to 94 percent about its own centre: 100 pixels wide
            // becomes 94. Children do the same, each about its own centre.
            mn = c + (mn - c) * 0.94f;
            mx = c + (mx - c) * 0.94f;
        }
        // Scroll views clip what lies inside them.
        UiClip clip;
        glm::vec2 cmn(0.f), cmx(static_cast<float>(width), static_cast<float>(height));
        // Starts at the parent, so a scroll view's own background is not clipped by itself. Nested
        // views narrow the area further, each one intersected with the last.
        for (engine::Transform* t = go->transform().parent(); t; t = t->parent()) {
            if (t->gameObject()->scrollRect()) {
                if (auto* srt = t->gameObject()->rectTransform()) {
                    const engine::Rect vr = srt->worldRect();
                    cmn = glm::max(cmn, vr.min * s);
                    cmx = glm::min(cmx, vr.max * s);
                    clip.on = true;
                }
            }
        }
        if (clip.on) {
            // The views do not overlap, or the area lies outside the viewport, so nothing of this
            // element can show.
            if (cmx.x <= cmn.x || cmx.y <= cmn.y) continue;
            // The scissor is given in pixels of the whole target while cmn counts from the game
            // viewport, so the viewport's corner is added.
            clip.x = vp.x + static_cast<GLint>(cmn.x);
            clip.y = vp.y + static_cast<GLint>(cmn.y);
            clip.w = static_cast<GLsizei>(cmx.x - cmn.x);
            clip.h = static_cast<GLsizei>(cmx.y - cmn.y);
        }
        const float angle = glm::radians(go->transform().eulerAngles().z);
        const glm::vec2 pivot = rt->worldPivot() * s;
        // Turns a point about the element's pivot. Elements that are practically unrotated return
        // early, which keeps their corners exact.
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
                    // Cannot fail here: StyleOfSprite gives HeroCard only after the same parse has
                    // succeeded.
                    ParseHeroSprite(img->sprite, "hero:", h, k);
                    mode = 0;
                    tex = HeroCard(h, k);  // drawn before the pass sets its state up
                    break;
                }
                case SpriteStyle::Button:
                    mode = 3;
                    // At least 22 percent of the shorter side: a 200 by 100 button gets 22 pixels
                    // or more.
                    radius = std::max(radius, std::min(size.x, size.y) * 0.22f);
                    break;
                case SpriteStyle::Panel:
                    mode = 4;
                    // Half the shorter side makes the ends of a bar fully round, 10 pixels for a
                    // bar 20 high. Other panels get at least 36 canvas units.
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
            // Without a texture the element falls back to a rounded rectangle in the image's
            // colour.
            if (mode == 0 && !tex) {
                mode = 1;
                radius = std::max(radius, 12.f * s);
            }
            // Painted sprites and cards are square, so the aspect is kept by centring a square on
            // the shorter side: 200 by 100 becomes 100 by 100.
            if (mode == 0 && img->preserveAspect) {
                const float side = std::min(size.x, size.y);
                const glm::vec2 c = (a + b) * 0.5f;
                a = c - glm::vec2(side * 0.5f);
                b = c + glm::vec2(side * 0.5f);
            }
            UiLook ul;
            ul.mode = mode;
            ul.color = img->color;
            // Taken from a and b after the aspect step, so the look describes the quad really
            // drawn.
            ul.size = b - a;
            ul.radius = radius;
            if (img->type == engine::Image::Type::Filled)
                ul.fillMethod = img->fillMethod == engine::Image::FillMethod::Horizontal ? 0
                                : img->fillMethod == engine::Image::FillMethod::Vertical ? 1
                                                                                         : 2;
            ul.fill = std::clamp(img->fillAmount, 0.f, 1.f);
            ul.gray = look.gray;
            ul.pressed = look.pressed;
            // Textures are stored top row first; the quad's v runs up. Cards drawn from a model
            // are stored bottom row first.
            if (mode == 0)
                ul.uvRect = style == SpriteStyle::HeroCard && cardFromModel_.count(tex) ? glm::vec4(0, 0, 1, 1)
                                                                                        : glm::vec4(0, 1, 1, 0);
            // Bottom left, bottom right, top right, top left, the same order as the uvs below.
            const glm::vec2 corners[4] = {rotate(a), rotate({b.x, a.y}), rotate(b), rotate({a.x, b.y})};
            const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            UiQuad(corners, uvs, ul);
            UiAdd(mode == 0 ? tex : 0, clip, 6);
        } else if (auto* txt = dynamic_cast<engine::Text*>(g)) {
            if (!font_.loaded() || txt->text.empty()) continue;
            const Font::Align al = txt->alignment == engine::Text::Align::Left    ? Font::Align::Left
                                   : txt->alignment == engine::Text::Align::Right ? Font::Align::Right
                                                                                  : Font::Align::Center;
            // The glyph quads are relative to mn. A pressed label has a smaller box, so pressing
            // and releasing it each cause a new layout.
            const TextLayout& layout = LayoutText(txt, txt->fontSize * s * textScale_, mx - mn, al);
            const std::vector<Font::Quad>& quads = layout.quads;
            if (quads.empty()) continue;
            if (mask) {
                // One colour per glyph, numbered from 1 (0 is the cleared background).
                UiLook ul;
                ul.mode = 2;
                ul.size = mx - mn;
                const int label = static_cast<int>(mask->labels->size());
                mask->labels->push_back(MaskedLabel{txt, layout.usedSize, s});
                for (const auto& q : quads) {
                    mask->glyphLabel->push_back(label);
                    // Read after the push, so the first glyph gets 1. The number is split into
                    // bytes: 300 becomes red 44 and green 1, as 44 + 256 = 300. Three channels
                    // hold numbers up to 16777215.
                    const auto n = static_cast<std::uint32_t>(mask->glyphLabel->size());
                    ul.color =
                        glm::vec4(static_cast<float>(n & 255u) / 255.f, static_cast<float>((n >> 8) & 255u) / 255.f,
                                  static_cast<float>((n >> 16) & 255u) / 255.f, 1.f);
                    const glm::vec2 c[4] = {rotate(mn + q.min), rotate(mn + glm::vec2(q.max.x, q.min.y)),
                                            rotate(mn + q.max), rotate(mn + glm::vec2(q.min.x, q.max.y))};
                    const glm::vec2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
                    UiQuad(c, uv, ul);
                }
                UiAdd(fontTex_, clip, static_cast<GLsizei>(quads.size() * 6));
                continue;
            }
            // An outline of the opposite tone keeps every label readable on whatever lies under
            // it (sky, road, a light button): the glyphs drawn first a few times around their
            // place, then on top.
            const float lum = glm::dot(glm::vec3(txt->color), glm::vec3(0.3f, 0.59f, 0.11f));
            const glm::vec3 rim = lum > 0.5f ? glm::vec3(0.04f, 0.05f, 0.09f) : glm::vec3(1.f);
            const float reach = std::max(kOutlineMinPx, layout.usedSize * kOutlineShare);
            UiLook ul;
            ul.mode = 2;
            ul.size = mx - mn;
            // Passes 0 to 7 are the outline and pass 8 is the label itself. Depth testing is off,
            // so only this order keeps the glyphs on top. A label of 10 glyphs thus costs 90
            // quads.
            for (int pass = 0; pass <= kOutlineCopies; ++pass) {
                const bool outline = pass < kOutlineCopies;
                glm::vec2 off(0.f);
                if (outline) {
                    const float a = static_cast<float>(pass) * 6.2831853f / static_cast<float>(kOutlineCopies);
                    off = glm::vec2(std::cos(a), std::sin(a)) * reach;
                }
                // The outline shares the text's alpha, so both fade together.
                ul.color = outline ? glm::vec4(rim, txt->color.a) : txt->color;
                ul.gray = outline ? 0.f : look.gray;
                ul.pressed = !outline && look.pressed;
                for (const auto& q : quads) {
                    glm::vec2 c[4] = {rotate(mn + q.min), rotate(mn + glm::vec2(q.max.x, q.min.y)), rotate(mn + q.max),
                                      rotate(mn + glm::vec2(q.min.x, q.max.y))};
                    // Added after the rotation, so the copies stay evenly spread on the circle
                    // whatever the label's angle.
                    for (auto& p : c) p += off;
                    const glm::vec2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
                    UiQuad(c, uv, ul);
                }
                UiAdd(fontTex_, clip, static_cast<GLsizei>(quads.size() * 6));
            }
        }
    }

    GLC(glViewport)(vp.x, vp.y, width, height);
    GLC(glDisable)(GL_DEPTH_TEST);
    GLC(glDepthMask)(GL_FALSE);
    // The mask writes exact numbers: no blending.
    if (!mask) GLC(glEnable)(GL_BLEND);
    // Alpha uses its own factors so that coverage adds up in the target: 0.5 drawn over 0.5 leaves
    // 0.75.
    GLC(glBlendFuncSeparate)(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!uiBatches_.empty()) {
        UseProgram(uiProgram_);
        GLC(glUniform2f)(uiU_.screen, static_cast<float>(width), static_cast<float>(height));
        GLC(glUniform1i)(uiU_.mask, mask ? 1 : 0);
        BindVertexArray(uiVao_);
        GLC(glBindBuffer)(GL_ARRAY_BUFFER, uiVbo_);
        // All batches share this one upload and pick their part of it by first and count.
        GLC(glBufferData)
        (GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVerts_.size() * sizeof(float)), uiVerts_.data(), GL_STREAM_DRAW);
        GLC(glActiveTexture)(GL_TEXTURE0);
        UiClip current;
        // Starts at 0 because gathering may have bound other textures; the first textured batch
        // therefore binds its own.
        GLuint bound = 0;
        for (const UiBatch& b : uiBatches_) {
            // The scissor is touched only when the clip differs from the previous batch's.
            if (!(b.clip == current)) {
                if (b.clip.on) {
                    if (!current.on) GLC(glEnable)(GL_SCISSOR_TEST);
                    GLC(glScissor)(b.clip.x, b.clip.y, b.clip.w, b.clip.h);
                } else {
                    GLC(glDisable)(GL_SCISSOR_TEST);
                }
                current = b.clip;
            }
            if (b.tex && b.tex != bound) GLC(glBindTexture)(GL_TEXTURE_2D, bound = b.tex);
            ++gl::counts.draws;
            GLC(glDrawArrays)(GL_TRIANGLES, b.first, b.count);
        }
        // A clip left on would crop whatever is cleared or drawn after this pass.
        if (current.on) GLC(glDisable)(GL_SCISSOR_TEST);
    }
    // Blending goes off and depth testing and writing come back on, undoing what the pass set
    // above.
    GLC(glDisable)(GL_BLEND);
    GLC(glEnable)(GL_DEPTH_TEST);
    GLC(glDepthMask)(GL_TRUE);
}

}  // namespace render
