/*
 * Formats an integer pair as text such as "(3, -4)", which the stream operator reuses.
 */
#include "platform/math/Vector2Int.h"

#include <ostream>

namespace platform {

std::string Vector2Int::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

std::ostream& operator<<(std::ostream& out, Vector2Int v) {
    return out << v.ToString();
}

}  // namespace platform
