/*
 * Keeps the user identifier, its kind and the consent answer in three preference-backed values and
 * builds the public calls on them. A request for the identifier branches on the stored kind: with
 * none stored it tries the device identifier, then a random GUID, and records which one worked, so
 * later requests go straight to that branch. The device and GUID branches share one cached
 * identifier and make a new one only while it is empty. Consent is separate from all this: a
 * change is stored first and then announced through the event.
 */
#include "diagnostics/device/UserTrackingFacade.h"

#include "platform/core/Log.h"
#include "platform/crypto/Guid.h"
#include "platform/device/SystemInfo.h"
#include "platform/prefs/Prefs.h"
#include "runtime/lifecycle/LocalPrefsValue.h"

namespace VeskaEngine {

// IsValidGuid compares texts, so this must come from the same ToString form as the GUIDs it
// checks.
const std::string UserTrackingFacade::EMPTY_GUID = platform::Guid().ToString();

namespace {

using EUserIDType = UserTrackingFacade::EUserIDType;
using EUserConsentState = UserTrackingFacade::EUserConsentState;

int ReadInt(const std::string& key, int defaultValue) {
    return platform::Prefs::GetInt(key, defaultValue);
}
void WriteInt(const std::string& key, int value) {
    platform::Prefs::SetInt(key, value);
}

// Every value is flushed when it changes (save-on-set): a consent or identifier the user was
// told about must not vanish with a run that ends before the next save.
LocalPrefsValue<int>& UserIDType() {
    static LocalPrefsValue<int> value(UserTrackingFacade::USER_ID_TYPE_KEY, ReadInt, WriteInt, 0, true);
    return value;
}

// An empty text means that no identifier has been made yet; the device and GUID paths test for
// exactly that.
LocalPrefsValue<std::string>& CachedUserID() {
    static LocalPrefsValue<std::string> value(
        UserTrackingFacade::CACHED_USER_ID_KEY,
        [](const std::string& key, std::string defaultValue) {
            return platform::Prefs::GetString(key, defaultValue);
        },
        [](const std::string& key, std::string v) { platform::Prefs::SetString(key, v); }, std::string(),
        true);
    return value;
}

// The default 0 is NOT_DETERMINED, so an unanswered question reads as neither given nor denied.
LocalPrefsValue<int>& UserConsentState() {
    static LocalPrefsValue<int> value(UserTrackingFacade::USER_CONSENT_STATE_KEY, ReadInt, WriteInt, 0, true);
    return value;
}

void Error(const std::string& message) {
    platform::Log::Error(std::string(UserTrackingFacade::LOG_TAG) + message);
}

}  // namespace

std::string UserTrackingFacade::NameOf(EUserIDType type) {
    switch (type) {
        case EUserIDType::NULL_:
            return "NULL";
        case EUserIDType::APP_SPECIFIC:
            return "APP_SPECIFIC";
        case EUserIDType::VESKA_GUID:
            return "VESKA_GUID";
        case EUserIDType::ENGINE_DEVICE_UID:
            return "ENGINE_DEVICE_UID";
        case EUserIDType::IOS_IDFA:
            return "IOS_IDFA";
    }
    // Reached when the stored number matches no enumerator, since _pUserIDType casts it without a
    // check.
    return std::to_string(static_cast<int>(type));
}

std::optional<std::string> UserTrackingFacade::_pUserID() {
    std::string userID;
    if (!TryGetUserID(userID))
        return std::nullopt;
    return userID;
}

// For example, on a fresh store with the device identifier "abc", the first call takes the NULL_
// branch, caches "abc" and stores ENGINE_DEVICE_UID; the next call takes that branch and returns
// the cached "abc".
bool UserTrackingFacade::TryGetUserID(std::string& userID) {
    userID.clear();
    switch (const EUserIDType type = _pUserIDType()) {
        case EUserIDType::NULL_:
            return TryInitializeUserID(userID);
        case EUserIDType::APP_SPECIFIC:
            // An app's own identifier is never regenerated here: if the cached text is empty the
            // request just fails, without a logged error.
            userID = _pCachedUserID();
            return !userID.empty();
        case EUserIDType::VESKA_GUID:
            return TryGetVeskaGuidUserID(userID);
        case EUserIDType::ENGINE_DEVICE_UID:
            return TryGetDeviceUniqueIDUserID(userID);
        case EUserIDType::IOS_IDFA:
            return TryGetiOSIDFAUserID(userID);
        default:
            Error("TryGetUserID: Unexpected user ID type: " + NameOf(type));
            return false;
    }
}

void UserTrackingFacade::SetAppSpecificUserID(const std::string& userID) {
    if (userID.empty()) {
        Error("SetAppSpecificUserID: Null or empty user ID");
        return;
    }
    const EUserIDType type = _pUserIDType();
    // Logged only; the replacement below still goes ahead.
    if (type != EUserIDType::NULL_ && type != EUserIDType::APP_SPECIFIC)
        Error("SetAppSpecificUserID: User ID type already set: " + NameOf(type));
    // The identifier is written before its kind, so APP_SPECIFIC is not stored ahead of the text
    // it describes.
    _pCachedUserID(userID);
    _pUserIDType(EUserIDType::APP_SPECIFIC);
}

// The order matters because both attempts use the same cache: the device attempt fails only with
// the cache still empty, which is what lets the GUID attempt create a new value. The kind is
// stored only once an identifier exists.
bool UserTrackingFacade::TryInitializeUserID(std::string& userID) {
    if (TryGetDeviceUniqueIDUserID(userID)) {
        _pUserIDType(EUserIDType::ENGINE_DEVICE_UID);
        return true;
    }
    if (TryGetVeskaGuidUserID(userID)) {
        _pUserIDType(EUserIDType::VESKA_GUID);
        return true;
    }
    Error("TryInitializeUserID: Failed to initialize user ID");
    // Leaving the kind at NULL_ makes the next request try both sources again.
    _pUserIDType(EUserIDType::NULL_);
    userID.clear();
    return false;
}

bool UserTrackingFacade::TryGetDeviceUniqueIDUserID(std::string& userID) {
    // A cached identifier is kept even if the device would now report another, so the user's
    // identifier stays stable between runs.
    if (_pCachedUserID().empty())
        _pCachedUserID(platform::SystemInfo::deviceUniqueIdentifier());
    userID = _pCachedUserID();
    if (userID.empty()) {
        Error("TryGetDeviceUniqueIDUserID: Unable to get device unique ID");
        return false;
    }
    return true;
}

bool UserTrackingFacade::TryGetVeskaGuidUserID(std::string& userID) {
    if (_pCachedUserID().empty()) {
        const std::string guid = platform::Guid::NewGuid().ToString();
        // A rejected GUID leaves the cache empty, which the check below turns into the failed
        // result.
        if (IsValidGuid(guid))
            _pCachedUserID(guid);
    }
    userID = _pCachedUserID();
    if (userID.empty()) {
        Error("TryGetVeskaGuidUserID: Failed to create GUID user ID");
        return false;
    }
    return true;
}

// Fails on every call and leaves the stored kind and cached identifier as they are.
bool UserTrackingFacade::TryGetiOSIDFAUserID(std::string& userID) {
    userID.clear();
    Error("TryGetiOSIDFAUserID: Can't use IDFA on this platform");
    return false;
}

UserTrackingFacade::EUserConsentState UserTrackingFacade::_pUserConsent() {
    return static_cast<EUserConsentState>(UserConsentState()._pValue());
}

void UserTrackingFacade::_pUserConsent(EUserConsentState state) {
    // Setting the same answer again neither writes nor raises the event.
    if (state == _pUserConsent())
        return;
    // Stored before the event is raised, so handlers that ask for the consent read the new state.
    UserConsentState()._pValue(static_cast<int>(state));
    OnUserConsentStateChanged().Raise();
}

bool UserTrackingFacade::_pIsUserConsentDetermined() {
    return UserConsentStateExtensions::IsConsentDetermined(_pUserConsent());
}
bool UserTrackingFacade::_pIsUserConsentGiven() {
    return UserConsentStateExtensions::IsConsentGiven(_pUserConsent());
}
bool UserTrackingFacade::_pIsUserConsentDenied() {
    return UserConsentStateExtensions::IsConsentDenied(_pUserConsent());
}

// One event built on the first call and shared by subscribers and the setter.
platform::Event<>& UserTrackingFacade::OnUserConsentStateChanged() {
    static platform::Event<> event;
    return event;
}

UserTrackingFacade::EUserIDType UserTrackingFacade::_pUserIDType() {
    return static_cast<EUserIDType>(UserIDType()._pValue());
}
void UserTrackingFacade::_pUserIDType(EUserIDType type) {
    UserIDType()._pValue(static_cast<int>(type));
}
std::string UserTrackingFacade::_pCachedUserID() {
    return CachedUserID()._pValue();
}
void UserTrackingFacade::_pCachedUserID(const std::string& userID) {
    CachedUserID()._pValue(userID);
}

std::optional<bool> UserConsentStateExtensions::ToBool(EUserConsentState state) {
    switch (state) {
        case EUserConsentState::CONSENT_GIVEN:
            return true;
        case EUserConsentState::CONSENT_DENIED:
            return false;
        case EUserConsentState::NOT_DETERMINED:
            break;
    }
    // Also the result for a stored number outside the three states.
    return std::nullopt;
}

}  // namespace VeskaEngine
