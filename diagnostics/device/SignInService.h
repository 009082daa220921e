#pragma once
// SignInService: the base of a sign-in to an outside account service. The base holds the
// sign-in state machine, remembers across runs whether the user was signed in (the boolean
// "SIGNED_IN_" + short name in the save facade's global group, written on every save while
// signed in and deleted otherwise), signs in again automatically after `Initialize` when the
// user was, and announces state changes. A concrete service supplies the sign-in itself.
//
// States: NULL until the service's own initialisation ends, then SIGNED_IN or SIGNED_OUT,
// derived from `_pIsSignedIn`. A sign-in holds SIGNING_IN from its request until its
// completion, and a sign-out SIGNING_OUT during `_SignOut`; while one runs, queries keep that
// state (so `_pIsBusy` holds and a second request is refused) and only its completion derives
// the state again. Otherwise every query first derives the state.
//
// Lifetime: the service registers its save handler in its first `Initialize` and drops it when
// it is destroyed. A concrete service calls the completions it is given on the main thread,
// at most once each, and not after the service is destroyed.

#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

namespace VeskaEngine {

class SignInService {
public:
    enum class EFeatures { NONE = 0, SIGN_OUT = 1, USER_NAME = 2, USER_IMAGE = 4 };
    enum class ESignInState { NULL_ = 0, SIGNED_IN = 1, SIGNED_OUT = 2, SIGNING_IN = 3, SIGNING_OUT = 4 };

    SignInService() = default;
    SignInService(const SignInService&) = delete;
    SignInService& operator=(const SignInService&) = delete;
    virtual ~SignInService();

    /// "SignInService( " + short name + ")".
    virtual std::string ToString() const;

    virtual std::string _pServiceName() const = 0;
    /// Used in the save key and the log prefix.
    virtual std::string _pServiceShortName() const = 0;
    virtual EFeatures _pFeatures() const = 0;
    /// The service's own view of whether a user is signed in now.
    virtual bool _pIsSignedIn() const = 0;
    virtual std::string _pUserId() const = 0;
    virtual std::string _pUserName() const = 0;
    /// Delivers the user's picture (empty when the service has none).
    virtual void GetUserImage(std::function<void(platform::Ref<platform::Texture> image)> onImage) = 0;

    /// The state is SIGNED_OUT (derived first, unless a request is running).
    bool _pCanSignIn();
    /// The state is SIGNED_IN and the service lets users sign out.
    bool _pCanSignOut();
    /// A sign-in or sign-out is running.
    bool _pIsBusy();

    bool SupportsFeature(EFeatures feature) const { return SupportsAnyFeatures(feature); }
    bool SupportsAnyFeatures(EFeatures features) const;
    bool SupportsAllFeatures(EFeatures features) const;

    /// Prepares the service; when the user was signed in at the last save and is signed out
    /// now, signs in again (automatically) before `onResult` runs.
    void Initialize(std::function<void()> onResult = {});
    /// Signs in from SIGNED_OUT; in any other state logs an error and calls `onResult` at once.
    /// `onResult` runs when the attempt ends, whatever its outcome (read `_pIsSignedIn`).
    void SignIn(bool isAutoSignIn, std::function<void()> onResult = {});
    /// Signs out from SIGNED_IN; in any other state logs an error.
    void SignOut();

    /// Raised when the derived state differs from the one before.
    platform::Event<>& _OnSignInStateChanged() { return _onSignInStateChanged; }

    static std::string NameOf(ESignInState state);

protected:
    virtual void _Initialize(std::function<void()> onResult) = 0;
    virtual void _SignIn(bool isAutoSignIn, std::function<void()> onResult) = 0;
    virtual void _SignOut() = 0;

    /// "[SignInService( short name)] ".
    std::string LOG_TAG() const { return "[" + ToString() + "] "; }
    ESignInState _pSignInState();
    /// The save key exists.
    bool _pWasSignedIn() const;
    std::string _pSignedInStateSaveKey() const { return "SIGNED_IN_" + _pServiceShortName(); }

private:
    void SetSignedInOrOut();
    void SaveSignedInState();

    ESignInState _signInState = ESignInState::NULL_;
    platform::Event<> _onSignInStateChanged;
    bool _saveHandlerAdded = false;
};

constexpr SignInService::EFeatures operator|(SignInService::EFeatures a, SignInService::EFeatures b) {
    return static_cast<SignInService::EFeatures>(static_cast<int>(a) | static_cast<int>(b));
}

}  // namespace VeskaEngine
