#pragma once
// BackButtonHandler: the single source of the device back key. Polled once per frame; a press
// raises the static `_pOnDeviceBackButtonPressed` with one "handled" flag shared by reference,
// so each handler sees what earlier ones left (subscription order). Any number of sources may
// block the key; it is ignored while at least one block is held, and a press in a blocked frame
// is lost. One handler per scene: a second one logs an error and removes its own component.
// The static event outlives every handler.

#include <memory>

#include "foundation/requests/BooleanStateRequests.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

class BackButtonHandler : public platform::Component {
    KELMO_OBJECT(BackButtonHandler, platform::Component, "BackButtonHandler")
public:
    static constexpr const char* LOG_TAG = "[BackButtonHandler] ";
    using DOnDeviceBackButtonPressed = platform::Delegate<void(bool&)>;

    static void Reflect(platform::TypeBuilder<BackButtonHandler>& t);

    /// The live handler, or empty.
    static const platform::Ref<BackButtonHandler>& _pInstance() { return _instance; }
    static void _pInstance(const platform::Ref<BackButtonHandler>& value) { _instance = value; }
    static platform::Event<bool&>& _pOnDeviceBackButtonPressed();

    /// Adds (`wantBlocked`) or withdraws the block held by `source`; without a handler, a warning.
    static void BlockBackButton(bool wantBlocked, const BooleanStateRequests::Source& source);

    bool _pIsBackButtonDisabled() const { return _isBackButtonDisabled; }

protected:
    void OnWake() override;
    void OnFrame() override { HandleDeviceBackButton(); }
    void OnDestroy() override;

private:
    void HandleDeviceBackButton();
    void OnDeviceBackButtonPressed();
    void SetBackButtonDisabled(bool value) { _isBackButtonDisabled = value; }
    void BlockBackButtonInternal(bool wantBlocked, const BooleanStateRequests::Source& source);

    static inline platform::Ref<BackButtonHandler> _instance;
    std::unique_ptr<BooleanStateRequests> _backButtonDisableRequests;
    bool _isBackButtonDisabled = false;
};
