#pragma once
// ScreenFlowInit: a start-up job that shows a named screen in the main flow and finishes at once
// (it does not wait for the show). While any requester holds `DisableAll`, every such job that
// starts skips its show. Without a registered screen facade it logs an error and finishes, so
// start-up never hangs on it.

#include <string>

#include "foundation/requests/BooleanStateRequests.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "runtime/startup/InitialisationObject.h"
#include "ui/screens/ScreenBase.h"

class ScreenFlowInit : public InitialisationObject {
    KELMO_OBJECT(ScreenFlowInit, InitialisationObject, "ScreenFlowInit")
public:
    static constexpr const char* LOG_TAG = "[ScreenFlowInit] ";

    static void Reflect(platform::TypeBuilder<ScreenFlowInit>& t);

    void startInitialising() override;
    static void DisableAll(const BooleanStateRequests::Source& requester);
    static void ReenableAll(const BooleanStateRequests::Source& requester);
    static bool _pIsDisableAll() { return _isDisableAll; }

    // Designer fields.
    std::string _screenName;
    platform::Ref<ScreenBase<>> _screenTemplateEditorOnly;
    bool _doClearHistory = false;

private:
    static BooleanStateRequests& DisableAddRequests();
    static void SetDisableAll(bool value) { _isDisableAll = value; }
    static bool GetDisableAll() { return _isDisableAll; }
    static inline bool _isDisableAll = false;
};
