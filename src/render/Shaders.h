#pragma once
// Shader programs of the renderer. Sources are written once for GLSL 3.30 and GLSL ES 3.00.
#include <string>

#include "render/Gl.h"

namespace render {

/// The first of the nine per-instance attribute slots of the mesh program (model matrix
/// columns, normal matrix columns, tint, emission).
inline constexpr GLuint kInstanceAttrib = 4;

/// Compiles and links a program from the two stage bodies (the version line is prefixed);
/// throws std::runtime_error with the driver's log when it fails.
GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, const std::string& name);

struct Pixmap;
/// Uploads p as a mipmapped, linearly filtered RGBA texture with the given wrap mode.
GLuint UploadTexture(const Pixmap& p, GLint wrap);

namespace shaders {
// Meshes and shadow blobs: one program, the mode picked per draw.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// The canvases.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
}  // namespace shaders

}  // namespace render
