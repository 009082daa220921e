#pragma once
// UserTrackingFacade: the user identifier an app sends to analytics and similar services, its
// kind, and the user's answer to the tracking-consent question, all kept in the preferences
// store ("UTF_UIDT" the kind, "UTF_UIDC" the identifier, "UTF_UCS" the consent). Each value is
// read once per run and cached; a changed value is written and the store flushed at once, so
// that a run killed before the next save keeps it.
//
// The identifier is made on the first request: the device's unique identifier (SystemInfo) or,
// when the device gives none, a new random GUID; an app may set its own instead. Failures are
// logged errors and a failed result; nothing throws.

#include <optional>
#include <string>

#include "platform/core/Event.h"

namespace VeskaEngine {

class UserTrackingFacade {
public:
    enum class EUserIDType {
        NULL_ = 0,
        APP_SPECIFIC = 1,
        VESKA_GUID = 2,
        ENGINE_DEVICE_UID = 3,
        IOS_IDFA = 4
    };
    enum class EUserConsentState { NOT_DETERMINED = 0, CONSENT_GIVEN = 1, CONSENT_DENIED = 2 };
    enum class EDataProtectionLaw { NULL_ = 0, GDPR = 1, CCPA = 2 };

    static constexpr const char* LOG_TAG = "[UserTrackingFacade] ";
    static constexpr const char* USER_ID_TYPE_KEY = "UTF_UIDT";
    static constexpr const char* CACHED_USER_ID_KEY = "UTF_UIDC";
    static constexpr const char* USER_CONSENT_STATE_KEY = "UTF_UCS";
    /// The all-zero GUID in its text form.
    static const std::string EMPTY_GUID;

    UserTrackingFacade() = delete;

    /// The identifier, made now when there is none yet; none when it cannot be had.
    static std::optional<std::string> _pUserID();
    /// The same as SetAppSpecificUserID.
    static void _pUserID(const std::string& userID) { SetAppSpecificUserID(userID); }
    /// True with the identifier in `userID`; false (and `userID` emptied) when there is none.
    static bool TryGetUserID(std::string& userID);
    /// Makes `userID` the identifier, of kind APP_SPECIFIC. An empty text is an error and changes
    /// nothing; replacing an identifier of another kind is an error that still replaces it.
    static void SetAppSpecificUserID(const std::string& userID);

    static EUserConsentState _pUserConsent();
    static bool _pIsUserConsentDetermined();
    static bool _pIsUserConsentGiven();
    static bool _pIsUserConsentDenied();
    static void SetUserConsentGiven() { _pUserConsent(EUserConsentState::CONSENT_GIVEN); }
    static void SetUserConsentDenied() { _pUserConsent(EUserConsentState::CONSENT_DENIED); }
    /// Raised after the stored consent changed.
    static platform::Event<>& OnUserConsentStateChanged();

    /// True for GDPR only.
    static bool IsUserSubjectToDataProtectionLaw(EDataProtectionLaw law) {
        return law == EDataProtectionLaw::GDPR;
    }

    /// "NULL", "APP_SPECIFIC", …; the number for a value that names no kind ("7").
    static std::string NameOf(EUserIDType type);

private:
    static void _pUserConsent(EUserConsentState state);
    static EUserIDType _pUserIDType();
    static void _pUserIDType(EUserIDType type);
    static std::string _pCachedUserID();
    static void _pCachedUserID(const std::string& userID);

    static bool TryInitializeUserID(std::string& userID);
    static bool TryGetDeviceUniqueIDUserID(std::string& userID);
    static bool TryGetVeskaGuidUserID(std::string& userID);
    static bool TryGetiOSIDFAUserID(std::string& userID);
    /// Not empty and not EMPTY_GUID.
    static bool IsValidGuid(const std::string& guid) { return !guid.empty() && guid != EMPTY_GUID; }
};

/// Predicates on a consent state.
class UserConsentStateExtensions {
public:
    using EUserConsentState = UserTrackingFacade::EUserConsentState;
    static bool IsConsentDetermined(EUserConsentState state) {
        return state != EUserConsentState::NOT_DETERMINED;
    }
    static bool IsConsentGiven(EUserConsentState state) { return state == EUserConsentState::CONSENT_GIVEN; }
    static bool IsConsentDenied(EUserConsentState state) {
        return state == EUserConsentState::CONSENT_DENIED;
    }
    /// True when given, false when denied, none while not determined.
    static std::optional<bool> ToBool(EUserConsentState state);
};

}  // namespace VeskaEngine
