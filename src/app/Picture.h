#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace citadel {

// A rendered frame in memory: RGBA bytes, rows from the bottom up as OpenGL reads them, so that a pixel's
// coordinates are those of `Screen` and `Camera::WorldToScreenPoint`.
class Picture {
public:
    Picture() = default;
    Picture(glm::ivec2 size, std::vector<uint8_t> rgba) : size(size), rgba(std::move(rgba)) {}

    glm::ivec2 Size() const { return size; }
    bool Contains(glm::ivec2 pixel) const;
    // The colour at a pixel, each channel 0..1; black outside the picture.
    glm::vec4 At(glm::ivec2 pixel) const;

    // Writes a PNG file, top row first as image files keep them; returns why it could not, or an empty string.
    std::string WritePng(const std::string& path) const;

private:
    glm::ivec2 size{0};
    std::vector<uint8_t> rgba;
};

}  // namespace citadel
