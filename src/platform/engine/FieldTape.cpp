/*
 * Compares field names for playback and tells where a walk left its recording.
 */
#include "platform/engine/FieldTape.h"

#include <cstring>

namespace citadel {

bool FieldPlayer::SameName(const char* a, const char* b) {
    // Null, a list element, matches only null; strcmp cannot take it.
    if (a == nullptr || b == nullptr) return a == b;
    return std::strcmp(a, b) == 0;
}

std::string FieldPlayer::StoppedAt() const {
    // A walk that ended early reports the first entry not taken.
    const char* name = broken ? stoppedAt : next < tape.size() ? tape[next].name : "";
    return name ? name : "(a list element)";
}

}  // namespace citadel
