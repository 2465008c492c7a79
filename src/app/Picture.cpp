/*
 * Bounds-checked pixel reads from a frame in memory, and its export as a PNG file through a copy
 * with the rows reversed.
 */
#include "app/Picture.h"

#include <cstring>

#include <stb/stb_image_write.h>

namespace citadel {

bool Picture::Contains(glm::ivec2 pixel) const {
    return pixel.x >= 0 && pixel.y >= 0 && pixel.x < size.x && pixel.y < size.y;
}

glm::vec4 Picture::At(glm::ivec2 pixel) const {
    if (!Contains(pixel)) return glm::vec4(0.0f);
    // Four bytes a pixel, row after row: in a picture 10 wide, pixel (3, 2) starts at (2 * 10 + 3)
    // * 4 = 92.
    const size_t at = (static_cast<size_t>(pixel.y) * static_cast<size_t>(size.x) + static_cast<size_t>(pixel.x)) * 4;
    return glm::vec4(rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]) / 255.0f;
}

std::string Picture::WritePng(const std::string& path) const {
    const size_t row = static_cast<size_t>(size.x) * 4;
    std::vector<uint8_t> flipped(rgba.size());
    for (size_t y = 0; y < static_cast<size_t>(size.y); ++y)
        std::memcpy(&flipped[y * row], &rgba[(static_cast<size_t>(size.y) - 1 - y) * row], row);
    if (stbi_write_png(path.c_str(), size.x, size.y, 4, flipped.data(), static_cast<int>(row)) == 0)
        return "cannot write the screenshot to '" + path + "'";
    return "";
}

}  // namespace citadel
