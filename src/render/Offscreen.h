#pragma once
// A framebuffer of any size to draw into without a visible window (screenshots, tests,
// benchmarks, where the screen may be smaller than the frame).
#include "render/Gl.h"

namespace render {

class Offscreen {
public:
    Offscreen(int width, int height);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;
    void Bind() const;
    static void Unbind();
    int width() const { return width_; }
    int height() const { return height_; }
    bool complete() const { return complete_; }

private:
    int width_, height_;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    bool complete_ = false;
};

}  // namespace render
