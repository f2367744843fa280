/*
 * Exercises the perspective tool and the perspective manager that holds its state. The fixture
 * hangs a counting manager on a canvas and gives the tool that canvas, while message logs take the
 * place of the backbone and the UI module. The tests drive the tool through its properties and
 * ProcessData, then read the result from the manager, its counters and the setting records in the
 * UI log. The last test works on a bare manager, without the fixture.
 */
#include "MessageLog.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CPerspectiveManager.h"
#include "canvas/CanvasDataIDs.h"
#include "tools/CPerspectiveTool.h"
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr int kIdSetting = int(0xFF001078);

// A perspective manager that counts its overlay's rebuilds and unselections.
class CCountingPerspective : public CPerspectiveManager {
public:
    // Neither override calls the base, so the counters show only that the tool passed the call on.
    void RebuildOverlay(int) override { ++m_nRebuilds; }
    int ToolUnselected() override
    {
        ++m_nUnselected;
        return kErrNone;
    }
    int m_nRebuilds = 0;
    int m_nUnselected = 0;
};

// The tool on a canvas whose document's perspective is the counting one.
class PerspectiveTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvas.SetPerspectiveManager(&manager);
        tool.m_pCanvas = &canvas;
    }
    // Members are destroyed in reverse order: the tool and the canvas go before the manager they
    // reach, and the logs stay in place as modules until last.
    SBusLogs bus;
    CCountingPerspective manager;
    CCanvas canvas;
    CPerspectiveTool tool;
};

TEST_F(PerspectiveTool, EditModesRoundHalfAwayFromZeroIntoZeroToFive)
{
    struct SCase {
        float value;
        int32_t mode;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 4.5 gives 5 and 0.5 gives 1, where rounding half to even would give 4 and 0. -0.5 is held at
    // 0. NaN and 1e30 fit no int32_t, so they must be dealt with before any conversion, which
    // would be undefined.
    const SCase cases[] = {{3.5f, 4}, {7.0f, 5}, {-2.0f, 0}, {2.4f, 2}, {4.5f, 5}, {0.5f, 1},
                           {-0.5f, 0}, {nan, 0},  {1e30f, 5}, {-1e30f, 0}};
    for (const SCase& c : cases) {
        tool.SetToolProperty(CPerspectiveTool::kPropEditMode, c.value);
        EXPECT_EQ(manager.EditMode(), c.mode) << c.value;
        EXPECT_EQ(tool.GetToolProperty(CPerspectiveTool::kPropEditMode), float(c.mode)) << c.value;
    }
    tool.SetToolProperty(12345, 1);
    EXPECT_EQ(tool.GetToolProperty(12345), 0.0f);
}

TEST_F(PerspectiveTool, ResettingTheToolLeavesTheDocumentsPerspective)
{
    // The mode and the walls belong to the manager, which the document's canvas holds, so a reset
    // of the tool must not reach them.
    manager.SetEditMode(3);
    manager.SetActiveWall(manager.AddWall(0.25f));
    tool.ResetTool();
    EXPECT_EQ(manager.EditMode(), 3);
    EXPECT_EQ(manager.Projection(), 0.25f);
}

TEST_F(PerspectiveTool, AWallMadeActiveOrEditedShowsItsProjection)
{
    manager.SetActiveWall(manager.AddWall(0.75f));
    // Two set messages give one rebuild and one setting record each, hence the two of both below.
    for (int id : {CPerspectiveTool::kIdWallActive, CPerspectiveTool::kIdWallEdited})
        EXPECT_EQ(tool.ProcessData(id, &manager, 0, 1), kErrNone);
    EXPECT_EQ(manager.m_nRebuilds, 2);
    EXPECT_EQ(manager.Projection(), 0.75f);
    const auto sent = bus.ui.Of(kIdSetting);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].record.nId, uint32_t(CPerspectiveTool::kPropProjection));
    EXPECT_EQ(sent[0].record.rValue, 0.75f);
    // Gets and other ids change nothing.
    tool.ProcessData(CPerspectiveTool::kIdWallActive, &manager, 0, 0);
    tool.ProcessData(int(0xFF0011DA), &manager, 0, 1);
    EXPECT_EQ(manager.m_nRebuilds, 2);
    EXPECT_EQ(bus.ui.Of(kIdSetting).size(), 2u);
}

TEST_F(PerspectiveTool, WithoutAnActiveWallTheProjectionIsZero)
{
    // AddWall does not make the wall active, so the record carries 0 rather than 0.5, and the
    // overlay is still rebuilt.
    manager.AddWall(0.5f);
    tool.ProcessData(CPerspectiveTool::kIdWallActive, &manager, 0, 1);
    const auto sent = bus.ui.Of(kIdSetting);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].record.rValue, 0.0f);
    EXPECT_EQ(manager.m_nRebuilds, 1);
}

TEST_F(PerspectiveTool, UnselectingLetsPressesPassTheOverlay)
{
    EXPECT_EQ(tool.ToolUnselected(), kErrNone);
    EXPECT_EQ(manager.m_nUnselected, 1);
}

TEST_F(PerspectiveTool, WithoutItsOwnCanvasTheToolUsesTheActiveDocumentsUnkept)
{
    tool.m_pCanvas = nullptr;
    // The backbone log answers a get of this id by copying the canvas pointer into the caller's
    // buffer.
    bus.backbone.m_nAnswerId = int(kCanvasItself);
    bus.backbone.m_pAnswer = &canvas;
    manager.SetEditMode(2);
    EXPECT_EQ(tool.GetToolProperty(CPerspectiveTool::kPropEditMode), 2.0f);
    // A stored pointer would tie the tool to this document after another became active.
    EXPECT_EQ(tool.m_pCanvas, nullptr);
    tool.SetToolProperty(CPerspectiveTool::kPropEditMode, 4);
    EXPECT_EQ(manager.EditMode(), 4);
    EXPECT_EQ(tool.ToolUnselected(), kErrNone);
    EXPECT_EQ(manager.m_nUnselected, 1);
}

TEST_F(PerspectiveTool, WithNoDocumentOpenTheSettingReadsZeroAndSetsNothing)
{
    // With no answer set, the log returns kErrNone but leaves the buffer alone, so a successful
    // get does not prove there is a canvas.
    tool.m_pCanvas = nullptr;
    EXPECT_EQ(tool.GetToolProperty(CPerspectiveTool::kPropEditMode), 0.0f);
    EXPECT_EQ(tool.SetToolProperty(CPerspectiveTool::kPropEditMode, 3), kErrNone);
    EXPECT_EQ(tool.ProcessData(CPerspectiveTool::kIdWallActive, nullptr, 0, 1), kErrNone);
    EXPECT_EQ(tool.ToolUnselected(), kErrNone);
    EXPECT_EQ(bus.ui.Of(kIdSetting).size(), 0u);
    EXPECT_EQ(manager.EditMode(), 0);
}

TEST_F(PerspectiveTool, TheEditModeIsOneTabStripAndTheToolKeepsNoData)
{
    gCArray<CToolProperty*> list;
    tool.GetPropertyList(&list);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0]->m_nId, CPerspectiveTool::kPropEditMode);
    EXPECT_EQ(list[0]->m_nType, CToolProperty::kCtlTabs);
    EXPECT_EQ(list[0]->m_nParam1, 4);
    EXPECT_EQ(list[0]->m_nParam2, 155216);
    EXPECT_EQ(list[0]->m_nParam3, 155215);
    CToolProperty::FreeList(list);
    EXPECT_EQ(tool.CanCreatePresets(), 0);
    gCMemFile file;
    EXPECT_EQ(tool.SaveLocalToolData(file), kErrNone);
    EXPECT_EQ(file.Length(), 0);
    // Four bytes are there to be read, so a position still at 0 proves the load took none.
    file.WriteInt32(5);
    file.SetFilePos(0);
    EXPECT_EQ(tool.LoadLocalToolData(file, 4), kErrNone);
    EXPECT_EQ(file.GetFilePos(), 0);
}

TEST(PerspectiveManager, WallsAndTheEditModeStayInRange)
{
    CPerspectiveManager manager;
    EXPECT_EQ(manager.Projection(), 0.0f);
    manager.SetProjection(0.5f, 0); // no wall: nothing stored
    EXPECT_EQ(manager.Projection(), 0.0f);
    const int32_t first = manager.AddWall(0.1f);
    const int32_t second = manager.AddWall(0.2f);
    EXPECT_EQ(manager.ActiveWall(), CPerspectiveManager::kNoWall);
    manager.SetActiveWall(second);
    // Only the active wall changes: the second goes from 0.2 to 0.9 and the first keeps 0.1.
    manager.SetProjection(0.9f, 0);
    EXPECT_EQ(manager.Projection(), 0.9f);
    manager.SetActiveWall(first);
    EXPECT_EQ(manager.Projection(), 0.1f);
    // With two walls, 2 is the first index past the end. The first wall is active when -1 comes,
    // so a bad index clears the choice instead of keeping it.
    for (int32_t wall : {-1, 2, 99}) {
        manager.SetActiveWall(wall);
        EXPECT_EQ(manager.ActiveWall(), CPerspectiveManager::kNoWall);
    }
    for (auto [set, kept] : {std::pair{9, 5}, {-1, 0}, {3, 3}}) {
        manager.SetEditMode(set);
        EXPECT_EQ(manager.EditMode(), kept);
    }
}

} // namespace
