/*
 * Checks the census of live engine objects: finding and counting them by type, and estimating the
 * memory they hold. The first test places scene objects in different situations and compares
 * against a count taken beforehand; the second works out byte sizes by hand for textures, meshes,
 * clips and a plain material.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/content/Resources.h"
#include "platform/core/ObjectCensus.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/sound/SoundClip.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {
template <class T>
bool Holds(const std::vector<Ref<T>>& found, const Ref<T>& wanted) {
    return std::find(found.begin(), found.end(), wanted) != found.end();
}
}  // namespace

TEST(ObjectCensus, FindsEveryLiveObjectOfATypeWhereverItLives) {
    kelmo::test::EngineHarness h(kelmo::test::EngineHarness::FixtureConfig());
    // The fixture configuration may bring scene objects of its own, so later counts are measured
    // relative to this one.
    const std::size_t before = ObjectCensus::Count(SceneObject::StaticType());
    const Ref<SceneObject> active = SceneObject::Create("Active");
    const Ref<SceneObject> hidden = SceneObject::Create("Hidden", Ref<Transform>(active->transform()));
    hidden->SetActive(false);
    const Ref<SceneObject> kept = SceneObject::Create("Kept");
    Scenes::MarkSurvivor(Ref<Object>(kept));
    // A template loaded from resources is a live scene object too, so it counts although the test
    // never instantiates it.
    const Ref<SceneObject> templ = Resources::Load<SceneObject>("Spawner");
    ASSERT_TRUE(templ);
    const Ref<SceneObject> gone = SceneObject::Create("Gone");
    DestroyNow(Ref<Object>(gone));

    const std::vector<Ref<SceneObject>> found = ObjectCensus::FindAll<SceneObject>();
    for (const Ref<SceneObject>& wanted : {active, hidden, kept, templ})
        EXPECT_TRUE(Holds(found, wanted)) << wanted->name();
    EXPECT_FALSE(Holds(found, gone));
    // The four are active, hidden, kept and the template; the destroyed object no longer counts.
    EXPECT_EQ(ObjectCensus::Count(SceneObject::StaticType()), before + 4);
    EXPECT_EQ(found.size(), before + 4);
    // Oldest first.
    const auto at = [&](const Ref<SceneObject>& o) {
        // The position in the result stands for age, so a smaller index means an earlier creation.
        return std::find(found.begin(), found.end(), o) - found.begin();
    };
    EXPECT_LT(at(active), at(hidden));
    EXPECT_LT(at(hidden), at(kept));

    // Assets, by their base type too; and every object counts towards the whole.
    const Ref<Material> material = Material::Create("Paint");
    EXPECT_TRUE(Holds(ObjectCensus::FindAll<DataAsset>(), Ref<DataAsset>(material)));
    EXPECT_EQ(ObjectCensus::CountAll(), ObjectTable::LiveCount());
    // The extra one is the material, which is an object but not a scene object.
    EXPECT_GE(ObjectCensus::CountAll(), found.size() + 1);
}

TEST(ObjectCensus, MemoryEstimatesFollowTheBulkData) {
    kelmo::test::EngineHarness h;
    const Ref<Texture> texture = Texture::Create(4, 3);
    // Twelve pixels at 4 bytes each make 48.
    EXPECT_EQ(texture->RuntimeMemorySize(), 4 * 3 * 4);
    EXPECT_EQ(texture->kindName(), "Texture2D");
    EXPECT_EQ(texture->formatName(), "RGBA32");

    const Ref<Mesh> mesh = Mesh::Create("Quad");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    mesh->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    // Positions take 12 bytes, texture coordinates 8 and indices 4, so the sum is 48 + 32 + 24 =
    // 104.
    EXPECT_EQ(mesh->RuntimeMemorySize(), 4 * 12 + 4 * 8 + 6 * 4);

    struct ClipCase {
        float length;
        int channels;
        std::int64_t bytes;
    };
    // One second of one channel costs 88200 bytes, and half a second of two channels costs the
    // same. Zero channels count as one, and a negative length counts as zero.
    for (const ClipCase c : {ClipCase{1.0f, 1, 88200}, ClipCase{0.5f, 2, 88200}, ClipCase{0.0f, 2, 0},
                             ClipCase{1.0f, 0, 88200}, ClipCase{-3.0f, 1, 0}}) {
        const Ref<SoundClip> clip = SoundClip::Create("c", c.length, c.channels);
        EXPECT_EQ(clip->RuntimeMemorySize(), c.bytes) << c.length << " s, " << c.channels << " channels";
    }
    EXPECT_EQ(Material::Create("m")->RuntimeMemorySize(), Object::kFixedRuntimeMemorySize);
    // The total for the type is that of the single 4 × 3 texture made above.
    EXPECT_EQ(ObjectCensus::MemoryOf(Texture::StaticType()), 48);
}
