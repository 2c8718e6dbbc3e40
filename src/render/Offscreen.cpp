/*
 * Builds one colour and one depth renderbuffer of the same size, joins them in a framebuffer and
 * frees all three on destruction. Drawing goes between Bind and Unbind, and every step,
 * destruction included, needs the GL context current.
 */
#include "render/Offscreen.h"

namespace render {

Offscreen::Offscreen(int width, int height) : width_(width), height_(height) {
    GLC(glGenRenderbuffers)(1, &color_);
    GLC(glBindRenderbuffer)(GL_RENDERBUFFER, color_);
    GLC(glRenderbufferStorage)(GL_RENDERBUFFER, GL_RGBA8, width, height);
    GLC(glGenRenderbuffers)(1, &depth_);
    GLC(glBindRenderbuffer)(GL_RENDERBUFFER, depth_);
    GLC(glRenderbufferStorage)(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    GLC(glGenFramebuffers)(1, &fbo_);
    GLC(glBindFramebuffer)(GL_FRAMEBUFFER, fbo_);
    GLC(glFramebufferRenderbuffer)(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    GLC(glFramebufferRenderbuffer)(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    complete_ = GLC(glCheckFramebufferStatus)(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    GLC(glBindFramebuffer)(GL_FRAMEBUFFER, 0);
}

Offscreen::~Offscreen() {
    GLC(glDeleteFramebuffers)(1, &fbo_);
    GLC(glDeleteRenderbuffers)(1, &color_);
    GLC(glDeleteRenderbuffers)(1, &depth_);
}

void Offscreen::Bind() const {
    GLC(glBindFramebuffer)(GL_FRAMEBUFFER, fbo_);
    // Unbind does not put the old viewport back, so drawing to the window afterwards must set its
    // own.
    GLC(glViewport)(0, 0, width_, height_);
}

void Offscreen::Unbind() { GLC(glBindFramebuffer)(GL_FRAMEBUFFER, 0); }

}  // namespace render
