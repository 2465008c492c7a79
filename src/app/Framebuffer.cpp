/*
 * Manages a colour texture and a depth buffer joined in one OpenGL framebuffer. Resize builds all
 * three objects anew and must succeed before Bind is of use; Release returns the object to its
 * empty state, both on destruction and after a refusal.
 */
#include "app/Framebuffer.h"

namespace citadel {

Framebuffer::~Framebuffer() { Release(); }

std::string Framebuffer::Resize(glm::ivec2 newSize) {
    // The size alone is not enough: an object without storage has size zero and id 0, and must
    // still go on to allocate.
    if (newSize == size && framebuffer) return "";
    Release();
    size = newSize;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Linear, so that a blur pass may sample between texels; clamped, so that edges do not wrap around.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE) return "";
    // Release zeroes `size`, so the message below is built from `newSize`.
    Release();
    return "the driver refuses a " + std::to_string(newSize.x) + "x" + std::to_string(newSize.y) + " framebuffer";
}

void Framebuffer::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.x, size.y);
}

// OpenGL ignores the name 0 in these calls, so releasing twice or before any Resize does nothing.
void Framebuffer::Release() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &texture);
    framebuffer = depth = texture = 0;
    size = glm::ivec2(0);
}

}  // namespace citadel
