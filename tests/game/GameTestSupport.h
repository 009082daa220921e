#pragma once
// Shared set-up of the game's tests: a fresh engine whose save facade is forgotten at the end,
// start-up jobs run the way a scene runs them, and pools over a plain template.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneObject.h"
#include "runtime/pools/PrefabPool.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "runtime/startup/InitialisationObject.h"
#include "runtime/startup/VeskaDataAssetReference.h"
#include "tests/support/EngineHarness.h"

namespace kelmo::test {

class GameTest : public ::testing::Test {
protected:
    void TearDown() override { VeskaEngine::SaveData::SaveDataFacade::Reset(); }

    /// Adds the job on an object of its own; the start-up facade (made on the way when there is
    /// none) starts it at its own start, in the next frame. Steps that frame.
    template <class Job>
    platform::Ref<Job> RunJob(const std::string& name) {
        auto job = platform::SceneObject::Create(name)->AddComponent<Job>();
        h.Step();
        EXPECT_TRUE(job->_pIsFinished()) << name;
        return job;
    }

    /// A scene's data-asset reference listing `assets`.
    static void PlaceDataAssets(std::vector<platform::Ref<platform::DataAsset>> assets) {
        platform::SceneObject::Create("Data Assets")
            ->AddComponent<VeskaDataAssetReference>(
                [&](VeskaDataAssetReference& r) { r._dataAssets = std::move(assets); });
    }

    /// A pool named `name` of `count` copies of a plain object, not yet initialised.
    static platform::Ref<PrefabPool> MakePool(const std::string& name, int count = 2) {
        auto prefab = platform::SceneObject::Create(name + " Template");
        prefab->SetActive(false);
        return platform::SceneObject::Create(name)->AddComponent<PrefabPool>([&](PrefabPool& p) {
            PrefabPool::PrefabInfo row;
            row._prefab = prefab;
            row._count = count;
            p._prefabs.push_back(row);
        });
    }

    EngineHarness h;
};

}  // namespace kelmo::test
