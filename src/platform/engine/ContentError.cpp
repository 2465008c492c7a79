/*
 * Joins an error's parts into one line, leaving out a zero line and an empty path.
 */
#include "platform/engine/ContentError.h"

namespace citadel {

std::string ContentError::Text() const {
    std::string text = file;
    if (line > 0) text += ":" + std::to_string(line);
    text += ": ";
    if (!fieldPath.empty()) text += fieldPath + ": ";
    return text + message;
}

}  // namespace citadel
