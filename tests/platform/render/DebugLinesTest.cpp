/*
 * Checks the per-frame records of two drawing facilities. DebugLines and OverlayLines write to one
 * shared list of lines, while ImmediateDraw keeps its own list of primitives and accepts them only
 * under an active material pass. Stepping the harness moves to the next frame, which separates the
 * state that lasts one frame from the state that persists.
 */
#include <gtest/gtest.h>

#include "platform/render/DebugLines.h"
#include "platform/render/ImmediateDraw.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

TEST(DebugLines, BothFacilitiesRecordKindPointsAndColourForOneFrame) {
    kelmo::test::EngineHarness h;
    DebugLines::Draw({0, 0, 0}, {1, 0, 0}, Color::red());
    EXPECT_EQ(OverlayLines::colour(), Color::white());
    OverlayLines::SetColour(Color::green());
    OverlayLines::Draw({0, 1, 0}, {0, 2, 0});
    // Both calls land in one list in call order, so index 0 is the debug line and index 1 the
    // overlay line.
    ASSERT_EQ(DebugLines::frameLines().size(), 2u);
    const LineRecord& debug = DebugLines::frameLines()[0];
    const LineRecord& overlay = DebugLines::frameLines()[1];
    EXPECT_EQ(debug.kind, LineKind::Debug);
    EXPECT_EQ(debug.colour, Color::red());
    EXPECT_EQ(debug.to, (Vector3{1, 0, 0}));
    EXPECT_EQ(overlay.kind, LineKind::EditorOverlay);
    EXPECT_EQ(overlay.colour, Color::green());
    EXPECT_EQ(overlay.from, (Vector3{0, 1, 0}));

    // The next frame starts empty and reuses the list's memory.
    const std::size_t capacity = Graphics::State().frameLines.capacity();
    h.Step();
    EXPECT_TRUE(DebugLines::frameLines().empty());
    EXPECT_EQ(Graphics::State().frameLines.capacity(), capacity);
    EXPECT_EQ(OverlayLines::colour(), Color::green()) << "the overlay colour stays until set again";
}

TEST(ImmediateDraw, NeedsAnActivePassEachFrameAndBalancedMatrices) {
    kelmo::test::EngineHarness h;
    // No pass has been set yet, so the line is dropped with a logged error and nothing is
    // recorded.
    ImmediateDraw::Line({0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(ImmediateDraw::framePrimitives().empty());
    EXPECT_TRUE(h.log().Contains(LogType::Error, "active material pass"));

    const Ref<Material> material = Material::FromShader(Shader::Find("DebugDrawShader"));
    ASSERT_TRUE(material && material->SetPass(0));
    // Saving is nested: two saves give depth 2, and drawing in between leaves the depth alone.
    ImmediateDraw::SaveMatrices();
    ImmediateDraw::SaveMatrices();
    ImmediateDraw::Quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    ImmediateDraw::Line({0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(ImmediateDraw::savedMatrixDepth(), 2);
    ImmediateDraw::RestoreMatrices();
    ImmediateDraw::RestoreMatrices();
    ASSERT_EQ(ImmediateDraw::framePrimitives().size(), 2u);
    EXPECT_EQ(ImmediateDraw::framePrimitives()[0].kind, PrimitiveKind::Quad);
    EXPECT_EQ(ImmediateDraw::framePrimitives()[0].pointCount, 4);
    EXPECT_EQ(ImmediateDraw::framePrimitives()[1].kind, PrimitiveKind::Line);
    EXPECT_EQ(ImmediateDraw::framePrimitives()[1].pointCount, 2);

    h.log().Clear();
    // One restore too many logs an error and leaves the depth at 0 instead of going negative.
    // Clearing the log first ties the message to this call.
    ImmediateDraw::RestoreMatrices();
    EXPECT_EQ(ImmediateDraw::savedMatrixDepth(), 0);
    EXPECT_TRUE(h.log().Contains(LogType::Error, "no matrices were saved"));

    // A new frame clears the record and the active pass.
    h.Step();
    EXPECT_TRUE(ImmediateDraw::framePrimitives().empty());
    h.log().Clear();
    // The material is still held, so the refusal comes from the pass having ended with its frame.
    ImmediateDraw::Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_TRUE(ImmediateDraw::framePrimitives().empty());
    EXPECT_EQ(h.log().Count(LogType::Error), 1u);
}
