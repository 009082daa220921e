/*
 * Runs the sign-in state machine around the hooks a concrete service supplies. Requests set a
 * transitional state, call the hook, then derive the settled state from `_pIsSignedIn` through
 * `SetSignedInOrOut`, which also raises the change event. `Initialize` adds a save handler that
 * records whether the user is signed in, and uses the record from earlier to start an automatic
 * sign-in.
 */
#include "diagnostics/device/SignInService.h"

#include <cstdint>
#include <utility>

#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "runtime/savedata/SaveDataFacade.h"

namespace VeskaEngine {

namespace {
using SaveData::SaveDataFacade;
}  // namespace

SignInService::~SignInService() {
    // The handler is known by this service's address: drop it before the address can be reused.
    if (_saveHandlerAdded)
        SaveDataFacade::_pOnSave().Unsubscribe(
            platform::Delegate<void()>::Keyed(reinterpret_cast<std::uintptr_t>(this), [] {}));
}

std::string SignInService::ToString() const {
    return "SignInService( " + _pServiceShortName() + ")";
}

std::string SignInService::NameOf(ESignInState state) {
    switch (state) {
        case ESignInState::NULL_:
            return "NULL";
        case ESignInState::SIGNED_IN:
            return "SIGNED_IN";
        case ESignInState::SIGNED_OUT:
            return "SIGNED_OUT";
        case ESignInState::SIGNING_IN:
            return "SIGNING_IN";
        case ESignInState::SIGNING_OUT:
            return "SIGNING_OUT";
    }
    return std::to_string(static_cast<int>(state));
}

// A query can itself change the state and raise the event, when the service's own view has changed
// since the last one.
SignInService::ESignInState SignInService::_pSignInState() {
    // A running request keeps its state until its completion derives the state again.
    if (_signInState != ESignInState::SIGNING_IN && _signInState != ESignInState::SIGNING_OUT)
        SetSignedInOrOut();
    return _signInState;
}

bool SignInService::_pCanSignIn() {
    return _pSignInState() == ESignInState::SIGNED_OUT;
}

bool SignInService::_pCanSignOut() {
    return _pSignInState() == ESignInState::SIGNED_IN && SupportsFeature(EFeatures::SIGN_OUT);
}

bool SignInService::_pIsBusy() {
    const ESignInState state = _pSignInState();
    return state == ESignInState::SIGNING_IN || state == ESignInState::SIGNING_OUT;
}

bool SignInService::SupportsAnyFeatures(EFeatures features) const {
    return (static_cast<int>(_pFeatures()) & static_cast<int>(features)) != 0;
}

// With features SIGN_OUT and USER_IMAGE (5), asking for SIGN_OUT and USER_NAME (3) gives 5 & 3 =
// 1: true for any, false for all. NONE is false for any and true for all.
bool SignInService::SupportsAllFeatures(EFeatures features) const {
    return (static_cast<int>(_pFeatures()) & static_cast<int>(features)) == static_cast<int>(features);
}

// The key's presence is the whole record; its value is not read, which is why signing out deletes
// it instead of writing false.
bool SignInService::_pWasSignedIn() const {
    return SaveDataFacade::HasKey(_pSignedInStateSaveKey());
}

void SignInService::SetSignedInOrOut() {
    const ESignInState before = _signInState;
    _signInState = _pIsSignedIn() ? ESignInState::SIGNED_IN : ESignInState::SIGNED_OUT;
    // The state is assigned first, so listeners read the new one. A failed sign-in raises the
    // event too, going from SIGNING_IN back to SIGNED_OUT.
    if (_signInState != before)
        _onSignInStateChanged.Raise();
}

void SignInService::Initialize(std::function<void()> onResult) {
    // Once per service, known by its address, so that a second Initialize does not save twice
    // and the destructor can drop it.
    if (!_saveHandlerAdded) {
        SaveDataFacade::_pOnSave().Subscribe(platform::Delegate<void()>::Keyed(
            reinterpret_cast<std::uintptr_t>(this), [this] { SaveSignedInState(); }));
        _saveHandlerAdded = true;
    }
    _Initialize([this, onResult = std::move(onResult)] {
        SetSignedInOrOut();
        if (_pWasSignedIn() && _pCanSignIn()) {
            // `SignIn` takes over `onResult`; the return keeps it from being called a second time
            // below.
            SignIn(true, onResult);
            return;
        }
        if (onResult)
            onResult();
    });
}

void SignInService::SignIn(bool isAutoSignIn, std::function<void()> onResult) {
    if (_signInState != ESignInState::SIGNED_OUT) {
        platform::Log::Error(LOG_TAG() + "SignIn: Unexpected sign in state:" + NameOf(_signInState));
        if (onResult)
            onResult();
        return;
    }
    // Set before the hook, because the hook may complete at once; setting it afterwards would
    // overwrite the derived state and leave the service busy.
    _signInState = ESignInState::SIGNING_IN;
    _SignIn(isAutoSignIn, [this, onResult = std::move(onResult)] {
        SetSignedInOrOut();
        if (onResult)
            onResult();
    });
}

void SignInService::SignOut() {
    if (_signInState != ESignInState::SIGNED_IN) {
        platform::Log::Error(LOG_TAG() + "SignOut: Unexpected sign in state:" + NameOf(_signInState));
        return;
    }
    _signInState = ESignInState::SIGNING_OUT;
    _SignOut();
    // Derived as soon as `_SignOut` returns, so a service that still reports a user then goes back
    // to SIGNED_IN.
    SetSignedInOrOut();
}

void SignInService::SaveSignedInState() {
    if (_pIsSignedIn())
        SaveDataFacade::SetBool(_pSignedInStateSaveKey(), true);
    else
        SaveDataFacade::DeleteKey(_pSignedInStateSaveKey());
}

}  // namespace VeskaEngine
