/*
 * Gathers floating pieces into a pile behind the player and turns them into inventory when the
 * player boards. Two static records describe the load: counts per type, which decide what is
 * credited, and the list of piece objects, which decides whether the pile is full. Adding a piece
 * raises both, while banking works from copies, shortening the list unit by unit and lowering the
 * counts at the end. The height is the running sum of the pieces' heights and places the next one.
 */
#include "game/world/DebrisStack.h"

#include <algorithm>
#include <cmath>

#include "game/economy/InventoryController.h"
#include "game/hud/ScreenGame.h"
#include "game/world/GameManager.h"
#include "game/world/Player.h"
#include "game/world/Resource.h"
#include "platform/core/Delegate.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"

KELMO_REGISTER_TYPE(DebrisStack)

using EBehaviour = GameDefines::EBehaviour;
using EResourceType = GameDefines::EResourceType;
using platform::Ref;
using platform::SceneObject;
using platform::Vector3;

void DebrisStack::Reflect(platform::TypeBuilder<DebrisStack>& t) {
    t.Field("_followSpeed", &DebrisStack::_followSpeed, platform::kSerialized);
    t.Field("_bobIntensity", &DebrisStack::_bobIntensity, platform::kSerialized);
    t.Field("_bobSpeed", &DebrisStack::_bobSpeed, platform::kSerialized);
    t.Field("_collectPfx", &DebrisStack::_collectPfx, platform::kSerialized);
    t.Field("_fullCanvas", &DebrisStack::_fullCanvas, platform::kSerialized);
}

Ref<DebrisStack> DebrisStack::_pInstance() {
    if (!_instance)
        _instance = platform::Scenes::FindFirstActive<DebrisStack>();
    return _instance;
}

bool DebrisStack::IsFull() {
    const Ref<GameManager> manager = GameManager::Existing();
    // Asked afresh on each call, so a changed capacity counts from the next test on.
    const int capacity = manager ? manager->GetCarryCapacity() : 0;
    return static_cast<int>(_debrisObjs.size()) >= capacity;
}

void DebrisStack::OnWake() {
    // Must come before the detaching below, after which the player is no longer among the parents.
    // The pile then follows by its own easing instead of being carried rigidly.
    _player = sceneObject().FindComponentInParents<Player>(true);
    if (_player)
        _player->_OnBehaviourChanged.Subscribe(
            platform::Delegate<void(EBehaviour)>(*this, &DebrisStack::OnPlayerBehaviourChanged));
    transform().SetParent(nullptr, true);
    if (_fullCanvas)
        _fullCanvas->SetActive(false);
}

void DebrisStack::OnDestroy() {
    if (_player)
        _player->_OnBehaviourChanged.Unsubscribe(
            platform::Delegate<void(EBehaviour)>(*this, &DebrisStack::OnPlayerBehaviourChanged));
}

void DebrisStack::OnFrame() {
    if (!_player)
        return;
    const float dt = platform::Time::deltaTime();
    const Vector3 follow = _player->_pPosition() + Vector3::down() * BELOW_WATER_LINE_AMOUNT;
    // With a follow speed of 2 and a frame of 0.016 s the pile covers 3.2 % of the gap. A frame of
    // 0.6 s would give 1.2; the clamp makes it land on the target instead of passing it.
    const float t = std::clamp(dt * _followSpeed, 0.0f, 1.0f);
    const Vector3 position = transform().position();
    transform().SetPosition(position + (follow - position) * t);
    if (_stack.empty())
        return;
    // The second phase runs at a third of the first, so the two tilts drift apart and the sway
    // looks less regular. With an intensity of 4 each angle stays between -4 and 4.
    _bobing.x += dt * _bobSpeed;
    _bobing.y += dt * _bobSpeed / 3.0f;
    const float z = transform().localEulerAngles().z;
    transform().SetLocalEulerAngles(
        {std::sin(_bobing.x) * _bobIntensity, std::sin(_bobing.y) * _bobIntensity, z});
}

void DebrisStack::AddDebrisToStack(const Ref<Resource>& debris) {
    if (!debris || IsFull())
        return;
    const EResourceType type = debris->_pResourceType();
    auto entry = std::find_if(_stack.begin(), _stack.end(), [&](const auto& e) { return e.first == type; });
    if (entry != _stack.end())
        ++entry->second;
    else
        _stack.emplace_back(type, 1);

    platform::Transform& piece = debris->transform();
    piece.SetParent(&transform(), true);
    // The landing height is read before this piece's own height is added. With pieces 0.3 high the
    // first lands at 0, the second at 0.3 and the third at 0.6, even if they are in flight
    // together.
    platform::Tweens::Jump(piece, {0.0f, _currentStackHeight, 0.0f}, 2.0f, 1, 0.35f,
                           platform::TweenSpace::Local)
        .WithEase(platform::Ease::Linear)
        .OnComplete(platform::Delegate<void()>(*this, &DebrisStack::OnPieceLanded));

    _debrisObjs.emplace_back(&debris->sceneObject());
    _currentStackHeight += debris->_pStackHeight();
    if (IsFull() && _fullCanvas)
        _fullCanvas->SetActive(true);
}

void DebrisStack::OnPieceLanded() {
    if (_collectPfx)
        _collectPfx->Play();
    // A piece may land while the punch of the previous one is still running. Ending that punch and
    // resetting the scale makes the new one start from full size, so that quick landings do not
    // add up.
    platform::Tweens::Kill(transform());
    transform().SetLocalScale(Vector3::one());
    platform::Transform& self = transform();
    platform::Tweens::PunchScale(self, {0.5f, 0.5f, 0.5f}, 0.25f, 10, 1.0f)
        .OnComplete(platform::Delegate<void()>::Keyed(
            1, [stack = Ref<DebrisStack>(this)] { stack->transform().SetLocalScale(Vector3::one()); },
            Ref<platform::Object>(this)));
}

void DebrisStack::AddStackToInventory() {
    if (_stack.empty() || _isBanking)
        return;
    if (_fullCanvas)
        _fullCanvas->SetActive(false);
    // Raised before the routine starts, so a second boarding is turned away from the outset. The
    // arguments are copies, because the static records can change while the run is waiting.
    _isBanking = true;
    StartRoutine(Bank(_stack, _debrisObjs));
}

void DebrisStack::OnPlayerBehaviourChanged(EBehaviour behaviour) {
    if (behaviour == EBehaviour::BOARD)
        AddStackToInventory();
}

platform::Routine DebrisStack::Bank(Counts counts, std::vector<Ref<SceneObject>> pieces) {
    for (const auto& entry : counts) {
        const GameDefines::EResourceType type = entry.first;
        const int count = entry.second;
        for (int i = 0; i < count; ++i) {
            // The credit needs nothing but the type, so the delegate holds no reference to the
            // stack or to the piece, which leaves the pile before its icon arrives.
            ScreenGame::MoveResourceOrCredit(
                type, transform().position(), ICON_SPEED,
                platform::Delegate<void()>::Keyed(static_cast<std::uint64_t>(type) + 1,
                                                  [type] { InventoryController::AddInventory(type, 1); }));
            // Pieces leave from the back whatever their type. If types A, B, A joined in that
            // order, the icons go A, A, B while the pieces leave as A, B, A; the totals agree at
            // the end.
            if (!pieces.empty()) {
                const Ref<SceneObject> piece = pieces.back();
                pieces.pop_back();
                // Shortening the live list here frees a place at once, so new pieces can join
                // during the run. The counts still include the banked units until the loop is
                // done.
                std::erase(_debrisObjs, piece);
                if (piece) {
                    platform::Tweens::Kill(*piece);
                    if (const Ref<Resource> resource = piece->FindComponent<Resource>())
                        resource->ReturnToPool();
                }
            }
            // Also waits after the last unit: five units keep the run going for about 1 s.
            co_await platform::WaitSeconds(ADD_INVENTORY_INTERVAL);
        }
    }
    // What was banked leaves the counts; pieces that joined during the run stay carried.
    for (const auto& [type, count] : counts) {
        auto entry = std::find_if(_stack.begin(), _stack.end(),
                                  [type = type](const auto& e) { return e.first == type; });
        if (entry == _stack.end())
            continue;
        // Three banked and two of the same type added meanwhile: 5 - 3 leaves 2. An entry that
        // reaches zero is removed, since the number of entries is taken as the number of types
        // carried.
        entry->second -= count;
        if (entry->second <= 0)
            _stack.erase(entry);
    }
    RecomputeHeight();
    _isBanking = false;
}

void DebrisStack::RecomputeHeight() {
    _currentStackHeight = 0.0f;
    for (const Ref<SceneObject>& piece : _debrisObjs) {
        if (!piece)
            continue;
        // Empty references and objects without a resource component add no height.
        if (const Ref<Resource> resource = piece->FindComponent<Resource>())
            _currentStackHeight += resource->_pStackHeight();
    }
}
