/*
 * Covers the type lookup that is fed by a reference component's asset list. The first lookup moves
 * the list into a cache, and later lookups answer from that cache, including when the answer is
 * nothing. The remaining cases check when the cache must be dropped: destroying the registered
 * reference drops it, destroying a duplicate does not.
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

// The callback borrows `assets` by reference and moves from it, so it has to run inside the
// AddComponent call, before this function returns.
Ref<VeskaDataAssetReference> PlaceReference(std::vector<Ref<DataAsset>> assets, bool allowDestroy = false) {
    return SceneObject::Create("References")->AddComponent<VeskaDataAssetReference>([&](VeskaDataAssetReference& r) {
        r._dataAssets = std::move(assets);
        r._allowBeingDestroyed = allowDestroy;
    });
}

Ref<ListedDataSingleton> Listed(int value) {
    auto asset = DataAsset::Create<ListedDataSingleton>();
    asset->_value = value;
    return asset;
}

TEST(VeskaDataAssetReference, TheFirstMatchingAssetInListOrderIsFoundAndTheListMovesIntoTheCache) {
    kelmo::test::EngineHarness h(LifecyclePackage());
    auto other = DataAsset::Create<ResourceDataSingleton>();
    auto first = Listed(1);
    auto second = Listed(2);
    // The leading null entry must be skipped. `first` and `second` share a type, so only list
    // order decides between them.
    auto reference = PlaceReference({Ref<DataAsset>(), Ref<DataAsset>(other), Ref<DataAsset>(first),
                                     Ref<DataAsset>(second)});

    EXPECT_EQ(VeskaDataAssetReference::GetDataAsset<ListedDataSingleton>(), first);
    EXPECT_EQ(VeskaDataAssetReference::GetDataAsset<ResourceDataSingleton>(), other);
    // Every entry matches the base type, so the first non-null one, `other`, wins.
    EXPECT_EQ(VeskaDataAssetReference::GetDataAsset<DataAsset>(), Ref<DataAsset>(other));
    EXPECT_TRUE(reference->_dataAssets.empty());
    // Later lookups read the cache only.
    reference->_dataAssets = {Ref<DataAsset>(second)};
    EXPECT_EQ(VeskaDataAssetReference::GetDataAsset<ListedDataSingleton>(), first);
}

TEST(VeskaDataAssetReference, AnEmptyResultIsCachedToo) {
    kelmo::test::EngineHarness h(LifecyclePackage());
    EXPECT_FALSE(VeskaDataAssetReference::GetDataAsset<ListedDataSingleton>().IsSet());
    // The lookup created an empty reference; a list given to it afterwards is not read.
    auto reference = VeskaDataAssetReference::_pInstance();
    ASSERT_TRUE(reference);
    reference->_dataAssets = {Ref<DataAsset>(Listed(1))};
    EXPECT_FALSE(VeskaDataAssetReference::GetDataAsset<ListedDataSingleton>().IsSet());
}

TEST(VeskaDataAssetReference, DestroyingTheReferenceRebuildsTheCacheFromTheNextOne) {
    kelmo::test::EngineHarness h(LifecyclePackage());
    auto one = Listed(1);
    auto reference = PlaceReference({Ref<DataAsset>(one)}, true);
    EXPECT_EQ(VeskaDataAssetReference::GetDataAsset<ListedDataSingleton>(), one);
    // Destroys the whole scene object, not just the component. The reference was placed with
    // destruction allowed, so a later one can take its place.
    DestroyNow(Ref<Object>(Ref<SceneObject>(&reference->sceneObject())));

    auto two = Listed(2);
    PlaceReference({Ref<DataAsset>(two)}, true);
    EXPECT_EQ(VeskaDataAssetReference::GetDataAsset<ListedDataSingleton>(), two);
}

TEST(VeskaDataAssetReference, DestroyingADuplicateKeepsTheLookupOfTheRegisteredReference) {
    kelmo::test::EngineHarness h(LifecyclePackage());
    auto one = Listed(1);
    auto reference = PlaceReference({Ref<DataAsset>(one)});
    EXPECT_EQ(VeskaDataAssetReference::GetDataAsset<ListedDataSingleton>(), one);

    auto duplicate = PlaceReference({Ref<DataAsset>(Listed(2))});
    // The duplicate is gone after this step. Its own list, holding value 2, must not have replaced
    // or cleared the cached asset.
    h.Step();
    EXPECT_FALSE(duplicate);
    EXPECT_TRUE(reference);
    EXPECT_EQ(VeskaDataAssetReference::GetDataAsset<ListedDataSingleton>(), one);
}

}  // namespace
