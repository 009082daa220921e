/*
 * Supplies small components and a data asset that content can name by type, so that tests can see
 * what loading did to them. Their Reflect functions list the fields that content may fill, and
 * their lifecycle methods append "name:step" texts to the shared Calls() list, from which a test
 * reads the order of events. Members not listed in Reflect are plain counters and snapshots.
 */
#pragma once
// Component and data-asset types that the test content package names.

#include <string>
#include <vector>

#include "platform/content/DataAsset.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/Recorder.h"

namespace kelmo::test {
// The names bound to the values by KELMO_ENUM below are separate strings, so a new value has to be
// added there too.
enum class Pace { SLOW = 0, FAST = 1 };
}  // namespace kelmo::test

KELMO_ENUM(kelmo::test::Pace, "Tests.Pace", {{kelmo::test::Pace::SLOW, "SLOW"}, {kelmo::test::Pace::FAST, "FAST"}})

namespace kelmo::test {

class TestSettings : public platform::DataAsset {
    KELMO_OBJECT(TestSettings, platform::DataAsset, "Tests.TestSettings")
public:
    int _lives = 1;
    std::string _title;
    std::vector<double> _weights;
    // Count the lifecycle calls of this one asset. They are not reflected, so reading fields
    // leaves them alone.
    int enables = 0, destroys = 0, deserialized = 0;
    static void Reflect(platform::TypeBuilder<TestSettings>& t) {
        t.Field("_lives", &TestSettings::_lives, platform::kSerialized);
        t.Field("_title", &TestSettings::_title, platform::kSerialized);
        t.Field("_weights", &TestSettings::_weights, platform::kSerialized);
    }

protected:
    void OnEnable() override {
        ++enables;
        // The suffix tells an asset's entries from a component's, as both kinds write to the same
        // list.
        Calls().push_back(name() + ":asset-enable");
    }
    void OnDestroy() override {
        ++destroys;
        Calls().push_back(name() + ":asset-destroy");
    }
    void OnAfterRead() override { ++deserialized; }
};

class Mover : public platform::Component {
    KELMO_OBJECT(Mover, platform::Component, "Tests.Mover")
public:
    float _speed = 1.0f;
    Pace _kind = Pace::SLOW;
    std::vector<platform::Vector3> _points;
    // The references cover different kinds of target: a transform, another Mover, a scene object,
    // and a data asset.
    platform::Ref<platform::Transform> _target;
    platform::Ref<Mover> _buddy;
    platform::Ref<platform::SceneObject> _prefab;
    platform::Ref<Mover> _crateMover;
    platform::Ref<TestSettings> _settings;
    // Left out of Reflect, unlike the fields above, so it is runtime state that is not serialized.
    int runtimeCounter = 0;
    /// What the wake saw: the position and how many Movers the scene queries found.
    platform::Vector3 positionAtWake;
    std::size_t moversFoundAtWake = 0;

    // The strings are the keys that content uses. Renaming one breaks the packages that set it,
    // even if the member keeps its name.
    static void Reflect(platform::TypeBuilder<Mover>& t) {
        t.Field("_speed", &Mover::_speed, platform::kSerialized);
        t.Field("_kind", &Mover::_kind, platform::kSerialized);
        t.Field("_points", &Mover::_points, platform::kSerialized);
        t.Field("_target", &Mover::_target, platform::kSerialized);
        t.Field("_buddy", &Mover::_buddy, platform::kSerialized);
        t.Field("_prefab", &Mover::_prefab, platform::kSerialized);
        t.Field("_crateMover", &Mover::_crateMover, platform::kSerialized);
        t.Field("_settings", &Mover::_settings, platform::kSerialized);
    }

protected:
    void OnWake() override;
    void OnStart() override { Calls().push_back(name() + ":start"); }
    void OnDestroy() override { Calls().push_back(name() + ":destroy"); }
};

// A second component type whose own suffixes keep its wake and destroy entries apart from those of
// a Mover on the same object.
class Label : public platform::Component {
    KELMO_OBJECT(Label, platform::Component, "Tests.Label")
public:
    std::string _text;
    platform::Ref<Mover> _owner;
    static void Reflect(platform::TypeBuilder<Label>& t) {
        t.Field("_text", &Label::_text, platform::kSerialized);
        t.Field("_owner", &Label::_owner, platform::kSerialized);
    }

protected:
    void OnWake() override { Calls().push_back(name() + ":label-wake"); }
    void OnDestroy() override { Calls().push_back(name() + ":label-destroy"); }
};

}  // namespace kelmo::test
