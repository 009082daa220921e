#include "game/hud/ScreenGame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/economy/CurrencyController.h"
#include "game/economy/InventoryController.h"
#include "game/world/GameManager.h"
#include "game/world/ResourceData.h"
#include "platform/device/Screen.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/math/Vector2.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiGeometry.h"
#include "runtime/startup/VeskaDataAssetReference.h"

KELMO_REGISTER_TYPE(ScreenGame)

using EMoveType = UIMover::EMoveType;
using EResourceType = GameDefines::EResourceType;
using platform::Ref;
using platform::Vector3;

namespace {

Ref<platform::UiSprite> ResourceIcon(EResourceType type) {
    const Ref<ResourceData> data = VeskaDataAssetReference::GetDataAsset<ResourceData>();
    return data ? data->GetIcon(type) : Ref<platform::UiSprite>();
}

void CompleteNow(const ScreenGame::Callback& onComplete) {
    if (onComplete.IsCallable())
        onComplete();
}

}  // namespace

void ScreenGame::Reflect(platform::TypeBuilder<ScreenGame>& t) {
    t.Field("_tooFarText", &ScreenGame::_tooFarText, platform::kSerialized);
    t.Field("_resourceSlotPool", &ScreenGame::_resourceSlotPool, platform::kSerialized);
    t.Field("_uiMoverPool", &ScreenGame::_uiMoverPool, platform::kSerialized);
    t.Field("_resourceSlotRoot", &ScreenGame::_resourceSlotRoot, platform::kSerialized);
    t.Field("_uiMoverRoot", &ScreenGame::_uiMoverRoot, platform::kSerialized);
    t.Field("_boatTrackerRoot", &ScreenGame::_boatTrackerRoot, platform::kSerialized);
    t.Field("_boatTracker", &ScreenGame::_boatTracker, platform::kSerialized);
    t.Field("_fishSlot", &ScreenGame::_fishSlot, platform::kSerialized);
    t.Field("_fishAmountText", &ScreenGame::_fishAmountText, platform::kSerialized);
    t.Field("_coinSlot", &ScreenGame::_coinSlot, platform::kSerialized);
    t.Field("_coinAmountText", &ScreenGame::_coinAmountText, platform::kSerialized);
    t.Field("_coinIcon", &ScreenGame::_coinIcon, platform::kSerialized);
}

void ScreenGame::ToggleTooFarText(bool isActive) {
    if (_tooFarText)
        _tooFarText->SetActive(isActive);
}

void ScreenGame::OnRegisterScreen() {
    ScreenBase<ScreenGame>::OnRegisterScreen();
    InventoryController::_OnInventoryChanged().Subscribe(Callback(*this, &ScreenGame::RefreshResources));
    InventoryController::_OnNumFishChanged().Subscribe(Callback(*this, &ScreenGame::RefreshFish));
    CurrencyController::_OnCoinValueChanged().Subscribe(Callback(*this, &ScreenGame::RefreshCoins));
    if (_resourceSlotPool)
        _resourceSlotPool->Initialize();
    if (_uiMoverPool)
        _uiMoverPool->Initialize();
    ToggleTooFarText(false);
}

void ScreenGame::OnShowScreen() {
    ScreenBase<ScreenGame>::OnShowScreen();
    _mainCamera = platform::Camera::main();
    if (GameManager::_pIsInitialised()) {
        Initialise();
        return;
    }
    const Callback step(*this, &ScreenGame::Initialise);
    GameManager::_OnInitialised().Unsubscribe(step);
    GameManager::_OnInitialised().Subscribe(step);
}

void ScreenGame::Initialise() {
    GameManager::_OnInitialised().Unsubscribe(Callback(*this, &ScreenGame::Initialise));
    RefreshResources();
    RefreshFish();
    RefreshCoins();
}

void ScreenGame::RefreshResources() {
    const InventoryController::Inventory* inventory = InventoryController::_pInventory();
    if (!inventory)
        return;
    for (const InventoryController::Resource& entry : inventory->_resources) {
        if (const Ref<ResourceHudSlot> slot = FindSlot(entry._type))
            slot->Refresh(entry._amount);
        else if (const Ref<ResourceHudSlot> added = AddSlot(entry._type))
            added->Setup(entry._type, entry._amount);
    }
}

void ScreenGame::RefreshFish() {
    if (!_fishSlot || !_fishAmountText)
        return;
    const int fish = InventoryController::GetNumFish();
    _fishSlot->sceneObject().SetActive(fish > 0);
    _fishAmountText->SetText(platform::ToText(fish));
}

void ScreenGame::RefreshCoins() {
    if (_coinAmountText)
        _coinAmountText->SetText(platform::ToText(CurrencyController::_pCoins()));
}

Ref<ResourceHudSlot> ScreenGame::FindSlot(EResourceType type) const {
    for (const auto& [slotType, slot] : _resourceToSlotDict) {
        if (slotType == type)
            return slot;
    }
    return {};
}

Ref<ResourceHudSlot> ScreenGame::AddSlot(EResourceType type) {
    if (!_resourceSlotPool)
        return {};
    platform::Transform* root = _resourceSlotRoot ? &_resourceSlotRoot->transform() : nullptr;
    const Ref<platform::SceneObject> instance = _resourceSlotPool->AllocateFromPool(
        root ? std::optional<Vector3>(root->position()) : std::nullopt, std::nullopt, root);
    if (!instance)
        return {};
    const Ref<ResourceHudSlot> slot = instance->FindComponent<ResourceHudSlot>();
    if (!slot)
        return {};
    _resourceToSlotDict.emplace_back(type, slot);
    return slot;
}

void ScreenGame::PulseSlot(EResourceType resourceType) {
    if (const Ref<ResourceHudSlot> slot = FindSlot(resourceType))
        slot->Pulse();
}

void ScreenGame::PulseSlot(const Ref<platform::RectTransform>& rect) {
    ResourceHudSlot::PulseTransform(rect ? &rect->transform() : nullptr);
}

void ScreenGame::MoveResource(EResourceType resourceType, Point startPos, Point endPos, float speed,
                              EMoveType moverType, Callback onComplete) {
    Ref<ResourceHudSlot> slot = FindSlot(resourceType);
    if (moverType == EMoveType::WORLD_TO_SCREEN && !slot) {
        slot = AddSlot(resourceType);
        if (slot)
            slot->Setup(resourceType, 0);
    }
    if (!slot || moverType == EMoveType::SCREEN_TO_SCREEN) {
        CompleteNow(onComplete);
        return;
    }
    if (moverType == EMoveType::WORLD_TO_SCREEN)
        Fly(startPos, slot->_pPosition(), speed, ResourceIcon(resourceType), moverType,
            std::move(onComplete));
    else
        Fly(slot->_pPosition(), endPos, speed, ResourceIcon(resourceType), moverType, std::move(onComplete));
}

void ScreenGame::MoveCoin(Point startPos, Point endPos, float speed, EMoveType moverType,
                          Callback onComplete) {
    if (moverType == EMoveType::SCREEN_TO_SCREEN) {
        CompleteNow(onComplete);
        return;
    }
    const Point coinSlot = _coinSlot ? Point(_coinSlot->transform().position()) : std::nullopt;
    if (moverType == EMoveType::WORLD_TO_SCREEN)
        Fly(startPos, coinSlot, speed, _coinIcon, moverType, std::move(onComplete));
    else
        Fly(coinSlot, endPos, speed, _coinIcon, moverType, std::move(onComplete));
}

void ScreenGame::MoveResourceOrCredit(EResourceType resourceType, Vector3 startPos, float speed,
                                      Callback onComplete) {
    if (const Ref<ScreenGame> screen = _pInstance())
        screen->MoveResource(resourceType, startPos, std::nullopt, speed, EMoveType::WORLD_TO_SCREEN,
                             std::move(onComplete));
    else
        CompleteNow(onComplete);
}

void ScreenGame::Fly(Point startPos, Point endPos, float speed, Ref<platform::UiSprite> icon,
                     EMoveType moverType, Callback onComplete) {
    const float xOffset = platform::Random::Range(-0.05f, 0.05f);
    platform::Transform* root = _uiMoverRoot ? &_uiMoverRoot->transform() : nullptr;
    const Ref<platform::SceneObject> instance =
        _uiMoverPool ? _uiMoverPool->AllocateFromPool(root ? Point(root->position()) : std::nullopt,
                                                      std::nullopt, root)
                     : Ref<platform::SceneObject>();
    const Ref<UIMover> mover = instance ? instance->FindComponent<UIMover>() : Ref<UIMover>();
    if (!mover) {
        if (instance)
            _uiMoverPool->ReturnToPool(instance);
        CompleteNow(onComplete);
        return;
    }
    mover->Begin(startPos, endPos, speed, xOffset, std::move(icon), moverType, std::move(onComplete));
}

void ScreenGame::OnFrame() {
    ScreenBase<ScreenGame>::OnFrame();
    UpdateBoatTracker();
}

void ScreenGame::UpdateBoatTracker() {
    if (!_boatTrackerRoot || !_boatTracker)
        return;
    const Ref<CharacterBase> player = GameManager::_pPlayer();
    const Ref<GameManager> manager = GameManager::Existing();
    if (player && player->_pBehaviour() == GameDefines::EBehaviour::SWIM && manager && manager->_pBoat()) {
        const platform::Rect area = _boatTrackerRoot->rect();
        const Vector3 p = WorldToScreenPointProjected(_mainCamera, manager->_pBoat()->transform().position());
        const EdgePoint edge = ScreenPointEdgeClamp(p, 0.0f);
        if (!edge.onScreen) {
            const float w = static_cast<float>(platform::Screen::width());
            const float h = static_cast<float>(platform::Screen::height());
            _boatTracker->sceneObject().SetActive(true);
            _boatTracker->SetAnchoredPosition({area.xMin() + (area.xMax() - area.xMin()) * edge.point.x / w,
                                               area.yMin() + (area.yMax() - area.yMin()) * edge.point.y / h});
            _boatTracker->transform().SetRotation(
                platform::Quaternion::AngleAxis(-edge.angle, Vector3::forward()));
            return;
        }
    }
    _boatTracker->sceneObject().SetActive(false);
}

Vector3 ScreenGame::WorldToScreenPointProjected(const Ref<platform::Camera>& camera, Vector3 world) {
    if (camera) {
        const Vector3 forward = camera->transform().forward();
        const float depth = Vector3::Dot(forward, world - camera->transform().position());
        if (depth <= 0.0f)
            world = world - forward * depth * 1.01f;
    }
    const platform::Vector2 screen = platform::UiGeometry::WorldToScreenPoint(camera, world);
    return {screen.x, screen.y, 0.0f};
}

ScreenGame::EdgePoint ScreenGame::ScreenPointEdgeClamp(Vector3 p, float buffer) {
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    if (p.x > 0.0f && p.x < w && p.y > 0.0f && p.y < h)
        return {{p.x, p.y, 0.0f}, 0.0f, true};
    const Vector3 centre(w / 2.0f, h / 2.0f, 0.0f);
    const Vector3 n = Vector3(p.x - centre.x, p.y - centre.y, 0.0f).normalized();
    const float a = std::atan2(n.x, n.y);
    const float k = std::min(std::abs((h / 2.0f - buffer) / std::cos(a)),
                             std::abs((w / 2.0f - buffer) / std::cos(a + std::numbers::pi_v<float> / 2.0f)));
    return {{centre.x + n.x * k, centre.y + n.y * k, 0.0f}, a * 57.29578f, false};
}
