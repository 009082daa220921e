/*
 * Builds the "(x, y)" text of an integer pair; streaming goes through the same function.
 */
#include "platform/math/Vector2i.h"

#include <ostream>

namespace platform {

std::string Vector2i::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

std::ostream& operator<<(std::ostream& out, Vector2i v) {
    return out << v.ToString();
}

}  // namespace platform
