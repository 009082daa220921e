/*
 * Checks where a data asset singleton gets its instance: first a resource, then the reference
 * list, and finally a default asset made in memory with a warning. Whichever source supplies it,
 * the instance is initialised once and then returned by later accesses. The asset types count
 * their initialisations per instance, which exposes any repeat.
 */
#include <gtest/gtest.h>

#include "platform/scene/SceneObject.h"
#include "runtime/startup/VeskaDataAssetReference.h"
#include "tests/runtime/lifecycle/LifecyclePackage.h"
#include "tests/runtime/startup/SingletonTypes.h"

using namespace platform;
using kelmo::test::LifecyclePackage;
using kelmo::test::ListedDataSingleton;
using kelmo::test::ResourceDataSingleton;

namespace {

Ref<VeskaDataAssetReference> PlaceReference(std::vector<Ref<DataAsset>> assets) {
    return SceneObject::Create("References")->AddComponent<VeskaDataAssetReference>(
        [&](VeskaDataAssetReference& r) { r._dataAssets = std::move(assets); });
}

TEST(VeskaDataAssetSingleton, TheResourceIsPreferredOverTheReferenceListAndInitialisedOncePerAcquisition) {
    kelmo::test::EngineHarness h(LifecyclePackage());
    auto listed = DataAsset::Create<ResourceDataSingleton>();
    listed->_value = 3;
    // Both sources are available here and differ in value: the listed asset holds 3 and the
    // resource 7, so the value read below shows which was taken.
    PlaceReference({Ref<DataAsset>(listed)});

    auto instance = ResourceDataSingleton::_pInstance();
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->_value, 7);
    EXPECT_EQ(instance->assetPath(), "resources/ResourceDataSingleton");
    EXPECT_EQ(instance->initialisations, 1);
    EXPECT_EQ(ResourceDataSingleton::_pInstance(), instance);
    EXPECT_EQ(instance->initialisations, 1);
    EXPECT_TRUE(ResourceDataSingleton::_pExists());
    EXPECT_EQ(TypeName<VeskaDataAssetSingleton<ResourceDataSingleton>>(), "VeskaEngine.VeskaDataAssetSingleton");
}

TEST(VeskaDataAssetSingleton, WithoutAResourceTheReferenceListIsUsed) {
    kelmo::test::EngineHarness h(LifecyclePackage());
    auto listed = DataAsset::Create<ListedDataSingleton>();
    listed->_value = 5;
    PlaceReference({Ref<DataAsset>(listed)});
    // Asking whether the instance exists does not search for it: the listed asset is already
    // placed, yet this is false until the first access.
    EXPECT_FALSE(ListedDataSingleton::_pExists());
    EXPECT_EQ(ListedDataSingleton::_pInstance(), listed);
    EXPECT_EQ(listed->initialisations, 1);
    EXPECT_EQ(h.log().Count(LogType::Warning), 0u);
}

TEST(VeskaDataAssetSingleton, NothingAnywhereWarnsAndADefaultAssetStandsIn) {
    kelmo::test::EngineHarness h(LifecyclePackage());
    auto instance = ListedDataSingleton::_pInstance();
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->_value, 0);
    EXPECT_EQ(instance->initialisations, 1);
    EXPECT_TRUE(h.log().Contains(LogType::Warning,
                                 "VeskaDataAssetSingleton instance of type [Tests.ListedDataSingleton] couldn't be "
                                 "found. Does it exist? Is it in a Resources folder, or has it been added to the "
                                 "VeskaDataAssetReference?"))
        << h.log().Dump();
    EXPECT_EQ(ListedDataSingleton::_pInstance(), instance);
    EXPECT_EQ(h.log().Count(LogType::Warning), 1u);
}

}  // namespace
