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
