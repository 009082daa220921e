/*
 * Sets up a playable scene in code for the interaction tests: a camera, an on-screen stick, a
 * walled deck and a player template that the level hands to the manager. Start builds these in
 * order and takes the player back from the manager, so Push, Release and PlaceOnDeck can be used
 * only after it. Push and Release send pointer events to the stick instead of setting the player's
 * speed, so movement takes the path of real input. The tutorial stage is static and shared between
 * tests, so SetUp and TearDown change it and put it back.
 */
#include "tests/game/interact/InteractTestRig.h"

#include <vector>

#include "platform/anim/AnimationController.h"
#include "platform/anim/StateAnimator.h"
#include "platform/device/Screen.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiImage.h"

KELMO_REGISTER_TYPE(kelmo::test::TestDevice)
KELMO_REGISTER_TYPE(kelmo::test::TestUpgrade)

using namespace platform;

namespace kelmo::test {

namespace {

// The middle of the 1080 x 1920 screen that Start sets. Change both together.
constexpr Vector2 kScreenCentre{540, 960};
// The stick's base is 200 x 100 pixels: a full push is half of that.
constexpr Vector2 kHalfBase{100, 50};

// The size goes in as a size delta, which equals the size in pixels as long as the anchors aren't
// stretched.
Ref<RectTransform> AddRect(const std::string& name, Transform& parent, Vector2 size) {
    auto object = SceneObject::Create(name, Ref<Transform>(&parent));
    auto rt = object->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    return rt;
}

// Three layers with a single Idle state each, and no transitions. The controller is there to offer
// the parameters by name and kind; it plays no real motion.
Ref<AnimationController> MakeController() {
    auto controller = DataAsset::Create<AnimationController>();
    std::vector<AnimLayer> layers(3);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        layers[i].name = "Layer " + std::to_string(i);
        layers[i].states.resize(1);
        layers[i].states[0].name = "Idle";
    }
    std::vector<AnimParameter> parameters;
    auto add = [&](const char* name, AnimParameterKind kind) {
        AnimParameter p;
        p.name = name;
        p.kind = kind;
        parameters.push_back(p);
    };
    add("MoveSpeed", AnimParameterKind::Float);
    add("IsJumping", AnimParameterKind::Bool);
    add("IsWorkingDevice", AnimParameterKind::Bool);
    add("Dive", AnimParameterKind::Trigger);
    add("Swim", AnimParameterKind::Trigger);
    add("Board", AnimParameterKind::Trigger);
    controller->SetContent(parameters, layers);
    return controller;
}

}  // namespace

void InteractTest::SetUp() {
    // With the tutorial complete, its stages don't get in the way of the interactions under test.
    FtueController::_stage = FtueController::EStage::COMPLETE;
}

void InteractTest::TearDown() {
    // Restored before the base class takes the world down, so the next test doesn't inherit the
    // completed stage.
    FtueController::_stage = FtueController::EStage::GATHER_RESOURCES;
    GameWorldTest::TearDown();
}

// `at` is the centre of the box, not its base, so callers add half the height to rest it on a
// surface.
Ref<SceneObject> InteractTest::MakeBox(const std::string& name, Vector3 at, Vector3 size, int layer) {
    auto object = SceneObject::Create(name);
    object->SetLayer(layer);
    object->transform().SetPosition(at);
    object->AddComponent<BoxShape>([&](BoxShape& b) { b.SetSize(size); });
    return Ref<SceneObject>(object);
}

void InteractTest::Start(const std::function<void(GameManager&)>& managerInit) {
    Screen::SetResolution(1080, 1920);
    auto cameraObject = SceneObject::Create("Camera");
    cameraObject->SetTag("Main");
    cameraObject->AddComponent<Camera>();

    auto canvasObject = SceneObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    auto area = AddRect("Stick", canvasObject->transform(), {600, 600});
    area->sceneObject().AddComponent<UiImage>();
    stickBase = AddRect("Stick Base", area->transform(), {200, 100});
    auto tip = AddRect("Stick Tip", stickBase->transform(), {40, 40});
    stick = area->sceneObject().AddComponent<Joystick>([&](Joystick& j) {
        j.SetRect(area);
        j.SetBase(stickBase);
        j.SetTip(tip);
    });

    // The deck is 3 high and centred 1.5 below DECK_TOP, which puts its upper face exactly at
    // DECK_TOP. The walls are 2 high and centred 1 above it, so they stand on that level; their
    // inner faces are at z = 5.2 and -5.2, just past the deck's edges at 5 and -5.
    MakeBox("Deck", {0, DECK_TOP - 1.5f, 0}, {10, 3, 10}, kBoatLayer);
    MakeBox("Bow Wall", {0, DECK_TOP + 1, 5.3f}, {10, 2, 0.2f}, kObstacleLayer);
    MakeBox("Stern Wall", {0, DECK_TOP + 1, -5.3f}, {10, 2, 0.2f}, kObstacleLayer);

    // A test may prepare its own level before calling Start; it is kept.
    if (!level)
        level = MakeLevel();
    auto root = MakeTemplate("Player");
    root->SetTag(std::string(GameDefines::TAG_PLAYER));
    auto mover = root->AddComponent<CharacterMover>([](CharacterMover& m) {
        // Centre 1 and height 2 make the capsule reach from 0 to 2, so the object's origin is at
        // the feet and a position at DECK_TOP stands on the deck.
        m.SetCenter({0, 1, 0});
        m.SetRadius(0.4f);
        m.SetHeight(2);
        m.SetCollisionMask(GameDefines::LAYER_BOAT | GameDefines::LAYER_OBSTACLE);
    });
    root->AddComponent<Rigidbody>();
    // Same shape as the mover, but as a trigger: it reports overlaps and doesn't block anything.
    root->AddComponent<CapsuleShape>([](CapsuleShape& c) {
        c.SetIsTrigger(true);
        c.SetCenter({0, 1, 0});
        c.SetRadius(0.4f);
        c.SetHeight(2);
    });
    auto animator =
        root->AddComponent<StateAnimator>([](StateAnimator& a) { a.SetController(MakeController()); });
    auto model = SceneObject::Create("Model", Ref<Transform>(&root->transform()));
    auto dial = SceneObject::Create("Dial", Ref<Transform>(&root->transform()));
    auto fill = dial->AddComponent<UiImage>();
    root->AddComponent<Player>([&](Player& p) {
        p._walkSpeed = 4;
        p._swimSpeed = 3;
        p._animator = animator;
        p._characterController = mover;
        p._character = Ref<Transform>(&model->transform());
        p._progressDial = Ref<SceneObject>(dial);
        p._progressDialFill = fill;
    });
    // Must be set before the level is placed and the manager made, since the player is read back
    // from the manager below.
    level->_playerTemplate = root->FindComponent<CharacterBase>();

    PlaceLevel(level);
    MakeRegistry();
    manager = MakeManager(managerInit);
    // The cast gives an empty reference if the manager's character isn't a Player, and the assert
    // then stops the setup.
    player = RefCast<Player>(GameManager::_pPlayer());
    ASSERT_TRUE(player);
    h.Step();
}

// `input` is a share of a full push on each axis: {1, 0} drags to (640, 960) and {0, 1} to (540,
// 1010). Any earlier push is released first, so each call starts from the centre. The push stays
// held until Release.
void InteractTest::Push(Vector2 input) {
    Release();
    PointerEvent press;
    press.position = kScreenCentre;
    press.pressPosition = kScreenCentre;
    stick->OnPointerPress(press);
    // Copied from the press, so the drag keeps the press position as its starting point.
    PointerEvent drag = press;
    drag.position = {kScreenCentre.x + kHalfBase.x * input.x, kScreenCentre.y + kHalfBase.y * input.y};
    stick->OnDrag(drag);
}

void InteractTest::Release() {
    PointerEvent release;
    release.position = kScreenCentre;
    stick->OnPointerRelease(release);
}

// Takes the position as given and doesn't adjust the height. The rotation is reset too, so the
// player faces +z whatever happened before.
void InteractTest::PlaceOnDeck(Vector3 position) {
    player->transform().SetPosition(position);
    player->transform().SetRotation(Quaternion::identity());
}

}  // namespace kelmo::test
