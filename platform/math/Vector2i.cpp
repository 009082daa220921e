#include "platform/math/Vector2i.h"

#include <ostream>

namespace platform {

// g++ 12 at -O2 reports a false -Wrestrict inside the inlined `"text" + std::string&&` (a fault
// of that release's string code, not of this one); it is silenced here only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
std::string Vector2i::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

std::ostream& operator<<(std::ostream& out, Vector2i v) {
    return out << v.ToString();
}

}  // namespace platform
