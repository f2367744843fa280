/*
 * Drives the move, rotate and zoom tools through their property calls, messages and saved data,
 * then checks the mode each one holds and the messages left in the bus logs. The mode and the
 * search setting belong to one tool, while the perspective flag, the applies-to value and the
 * pasting pointer are statics seen by the three tools alike. The fixture therefore resets those
 * statics before and after each test. Tests that count messages inside a loop empty the log at the
 * start of each pass.
 */
#include "ItemBlock.h"
#include "MessageLog.h"
#include "base/gCMemFile.h"
#include "tools/CMoveTool.h"
#include "tools/CRotateTool.h"
#include "tools/CZoomTool.h"
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

constexpr int kAnnounce = CTransToolBase::kIdTransformChanged;

// Each test starts from the statics' first values and leaves them so.
class TransTool : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    // Statics outlive a test, so a value left behind would change the next one. The pointer
    // matters most: one test aims it at a loop variable, which is gone once that test ends.
    static void Clear()
    {
        CTransToolBase::m_nAppliesTo = -2;
        CTransToolBase::m_fXformWithPerspective = 0;
        CTransToolBase::m_pPasteWithPerspective = nullptr;
    }
    // Googletest builds a new fixture for each test, so message counts do not carry over from one
    // test to the next.
    SBusLogs bus;
};

TEST_F(TransTool, AModeOfTwoPointSevenIsTwoAndAnnouncedOnce)
{
    CMoveTool tool;
    // The fraction is dropped, so 2.7 becomes mode 2. Setting 2.0 afterwards finds mode 2 already
    // held and sends nothing, which leaves one message in the log.
    tool.SetToolProperty(CTransToolBase::kPropTransformMode, 2.7f);
    EXPECT_EQ(tool.m_nTransformMode, 2u);
    tool.SetToolProperty(CTransToolBase::kPropTransformMode, 2.0f);
    const auto sent = bus.backbone.Of(kAnnounce);
    ASSERT_EQ(sent.size(), 1u);
    // The message carries the address of the tool as its data and the new mode in its size field,
    // so no separate block has to be kept alive for it.
    EXPECT_EQ(sent[0].pData, &tool);
    EXPECT_EQ(sent[0].nSize, 2);
    EXPECT_EQ(sent[0].fSet, 1);
    EXPECT_EQ(tool.GetToolProperty(CTransToolBase::kPropTransformMode), 2.0f);
}

TEST_F(TransTool, ModeValuesOutsideTheModesChangeNothing)
{
    struct SCase {
        float value;
        uint32_t mode;
        size_t announced;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // From mode 1.
    const SCase cases[] = {{0.9f, 0, 1}, {-0.5f, 0, 1}, {1.99f, 1, 0}, {3.0f, 1, 0}, {-1.0f, 1, 0},
                           {-7.0f, 1, 0},  {nan, 1, 0},   {4e9f, 1, 0}};
    // Truncation towards zero turns 0.9 and -0.5 into mode 0, a change from 1, while 1.99 stays at
    // 1 and is silent. Converting a NaN to an integer is undefined in C++, so the range has to be
    // settled while the value is still a float.
    for (const SCase& c : cases) {
        CRotateTool tool;
        // Writing the field directly sets the starting mode without an announcement that would
        // disturb the count.
        tool.m_nTransformMode = 1;
        bus.backbone.m_aMessages.clear();
        tool.SetToolProperty(CTransToolBase::kPropTransformMode, c.value);
        EXPECT_EQ(tool.m_nTransformMode, c.mode) << c.value;
        EXPECT_EQ(bus.backbone.Of(kAnnounce).size(), c.announced) << c.value;
    }
}

TEST_F(TransTool, ThePerspectiveFlagAnnouncesTheModeChangedOrNot)
{
    CZoomTool tool;
    tool.m_nTransformMode = 1;
    // Nonzero values become 1 instead of being truncated: 0.5 would otherwise turn into 0. The
    // repeated call is announced as well, unlike a repeated mode.
    tool.SetToolProperty(CTransToolBase::kPropXformWithPerspective, 0.5f);
    EXPECT_EQ(CTransToolBase::m_fXformWithPerspective, 1);
    tool.SetToolProperty(CTransToolBase::kPropXformWithPerspective, 0.5f);
    const auto sent = bus.backbone.Of(kAnnounce);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].nSize, 1);
    // The flag is shared by the three tools.
    CMoveTool move;
    EXPECT_EQ(move.GetToolProperty(CTransToolBase::kPropXformWithPerspective), 1.0f);
    move.SetToolProperty(CTransToolBase::kPropXformWithPerspective, 0);
    EXPECT_EQ(tool.GetToolProperty(CTransToolBase::kPropXformWithPerspective), 0.0f);
}

TEST_F(TransTool, SearchAllLayersIsTheOneControl)
{
    CMoveTool tool;
    // Like the perspective flag, 3 is reduced to an on or off value and reads back as 1. An id the
    // tool does not know reads as 0.
    tool.SetToolProperty(CTransToolBase::kPropSearchAllLayers, 3);
    EXPECT_EQ(tool.GetToolProperty(CTransToolBase::kPropSearchAllLayers), 1.0f);
    EXPECT_EQ(tool.GetToolProperty(12345), 0.0f);
    gCArray<CToolProperty*> list;
    // The list receives pointers, and the caller releases them with FreeList, so list[0] has to be
    // examined before that call.
    tool.GetPropertyList(&list);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0]->m_nId, CTransToolBase::kPropSearchAllLayers);
    EXPECT_EQ(list[0]->m_nType, CToolProperty::kCtlToggle);
    CToolProperty::FreeList(list);
    EXPECT_EQ(bus.backbone.Of(kAnnounce).size(), 0u);
}

TEST_F(TransTool, ThePerspectiveMessageSetsAndGetsTheFlag)
{
    CMoveTool tool;
    CTransToolBase::m_fXformWithPerspective = 1;
    int32_t value = 0;
    // The last argument picks the direction: 1 copies the value into the flag, 0 copies the flag
    // out to the value.
    ASSERT_EQ(tool.ProcessData(CTransToolBase::kIdXformWithPerspective, &value, sizeof value, 1), kErrNone);
    EXPECT_EQ(CTransToolBase::m_fXformWithPerspective, 0);
    CTransToolBase::m_fXformWithPerspective = 1;
    // Starting from 7 proves that the get really writes the caller's variable.
    value = 7;
    ASSERT_EQ(tool.ProcessData(CTransToolBase::kIdXformWithPerspective, &value, sizeof value, 0), kErrNone);
    EXPECT_EQ(value, 1);
    // Without a value nothing happens.
    EXPECT_EQ(tool.ProcessData(CTransToolBase::kIdXformWithPerspective, nullptr, 0, 1), kErrNone);
    EXPECT_EQ(CTransToolBase::m_fXformWithPerspective, 1);
}

TEST_F(TransTool, AnOverlayAttachedWhilePastingWithPerspectiveTakesThePerspectiveMode)
{
    struct SCase {
        int64_t attached;
        int32_t pasting;
        uint32_t mode;
        int32_t perspective;
    };
    // The attached state travels in the message's size argument and the pasting state through the
    // shared pointer. Both must be nonzero to give mode 2 and the flag; either one alone leaves
    // mode 0.
    const SCase cases[] = {{1, 1, 2, 1}, {0, 1, 0, 0}, {1, 0, 0, 0}};
    for (const SCase& c : cases) {
        CMoveTool tool;
        CTransToolBase::m_fXformWithPerspective = 0;
        int32_t pasting = c.pasting;
        // The pointer refers to a variable of this pass, so it has to be replaced before that
        // variable goes out of scope and is read again.
        CTransToolBase::m_pPasteWithPerspective = &pasting;
        bus.backbone.m_aMessages.clear();
        bus.ui.m_aMessages.clear();
        tool.ProcessData(CTransToolBase::kIdOverlayAttached, &tool, c.attached, 1);
        EXPECT_EQ(tool.m_nTransformMode, c.mode);
        EXPECT_EQ(CTransToolBase::m_fXformWithPerspective, c.perspective);
        // Even the change from mode 0 to 2 is not announced on the backbone here. The settings
        // pane is asked to rebuild instead, once per message, whether or not the mode moved.
        EXPECT_EQ(bus.backbone.Of(kAnnounce).size(), 0u);
        const auto rebuild = bus.ui.Of(CTransToolBase::kIdRebuildSettingsPane);
        ASSERT_EQ(rebuild.size(), 1u);
        EXPECT_EQ(rebuild[0].pData, nullptr);
        EXPECT_EQ(rebuild[0].nSize, 0);
    }
    // Without the documents' flag the overlay is never in perspective.
    CTransToolBase::m_pPasteWithPerspective = nullptr;
    CMoveTool tool;
    tool.ProcessData(CTransToolBase::kIdOverlayAttached, &tool, 1, 1);
    EXPECT_EQ(tool.m_nTransformMode, 0u);
}

TEST_F(TransTool, ResetClearsTheSettingsAndTheStatics)
{
    CMoveTool tool;
    tool.m_fSearchAllLayers = 1;
    tool.m_nTransformMode = 2;
    CTransToolBase::m_nAppliesTo = 3;
    CTransToolBase::m_fXformWithPerspective = 1;
    // Resetting one tool also resets the statics, so the other two tools see the perspective flag
    // cleared as well.
    tool.ResetTool();
    EXPECT_EQ(tool.m_fSearchAllLayers, 0);
    EXPECT_EQ(tool.m_nTransformMode, 0u);
    EXPECT_EQ(CTransToolBase::m_nAppliesTo, -2);
    EXPECT_EQ(CTransToolBase::m_fXformWithPerspective, 0);
}

TEST_F(TransTool, MakingAToolLeavesTheSharedStatics)
{
    // Values other than the first ones make it visible if a constructor were to initialise the
    // statics and so wipe settings that existing tools are using.
    CTransToolBase::m_nAppliesTo = 4;
    CTransToolBase::m_fXformWithPerspective = 1;
    CZoomTool late;
    EXPECT_EQ(CTransToolBase::m_nAppliesTo, 4);
    EXPECT_EQ(CTransToolBase::m_fXformWithPerspective, 1);
}

TEST_F(TransTool, LocalDataRoundTripsTheModeButNeverTheSearch)
{
    CMoveTool tool;
    tool.m_fSearchAllLayers = 1;
    tool.m_nTransformMode = 1;
    CMoveTool copy;
    // Set beforehand so that the 0 found later shows the load clearing the search setting, not
    // merely leaving it alone.
    copy.m_fSearchAllLayers = 1;
    int64_t length = 0;
    ASSERT_EQ(CopyLocalData(tool, copy, length), kErrNone);
    // Two items of four bytes each; the mode is the second.
    EXPECT_EQ(length, 8);
    EXPECT_EQ(copy.m_nTransformMode, 1u);
    EXPECT_EQ(copy.m_fSearchAllLayers, 0);
    const auto sent = bus.backbone.Of(kAnnounce);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].pData, &copy);
    EXPECT_EQ(sent[0].nSize, 1);
}

TEST_F(TransTool, LoadedModesAboveTwoAndShortBlocksKeepTheMode)
{
    // The length is what the loader is told, the items are what the file holds. Lengths 4 and 7
    // end before the second item is complete, so the mode stays; 2 cannot hold even the first
    // item, and an empty file with length 4 fails on reading.
    struct SCase {
        std::vector<int32_t> items;
        int64_t length;
        int rc;
        uint32_t mode;
        size_t announced;
    };
    // From mode 1.
    const SCase cases[] = {
        {{1, 3}, 8, kErrNone, 1, 0},
        {{1, -1}, 8, kErrNone, 1, 0},
        {{0, 2}, 8, kErrNone, 2, 1},
        {{0, 1}, 8, kErrNone, 1, 1},
        {{1}, 4, kErrNone, 1, 0},
        {{1, 0}, 7, kErrNone, 1, 0},
        {{1}, 2, kErrFileReadWrite, 1, 0},
        {{}, 4, kErrFileReadWrite, 1, 0},
        {{}, 0, kErrNone, 1, 0},
    };
    // A stored -1 counts as above two when taken as unsigned. The {0, 1} case loads the mode
    // already held and is still announced, unlike the same value set as a property.
    for (const SCase& c : cases) {
        gCMemFile file;
        WriteItems(file, c.items);
        CMoveTool tool;
        tool.m_nTransformMode = 1;
        bus.backbone.m_aMessages.clear();
        EXPECT_EQ(tool.LoadLocalToolData(file, c.length), c.rc) << c.length;
        EXPECT_EQ(tool.m_nTransformMode, c.mode) << c.length;
        EXPECT_EQ(bus.backbone.Of(kAnnounce).size(), c.announced) << c.length;
    }
}

TEST_F(TransTool, TheBackbonesTransformModeTakesTheSettingsPath)
{
    CMoveTool tool;
    ASSERT_EQ(tool.SetTransformMode(2), kErrNone);
    int32_t mode = -1;
    ASSERT_EQ(tool.TransformMode(mode), kErrNone);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(bus.backbone.Of(kAnnounce).size(), 1u);
}

// The transform pane sets the mode and the perspective flag as setting
// records, and turns the flag off when it shows while the guides are hidden.
TEST_F(TransTool, ThePanesSettingRecordsReachTheSettings)
{
    CMoveTool tool;
    for (int id : {int(CTransToolBase::kPropTransformMode), int(CTransToolBase::kPropXformWithPerspective)}) {
        // One record names a setting by its id and gives the value as a float, so both settings
        // travel under the same message.
        CToolBase::CSettingRecord record{uint32_t(id), 1.0f};
        ASSERT_EQ(tool.ProcessData(int(0xFF001078), &record, sizeof record, 1), kErrNone);
    }
    EXPECT_EQ(tool.m_nTransformMode, 1u);
    EXPECT_EQ(CTransToolBase::m_fXformWithPerspective, 1);
    EXPECT_EQ(bus.backbone.Of(kAnnounce).size(), 2u);
    int32_t off = 0;
    ASSERT_EQ(tool.ProcessData(CTransToolBase::kIdXformWithPerspective, &off, sizeof off, 1), kErrNone);
    EXPECT_EQ(CTransToolBase::m_fXformWithPerspective, 0);
}

TEST_F(TransTool, StrokesDoNothing)
{
    CRotateTool tool;
    gCRect rect{1, 2, 3, 4};
    // Null layer navs are accepted because the strokes touch nothing, and the rectangle comes back
    // as it went in.
    EXPECT_EQ(tool.StrokeStart(nullptr, rect), kErrNone);
    EXPECT_EQ(tool.StrokeMain(nullptr, rect), kErrNone);
    EXPECT_EQ(tool.StrokeEnd(nullptr, rect), kErrNone);
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.bottom, 4);
    EXPECT_EQ(tool.SizeLowLimit(), 1.0f);
    EXPECT_EQ(tool.SizeHighLimit(), 1.0f);
}

} // namespace
