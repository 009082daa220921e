/*
 * Tests the state keeping of SignInService through a subclass that plays the outside account and
 * notes which hooks are called. Initialize runs the _Initialize hook, signs in automatically if
 * the saved flag says so, and then reports completion. SignIn keeps the service busy until the
 * hook calls back, after which the state follows from _pIsSignedIn. A handler on the save event
 * stores the flag that the next Initialize reads, so the order of saving and signing out decides
 * what happens at the next start.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/device/SignInService.h"
#include "platform/core/Delegate.h"
#include "platform/render/Texture.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using testing::ElementsAre;
using VeskaEngine::SignInService;
using VeskaEngine::SaveData::SaveDataFacade;
using EFeatures = SignInService::EFeatures;

namespace {

// Ends in the short name that ScriptedService returns; the tests use this key to plant and inspect
// the saved flag.
constexpr const char* kSaveKey = "SIGNED_IN_TST";

// A service whose outside account is scripted: sign-ins end at once or when the test says so.
class ScriptedService : public SignInService {
public:
    std::string _pServiceName() const override { return "Test Service"; }
    std::string _pServiceShortName() const override { return "TST"; }
    EFeatures _pFeatures() const override { return features; }
    bool _pIsSignedIn() const override { return signedIn; }
    std::string _pUserId() const override { return "u1"; }
    std::string _pUserName() const override { return "Ada"; }
    void GetUserImage(std::function<void(Ref<Texture>)> onImage) override { onImage(Texture::Create(2, 2)); }

    /// Ends the sign-in that is waiting.
    void FinishSignIn(bool succeeds) {
        // The account's answer must be in place before the callback runs, because the service
        // derives its new state from it. The callback is moved out first, so that pending can take
        // another one if the completion starts a new sign-in. Call this only while a sign-in is
        // waiting, as an empty function throws.
        signedIn = succeeds;
        auto done = std::move(pending);
        done();
    }

    // SIGN_OUT is included because without it _pCanSignOut stays false even for a signed-in user.
    EFeatures features = EFeatures::SIGN_OUT | EFeatures::USER_NAME;
    bool signedIn = false;
    bool answersAtOnce = true;
    std::function<void()> pending;
    // Hooks in the order they ran. A test may add its own entries to see where a callback falls
    // among them.
    std::vector<std::string> calls;

protected:
    void _Initialize(std::function<void()> onResult) override {
        calls.push_back("initialize");
        onResult();
    }
    void _SignIn(bool isAutoSignIn, std::function<void()> onResult) override {
        calls.push_back(isAutoSignIn ? "sign-in (auto)" : "sign-in");
        if (answersAtOnce) {
            signedIn = true;
            onResult();
        } else {
            // Kept until FinishSignIn, which leaves the service in the middle of its sign-in.
            pending = std::move(onResult);
        }
    }
    void _SignOut() override {
        calls.push_back("sign-out");
        signedIn = false;
    }
};

TEST(SignInService, AUserSignedInAtTheLastSaveIsSignedInAgainBeforeInitializeCompletes) {
    kelmo::test::EngineHarness h;
    // Must be stored before Initialize, which is where the flag is read.
    SaveDataFacade::SetBool(kSaveKey, true);
    ScriptedService service;
    service.Initialize([&] { service.calls.push_back("initialized"); });
    EXPECT_THAT(service.calls, ElementsAre("initialize", "sign-in (auto)", "initialized"));
    EXPECT_FALSE(service._pCanSignIn());
    EXPECT_TRUE(service._pCanSignOut());
}

TEST(SignInService, AUserWhoSignedOutBeforeTheLastSaveIsNotSignedInAgain) {
    kelmo::test::EngineHarness h;
    ScriptedService service;
    service.Initialize();
    service.SignIn(false);
    // Signing in does not need to write anything itself here; the flag is checked once the save
    // has run the service's handler.
    SaveDataFacade::Save();
    EXPECT_TRUE(SaveDataFacade::GetBool(kSaveKey, false));
    service.SignOut();
    SaveDataFacade::Save();
    // After a sign-out the save removes the key, so no stored false is left behind.
    EXPECT_FALSE(SaveDataFacade::HasKey(kSaveKey));

    ScriptedService next;
    next.Initialize();
    EXPECT_THAT(next.calls, ElementsAre("initialize"));
    EXPECT_TRUE(next._pCanSignIn());
}

TEST(SignInService, RequestsInTheWrongStateAreRefusedNamingTheState) {
    kelmo::test::EngineHarness h;
    ScriptedService service;
    bool completed = false;
    // Without Initialize the state is still NULL. The refused request calls back all the same, so
    // a caller waiting for the result is not left hanging.
    service.SignIn(false, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_TRUE(
        h.log().Contains(LogType::Error, "[SignInService( TST)] SignIn: Unexpected sign in state:NULL"))
        << h.log().Dump();
    service.SignOut();
    EXPECT_TRUE(
        h.log().Contains(LogType::Error, "[SignInService( TST)] SignOut: Unexpected sign in state:NULL"))
        << h.log().Dump();
    // Both requests were turned down before reaching the outside account.
    EXPECT_THAT(service.calls, ElementsAre());
}

// While a sign-in runs the service reads busy and refuses a second one; its completion derives
// the state, announcing the change.
TEST(SignInService, ARunningSignInStaysBusyUntilItsCompletion) {
    kelmo::test::EngineHarness h;
    ScriptedService service;
    // Holds the sign-in open, which is the only way to look at the service while it is busy.
    service.answersAtOnce = false;
    int changes = 0;
    service._OnSignInStateChanged().Subscribe(Delegate<void()>::Keyed(1, [&] { ++changes; }));
    service.Initialize();
    EXPECT_EQ(changes, 1);  // NULL to SIGNED_OUT

    int results = 0;
    service.SignIn(false, [&] { ++results; });
    EXPECT_TRUE(service._pIsBusy());
    EXPECT_FALSE(service._pCanSignIn());
    service.SignIn(false, [&] { ++results; });
    EXPECT_EQ(results, 1);  // the refused one completes at once
    EXPECT_TRUE(h.log().Contains(LogType::Error, "SignIn: Unexpected sign in state:SIGNING_IN"));
    EXPECT_THAT(service.calls, ElementsAre("initialize", "sign-in"));

    service.FinishSignIn(false);
    // One result from the refused request and one from this sign-in: a failure completes it just
    // as a success would.
    EXPECT_EQ(results, 2);
    EXPECT_FALSE(service._pIsBusy());
    EXPECT_TRUE(service._pCanSignIn());
    // The count went from 1 to 2 over the whole sign-in, so entering SIGNING_IN was not announced,
    // only leaving it.
    EXPECT_EQ(changes, 2);  // SIGNING_IN to SIGNED_OUT
}

TEST(SignInService, FeaturesAndSignOutPermission) {
    kelmo::test::EngineHarness h;
    ScriptedService service;
    service.features = EFeatures::USER_NAME;
    EXPECT_TRUE(service.SupportsFeature(EFeatures::USER_NAME));
    // One supported feature satisfies the "any" question, while the "all" question below fails
    // because USER_IMAGE is missing.
    EXPECT_TRUE(service.SupportsAnyFeatures(EFeatures::USER_NAME | EFeatures::USER_IMAGE));
    EXPECT_FALSE(service.SupportsAllFeatures(EFeatures::USER_NAME | EFeatures::USER_IMAGE));
    EXPECT_FALSE(service.SupportsFeature(EFeatures::SIGN_OUT));
    service.Initialize();
    service.SignIn(false);
    EXPECT_FALSE(service._pCanSignOut());  // signed in, but the service has no sign-out
    EXPECT_EQ(service.ToString(), "SignInService( TST)");
}

// The save handler is registered once however often the service initialises, and dropped with
// the service.
TEST(SignInService, TheSaveHandlerIsRegisteredOnceAndDroppedWithTheService) {
    kelmo::test::EngineHarness h;
    // Counted relative to the start, so handlers registered by others do not matter.
    const std::size_t before = SaveDataFacade::_pOnSave().handlerCount();
    auto service = std::make_unique<ScriptedService>();
    service->Initialize();
    service->Initialize();
    EXPECT_EQ(SaveDataFacade::_pOnSave().handlerCount(), before + 1);
    service->SignIn(false);
    SaveDataFacade::Save();
    EXPECT_TRUE(SaveDataFacade::GetBool(kSaveKey, false));

    service.reset();
    EXPECT_EQ(SaveDataFacade::_pOnSave().handlerCount(), before);
    // The user was signed in when the service went, so a handler left behind would write the key
    // again on the next save; deleting it first makes that visible.
    SaveDataFacade::DeleteKey(kSaveKey);
    SaveDataFacade::Save();
    EXPECT_FALSE(SaveDataFacade::HasKey(kSaveKey));
}

}  // namespace
