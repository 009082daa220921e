/*
 * Exercises scene loading on an engine that is stepped frame by frame, through SceneLoader
 * components and through the static DefaultSceneLoader calls. A typical test starts a load, steps
 * until a condition holds or a frame cap is reached, then checks the reported results, the scenes
 * present and the ordered list of loaded names. Plain scenes come from a temporary package written
 * before the engine starts. Bundle scenes come from the fixture package or the data folder and are
 * loaded as jobs below an InitialisationFacade, which must finish even when a bundle fails.
 */
#include "content/SceneLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/DefaultSceneLoader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "runtime/startup/InitialisationFacade.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"
#include "ui/screens/ScreenFlowInit.h"

namespace {

namespace fs = std::filesystem;
using kelmo::test::EngineHarness;
using kelmo::test::TempFolder;
using platform::Ref;
using platform::SceneObject;
using platform::Scenes;
using ::testing::ElementsAre;

// Parent folders are made first because an ofstream does not create them and would fail without a
// word. The temporary stream closes at the end of its statement, so the file is complete on
// return.
void WriteAll(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A package of three plain scenes in the build list: A, B and Empty.
std::string MakePackage(const TempFolder& folder) {
    const fs::path root(folder.path());
    WriteAll(root / "scenes/index.json", R"({"scenes": ["A", "B", "Empty"]})");
    WriteAll(root / "scenes/A.json", R"({"objects": [{"name": "InA"}]})");
    WriteAll(root / "scenes/B.json", R"({"objects": [{"name": "InB"}]})");
    WriteAll(root / "scenes/Empty.json", R"({"objects": []})");
    return folder.path();
}

platform::EngineConfig PackageConfig(const std::string& package) {
    platform::EngineConfig config = EngineHarness::DefaultConfig();
    config.appPackageDir = package;
    return config;
}

// Records the results a loader reports.
struct Results {
    // One value is kept per call, in order, so a callback that never ran (empty) differs from one
    // that ran twice (two values).
    std::vector<bool> values;
    // The delegate captures this, so the Results must outlive any load that can still report to
    // it. The optional check runs before the value is stored and sees the engine as it is at the
    // moment of completion.
    SceneLoader::DOnLoadComplete Callback(std::uint64_t key, std::function<void()> check = {}) {
        return SceneLoader::DOnLoadComplete::Keyed(key, [this, check](bool success) {
            if (check)
                check();
            values.push_back(success);
        });
    }
};

class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() : h(PackageConfig(MakePackage(package))) {}

    Ref<SceneLoader> MakeLoader(const std::function<void(SceneLoader&)>& configure) {
        return SceneObject::Create("Loader")->AddComponent<SceneLoader>(configure);
    }
    // The condition is tested before each step, so one that already holds costs no frame. It is
    // tested once more after the last step, and false means the cap was reached.
    bool StepUntil(const std::function<bool()>& done, int frames = 60) {
        for (int i = 0; i < frames && !done(); ++i)
            h.Step();
        return done();
    }

    // The package must stay declared before the engine: members are built in declaration order,
    // and the engine's configuration needs the scene files written into this folder. Destruction
    // runs in reverse, so the engine goes first.
    TempFolder package;
    EngineHarness h;
    Results results;
};

TEST_F(SceneLoaderTest, BlockingLoadsCompleteOnceTheSceneExists) {
    auto loader = MakeLoader([](SceneLoader& l) {
        l.levelName = "A";
        l.loadAsync = false;
        l._isClearResourcesOnLoadComplete = true;
    });
    bool sceneExistedAtCompletion = false;
    EXPECT_TRUE(loader->AttemptLoadLevel(
        results.Callback(1, [&] { sceneExistedAtCompletion = Scenes::GetSceneByName("A") != nullptr; })));
    // Even a blocking load has not reported when AttemptLoadLevel returns; the result comes in a
    // later frame, once the scene can be found.
    EXPECT_TRUE(results.values.empty());
    ASSERT_TRUE(StepUntil([&] { return !results.values.empty(); }));
    EXPECT_TRUE(sceneExistedAtCompletion);
    EXPECT_THAT(results.values, ElementsAre(true));
    EXPECT_THAT(SceneLoader::_pLoadedSceneNames(), ElementsAre("A"));

    // Additive loads of A, B and A again (forced) leave the order B, A.
    loader->loadAdditively = true;
    loader->levelName = "B";
    loader->AttemptLoadLevel();
    StepUntil([] { return SceneLoader::IsSceneLoadedLast("B"); });
    loader->levelName = "A";
    // A is already loaded, and the flag makes the attempt load it again. Its name then moves from
    // first place to last instead of appearing twice as A, B, A.
    loader->forceLoadIfAlreadyLoaded = true;
    loader->AttemptLoadLevel();
    StepUntil([] { return SceneLoader::IsSceneLoadedLast("A"); });
    EXPECT_THAT(SceneLoader::_pLoadedSceneNames(), ElementsAre("B", "A"));

    // A single load leaves one name.
    loader->loadAdditively = false;
    loader->levelName = "B";
    loader->AttemptLoadLevel();
    StepUntil([] { return SceneLoader::IsSceneLoadedLast("B"); });
    EXPECT_THAT(SceneLoader::_pLoadedSceneNames(), ElementsAre("B"));
    EXPECT_EQ(SceneLoader::_pLastLoadedSceneName(), "B");
    EXPECT_TRUE(loader);  // kept across the single loads
}

TEST_F(SceneLoaderTest, AsyncLoadWaitsTwoFrameEnds) {
    auto loader = MakeLoader([](SceneLoader& l) {
        l.levelName = "A";
        l._delayFrames = 0;  // reset by every attempt
    });
    loader->AttemptLoadLevel(results.Callback(1));
    // Two steps pass the two frame ends and the scene must still be absent; the third step brings
    // it. The 0 set above does not shorten this.
    h.Step(2);
    EXPECT_EQ(Scenes::GetSceneByName("A"), nullptr);
    EXPECT_TRUE(loader->isLoading());
    h.Step();
    EXPECT_NE(Scenes::GetSceneByName("A"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return !results.values.empty(); }));
    // After the result is reported the load handle is empty and progress is back at 0 rather than
    // resting at its final value.
    EXPECT_FALSE(loader->levelLoader);
    EXPECT_EQ(loader->_pLoadingProgress(), 0.0f);
}

TEST_F(SceneLoaderTest, AlreadyLoadedAndSupersededAttempts) {
    auto loader = MakeLoader([](SceneLoader& l) { l.levelName = "A"; });
    Results first;
    Results second;
    loader->AttemptLoadLevel(first.Callback(1));
    // This attempt arrives while the first load is pending. It takes over the reporting: the first
    // callback gets false within this call, and the second waits for the load already running.
    loader->AttemptLoadLevel(second.Callback(2));
    EXPECT_THAT(first.values, ElementsAre(false));  // ended at once, though its load goes on
    ASSERT_TRUE(StepUntil([&] { return !second.values.empty(); }));
    // The extra frames give a second load, had one been started, time to report; the list must
    // still hold a single value.
    h.Step(5);
    EXPECT_THAT(second.values, ElementsAre(true));  // called once, by the first load

    Results again;
    // The return value and the callback answer different questions: false means no load was
    // started, while true in the callback means the wanted scene is there.
    EXPECT_FALSE(loader->AttemptLoadLevel(again.Callback(3)));
    EXPECT_THAT(again.values, ElementsAre(true));
    bool completed = false;
    EXPECT_FALSE(
        DefaultSceneLoader::LoadLevel(std::string("A"), true, false, false,
                                      platform::Delegate<void()>::Keyed(4, [&] { completed = true; })));
    EXPECT_TRUE(completed);
}

TEST_F(SceneLoaderTest, DefaultSceneLoaderRejectsNamesOutsideTheBuildList) {
    bool completed = false;
    // Both rejected calls below share this delegate, and neither may run it.
    const auto onComplete = platform::Delegate<void()>::Keyed(1, [&] { completed = true; });
    // No scene has been loaded in this test, so there is no name to reload and the call ends in
    // LoadLevel's error for an empty name.
    EXPECT_FALSE(DefaultSceneLoader::ReloadLevel(onComplete, false, true));
    EXPECT_TRUE(h.log().Contains(platform::LogType::Error,
                                 "[DefaultSceneLoader] LoadLevel() - sceneName is null or empty"));
    // Names are matched with regard to case: the build list holds "A", not "a".
    EXPECT_FALSE(
        DefaultSceneLoader::LoadLevel(std::string("a"), true, false, false, onComplete, false, true));
    EXPECT_TRUE(h.log().Contains(platform::LogType::Error,
                                 "[DefaultSceneLoader] LoadLevel() - Scene \"a\" is not in build settings"));
    EXPECT_FALSE(completed);
    // A rejected call must leave nothing behind: flow initialisation is not held disabled and no
    // loader instance has been created.
    EXPECT_FALSE(ScreenFlowInit::_pIsDisableAll());
    EXPECT_FALSE(DefaultSceneLoader::_pInstance());
    EXPECT_TRUE(DefaultSceneLoader::IsInBuildSettings("Empty"));
}

TEST_F(SceneLoaderTest, DefaultSceneLoaderHoldsFlowInitAndWaitsForTheStartUpJobs) {
    // A start-up job that loads B through a loader of its own (four frames).
    auto facade = SceneObject::Create("Start-up")->AddComponent<InitialisationFacade>();
    auto job = SceneObject::Create("1 Job", Ref<platform::Transform>(facade->transform()));
    auto jobLoader = job->AddComponent<SceneLoader>([](SceneLoader& l) {
        l.levelName = "B";
        l.loadAdditively = true;
    });
    // The job object sits below the facade's transform, and the proxy's target is what ties this
    // loader to the start-up run.
    job->AddComponent<InitialisationProxy>(
        [&](InitialisationProxy& p) { p._targetScript = Ref<platform::Component>(jobLoader); });

    bool completed = false;
    EXPECT_TRUE(DefaultSceneLoader::LoadLevel(std::string("A"), false, true, false,
                                              platform::Delegate<void()>::Keyed(1, [&] { completed = true; }),
                                              true, true));
    // The hold begins within the call itself, before any frame is stepped.
    EXPECT_TRUE(ScreenFlowInit::_pIsDisableAll());
    ASSERT_TRUE(StepUntil([] { return Scenes::GetSceneByName("A") != nullptr; }));
    // One more frame after A appears gives a completion that ignores the jobs the chance to show
    // itself.
    h.Step();
    EXPECT_FALSE(completed);  // A is there, the start-up jobs are not done
    ASSERT_TRUE(StepUntil([&] { return facade->_pHasFinished(); }));
    // Nothing is stepped between the facade finishing and these checks, so completion and the
    // release of the hold must happen in that same frame.
    EXPECT_TRUE(completed);
    EXPECT_FALSE(ScreenFlowInit::_pIsDisableAll());
    EXPECT_EQ(DefaultSceneLoader::_pInstance()->sceneObject().name(), "DefaultSceneLoader");

    // ClearScene loads the "Empty" scene of the list.
    EXPECT_TRUE(DefaultSceneLoader::ClearScene(false));
    ASSERT_TRUE(StepUntil([] { return SceneLoader::IsSceneLoadedLast("Empty"); }));
}

// Bundles of the test package (tests/fixtures/package/Android/).
class SceneLoaderBundles : public ::testing::Test {
protected:
    Ref<SceneLoader> MakeJob(const std::string& levelName) {
        facade = SceneObject::Create("Start-up")->AddComponent<InitialisationFacade>();
        auto job = SceneObject::Create("9 Scene", Ref<platform::Transform>(facade->transform()));
        auto loader = job->AddComponent<SceneLoader>([&](SceneLoader& l) {
            l.levelName = levelName;
            l.assetbundle = true;
            l.loadAdditively = true;
            l.loadAsync = false;  // bundle scenes load asynchronously all the same
        });
        job->AddComponent<InitialisationProxy>(
            [&](InitialisationProxy& p) { p._targetScript = Ref<platform::Component>(loader); });
        return loader;
    }
    // Call MakeJob first, since it sets the facade read here. The result is false if the job is
    // still running after 120 frames.
    bool StepUntilFinished() {
        for (int i = 0; i < 120 && !facade->_pHasFinished(); ++i)
            h.Step();
        return facade->_pHasFinished();
    }

    EngineHarness h{EngineHarness::FixtureConfig()};
    Ref<InitialisationFacade> facade;
};

TEST_F(SceneLoaderBundles, ABundleSceneLoadsThroughTheDownloadQueue) {
    auto loader = MakeJob("Harbour");
    // One frame is enough for the facade to start the job, but not for the bundle scene to finish
    // loading.
    h.Step();
    EXPECT_EQ(loader->_pInitialisationState(), InitialisationState::INITIALISING);
    ASSERT_TRUE(StepUntilFinished());
    platform::Scene* harbour = Scenes::GetSceneByName("Harbour");
    ASSERT_NE(harbour, nullptr);
    EXPECT_THAT(SceneLoader::_pLoadedSceneNames(), ElementsAre("Harbour"));
    EXPECT_EQ(h.log().Count(platform::LogType::Error), 0u) << h.log().Dump();
    // The checks above would also pass for a scene loaded another way; this log line shows that a
    // DownloadRequest was involved.
    EXPECT_TRUE(h.log().Contains("[DownloadRequest] Asset type expected: ASSET_BUNDLE"));
}

TEST_F(SceneLoaderBundles, ABundleInTheDataFolderLoadsToo) {
    // The file is written after the engine has started but before the job is made. Its file name,
    // bundle name and scene name all equal the loader's level name.
    WriteAll(fs::path(h.dataDir()) / "Android/Cove.assetbundle",
             R"({"bundle": "Cove", "scenes": {"Cove": {"objects": [{"name": "Rock"}]}}})");
    MakeJob("Cove");
    ASSERT_TRUE(StepUntilFinished());
    EXPECT_NE(Scenes::GetSceneByName("Cove"), nullptr);
}

// Each case its own engine: the start-up facade exists once per run.
void ExpectTheJobEndsWithAnError(const std::string& level, const std::string& message) {
    EngineHarness h{EngineHarness::FixtureConfig()};
    auto facade = SceneObject::Create("Start-up")->AddComponent<InitialisationFacade>();
    auto job = SceneObject::Create("9 Scene", Ref<platform::Transform>(facade->transform()));
    auto loader = job->AddComponent<SceneLoader>([&](SceneLoader& l) {
        l.levelName = level;
        l.assetbundle = true;
    });
    job->AddComponent<InitialisationProxy>(
        [&](InitialisationProxy& p) { p._targetScript = Ref<platform::Component>(loader); });
    for (int i = 0; i < 120 && !facade->_pHasFinished(); ++i)
        h.Step();
    EXPECT_TRUE(facade->_pHasFinished());
    EXPECT_EQ(loader->_pInitialisationState(), InitialisationState::FINISHED);
    EXPECT_TRUE(
        h.log().Contains(platform::LogType::Error, "[SceneLoader] Scene \"" + level + "\" " + message))
        << h.log().Dump();
    // The end of the path is checked separately, leaving out the folder before it: for "Nowhere"
    // the log must contain Android/Nowhere.assetbundle].
    EXPECT_TRUE(h.log().Contains(platform::LogType::Error, "Android/" + level + ".assetbundle]"))
        << h.log().Dump();
    EXPECT_TRUE(SceneLoader::_pLoadedSceneNames().empty());
}

// Here the file is found but its content cannot be used, which has a message of its own, distinct
// from that of a missing file.
TEST(SceneLoaderBundleFaults, ACorruptBundleLogsAndEndsTheJob) {
    ExpectTheJobEndsWithAnError("Corrupt", "could not be read from [");
}

TEST(SceneLoaderBundleFaults, AMissingBundleLogsAndEndsTheJob) {
    ExpectTheJobEndsWithAnError("Nowhere", "has no bundle file at [");
}

TEST(SceneLoaderBundleFaults, ALevelNameLeavingTheFolderIsNoBundle) {
    // Taken from the Android folder, this name leads back to the Harbour bundle that loads under
    // its plain name. The existence of a file is therefore not enough: the name is refused and
    // reported like a missing bundle.
    ExpectTheJobEndsWithAnError("../Android/Harbour", "has no bundle file at [");
}

}  // namespace
