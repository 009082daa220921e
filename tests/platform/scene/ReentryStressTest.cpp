// Seeded random re-entry: for a few thousand frames, the callbacks, routines and delayed calls of
// a few dozen objects destroy, destroy now, activate, deactivate, enable, disable, re-parent, add
// components, instantiate, load and unload scenes. Every callback checks the lifecycle it has
// seen so far, and after every frame the whole population is checked:
// - every woken component gets exactly one OnDestroy, and nothing after it;
// - OnEnable and OnDisable alternate, OnFrame and OnStart come only while enabled, and a live
//   component is enabled exactly when it is woken, enabled and on an active object;
// - routines resume only for live components of active objects, delayed calls only for live ones;
// - refs to destroyed components read dead; nothing escapes a callback as an exception.
// The seed is part of every failure message.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/content/Instantiate.h"
#include "platform/core/Delegate.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Recorder.h"

using namespace platform;

namespace {

class Chaos;

// What one component has been sent so far.
struct History {
    Ref<Chaos> ref;
    bool woke = false;
    bool enabled = false;
    bool started = false;
    bool destroyed = false;
};

// The run's shared state; one test case per process, so a plain static is enough.
struct Run {
    std::uint32_t seed = 0;
    std::mt19937 rng;
    int depth = 0;
    int failures = 0;
    std::map<std::int32_t, History> histories;  // live components
    std::unordered_set<std::int32_t> dead;      // checked dead, no callback may come any more

    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p; }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
};
Run g_run;

void Expect(bool condition, const std::string& what, std::int32_t id) {
    if (condition)
        return;
    if (++g_run.failures <= 20)
        ADD_FAILURE() << "seed " << g_run.seed << ": " << what << " (component " << id << ")";
}

void Act();

class Chaos : public Component {
    KELMO_OBJECT(Chaos, Component, "Tests.ReentryChaos")
public:
    Chaos() { g_run.histories[InstanceId()].ref = Ref<Chaos>(this); }

    // Started by `runner` (this component or another): every resume must find the runner live
    // and active, and this component, whose member the body is, not destroyed.
    Routine Wander(Ref<Chaos> runner) {
        for (;;) {
            co_await NextFrame();
            const std::int32_t id = InstanceId();
            Expect(!g_run.dead.count(id) && !g_run.histories[id].destroyed,
                   "routine body ran after its component's OnDestroy", id);
            Expect(runner && runner->sceneObject().activeInHierarchy(),
                   "routine resumed for a destroyed or inactive runner", id);
            if (g_run.Chance(0.05))
                Act();
        }
    }
    void Delayed() {
        const std::int32_t id = InstanceId();
        Expect(IsAlive() && !g_run.dead.count(id) && !g_run.histories[id].destroyed,
               "delayed call after OnDestroy", id);
        if (g_run.Chance(0.3))
            Act();
    }

protected:
    void OnWake() override {
        History& h = Mine();
        Expect(!h.woke && !h.destroyed && !h.enabled, "OnWake twice or late", InstanceId());
        h.woke = true;
        Maybe(0.08);
    }
    void OnEnable() override {
        History& h = Mine();
        Expect(h.woke && !h.enabled && !h.destroyed, "OnEnable out of turn", InstanceId());
        h.enabled = true;
        Maybe(0.08);
    }
    void OnStart() override {
        History& h = Mine();
        Expect(h.enabled && !h.started && !h.destroyed, "OnStart out of turn", InstanceId());
        h.started = true;
        Maybe(0.08);
    }
    void OnFrame() override {
        History& h = Mine();
        Expect(h.enabled && h.started && !h.destroyed, "OnFrame while not enabled and started", InstanceId());
        Maybe(0.01);
    }
    void OnDisable() override {
        History& h = Mine();
        Expect(h.enabled && !h.destroyed, "OnDisable without OnEnable", InstanceId());
        h.enabled = false;
        Maybe(0.08);
    }
    void OnDestroy() override {
        History& h = Mine();
        Expect(h.woke && !h.destroyed && !h.enabled, "OnDestroy twice, unwoken or while enabled",
               InstanceId());
        h.destroyed = true;
        Maybe(0.08);
    }

private:
    History& Mine() {
        Expect(!g_run.dead.count(InstanceId()), "a callback after the component was destroyed", InstanceId());
        return g_run.histories[InstanceId()];
    }
    void Maybe(double p) {
        if (g_run.depth < 3 && g_run.Chance(p))
            Act();
    }
};

// ---- the random actions ------------------------------------------------------------------------

std::vector<SceneObject*> LiveObjects() {
    std::vector<SceneObject*> out;
    Scenes::VisitObjects(true, [&](const SceneObject& o) {
        out.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    return out;
}

SceneObject* AnyObject(const std::vector<SceneObject*>& objects) {
    return objects.empty() ? nullptr
                           : objects[static_cast<std::size_t>(g_run.Pick(static_cast<int>(objects.size())))];
}

Chaos* AnyChaos(const std::vector<SceneObject*>& objects) {
    SceneObject* o = AnyObject(objects);
    if (!o)
        return nullptr;
    std::vector<Ref<Chaos>> found = o->FindComponents<Chaos>();
    return found.empty() ? nullptr
                         : found[static_cast<std::size_t>(g_run.Pick(static_cast<int>(found.size())))].Get();
}

std::size_t SubtreeSize(const SceneObject& o) {
    std::size_t n = 0;
    o.VisitSubtree(true, [&](const SceneObject&) {
        ++n;
        return true;
    });
    return n;
}

void AddChaos(SceneObject& o) {
    o.AddComponent<Chaos>([](Chaos& c) {
        if (g_run.Chance(0.2))
            c.SetEnabled(false);
    });
}

void Act() {
    ++g_run.depth;
    const std::vector<SceneObject*> objects = LiveObjects();
    SceneObject* target = AnyObject(objects);
    const bool crowded = objects.size() > 60;
    int action = g_run.Pick(16);
    if (crowded && (action == 6 || action == 7 || action == 8))
        action = 0;
    switch (action) {
        case 0:
            if (target)
                Destroy(Ref<Object>(target));
            break;
        case 1:
            if (target)
                DestroyNow(Ref<Object>(target));
            break;
        case 2:
            if (Chaos* c = AnyChaos(objects)) {
                g_run.Chance(0.5) ? DestroyNow(Ref<Object>(c)) : Destroy(Ref<Object>(c));
            }
            break;
        case 3:
        case 4:
            if (target)
                target->SetActive(g_run.Chance(0.5));
            break;
        case 5:
            if (Chaos* c = AnyChaos(objects))
                c->SetEnabled(!c->enabled());
            break;
        case 6:
            if (target)
                AddChaos(*target);
            break;
        case 7: {
            SceneObject* parent = g_run.Chance(0.5) ? AnyObject(objects) : nullptr;
            Ref<SceneObject> made =
                SceneObject::Create("Made", parent ? Ref<Transform>(parent->transform()) : Ref<Transform>());
            if (made)
                AddChaos(*made);
            if (made && g_run.Chance(0.5))
                AddChaos(*made);
            break;
        }
        case 8:
            if (target && SubtreeSize(*target) < 8) {
                SceneObject* parent = g_run.Chance(0.3) ? AnyObject(objects) : nullptr;
                Instantiate(Ref<SceneObject>(target), parent ? &parent->transform() : nullptr,
                            g_run.Chance(0.5));
            }
            break;
        case 9:
        case 10:
            if (target) {
                SceneObject* parent = g_run.Chance(0.3) ? nullptr : AnyObject(objects);
                target->transform().SetParent(parent ? &parent->transform() : nullptr, g_run.Chance(0.5));
            }
            break;
        case 11:
            if (Chaos* runner = AnyChaos(objects)) {
                Chaos* body = g_run.Chance(0.5) ? runner : AnyChaos(objects);
                if (body && runner->isActiveAndEnabled())
                    runner->StartRoutine(body->Wander(Ref<Chaos>(runner)));
            }
            break;
        case 12:
            if (Chaos* c = AnyChaos(objects)) {
                if (g_run.Chance(0.5)) {
                    c->Invoke(Bind(*c, &Chaos::Delayed), 0.05f);
                } else if (!c->IsInvoking()) {
                    c->InvokeRepeating(Bind(*c, &Chaos::Delayed), 0.0f, 0.03f);
                }
            }
            break;
        case 13:
            if (target && g_run.Chance(0.3))
                Scenes::MarkSurvivor(Ref<Object>(target));
            break;
        case 14: {
            const int what = g_run.Pick(10);
            if (what == 0) {
                Scenes::LoadScene("Level");
            } else if (what < 4) {
                Scenes::LoadScene(g_run.Chance(0.5) ? "Level" : "Other", SceneLoadMode::Additive);
            } else if (what < 6 && Scenes::sceneCount() < 5) {
                Scenes::SetActiveScene(Scenes::CreateScene("Made"));
            } else if (Scenes::sceneCount() > 1) {
                Scene& scene = Scenes::GetSceneAt(
                    static_cast<std::size_t>(g_run.Pick(static_cast<int>(Scenes::sceneCount()))));
                Scenes::UnloadSceneAsync(scene);
            }
            break;
        }
        default:
            if (Chaos* c = AnyChaos(objects))
                c->CancelInvoke();
            break;
    }
    --g_run.depth;
}

// ---- the checks between frames -----------------------------------------------------------------

void CheckPopulation(bool allDestroyed) {
    for (auto it = g_run.histories.begin(); it != g_run.histories.end();) {
        const std::int32_t id = it->first;
        const History& h = it->second;
        Chaos* c = h.ref.Get();
        if (!c) {
            // Dead: it got OnDestroy exactly when it woke. Its record is done with (a callback
            // after this would find a fresh one, unwoken, and fail).
            Expect(h.destroyed == h.woke, "a dead component's OnDestroy does not match its wake", id);
            Expect(!h.enabled, "a dead component was never disabled", id);
            g_run.dead.insert(id);
            it = g_run.histories.erase(it);
            continue;
        }
        ++it;
        Expect(!allDestroyed, "a component outlived quit", id);
        Expect(!h.destroyed, "a component that got OnDestroy reads alive", id);
        Expect(h.woke == c->hasWoken(), "wake record differs from the engine's", id);
        Expect(h.enabled == c->isActiveAndEnabled(), "enable record differs from enabled and active", id);
        if (c->sceneObject().activeInHierarchy())
            Expect(h.woke, "a component of an active object never woke", id);
    }
}

class ReentryStress : public testing::TestWithParam<std::uint32_t> {};

TEST_P(ReentryStress, EveryCallbackMayReEnterTheEngine) {
    kelmo::test::EngineHarness h{kelmo::test::EngineHarness::FixtureConfig()};
    g_run.seed = GetParam();
    g_run.rng.seed(GetParam());
    SCOPED_TRACE("seed " + std::to_string(GetParam()));
    for (int i = 0; i < 30; ++i) {
        Ref<SceneObject> o = SceneObject::Create("Seed");
        AddChaos(*o);
    }
    constexpr int kFrames = 2500;
    for (int frame = 0; frame < kFrames && g_run.failures == 0; ++frame) {
        for (int i = 0; i < 3; ++i)
            Act();
        h.Step();
        kelmo::test::Calls().clear();  // the scene files' own test components log here
        CheckPopulation(false);
        if (LiveObjects().size() < 10) {
            for (int i = 0; i < 10; ++i)
                AddChaos(*SceneObject::Create("Refill"));
        }
    }
    h.engine().Quit();
    CheckPopulation(true);
    EXPECT_EQ(h.engine().liveObjectCount(), 0u) << "seed " << GetParam();
    EXPECT_EQ(h.log().Count(LogType::Exception), 0u) << "seed " << GetParam() << "\n" << h.log().Dump();
    EXPECT_EQ(g_run.failures, 0) << "seed " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReentryStress, testing::Values(1u, 2u, 3u, 4u, 5u, 6u),
                         [](const testing::TestParamInfo<std::uint32_t>& p) {
                             return "Seed" + std::to_string(p.param);
                         });

}  // namespace

KELMO_REGISTER_TYPE(Chaos)
