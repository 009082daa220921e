#pragma once
// VeskaEngine::RunFromMain: a marker placed in the main scene. Once any one has woken, the
// application counts as started from its main scene for the rest of the run.

#include "platform/scene/Component.h"

namespace VeskaEngine {

class RunFromMain : public platform::Component {
    KELMO_OBJECT(RunFromMain, platform::Component, "VeskaEngine.RunFromMain")
public:
    static constexpr const char* LOG_TAG = "[RunFromMain] ";

    /// Whether a RunFromMain has woken; warns "[RunFromMain] Did not run from Main" when not.
    static bool _pDidRunFromMain();

protected:
    void OnWake() override;

private:
    static inline bool _didRunFromMain = false;
};

}  // namespace VeskaEngine
