/*
 * Formats a ray as text; the stream operator goes through ToString, so both give identical output.
 */
#include "platform/math/Ray.h"

#include <fmt/format.h>

#include <ostream>

namespace platform {

std::string Ray::ToString() const {
    return fmt::format("Origin: {}, Dir: {}", origin_.ToString(), direction_.ToString());
}

std::ostream& operator<<(std::ostream& out, const Ray& ray) {
    return out << ray.ToString();
}

}  // namespace platform
