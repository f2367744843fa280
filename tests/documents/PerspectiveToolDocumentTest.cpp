// The perspective tool and the transform tools in the running program: the
// tool edits the active document's perspective guides, and the transform
// tools read the documents' paste-with-perspective flag.
#include "DocumentsAppTest.h"
#include "canvas/CPerspectiveManager.h"
#include "tools/CPerspectiveTool.h"
#include "tools/CToolBase.h"
#include "tools/CTransToolBase.h"

namespace {

constexpr int kIdSelectTool = int(0xFF000039);
constexpr int kIdSetting = int(0xFF001078);
constexpr int kIdTransformMode = int(0xFF0011AB);

// Chooses a tool by its type number through the backbone, the way the running program is
// addressed, and returns the error code for the caller to check.
int Select(int32_t type)
{
    return gCCmdTarget::SetBackboneData(kIdSelectTool, &type, sizeof type);
}

using PerspectiveToolDocumentTest = DocumentsAppTest;

TEST_F(PerspectiveToolDocumentTest, TheToolEditsTheActiveDocumentsPerspective)
{
    CDocument* document = m_pManager->ActiveDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Canvas().PerspectiveManager(), &document->Perspective());
    ASSERT_EQ(Select(CPerspectiveTool::kType), kErrNone);
    ASSERT_EQ(m_App.Backbone()->CurrentTool()->Type(), CPerspectiveTool::kType);
    // The record names a property and carries its value as a float. The edit mode is a whole
    // number, so 3.5 is stored as 4.
    CToolBase::CSettingRecord record{uint32_t(CPerspectiveTool::kPropEditMode), 3.5f};
    ASSERT_EQ(gCCmdTarget::SetBackboneData(kIdSetting, &record, sizeof record), kErrNone);
    EXPECT_EQ(document->Perspective().EditMode(), 4);
    // Cleared first, so the 4.0 below must come from the tool and not from the record that was
    // sent.
    record.rValue = 0;
    ASSERT_EQ(gCCmdTarget::GetBackboneData(kIdSetting, &record, sizeof record), kErrNone);
    EXPECT_EQ(record.rValue, 4.0f);
}

// Initialize runs twice because the link from canvas to perspective has to hold after a repeated
// call too, not just after construction.
TEST(PerspectiveToolDocument, ANewCanvasOfTheDocumentKeepsItsPerspective)
{
    CDocument document(nullptr);
    EXPECT_EQ(document.Canvas().PerspectiveManager(), &document.Perspective());
    ASSERT_EQ(document.Initialize(), kErrNone);
    ASSERT_EQ(document.Initialize(), kErrNone);
    EXPECT_EQ(document.Canvas().PerspectiveManager(), &document.Perspective());
}

TEST_F(PerspectiveToolDocumentTest, TheTransformToolsReadTheDocumentsPasteFlag)
{
    EXPECT_EQ(CTransToolBase::m_pPasteWithPerspective, &CDocument::m_fPasteWithPerspective);
    ASSERT_EQ(Select(CStrokeTool::kTypeMove), kErrNone);
    CBackboneTool* move = m_App.Backbone()->CurrentTool();
    ASSERT_EQ(move->Type(), CStrokeTool::kTypeMove);
    // The flag is up only while the overlay is attached and is down again before the mode is asked
    // for. Mode 2 therefore shows that the tool took the flag at the moment of attaching and kept
    // the result.
    CDocument::m_fPasteWithPerspective = 1;
    move->ProcessData(CTransToolBase::kIdOverlayAttached, nullptr, 1, 1);
    CDocument::m_fPasteWithPerspective = 0;
    int32_t mode = -1;
    ASSERT_EQ(gCCmdTarget::GetBackboneData(kIdTransformMode, &mode, sizeof mode), kErrNone);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(CTransToolBase::m_fXformWithPerspective, 1);
    // Ends the transform begun above, so the tool isn't left in the middle of one.
    move->ResetTool();
}

} // namespace
