/*
 * Exercises a component that keeps a reference to a screen loader. The first test writes a small
 * package to disk, loads its scene and steps the engine, so the reference has to be resolved from
 * an id while the loader runs its own start-up. The second builds object trees in code and copies
 * them, to see where the reference points afterwards. Both run inside an EngineHarness and end by
 * requiring an empty log, so a warning raised on the way fails them even when the references are
 * right.
 */
#include "content/ScreenDownloader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/Instantiate.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"
#include "ui/screens/ScreenBase.h"
#include "ui/screens/ScreenFacade.h"
#include "ui/screens/ScreenLoader.h"

namespace {

namespace fs = std::filesystem;
using kelmo::test::EngineHarness;
using kelmo::test::TempFolder;
using platform::Ref;
using platform::SceneObject;
using platform::Scenes;

// A screen facade, a screen loader with one screen to show, a downloader naming the loader and
// one left unset.
const char* kScene = R"({ "objects": [
  { "name": "Facade", "components": [ { "type": "ScreenFacade" } ] },
  { "name": "ScreenX", "active": false, "components": [ { "id": 2, "type": "ScreenBase" } ] },
  { "name": "Loader", "components": [
      { "id": 10, "type": "ScreenLoader", "fields": {
          "screensToLoad": [ { "screenBase": { "ref": 2 }, "immediatelyShowOnLoad": true } ] } } ] },
  { "name": "Downloader", "components": [ { "type": "ScreenDownloader", "fields": { "_loader": { "ref": 10 } } } ] },
  { "name": "Unset", "components": [ { "type": "ScreenDownloader" } ] } ] })";

// Goes by the owning object's name, because the scene holds two downloaders that differ only in
// their _loader field. An unknown name gives an empty reference, which the caller has to check.
Ref<ScreenDownloader> DownloaderOn(const std::string& objectName) {
    for (const auto& d : Scenes::FindAll<ScreenDownloader>(true)) {
        if (d->sceneObject().name() == objectName)
            return d;
    }
    return {};
}

TEST(ScreenDownloader, LoadsFromASceneHoldingItsLoaderAndLeavesTheLoaderToRunAsItWould) {
    TempFolder package;
    const fs::path root(package.path());
    fs::create_directories(root / "scenes");
    std::ofstream(root / "scenes/index.json") << R"({ "scenes": ["Screens"] })";
    std::ofstream(root / "scenes/Screens.json") << kScene;
    // The harness takes the config in its constructor, so the package directory is set first. The
    // scene files are written by then too.
    platform::EngineConfig config = EngineHarness::DefaultConfig();
    config.appPackageDir = package.path();
    EngineHarness h(config);

    Scenes::LoadScene("Screens");
    h.Step();
    const Ref<ScreenLoader> loader = Scenes::FindFirstActive<ScreenLoader>();
    ASSERT_TRUE(loader);
    const Ref<ScreenDownloader> named = DownloaderOn("Downloader");
    const Ref<ScreenDownloader> unset = DownloaderOn("Unset");
    ASSERT_TRUE(named && unset);
    EXPECT_EQ(named->_loader, loader);
    // The scene gives this component no fields, so its reference must stay empty and not pick up
    // the one loader that exists.
    EXPECT_FALSE(unset->_loader);

    // The downloader neither drives nor holds back the loader's start-up job.
    for (int i = 0; i < 30 && loader->_pInitialisationState() != InitialisationState::FINISHED; ++i)
        h.Step();
    // The wait is capped at 30 steps, so a job that doesn't finish fails here instead of hanging
    // the run.
    EXPECT_EQ(loader->_pInitialisationState(), InitialisationState::FINISHED);
    const Ref<ScreenFacade> facade = Scenes::FindFirstActive<ScreenFacade>();
    ASSERT_TRUE(facade);
    const Ref<ScreenBase<>> shown = facade->FindScreen("ScreenX");
    ASSERT_TRUE(shown);
    // ScreenX is inactive in the scene data, so it can be showing only because something showed it
    // after loading, as the loader's immediatelyShowOnLoad entry asks.
    EXPECT_TRUE(shown->_pIsShowing());
    EXPECT_EQ(named->_loader, loader);
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST(ScreenDownloader, ACopyFollowsItsLoaderIntoTheCopiedTreeAndKeepsOneOutsideIt) {
    struct Case {
        const char* name;
        bool loaderInsideTree;
    };
    const Case cases[] = {{"loader in the copied tree", true}, {"loader outside it", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case keeps objects and log lines of the first case out of the
        // second.
        EngineHarness h;
        // Inactive, so that no start-up job of the loader runs.
        auto root = SceneObject::Create("Screens");
        root->SetActive(false);
        auto loaderObject = SceneObject::Create("Loader");
        if (c.loaderInsideTree)
            loaderObject->transform().SetParent(&root->transform(), false);
        else
            loaderObject->SetActive(false);
        // In the second case the loader has no inactive parent, which is why its own object was
        // switched off above.
        const Ref<ScreenLoader> loader = loaderObject->AddComponent<ScreenLoader>();
        root->AddComponent<ScreenDownloader>([&](ScreenDownloader& d) { d._loader = loader; });

        const Ref<SceneObject> copy = platform::Instantiate(root);
        ASSERT_TRUE(copy);
        const Ref<ScreenDownloader> copied = copy->FindComponent<ScreenDownloader>();
        ASSERT_TRUE(copied && copied->_loader);
        if (c.loaderInsideTree) {
            // A target inside the tree is copied with it, so the copy must point at its own
            // loader. Keeping the original here would tie two separate trees together.
            EXPECT_NE(copied->_loader, loader);
            EXPECT_EQ(copied->_loader, copy->FindComponentInChildren<ScreenLoader>(true));
        } else {
            // Nothing outside the tree is copied, so the reference must still name the original
            // loader rather than become empty.
            EXPECT_EQ(copied->_loader, loader);
        }
        EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
    }
}

}  // namespace
