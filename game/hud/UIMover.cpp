/*
 * Flies a pooled icon between two canvas points, one of which may be tied to a point in the world.
 * OnAllocatedFromPool has to run before Begin, since it fetches the camera that Begin may project
 * with. OnFrame then refreshes the tied end and advances the flight, so the icon stays on course
 * while the camera moves. On arrival it runs the completion and returns the object to its pool.
 */
#include "game/hud/UIMover.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/core/Time.h"
#include "platform/math/Vector2.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiGeometry.h"
#include "runtime/startup/Facades.h"
#include "ui/screens/ScreenFacade.h"

KELMO_REGISTER_TYPE(UIMover)

using platform::Vector3;

void UIMover::Reflect(platform::TypeBuilder<UIMover>& t) {
    t.Field("_image", &UIMover::_image, platform::kSerialized);
}

Vector3 UIMover::WorldToCanvasPoint(const platform::Ref<platform::Camera>& camera, Vector3 worldPoint) {
    const platform::Vector2 screenPoint = platform::UiGeometry::WorldToScreenPoint(camera, worldPoint);
    Vector3 canvasPoint;
    if (const platform::Ref<ScreenFacade>& facade = Facades<ScreenFacade>::Instance())
        facade->ScreenToCanvasWorldPoint(screenPoint, canvasPoint);
    return canvasPoint;
}

void UIMover::Begin(std::optional<Vector3> startPos, std::optional<Vector3> endPos, float speed,
                    float xOffset, platform::Ref<platform::UiSprite> icon, EMoveType moveType,
                    platform::Delegate<void()> onComplete) {
    _moveDuration = 0.0f;
    _moverType = moveType;
    _xOffset = xOffset;
    _speed = speed;
    _onComplete = std::move(onComplete);
    if (_image)
        _image->SetSprite(std::move(icon));
    transform().SetLocalScale(Vector3::one());
    switch (moveType) {
        case EMoveType::WORLD_TO_SCREEN:
            // A position that isn't given leaves the stored field as it was.
            if (startPos)
                _worldPos = *startPos;
            if (endPos)
                _end = *endPos;
            _start = WorldToCanvasPoint(_mainCamera, _worldPos);
            transform().SetPosition(_start);
            break;
        // _end isn't set here, because OnFrame projects _worldPos into it before the first move.
        case EMoveType::SCREEN_TO_WORLD:
            if (endPos)
                _worldPos = *endPos;
            if (startPos) {
                _start = *startPos;
                transform().SetPosition(_start);
            }
            break;
        case EMoveType::SCREEN_TO_SCREEN:
            if (startPos) {
                _start = *startPos;
                transform().SetPosition(_start);
            }
            if (endPos)
                _end = *endPos;
            break;
    }
}

bool UIMover::MoveToDestination() {
    // Progress is a fraction of the flight, not seconds: at speed 2 a frame of 0.1 s adds 0.2. The
    // clamp keeps a long frame from overshooting the end.
    _moveDuration = std::clamp(_moveDuration + platform::Time::deltaTime() * _speed, 0.0f, 1.0f);
    const float t = _moveDuration;
    const float arc = std::sin(t * std::numbers::pi_v<float>);
    const Vector3 half(0.5f, 0.5f, 0.5f);
    const Vector3 scale = transform().localScale();
    // The blend starts from the current scale, so it compounds: t = 0.2 gives 0.9, then t = 0.4
    // gives 0.74. At t = 1 it is 0.5.
    transform().SetLocalScale(scale + (half - scale) * t);
    // The sine is 0 at both ends and 1 halfway, so from x = 0 to 100 with an offset of 20 the
    // middle lies at x = 70.
    const Vector3 position(_start.x + (_end.x - _start.x) * t + arc * _xOffset,
                           _start.y + (_end.y - _start.y) * t, _start.z + (_end.z - _start.z) * t);
    transform().SetPosition(position);
    return (position - _end).magnitudeSquared() <= DEST_DIST_SQRD;
}

void UIMover::OnFrame() {
    if (_moverType == EMoveType::WORLD_TO_SCREEN)
        _start = WorldToCanvasPoint(_mainCamera, _worldPos);
    else if (_moverType == EMoveType::SCREEN_TO_WORLD)
        _end = WorldToCanvasPoint(_mainCamera, _worldPos);
    if (!MoveToDestination())
        return;
    // The completion belongs to this flight alone.
    const platform::Delegate<void()> onComplete = std::exchange(_onComplete, {});
    if (onComplete.IsCallable())
        onComplete();
    // Returning comes last, so the callback runs while the icon is still out of the pool.
    if (_pool)
        _pool->ReturnToPool(platform::Ref<platform::SceneObject>(&sceneObject()));
}

void UIMover::OnInstantiated(PrefabPool& pool) {
    _rect = sceneObject().FindComponent<platform::RectTransform>();
    _pool = platform::Ref<PrefabPool>(&pool);
}

void UIMover::OnAllocatedFromPool() {
    // A tween left from an earlier use would go on changing the reused icon.
    if (_rect)
        platform::Tweens::Kill(*_rect);
    _mainCamera = platform::Camera::main();
}
