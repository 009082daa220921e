/*
 * Checks a logger that counts the engine's live assets, groups equal ones and prints them as
 * aligned tables. A test creates assets in a new harness, takes a snapshot and compares entries or
 * whole lines, so column widths and blanks are part of what is tested. Snapshots can also be saved
 * in numbered slots and compared with the present state, which gives signed, coloured numbers. The
 * assets made here stay alive in the engine even when the returned reference is dropped, and many
 * tests rely on that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/debug/AssetLogger.h"
#include "platform/core/Errors.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/sound/SoundClip.h"
#include "tests/support/EngineHarness.h"

using platform::Ref;

namespace {

// The name is set after creation because Create takes only the size. An empty name is allowed and
// is listed as "[no name]".
Ref<platform::Texture> NamedTexture(const std::string& name, int width, int height) {
    Ref<platform::Texture> texture = platform::Texture::Create(width, height);
    texture->SetName(name);
    return texture;
}

// Three vertices and one submesh, which the logger lists as 48.0 B.
Ref<platform::Mesh> Triangle(const std::string& name) {
    Ref<platform::Mesh> mesh = platform::Mesh::Create(name);
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    return mesh;
}

// Keeps empty lines, since the layout checks need them, but drops text after the last newline:
// "a\nb" gives just "a".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

// An unchanged count: grey, and padded to six characters with the sign counted as one, so four
// spaces, the sign and the digit.
const std::string kZero =
    "<color=#7F7F7F>    \u00B1"
    "0</color>";
// The same for memory, padded to nine characters. The space after B keeps one-letter units in line
// with "KB".
const std::string kZeroMemory =
    "<color=#7F7F7F>  \u00B1"
    "0.0 B </color>";

}  // namespace

TEST(AssetLogger, EqualTexturesFormOneEntryCountedAndSizedTwice) {
    kelmo::test::EngineHarness h;
    NamedTexture("Sail", 4, 4);
    NamedTexture("Sail", 4, 4);
    NamedTexture("", 8, 8);
    NamedTexture("Sail", 4, 2);  // another size: another entry

    const AssetLogger::Snapshot snapshot = AssetLogger::CreateSnapshot();
    ASSERT_EQ(snapshot._textureInfos.size(), 3u);
    const std::vector<std::string> lines = Lines(snapshot.ToString());
    // RGBA32 takes 4 bytes a pixel: 2 × 64 for the pair, 256 for the 8×8 and 32 for the 4×2 make
    // 416.
    EXPECT_EQ(lines[0], "Texture:         4 ( 416.0 B )");
    // Largest memory × count first: the unnamed 8×8 (256), the pair (2 × 64), the 4×2 (32).
    const std::vector<std::string> expected = {
        "---------------------------- Texture ----------------------------",
        "",
        "  1 x  256.0 B  Texture2D         8*8    format: RGBA32         name: [no name]",
        "  2 x   64.0 B  Texture2D         4*4    format: RGBA32         name: Sail",
        "  1 x   32.0 B  Texture2D         4*2    format: RGBA32         name: Sail",
        "",
        "",
        "---------------------------- Shader ----------------------------",
    };
    ASSERT_GE(lines.size(), 8u + expected.size());
    EXPECT_EQ(lines[7], "");
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[8 + i], expected[i]) << i;
}

TEST(AssetLogger, EntryLinesOfEveryKind) {
    kelmo::test::EngineHarness h;
    Triangle("Tri");
    const Ref<platform::Shader> shader = platform::Shader::Find("DebugDrawShader");
    ASSERT_TRUE(shader);
    platform::Material::FromShader(shader);
    platform::SoundClip::Create("Gull", 0.5f, 1, platform::SoundLoadType::KeptCompressed);

    const AssetLogger::Snapshot s = AssetLogger::CreateSnapshot();
    ASSERT_EQ(s._meshInfos.size(), 1u);
    EXPECT_EQ(s._meshInfos[0].ToString(false),
              "  1 x   48.0 B  vertexCount: 3     subMeshCount: 1    name: Tri");
    ASSERT_EQ(s._shaderInfos.size(), 1u);
    EXPECT_EQ(s._shaderInfos[0].ToString(false), "  1 x  256.0 B  name: DebugDrawShader");
    ASSERT_EQ(s._materialInfos.size(), 1u);
    // The material was given no name of its own and is listed under its shader's. The 29 spaces
    // fill the name column, so the shader texts line up.
    EXPECT_EQ(s._materialInfos[0].ToString(false), "  1 x  256.0 B  passCount: 1  " +
                                                       std::string("name: DebugDrawShader") +
                                                       std::string(29, ' ') + " shader: DebugDrawShader");
    ASSERT_EQ(s._audioInfos.size(), 1u);
    // Sound takes 88,200 bytes per second and channel, so half a second of mono is 44,100 bytes,
    // or 43.07 KB, shown as 43.1. The compressed load type doesn't lower the figure.
    EXPECT_EQ(s._audioInfos[0].ToString(false),
              "  1 x   43.1 KB length: 0.5    channels: 1 loadType: KeptCompressed     name: Gull");
}

TEST(AssetLogger, ClipsAreOrderedByLengthTimesCountNotByMemory) {
    kelmo::test::EngineHarness h;
    platform::SoundClip::Create("Long", 2.0f, 1);  // 2 s, 176,400 bytes
    platform::SoundClip::Create("Wide", 1.0f, 8);  // 1 s, 705,600 bytes
    for (int i = 0; i < 5; ++i)                    // 5 × 0.5 s
        platform::SoundClip::Create("Short", 0.5f, 1, static_cast<platform::SoundLoadType>(i % 3));
    // Length times count gives Short 2.5 s, Long 2 s and Wide 1 s. By memory the order would be
    // Wide (705,600), Short (220,500), Long (176,400), so the two rules can't be confused.
    const AssetLogger::Snapshot s = AssetLogger::CreateSnapshot();
    ASSERT_EQ(s._audioInfos.size(), 3u) << "the load type does not split a group";
    EXPECT_EQ(s._audioInfos[0]._name, "Short");
    EXPECT_EQ(s._audioInfos[0]._count, 5);
    EXPECT_EQ(s._audioInfos[1]._name, "Long");
    EXPECT_EQ(s._audioInfos[2]._name, "Wide");
}

TEST(AssetLogger, DifferencesShowColouredSignedCounts) {
    kelmo::test::EngineHarness h;
    // These references are kept because two of the meshes are destroyed by hand below.
    std::vector<Ref<platform::Mesh>> hulls = {Triangle("Hull"), Triangle("Hull"), Triangle("Hull")};
    NamedTexture("Flag", 2, 2);
    AssetLogger::SaveSnapshot(0);

    // Destroyed at once: no engine step runs before the comparison, so a delayed removal would not
    // show in it.
    platform::DestroyNow(Ref<platform::Object>(hulls[0]));
    platform::DestroyNow(Ref<platform::Object>(hulls[1]));
    platform::Material::Create("Paint");
    platform::SceneObject::Create("Buoy");

    // Present state minus saved state, so assets that have gone since the save come out negative:
    // 1 - 3 = -2 hulls.
    const std::optional<AssetLogger::Snapshot> diff = AssetLogger::GetDiffWithSavedSnapshot(0);
    ASSERT_TRUE(diff.has_value());
    ASSERT_EQ(diff->_meshInfos.size(), 1u);
    // Decreases are white and increases red. The memory shown is that of one mesh, without a sign.
    EXPECT_EQ(diff->_meshInfos[0].ToString(true),
              "<color=#FFFFFF>  -2 x</color>   48.0 B  vertexCount: 3     subMeshCount: 1    name: Hull");
    ASSERT_EQ(diff->_materialInfos.size(), 1u);
    // rfind with position 0 can match only at the very start, so this tests the beginning of the
    // line and leaves its end open.
    EXPECT_EQ(diff->_materialInfos[0].ToString(true).rfind("<color=#FF0000>  +1 x</color>  256.0 B ", 0), 0u);
    EXPECT_TRUE(diff->_textureInfos.empty()) << "unchanged entries are left out";

    const std::vector<std::string> lines = Lines(diff->ToString(true));
    EXPECT_EQ(lines[0], "Texture:     " + kZero + " (" + kZeroMemory + ")");
    // The totals multiply by the count: -2 × 48 is -96 bytes. Scene objects, two lines further
    // down, have a count but no memory.
    EXPECT_EQ(lines[3], "Mesh:        <color=#FFFFFF>    -2</color> (<color=#FFFFFF> -96.0 B </color>)");
    EXPECT_EQ(lines[4], "Material:    <color=#FF0000>    +1</color> (<color=#FF0000>+256.0 B </color>)");
    EXPECT_EQ(lines[5], "SceneObject: <color=#FF0000>    +1</color>");
    // Two meshes fewer; one material, one scene object and its transform more.
    EXPECT_EQ(lines[6], "All:         <color=#FF0000>    +1</color>");
}

TEST(AssetLogger, DifferenceRightAfterSavingListsNothing) {
    kelmo::test::EngineHarness h;
    NamedTexture("Flag", 2, 2);
    Triangle("Hull");
    platform::SceneObject::Create("Buoy");
    AssetLogger::SaveSnapshot(1);
    const std::optional<AssetLogger::Snapshot> diff = AssetLogger::GetDiffWithSavedSnapshot(1);
    ASSERT_TRUE(diff.has_value());
    std::string expected;
    // The labels are padded to twelve characters by hand, to match the longest, "SceneObject:".
    for (const char* kind : {"Texture:    ", "Shader:     ", "AudioClip:  ", "Mesh:       ", "Material:   "})
        expected += std::string(kind) + " " + kZero + " (" + kZeroMemory + ")\n";
    expected += "SceneObject: " + kZero + "\n";
    expected += "All:         " + kZero + "\n\n";
    // A section without entries still prints its heading, followed by three empty lines.
    for (const char* kind : {"Texture", "Shader", "AudioClip", "Mesh", "Material"})
        expected +=
            std::string("---------------------------- ") + kind + " ----------------------------\n\n\n\n";
    EXPECT_EQ(diff->ToString(true), expected);
}

TEST(AssetLogger, SlotsMayBeEmptyOrMissing) {
    kelmo::test::EngineHarness h;
    // Caught by hand so that the name of the refused parameter can be checked as well.
    try {
        AssetLogger::SaveSnapshot(-1);
        FAIL() << "a negative slot is refused";
    } catch (const platform::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "index");
    }
    // This also needs slot 0 to be empty at the start, although another test in the same program
    // saves to it.
    EXPECT_EQ(AssetLogger::GetSavedSnapshot(0), nullptr) << "the refused save stored nothing";

    // Saving to slot 2 first leaves 0 and 1 as empty slots below it. Reading those, a negative
    // index or one past the end gives null; only saving refuses a negative index with an error.
    AssetLogger::SaveSnapshot(2);
    for (const int index : {-1, 0, 1, 3})
        EXPECT_EQ(AssetLogger::GetSavedSnapshot(index), nullptr) << index;
    EXPECT_NE(AssetLogger::GetSavedSnapshot(2), nullptr);
    EXPECT_FALSE(AssetLogger::GetDiffWithSavedSnapshot(1).has_value());
    EXPECT_FALSE(AssetLogger::GetDiffWithSavedSnapshot(7).has_value());
    EXPECT_TRUE(AssetLogger::GetDiffWithSavedSnapshot(2).has_value());

    // Saving again replaces the slot's snapshot.
    const int before = AssetLogger::GetSavedSnapshot(2)->_pTotalAssets();
    platform::Material::Create("Paint");
    AssetLogger::SaveSnapshot(2);
    EXPECT_EQ(AssetLogger::GetSavedSnapshot(2)->_pTotalAssets(), before + 1);
}

TEST(AssetLogger, NumberTexts) {
    // The min keeps the unsigned subtraction from wrapping when the text is longer than six
    // characters: nine characters give 6 - 6, no padding.
    const auto pad6 = [](const std::string& t) {
        return std::string(6 - std::min<std::size_t>(6, t.size()), ' ') + t;
    };
    EXPECT_EQ(AssetLogger::GetNumberString(12, {}, {}, false), "12");
    EXPECT_EQ(AssetLogger::GetNumberString(-3, {}, {}, true), "<color=#FFFFFF>-3</color>");
    EXPECT_EQ(AssetLogger::GetNumberString(0, {}, {}, true),
              "<color=#7F7F7F>\u00B1"
              "0</color>");
    // Padding comes after the plus sign is added and before the colour tags, so "+5" gets four
    // spaces and the tags don't count towards the width.
    EXPECT_EQ(AssetLogger::FormatNumberAsDiff(5, {}, pad6), "<color=#FF0000>    +5</color>");
}

// Both values are exact in binary, so they are true ties: 1.25 must become 1.3 and 0.125 must
// become 0.13. Rounding half to even would print 1.2 and 0.12.
TEST(AssetLogger, NumbersRoundHalfAwayFromZero) {
    kelmo::test::EngineHarness h;
    NamedTexture("Half", 16, 20);                    // 1,280 bytes: 1.25 KB
    platform::SoundClip::Create("Tick", 0.125f, 1);  // 0.125 s
    const AssetLogger::Snapshot s = AssetLogger::CreateSnapshot();
    ASSERT_EQ(s._textureInfos.size(), 1u);
    EXPECT_EQ(s._textureInfos[0].GetMemSizeString(), "   1.3 KB");
    ASSERT_EQ(s._audioInfos.size(), 1u);
    EXPECT_NE(s._audioInfos[0].ToString(false).find(" length: 0.13   channels: 1 "), std::string::npos)
        << s._audioInfos[0].ToString(false);
}
