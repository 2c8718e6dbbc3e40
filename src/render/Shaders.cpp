/*
 * Holds the GLSL text of the mesh, particle and canvas programs, and has the code that turns such
 * text into linked GL programs and pixmaps into mipmapped textures. A program is built by
 * compiling its two stages, tying attribute names to fixed slots and linking; a failure at either
 * point ends in a std::runtime_error carrying the driver's log. The mesh shaders pick their look
 * from a mode uniform, set per draw, while the canvas shaders read the mode from vertex data, so
 * elements of different looks can share one draw. Both functions need a current GL context and
 * hand the new GL name to the caller, keeping no record of it.
 */
#include "render/Shaders.h"

#include <stdexcept>
#include <vector>

#include "render/Pixmap.h"

namespace render {

namespace {
// Joins the version prefix and the body, compiles one stage and returns the shader name, which the
// caller must delete. A failed compile throws, so a returned name always belongs to a compiled
// shader. The name argument only labels the error message.
GLuint Compile(GLenum stage, const char* body, const std::string& name) {
    // The bodies have no #version line of their own, and GLSL wants that directive ahead of any
    // other code, so the prefix has to come first.
    const std::string src = std::string(SMASHWAY_GLSL_VERSION) + body;
    const char* p = src.c_str();
    GLuint s = GLC(glCreateShader)(stage);
    // The null length array tells GL that the string ends at its null character. GL copies the
    // source during this call, so src may go out of scope afterwards.
    GLC(glShaderSource)(s, 1, &p, nullptr);
    GLC(glCompileShader)(s);
    GLint ok = 0;
    GLC(glGetShaderiv)(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        GLC(glGetShaderiv)(s, GL_INFO_LOG_LENGTH, &len);
        // One byte more than the reported length, all zero, keeps the text terminated even when
        // the driver reports a length of 0 and writes nothing.
        std::vector<char> log(static_cast<std::size_t>(len) + 1, '\0');
        GLC(glGetShaderInfoLog)(s, len, nullptr, log.data());
        GLC(glDeleteShader)(s);
        throw std::runtime_error("shader " + name + ": " + log.data());
    }
    return s;
}
}  // namespace

// The stage suffix added to name shows up in the exception: a program called "x" whose fragment
// stage fails reports "shader x.frag: " and then the log, while a link failure reports "program x:
// ".
GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, const std::string& name) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, name + ".vert");
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, name + ".frag");
    GLuint p = GLC(glCreateProgram)();
    GLC(glAttachShader)(p, vs);
    GLC(glAttachShader)(p, fs);
    // Fixed attribute slots so one vertex layout serves every program.
    GLC(glBindAttribLocation)(p, 0, "aPos");
    // Slot bindings take effect only at the next link, so they all have to stand before
    // glLinkProgram. Binding a name the program does not use is no error, which lets one list
    // serve programs with different inputs.
    GLC(glBindAttribLocation)(p, 1, "aNormal");
    GLC(glBindAttribLocation)(p, 2, "aUv");
    GLC(glBindAttribLocation)(p, 3, "aColor");
    // Per instance (meshes): model matrix columns, normal matrix columns, tint, emission.
    const char* const instance[] = {"iModel0",  "iModel1",  "iModel2", "iModel3",  "iNormal0",
                                    "iNormal1", "iNormal2", "iColor",  "iEmission"};
    // The order of the names is the layout: entry i lands in slot kInstanceAttrib + i, so
    // iNormal0, at index 4, gets kInstanceAttrib + 4. Reordering them means changing the instance
    // attribute pointers to match. Matrices travel as separate columns, one slot each.
    for (GLuint i = 0; i < 9; ++i) GLC(glBindAttribLocation)(p, kInstanceAttrib + i, instance[i]);
    // Per vertex (canvas): the element's rect, look and uv rect; no program has both sets.
    GLC(glBindAttribLocation)(p, 4, "aRect");
    GLC(glBindAttribLocation)(p, 5, "aLook");
    GLC(glBindAttribLocation)(p, 6, "aUvRect");
    GLC(glLinkProgram)(p);
    // The linked program no longer needs the shader objects. As they are still attached, GL only
    // marks them here and frees them together with the program.
    GLC(glDeleteShader)(vs);
    GLC(glDeleteShader)(fs);
    GLint ok = 0;
    GLC(glGetProgramiv)(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        GLC(glGetProgramiv)(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len) + 1, '\0');
        GLC(glGetProgramInfoLog)(p, len, nullptr, log.data());
        // The log is already copied into our own buffer, so the program can go before the message
        // is built.
        GLC(glDeleteProgram)(p);
        throw std::runtime_error("program " + name + ": " + log.data());
    }
    return p;
}

namespace shaders {

// Modes: 0 lit, 1 unlit, 2 fury overlay, 3 water, 4 ground shadow blob.
const char* const kMeshVertex = R"(
in vec3 aPos;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
in vec4 iModel0;
in vec4 iModel1;
in vec4 iModel2;
in vec4 iModel3;
in vec3 iNormal0;
in vec3 iNormal1;
in vec3 iNormal2;
in vec4 iColor;
in vec4 iEmission;
uniform mat4 uViewProj;
uniform int uMode;
uniform float uTime;
uniform vec2 uTiling;
uniform vec2 uOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vTint;
flat out vec4 vEmission;
void main() {
    vec3 p = aPos;
    if (uMode == 2) p += aNormal * 0.035;
    vec4 w = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(p, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    if (uMode == 3) {
        float a = w.x * 0.45 + uTime * 1.3;
        float b = w.z * 0.35 + uTime * 0.9;
        w.y += sin(a) * 0.09 + cos(b) * 0.07;
        n = normalize(vec3(-cos(a) * 0.04, 1.0, sin(b) * 0.025));
    }
    vWorld = w.xyz;
    vNormal = n;
    vUv = aUv * uTiling + uOffset;
    vColor = aColor;
    vTint = iColor;
    vEmission = iEmission;
    gl_Position = uViewProj * w;
}
)";

// Blobs (mode 4) and the overlay (mode 2) return early and so get neither emission nor fog; unlit
// surfaces get both. Normals facing away from the camera are flipped so both sides of a face shade
// alike, except on water, which keeps its wave normal. Wrapped light reaches past the terminator:
// a dot of 1 gives 1, 0 gives 0.45 / 1.45 = 0.31, and -0.45 gives 0. With uCalm at 0 the overlay's
// brightness factor swings between 1.2 and 2.0; at 1 it stays between 1.54 and 1.66.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vTint;
flat in vec4 vEmission;
uniform int uMode;
uniform sampler2D uTex;
uniform int uHasTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCamPos;
uniform float uTime;
uniform float uCalm;
out vec4 fragColor;
vec3 applyFog(vec3 c) {
    float d = length(vWorld - uCamPos);
    float f = 1.0 - exp(-pow(d * uFogDensity, 2.0));
    return mix(c, uFogColor, clamp(f, 0.0, 1.0));
}
void main() {
    if (uMode == 4) {
        float r = length(vUv - vec2(0.5)) * 2.0;
        float a = smoothstep(1.0, 0.2, r) * vTint.a;
        fragColor = vec4(0.0, 0.0, 0.0, a);
        return;
    }
    vec4 base = vTint * vColor;
    if (uHasTex == 1) base *= texture(uTex, vUv);
    vec3 n = normalize(vNormal);
    if (dot(n, uCamPos - vWorld) < 0.0 && uMode != 3) n = -n;
    if (uMode == 2) {
        // Reduce flashing: the bands crawl and barely change the glow.
        float pace = mix(1.0, 0.2, uCalm);
        float swing = mix(1.0, 0.15, uCalm);
        float band = 0.5 + 0.5 * sin(vWorld.y * 9.0 - uTime * 9.0 * pace + sin(vWorld.x * 5.0 + uTime * 3.0 * pace));
        float rim = 1.0 - abs(dot(n, normalize(uCamPos - vWorld)));
        float a = clamp(0.425 + (band - 0.5) * 0.35 * swing + rim * 0.5, 0.0, 1.0) * base.a;
        fragColor = vec4(base.rgb * (1.6 + (band - 0.5) * 0.8 * swing), a);
        return;
    }
    vec3 c;
    if (uMode == 1) {
        c = base.rgb;
    } else {
        // Wrapped diffuse and a sky/ground ambient keep the shading soft.
        float wrap = clamp((dot(n, -uLightDir) + 0.45) / 1.45, 0.0, 1.0);
        vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
        c = base.rgb * (ambient * 0.55 + uLightColor * wrap * 0.75);
        if (uMode == 3) {
            float ripple = sin(vWorld.x * 2.1 + uTime * 1.7) * sin(vWorld.z * 1.7 - uTime * 1.1);
            vec3 v = normalize(uCamPos - vWorld);
            float fres = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0);
            c = mix(c, uSkyColor, fres * 0.6) + vec3(0.08) * smoothstep(0.6, 1.0, ripple);
            vec3 h = normalize(-uLightDir + v);
            c += uLightColor * pow(clamp(dot(n, h), 0.0, 1.0), 60.0) * 0.6;
        }
    }
    c += vEmission.rgb;
    fragColor = vec4(applyFog(c), base.a);
}
)";

// Particles: soft round puffs. A program of their own: their discard would keep the
// software rasteriser from testing depth before it shades the meshes, and every puff pixel
// would pay for the mesh program's inputs.
const char* const kParticleVertex = R"(
in vec3 aPos;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Positions arrive in world space, so fog distance needs no model matrix. The fog formula repeats
// the one in the mesh shader and must change with it, or puffs would stand out from the meshes
// around them: distance times density of 0.5 gives 1 - exp(-0.25) = 0.22 of the fog colour. Fog
// alters the colour and leaves alpha alone.
const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCamPos;
out vec4 fragColor;
void main() {
    float r = length(vUv - vec2(0.5)) * 2.0;
    float a = smoothstep(1.0, 0.35, r) * vColor.a;
    if (a < 0.01) discard;
    float d = length(vWorld - uCamPos);
    float f = clamp(1.0 - exp(-pow(d * uFogDensity, 2.0)), 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uFogColor, f), a);
}
)";

// Every element of the canvases in one stream: each vertex carries its element's look.
// Modes: 0 sprite texture, 1 rounded rectangle, 2 text (coverage in red), 3 button, 4 panel.
// Fill methods: -1 none, 0 horizontal, 1 vertical, 2 radial from the top, clockwise.
const char* const kUiVertex = R"(
in vec2 aPos;
in vec2 aUv;
in vec4 aColor;
in vec4 aRect;
in vec4 aLook;
in vec4 aUvRect;
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vRect;
flat out vec2 vLook;
flat out ivec2 vMode;
flat out vec4 vUvRect;
void main() {
    vUv = aUv;
    vColor = aColor;
    vRect = aRect;
    vLook = aLook.xy;
    vMode = ivec2(aLook.zw);
    vUvRect = aUvRect;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, aPos.y / uScreen.y * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vRect;   // size in pixels, corner radius, fill amount
flat in vec2 vLook;   // gray, pressed
flat in ivec2 vMode;  // mode, fill method
flat in vec4 vUvRect;
uniform sampler2D uTex;
uniform int uMask;  // 1: the text mask (glyph numbers, black where an element hides)
out vec4 fragColor;
float roundBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    int mode = vMode.x;
    int fillMethod = vMode.y;
    vec2 rectSize = vRect.xy;
    float fill = vRect.w;
    float gray = vLook.x;
    float pressed = vLook.y;
    if (fillMethod == 0 && vUv.x > fill) discard;
    if (fillMethod == 1 && vUv.y > fill) discard;
    if (fillMethod == 2) {
        vec2 d = vUv - vec2(0.5);
        float ang = atan(d.x, d.y);
        if (ang < 0.0) ang += 6.2831853;
        if (ang > fill * 6.2831853) discard;
    }
    vec4 c;
    vec2 px = (vUv - vec2(0.5)) * rectSize;
    float r = min(vRect.z, min(rectSize.x, rectSize.y) * 0.5);
    if (mode == 0) {
        vec2 uv = mix(vUvRect.xy, vUvRect.zw, vUv);
        c = texture(uTex, uv) * vColor;
    } else if (mode == 2) {
        vec2 uv = mix(vUvRect.xy, vUvRect.zw, vUv);
        c = vec4(vColor.rgb, vColor.a * texture(uTex, uv).r);
    } else {
        float d = roundBox(px, rectSize * 0.5, r);
        float a = clamp(0.5 - d, 0.0, 1.0);
        vec3 rgb = vColor.rgb;
        if (mode == 3) {
            // A lip at the bottom and a sheen at the top read as a raised button.
            float lip = smoothstep(-rectSize.y * 0.5 + 14.0 * (1.0 - pressed), -rectSize.y * 0.5 + 12.0 * (1.0 - pressed) - 2.0, px.y);
            rgb = mix(rgb, rgb * 0.62, lip);
            rgb += vec3(0.12) * smoothstep(0.0, rectSize.y * 0.5, px.y) * (1.0 - pressed);
        } else if (mode == 4) {
            float edge = smoothstep(-6.0, -2.0, d);
            rgb = mix(rgb, rgb * 0.7, edge);
        }
        c = vec4(rgb, vColor.a * a);
    }
    if (pressed > 0.5) c.rgb *= 0.82;
    if (gray > 0.0) {
        float g = dot(c.rgb, vec3(0.3, 0.59, 0.11));
        c.rgb = mix(c.rgb, vec3(g) * 0.8, gray);
    }
    if (uMask == 1) {
        if (c.a < 0.5) discard;
        fragColor = mode == 2 ? vec4(vColor.rgb, 1.0) : vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    if (c.a < 0.003) discard;
    fragColor = c;
}
)";

}  // namespace shaders

// Creates a texture with a full mip chain and the same wrap mode on both axes. It stays bound to
// GL_TEXTURE_2D on the active unit, replacing what was bound there, so a caller that tracks
// bindings must allow for that.
GLuint UploadTexture(const Pixmap& p, GLint wrap) {
    GLuint t = 0;
    GLC(glGenTextures)(1, &t);
    GLC(glBindTexture)(GL_TEXTURE_2D, t);
    // Four bytes per pixel keep each row a multiple of 4 bytes, which fits GL's default unpack
    // alignment at any width. The first row of the pixmap becomes v = 0.
    GLC(glTexImage2D)(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    // The smaller levels are made here: the driver's own glGenerateMipmap compiles a blit of
    // its own on a software renderer, which the first frame would wait for.
    Pixmap level = HalfSize(p);
    // GL expects each level to halve the sides, rounded down and not below 1, until 1 by 1: an 8
    // by 4 image needs 4 by 2, 2 by 1 and 1 by 1. The width test ends the loop should HalfSize
    // return an empty pixmap.
    for (GLint i = 1; level.width > 0; ++i) {
        GLC(glTexImage2D)
        (GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.rgba.data());
        // The 1 by 1 level is the last one GL accepts for the chain, so the loop leaves before
        // halving again.
        if (level.width == 1 && level.height == 1) break;
        level = HalfSize(level);
    }
    // This filter reads between mip levels, so it depends on the complete chain built above; with
    // a level absent the texture would count as incomplete and sample as black.
    GLC(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    GLC(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLC(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    GLC(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

}  // namespace render
