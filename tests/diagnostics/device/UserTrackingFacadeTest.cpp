/*
 * Checks which user ID the facade hands out, how the ID and the consent state are stored in Prefs,
 * and when consent changes are announced. An ID is stored with a type number: 1 for an
 * app-specific ID, 2 for a generated GUID, 3 for the device ID. Reading the ID for the first time
 * picks the device ID or, without one, makes a GUID, and later reads reuse what was stored. The
 * facade reads its stored values once per process, so cases that need different stored values run
 * in child processes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "diagnostics/device/UserTrackingFacade.h"
#include "platform/core/Delegate.h"
#include "platform/crypto/Guid.h"
#include "platform/device/SystemInfo.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"

using namespace platform;
using VeskaEngine::UserConsentStateExtensions;
using VeskaEngine::UserTrackingFacade;
using EUserConsentState = UserTrackingFacade::EUserConsentState;
using EDataProtectionLaw = UserTrackingFacade::EDataProtectionLaw;

namespace {

// Copies the current facts and changes only the ID, so the other device facts keep their values.
void SetDeviceId(const std::string& id) {
    SystemFacts facts = SystemInfo::facts();
    facts.deviceUniqueIdentifier = id;
    SystemInfo::SetFacts(facts);
}

TEST(UserTrackingFacade, TheDeviceIdIsStoredWithItsTypeAndReusedWithoutAskingAgain) {
    kelmo::test::EngineHarness h;
    const std::string deviceId = SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(UserTrackingFacade::_pUserID(), deviceId);
    EXPECT_EQ(Prefs::GetString("UTF_UIDC", ""), deviceId);
    EXPECT_EQ(Prefs::GetInt("UTF_UIDT", -1), 3);
    // The device now reports another ID, but the stored one has to win, or a user would change
    // identity between two reads.
    SetDeviceId("another");
    EXPECT_EQ(UserTrackingFacade::_pUserID(), deviceId);
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

TEST(UserTrackingFacade, WithoutADeviceIdAGuidIsMadeOnce) {
    kelmo::test::EngineHarness h;
    // An empty device ID makes the facade log an error and fall back to a GUID.
    SetDeviceId("");
    const std::optional<std::string> id = UserTrackingFacade::_pUserID();
    ASSERT_TRUE(id);
    const std::optional<Guid> guid = Guid::TryParse(*id);
    ASSERT_TRUE(guid) << *id;
    EXPECT_FALSE(guid->IsEmpty());
    // Parsing and printing again gives the same text, so the ID is stored in the form that Guid
    // itself writes.
    EXPECT_EQ(*id, guid->ToString());
    EXPECT_EQ(Prefs::GetInt("UTF_UIDT", -1), 2);
    EXPECT_TRUE(h.log().Contains(
        LogType::Error, "[UserTrackingFacade] TryGetDeviceUniqueIDUserID: Unable to get device unique ID"));
    // A GUID made anew on this second read would differ, so equality shows that the first one was
    // kept.
    EXPECT_EQ(UserTrackingFacade::_pUserID(), id);
}

TEST(UserTrackingFacade, AnAppSpecificIdReplacesAnyOtherAndAnEmptyOneIsRefused) {
    kelmo::test::EngineHarness h;
    UserTrackingFacade::SetAppSpecificUserID("");
    EXPECT_TRUE(
        h.log().Contains(LogType::Error, "[UserTrackingFacade] SetAppSpecificUserID: Null or empty user ID"));
    // The refused ID leaves no trace: not even the type is written, so the next call still starts
    // from an unset ID.
    EXPECT_FALSE(Prefs::HasKey("UTF_UIDT"));

    // Called with an argument, _pUserID sets an app-specific ID, with the same stored type 1 as
    // SetAppSpecificUserID.
    UserTrackingFacade::_pUserID("player-7");
    EXPECT_EQ(UserTrackingFacade::_pUserID(), "player-7");
    EXPECT_EQ(Prefs::GetInt("UTF_UIDT", -1), 1);
    // The refused empty ID above left an error in the log, which would spoil the count of zero
    // below.
    h.log().Clear();
    UserTrackingFacade::SetAppSpecificUserID("player-8");  // over its own kind: no error
    EXPECT_EQ(h.log().Count(LogType::Error), 0u);
    EXPECT_EQ(UserTrackingFacade::_pUserID(), "player-8");
}

TEST(UserTrackingFacade, AnAppSpecificIdOverAGuidIsAnErrorAndStillReplacesIt) {
    kelmo::test::EngineHarness h;
    SetDeviceId("");
    // Reading the ID makes and stores the GUID, so the call below meets an ID of another type.
    ASSERT_TRUE(UserTrackingFacade::_pUserID());
    h.log().Clear();
    UserTrackingFacade::SetAppSpecificUserID("player-7");
    EXPECT_TRUE(h.log().Contains(
        LogType::Error, "[UserTrackingFacade] SetAppSpecificUserID: User ID type already set: VESKA_GUID"))
        << h.log().Dump();
    // The error is only a report: the new ID and its type are stored all the same.
    EXPECT_EQ(UserTrackingFacade::_pUserID(), "player-7");
    EXPECT_EQ(Prefs::GetInt("UTF_UIDT", -1), 1);
}

TEST(UserTrackingFacade, StoredTypesWithoutASourceGiveNoIdAndAnError) {
    struct Case {
        int storedType;
        std::string message;
    };
    // Type 4 is known but has no source on this platform, and type 7 is no known type. Both lead
    // to no ID, even though a stored ID text exists.
    const Case cases[] = {
        {4, "[UserTrackingFacade] TryGetiOSIDFAUserID: Can't use IDFA on this platform"},
        {7, "[UserTrackingFacade] TryGetUserID: Unexpected user ID type: 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedType);
        // The stored values are read once per run, so each case is its own run.
        const int code = kelmo::test::RunInChild(
            [](void* context) {
                const Case& run = *static_cast<const Case*>(context);
                kelmo::test::EngineHarness h;
                // The stored values have to be in place before the first facade call, which reads
                // them.
                Prefs::SetInt("UTF_UIDT", run.storedType);
                Prefs::SetString("UTF_UIDC", "kept");
                EXPECT_EQ(UserTrackingFacade::_pUserID(), std::nullopt);
                EXPECT_EQ(UserTrackingFacade::_pUserID(), std::nullopt);
                // Two reads give two errors, so the failure is not remembered and each read tries
                // again.
                EXPECT_EQ(h.log().Count(LogType::Error), 2u) << h.log().Dump();
                EXPECT_TRUE(h.log().Contains(LogType::Error, run.message)) << h.log().Dump();
                // Expectations that fail in the child are not seen by the parent, so the result
                // travels back as the exit code, with 0 for success.
                return ::testing::Test::HasFailure() ? 1 : 0;
            },
            const_cast<Case*>(&c), false);
        EXPECT_EQ(code, 0);
    }
}

TEST(UserTrackingFacade, ConsentChangesAreAnnouncedOnce) {
    kelmo::test::EngineHarness h;
    int changes = 0;
    // The handler counts into a local by reference, so the count must live as long as calls can
    // arrive, here to the end of the case.
    UserTrackingFacade::OnUserConsentStateChanged().Subscribe(Delegate<void()>::Keyed(1, [&] { ++changes; }));
    EXPECT_EQ(UserTrackingFacade::_pUserConsent(), EUserConsentState::NOT_DETERMINED);
    EXPECT_FALSE(UserTrackingFacade::_pIsUserConsentDetermined());
    UserTrackingFacade::SetUserConsentGiven();
    // Setting the state it already has announces nothing, so the count stays at 1. Changing from
    // given to denied is a real change and raises it to 2.
    UserTrackingFacade::SetUserConsentGiven();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(UserTrackingFacade::_pIsUserConsentGiven());
    UserTrackingFacade::SetUserConsentDenied();
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(UserTrackingFacade::_pIsUserConsentDenied());
    EXPECT_EQ(Prefs::GetInt("UTF_UCS", -1), 2);
}

TEST(UserTrackingFacade, ConsentPredicatesAndLaws) {
    // The undetermined state maps to no value, not to false, so callers can tell "not asked" from
    // "denied".
    EXPECT_EQ(UserConsentStateExtensions::ToBool(EUserConsentState::NOT_DETERMINED), std::nullopt);
    EXPECT_EQ(UserConsentStateExtensions::ToBool(EUserConsentState::CONSENT_GIVEN), true);
    EXPECT_EQ(UserConsentStateExtensions::ToBool(EUserConsentState::CONSENT_DENIED), false);
    EXPECT_TRUE(UserConsentStateExtensions::IsConsentDetermined(EUserConsentState::CONSENT_DENIED));
    EXPECT_FALSE(UserConsentStateExtensions::IsConsentGiven(EUserConsentState::CONSENT_DENIED));
    // GDPR is reported as applying with no setup at all, while CCPA and NULL_ are reported as not
    // applying.
    EXPECT_TRUE(UserTrackingFacade::IsUserSubjectToDataProtectionLaw(EDataProtectionLaw::GDPR));
    EXPECT_FALSE(UserTrackingFacade::IsUserSubjectToDataProtectionLaw(EDataProtectionLaw::CCPA));
    EXPECT_FALSE(UserTrackingFacade::IsUserSubjectToDataProtectionLaw(EDataProtectionLaw::NULL_));
    EXPECT_EQ(UserTrackingFacade::EMPTY_GUID, "00000000-0000-0000-0000-000000000000");
}

// One run over `folder` that ends without a save or a quit, as a killed app does: what it
// stored must still be there for the next run.
struct StoreRun {
    std::string folder;
    // False makes the run store the ID and the consent, true makes it check them.
    bool reads = false;
};

int StoreOrReadBack(void* context) {
    const StoreRun& run = *static_cast<const StoreRun*>(context);
    auto config = kelmo::test::EngineHarness::DefaultConfig();
    // The shared data folder is the only link between the two runs, as each has its own process
    // and memory.
    config.dataDir = run.folder;
    kelmo::test::EngineHarness h(config);
    if (!run.reads) {
        UserTrackingFacade::SetAppSpecificUserID("player-7");
        UserTrackingFacade::SetUserConsentGiven();
    } else {
        EXPECT_EQ(UserTrackingFacade::_pUserID(), "player-7");
        EXPECT_EQ(Prefs::GetInt("UTF_UIDT", -1), 1);
        EXPECT_TRUE(UserTrackingFacade::_pIsUserConsentGiven());
    }
    return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(UserTrackingFacade, IdTypeAndConsentSurviveARunThatEndsWithoutASave) {
    kelmo::test::TempFolder folder;
    StoreRun first{folder.path(), false}, second{folder.path(), true};
    // The second run has nothing to read if the first one failed, so a failure here ends the case.
    ASSERT_EQ(kelmo::test::RunInChild(&StoreOrReadBack, &first, false), 0);
    EXPECT_EQ(kelmo::test::RunInChild(&StoreOrReadBack, &second, false), 0);
}

}  // namespace
