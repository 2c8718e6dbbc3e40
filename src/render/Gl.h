#pragma once
// The one place that picks the GL header: desktop OpenGL 3.3 core or WebGL2 (GLES 3.0).
// Every call the renderer makes exists in both.
#if defined(__EMSCRIPTEN__) || defined(SMASHWAY_GLES)
#include <GLES3/gl3.h>
// Both precisions are set: WebGL links a program only when a uniform used by both stages has
// the same precision in each, and the stages' int defaults differ.
#define SMASHWAY_GLSL_VERSION "#version 300 es\nprecision highp float;\nprecision highp int;\n"
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#define SMASHWAY_GLSL_VERSION "#version 330 core\n"
#endif

namespace render::gl {
/// What the renderer asked of GL, counted at its own call sites (every call goes through
/// GLC); the renderer takes the difference over a frame into its FrameStats.
struct Counts {
    long calls = 0;
    long draws = 0;
    long uniformLookups = 0;
    long vertexArrayBinds = 0;
    long programBinds = 0;
};
inline Counts counts;
}  // namespace render::gl

/// Wraps one GL entry point of the renderer's: GLC(glDrawArrays)(mode, first, count).
#define GLC(fn) (++::render::gl::counts.calls, fn)
