/*
 * Checks looking up shaders by name and drawing with a material made from one. A material takes
 * its name and passes from its shader; SetPass makes one of them active, and later immediate
 * drawing records that material and colour. Each test holds its own harness, whose log shows
 * whether a failure was reported.
 */
#include <gtest/gtest.h>

#include "platform/render/Graphics.h"
#include "platform/render/ImmediateDraw.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

TEST(Shader, FoundByItsOwnNameAmongTheShaderFiles) {
    kelmo::test::EngineHarness h;
    const Ref<Shader> shader = Shader::Find("DebugDrawShader");
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->passCount(), 1);
    EXPECT_FALSE(shader->passes()[0].lit);
    EXPECT_EQ(Shader::Find("DebugDrawShader"), shader) << "one object per file";
    // A partial name, another letter case, an empty name and a path all miss, and a miss logs
    // nothing.
    for (const char* name : {"DebugDraw", "debugdrawshader", "", "../resources/shaders/DebugDraw", "Missing"})
        EXPECT_FALSE(Shader::Find(name)) << name;
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST(Material, FromAShaderItsPassesBecomeTheActivePass) {
    kelmo::test::EngineHarness h;
    const Ref<Material> material = Material::FromShader(Shader::Find("DebugDrawShader"));
    ASSERT_TRUE(material);
    EXPECT_EQ(material->name(), "DebugDrawShader");
    EXPECT_EQ(material->shaderName(), "DebugDrawShader");
    EXPECT_EQ(material->passCount(), 1);

    material->SetColor(Color::red());
    EXPECT_TRUE(material->SetPass(0));
    material->SetColor(Color::blue());  // the pass keeps the colour it was made active with
    ImmediateDraw::Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // This has to be an ASSERT, because the next lines index element 0.
    ASSERT_EQ(ImmediateDraw::framePrimitives().size(), 1u);
    EXPECT_EQ(ImmediateDraw::framePrimitives()[0].colour, Color::red());
    EXPECT_EQ(ImmediateDraw::framePrimitives()[0].material, material);

    // With one pass, 0 is the sole valid index.
    for (const int index : {1, -1})
        EXPECT_FALSE(material->SetPass(index)) << index;
    EXPECT_TRUE(h.log().Contains(LogType::Error, "has no pass 1"));

    // Without a shader there are no passes, so even index 0 is refused.
    const Ref<Material> plain = Material::Create("Plain");
    EXPECT_EQ(plain->passCount(), 0);
    EXPECT_EQ(plain->shaderName(), "");
    EXPECT_FALSE(plain->SetPass(0));
}
