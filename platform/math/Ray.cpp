#include "platform/math/Ray.h"

#include <ostream>

namespace platform {

std::string Ray::ToString() const { return "Origin: " + origin_.ToString() + ", Dir: " + direction_.ToString(); }

std::ostream& operator<<(std::ostream& out, const Ray& ray) { return out << ray.ToString(); }

}  // namespace platform
