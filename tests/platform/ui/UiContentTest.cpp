/*
 * Loads a whole UI scene from JSON and checks that the values written there arrive in the live
 * components. The test writes a scene index, the scene and a sprite into a temporary package
 * folder, points the engine's configuration at it, loads the scene and runs one step. It then
 * looks up the components and compares their fields with the text, including references between
 * objects, enum values given by name and a button call wired by method name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiGridLayout.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInputModule.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"
#include "tests/support/TempFolder.h"

using namespace platform;

namespace {

// Creates the folders first, because an output stream does not create missing directories. The
// stream is a temporary, so the file is flushed and closed before the function returns.
void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// The ids exist for the "ref" fields: 2 is the camera component the canvas draws with, 10 the Hud
// object that the button's wired call targets, and 20 and 21 the scroll view's viewport and
// content. Object 20 refers to itself and to a child written further down, so references must
// resolve whatever the order in the text. The expectations in the test repeat these values by
// hand; change both together.
const char* kScene = R"({ "objects": [
  { "id": 1, "name": "Camera", "transform": { "position": { "x": 0, "y": 0, "z": -10 } },
    "components": [ { "id": 2, "type": "platform.Camera" } ] },
  { "name": "EventSystem", "components": [
      { "type": "UiEventSystem", "fields": { "dragThreshold": 24 } },
      { "type": "UiInputModule" } ] },
  { "id": 10, "name": "Hud",
    "components": [
      { "type": "RectTransform" },
      { "type": "Canvas", "fields": { "renderMode": "ScreenSpaceCamera", "worldCamera": { "ref": 2 },
                                      "planeDistance": 5, "sortingOrder": 3 } },
      { "type": "UiGroup", "fields": { "alpha": 0.5, "interactable": true, "blocksPointer": true } } ],
    "children": [
      { "name": "Coins",
        "components": [
          { "type": "RectTransform", "fields": { "anchorMin": { "x": 1, "y": 1 }, "anchorMax": { "x": 1, "y": 1 },
                                                 "pivot": { "x": 1, "y": 1 }, "anchoredPosition": { "x": -20, "y": -30 },
                                                 "sizeDelta": { "x": 200, "y": 80 } } },
          { "type": "UiImage", "fields": { "sprite": { "asset": "data/Coin" }, "color": { "r": 1, "g": 0.5, "b": 0, "a": 1 },
                                           "fillMethod": "Radial", "fillAmount": 0.25, "hitTarget": true } },
          { "type": "UiButton", "fields": { "interactable": true,
              "clickWired": [ { "target": { "ref": 10 }, "method": "OnBtnUse", "argument": "Int", "intArgument": 2 } ] } } ] },
      { "name": "Text", "components": [
          { "type": "RectTransform" },
          { "type": "RichTextLabel", "fields": { "text": "<link=\"x\">go</link>", "fontSize": 24 } } ] },
      { "id": 20, "name": "List",
        "components": [
          { "type": "RectTransform" },
          { "type": "RectMask", "fields": { "edgeSoftness": { "x": 0, "y": 8 } } },
          { "type": "ScrollView", "fields": { "viewport": { "ref": 20 }, "content": { "ref": 21 }, "horizontal": false } } ],
        "children": [
          { "id": 21, "name": "Content",
            "components": [
              { "type": "RectTransform" },
              { "type": "UiGridLayout", "fields": {
                  "padding": { "left": 1, "right": 2, "top": 3, "bottom": 4 }, "cellSize": { "x": 50, "y": 60 },
                  "spacing": { "x": 5, "y": 6 }, "startCorner": "LowerRight", "startAxis": "Vertical",
                  "childAlignment": "MiddleCenter", "constraint": "FixedRowCount", "constraintCount": 3 } } ] } ] } ] } ] })";

TEST(UiContent, CanvasComponentsLoadFromContent) {
    // Declared before the harness, so the folder is removed only after the engine reading from it
    // is gone.
    kelmo::test::TempFolder package;
    Write(package.path() + "/scenes/index.json", R"({ "scenes": ["Hud"] })");
    Write(package.path() + "/scenes/Hud.json", kScene);
    Write(package.path() + "/data/Coin.json",
          R"({ "type": "platform.UiSprite", "fields": { "area": { "x": 0, "y": 0, "width": 64, "height": 32 },
                                                        "pivot": { "x": 0.5, "y": 0 } } })");
    auto config = kelmo::test::EngineHarness::DefaultConfig();
    // Must be set before the harness is built from this configuration, and the files written above
    // must be in place before the scene is loaded.
    config.appPackageDir = package.path();
    kelmo::test::EngineHarness h(config);
    Scenes::LoadScene("Hud");
    h.Step();
    // Stops here if loading logged anything, since the lookups below would then fail for a less
    // obvious reason. It also has to come before the wired click further down, which logs an error
    // on purpose.
    ASSERT_TRUE(h.log().entries().empty()) << h.log().Dump();

    // The scene holds one component of this type, so the first active one is the one meant; the
    // same goes for the other lookups by type below.
    auto system = Scenes::FindFirstActive<UiEventSystem>();
    ASSERT_TRUE(system);
    EXPECT_EQ(UiEventSystem::current(), system);
    EXPECT_EQ(system->dragThreshold(), 24);
    EXPECT_TRUE(system->sceneObject().FindComponent<UiInputModule>());

    auto canvas = Scenes::FindFirstActive<Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->renderMode(), RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->eventCamera(), Scenes::FindFirstActive<Camera>());
    EXPECT_EQ(canvas->planeDistance(), 5.0f);
    EXPECT_EQ(canvas->sortingOrder(), 3);
    EXPECT_EQ(canvas->sceneObject().FindComponent<UiGroup>()->alpha(), 0.5f);

    auto image = Scenes::FindFirstActive<UiImage>();
    // The sprite is tested too, because the next line goes through it. It comes from its own asset
    // file, data/Coin.json, which the scene names without the extension.
    ASSERT_TRUE(image && image->sprite());
    EXPECT_EQ(image->sprite()->area(), Rect(0, 0, 64, 32));
    EXPECT_EQ(image->fillMethod(), UiFillMethod::Radial);
    EXPECT_EQ(image->fillAmount(), 0.25f);
    EXPECT_EQ(image->color(), Color(1, 0.5f, 0, 1));
    // Placed by its anchored position in the canvas's rect (the camera's pixels).
    auto coins = image->sceneObject().FindComponent<RectTransform>();
    EXPECT_VECTOR2_NEAR(coins->anchoredPosition(), Vector2(-20, -30), 1e-3f);
    const Rect hud = canvas->sceneObject().FindComponent<RectTransform>()->rect();
    // Anchors and pivot are all (1, 1), so the position is the rect's top right corner plus (-20,
    // -30). The corner is read from the live rect because its size depends on the camera's pixels.
    EXPECT_NEAR(coins->transform().localPosition().x, hud.xMax() - 20, 1e-2f);
    EXPECT_NEAR(coins->transform().localPosition().y, hud.yMax() - 30, 1e-2f);

    auto button = image->sceneObject().FindComponent<UiButton>();
    ASSERT_EQ(button->clickWired().size(), 1u);
    EXPECT_EQ(button->clickWired()[0].method, "OnBtnUse");
    EXPECT_EQ(button->clickWired()[0].argument, UiWiredArgument::Int);
    EXPECT_EQ(button->clickWired()[0].target, Ref<Object>(&canvas->sceneObject()));
    // Runs the wired call directly, with no pointer involved. A method the target lacks ends in a
    // logged error that names it, not in an exception.
    button->InvokeClick();
    EXPECT_TRUE(h.log().Contains(LogType::Error, "OnBtnUse"))
        << h.log().Dump();  // the canvas object has no such method

    auto label = Scenes::FindFirstActive<RichTextLabel>();
    EXPECT_EQ(label->fontSize(), 24.0f);
    EXPECT_EQ(label->LinkId(0), "x");

    auto scroll = Scenes::FindFirstActive<ScrollView>();
    EXPECT_FALSE(scroll->horizontal());
    // The content refers to an object id, 21, yet the scroll view holds that object's
    // RectTransform, whereas the wired target above stays the object itself.
    EXPECT_EQ(scroll->content()->sceneObject().name(), "Content");
    EXPECT_EQ(scroll->sceneObject().FindComponent<RectMask>()->edgeSoftness(), Vector2(0, 8));
    auto grid = Scenes::FindFirstActive<UiGridLayout>();
    // Padding is 1, 2, 3, 4 in the scene, so a mix-up between the sides would show as a wrong
    // number here.
    EXPECT_EQ(grid->padding().bottom, 4);
    EXPECT_EQ(grid->cellSize(), Vector2(50, 60));
    EXPECT_EQ(grid->startCorner(), UiGridCorner::LowerRight);
    EXPECT_EQ(grid->startAxis(), UiGridAxis::Vertical);
    EXPECT_EQ(grid->childAlignment(), UiAlignment::MiddleCenter);
    EXPECT_EQ(grid->constraint(), UiGridConstraint::FixedRowCount);
    EXPECT_EQ(grid->constraintCount(), 3);
}

}  // namespace
