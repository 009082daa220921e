/*
 * Checks named material properties in both places that hold them: the overrides block given to a
 * renderer, and the property lists a material reads from content. A lookup goes by kind and name
 * together and gives an empty result when nothing matches. Because a renderer copies the block,
 * its overrides, the caller's block and the shared material can each hold a different value for
 * one name.
 */
#include <gtest/gtest.h>

#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentBuilder.h"
#include "platform/content/Instantiate.h"
#include "platform/json/JsonNode.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

class MaterialOverridesTest : public testing::Test {
protected:
    kelmo::test::EngineHarness h;
};

TEST_F(MaterialOverridesTest, PropertiesAreSetAndReadByKindAndName) {
    MaterialOverrides block;
    EXPECT_TRUE(block.empty());
    block.SetVectorProperty("_FoamSpeed", {-0.7f, 0, 0, 0});
    block.SetFloatProperty("_FoamSpeed", 2.0f);  // another kind, another property
    block.SetColorProperty("_Tint", Color(1, 0, 0, 1));
    block.SetVectorProperty("_FoamSpeed", Vector4::zero());  // replaces

    // A stored zero vector counts as found, which keeps it distinct from the empty result for a
    // missing name.
    EXPECT_EQ(block.FindVectorProperty("_FoamSpeed"), Vector4::zero());
    EXPECT_EQ(block.FindFloatProperty("_FoamSpeed"), 2.0f);
    EXPECT_EQ(block.FindColorProperty("_Tint"), Color(1, 0, 0, 1));
    // The name exists, but only as a colour, so asking for a float finds nothing.
    EXPECT_FALSE(block.FindFloatProperty("_Tint"));
    EXPECT_FALSE(block.FindVectorProperty("_Missing"));
    EXPECT_FALSE(block.empty());
    block.Clear();
    EXPECT_TRUE(block.empty());
    EXPECT_FALSE(block.FindVectorProperty("_FoamSpeed"));
}

TEST_F(MaterialOverridesTest, RenderersKeepACopyAndAnEmptyValueClears) {
    auto wake = SceneObject::Create("Wake");
    auto renderer = wake->AddComponent<MeshRenderer>();
    auto shared = Material::Create("Foam");
    // The material and the override use the same name with different values, so a write to the
    // wrong place would show below.
    shared->properties().SetVectorProperty("_FoamSpeed", {1, 0, 0, 0});
    renderer->SetSharedMaterial(shared);
    EXPECT_TRUE(renderer->overrides().empty());

    MaterialOverrides block;
    block.SetVectorProperty("_FoamSpeed", {-0.7f, 0, 0, 0});
    renderer->SetOverrides(block);
    block.SetVectorProperty("_FoamSpeed", Vector4::one());  // the caller's value goes on alone
    EXPECT_EQ(renderer->overrides().FindVectorProperty("_FoamSpeed"), Vector4(-0.7f, 0, 0, 0));
    // The shared material is untouched.
    EXPECT_EQ(shared->properties().FindVectorProperty("_FoamSpeed"), Vector4(1, 0, 0, 0));

    // Overrides are run-time state: a copy of the object starts without them.
    Ref<SceneObject> copy = Instantiate(wake);
    // The copy still refers to the same shared material, so only the override is left behind.
    EXPECT_TRUE(copy->FindComponent<MeshRenderer>()->overrides().empty());
    EXPECT_EQ(copy->FindComponent<MeshRenderer>()->sharedMaterial(), shared);

    // There is no separate clear call here: handing over an empty block replaces the earlier one.
    renderer->SetOverrides(MaterialOverrides());
    EXPECT_TRUE(renderer->overrides().empty());
}

TEST_F(MaterialOverridesTest, ContentListsPropertiesAndALaterEntryOfOneNameWins) {
    ContentBuilder builder(AssetDatabase::Current());
    auto water = Material::Create("Sea");
    // The fields are read into the existing material. "_WaterLevel" is listed twice, first as 0.5
    // and then as 0.25, and the later value is the one found.
    builder.ReadObjectFields(*water, *JsonNode::Parse(R"({
        "color": {"r": 0, "g": 0.3, "b": 0.6, "a": 1},
        "properties": {
            "floats": [{"name": "_WaterLevel", "value": 0.5}, {"name": "_WaterLevel", "value": 0.25}],
            "vectors": [{"name": "_Wave0", "value": {"x": 90, "y": 0.3, "z": 12, "w": 1.5}}],
            "colors": [{"name": "_FoamColor", "value": {"r": 1, "g": 1, "b": 1, "a": 0.5}}]
        }})"),
                             "data/Sea");
    // This refers to the material's live properties, so the change made through water below is
    // visible here.
    const MaterialProperties& p = water->properties();
    EXPECT_EQ(p.FindFloatProperty("_WaterLevel"), 0.25f);
    EXPECT_EQ(p.FindVectorProperty("_Wave0"), Vector4(90, 0.3f, 12, 1.5f));
    EXPECT_EQ(p.FindColorProperty("_FoamColor"), Color(1, 1, 1, 0.5f));
    // Setting the repeated name changes the value in force.
    water->properties().SetFloatProperty("_WaterLevel", 2.0f);
    // Changing only the first of the two listed entries would leave 0.25 in force, so the set has
    // to reach the one that lookups use.
    EXPECT_EQ(p.FindFloatProperty("_WaterLevel"), 2.0f);

    // The entry's name is a number and it has no value; malformed content must throw and not be
    // skipped.
    EXPECT_THROW(builder.ReadObjectFields(
                     *water, *JsonNode::Parse(R"({"properties": {"floats": [{"name": 1}]}})"), "data/Bad"),
                 ContentError);
}

}  // namespace
