/*
 * Waking sets a static flag that nothing here clears; until then each query logs a warning and
 * returns false.
 */
#include "runtime/scheduling/RunFromMain.h"

#include <string>

#include "platform/core/Log.h"

KELMO_REGISTER_TYPE(VeskaEngine::RunFromMain)

namespace VeskaEngine {

bool RunFromMain::_pDidRunFromMain() {
    if (!_didRunFromMain) platform::Log::Warning(std::string(LOG_TAG) + "Did not run from Main");
    return _didRunFromMain;
}

void RunFromMain::OnWake() { _didRunFromMain = true; }

}  // namespace VeskaEngine
