/*
 * Polls the Escape key once per frame and raises a static event for it unless the key is disabled.
 * Blocks enter through the static BlockBackButton, pass to the registered handler and end in its
 * request object, which writes the disabled flag that the polling checks. That object is created
 * on waking, so blocks asked for before then have no effect.
 */
#include "ui/screens/BackButtonHandler.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/DeviceInput.h"

KELMO_REGISTER_TYPE(BackButtonHandler)

void BackButtonHandler::Reflect(platform::TypeBuilder<BackButtonHandler>& t) {
    (void)t;
}

platform::Event<bool&>& BackButtonHandler::_pOnDeviceBackButtonPressed() {
    static platform::Event<bool&> event;
    return event;
}

void BackButtonHandler::OnWake() {
    if (_instance) {
        platform::Log::Error(std::string(LOG_TAG) + "Instance already exists");
        // A duplicate leaves before creating its request object and never replaces the registered
        // handler.
        platform::Destroy(platform::Ref<platform::Object>(this));
        return;
    }
    _instance = platform::Ref<BackButtonHandler>(this);
    // The requests call back into this handler, which owns them, so they are destroyed along with
    // it.
    _backButtonDisableRequests = std::make_unique<BooleanStateRequests>(
        BooleanStateRequests::DSetState(*this, &BackButtonHandler::SetBackButtonDisabled),
        BooleanStateRequests::DGetState(*this, &BackButtonHandler::_pIsBackButtonDisabled), false,
        BooleanStateRequests::ERequestField::SOURCE);
}

void BackButtonHandler::OnDestroy() {
    // Compared by id so that a duplicate being destroyed does not unregister the real handler.
    if (_instance.IsSet() && _instance.InstanceId() == InstanceId())
        _instance = {};
}

void BackButtonHandler::HandleDeviceBackButton() {
    if (_isBackButtonDisabled)
        return;
    if (platform::DeviceInput::KeyWentDown(platform::Key::Escape))
        OnDeviceBackButtonPressed();
}

void BackButtonHandler::OnDeviceBackButtonPressed() {
    // Starts false for each press, so nothing carries over from the one before; the final value is
    // not read here.
    bool isHandled = false;
    _pOnDeviceBackButtonPressed().Raise(isHandled);
}

void BackButtonHandler::BlockBackButton(bool wantBlocked, const BooleanStateRequests::Source& source) {
    if (!_instance) {
        platform::Log::Warning(std::string(LOG_TAG) + "BlockBackButton: No handler");
        return;
    }
    _instance->BlockBackButtonInternal(wantBlocked, source);
}

void BackButtonHandler::BlockBackButtonInternal(bool wantBlocked,
                                                const BooleanStateRequests::Source& source) {
    if (!_backButtonDisableRequests)
        return;
    platform::Log::Info(std::string(LOG_TAG) + "BlockBackButton: " + (wantBlocked ? "True" : "False") + ", " +
                        (source.IsNull() ? std::string() : source.ToString()));
    // Each source asks with the same priority, 0, so none can outrank another.
    _backButtonDisableRequests->RequestState(wantBlocked, source, 0, true);
}
