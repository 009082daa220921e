/*
 * Keeps one call log for the whole process, created on first use; entries stay until a test clears
 * them.
 */
#include "tests/support/Recorder.h"

namespace kelmo::test {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

}  // namespace kelmo::test
