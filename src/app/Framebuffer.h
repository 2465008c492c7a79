#pragma once

#include <string>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

namespace citadel {

// An off-screen picture to draw into: an RGBA colour texture (sampled by later passes, read back by screenshots)
// with a depth buffer. Needs a current OpenGL context for its whole life.
class Framebuffer {
public:
    Framebuffer() = default;
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;
    ~Framebuffer();

    // (Re)allocates the storage when the size changed; returns why the driver refused it, or an empty string.
    std::string Resize(glm::ivec2 size);
    // Binds it for drawing, with the viewport covering it.
    void Bind() const;

    GLuint Id() const { return framebuffer; }
    GLuint Texture() const { return texture; }
    glm::ivec2 Size() const { return size; }

private:
    void Release();

    GLuint framebuffer = 0;
    GLuint texture = 0;
    GLuint depth = 0;
    glm::ivec2 size{0};
};

}  // namespace citadel
