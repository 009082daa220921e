/*
 * Builds log text from the run-time type; exceptions outside the platform hierarchy are labelled
 * plain "Exception".
 */
#include "platform/core/Errors.h"

namespace platform {

std::string DescribeException(const std::exception& e) {
    if (auto* pe = dynamic_cast<const Exception*>(&e)) {
        return std::string(pe->TypeName()) + ": " + pe->what();
    }
    return std::string("Exception: ") + e.what();
}

}  // namespace platform
