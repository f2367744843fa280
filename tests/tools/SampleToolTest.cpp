/*
 * Checks the sampling tool's settings from the outside: how sizes are clamped and turned into
 * pixel sizes, how flags are set and listed as properties, which messages a change sends, and how
 * the flags survive saving and loading. Most tests make a fresh CSampleTool, change it through a
 * setter, a message or a data block, and compare its state through FlagsOf or Ids. Where messages
 * matter, an SBusLogs stands ready before the change and is queried by message id afterwards.
 */
#include "ItemBlock.h"
#include "MessageLog.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "tools/CSampleTool.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int kIdPropertyListChanged = int(0xFF00107C);
constexpr int kIdSetting = int(0xFF001078);
// This id goes into the tool through ProcessData; the two above pick out messages the tool sends.
constexpr int kIdSize = int(0xFF00002A);

std::vector<int32_t> Ids(const CSampleTool& tool)
{
    // The ids are copied out before FreeList, after which the listed pointers must not be used.
    gCArray<CToolProperty*> list;
    tool.GetPropertyList(&list);
    std::vector<int32_t> ids;
    for (int i = 0; i < list.GetSize(); ++i)
        ids.push_back(list[i]->m_nId);
    CToolProperty::FreeList(list);
    return ids;
}

std::vector<int32_t> FlagsOf(const CSampleTool& t)
{
    // The order matches the items of the local data block, so an expected list can be read against
    // the block that was loaded.
    return {t.m_fActiveLayerOnly, t.m_fSampleLit, t.m_fTakeHue, t.m_fTakeLightness, t.m_fTakeSaturation,
            t.m_fTakeMetal};
}

TEST(SampleTool, ANewSamplerTakesTwentyFiveCellsAndAResetOne)
{
    CSampleTool tool;
    EXPECT_FLOAT_EQ(tool.ToolSize(), 0.5f);
    EXPECT_EQ(tool.ToolPixelSize(CTabletPoint{}), 25.0f);
    EXPECT_EQ(FlagsOf(tool), (std::vector<int32_t>{0, 1, 1, 1, 1, 1}));
    tool.m_fActiveLayerOnly = 1;
    tool.m_fTakeHue = 0;
    // Reset restores the flags to those of a new tool but not the size: a new tool has 0.5 and 25
    // pixels, a reset one 0 and 1 pixel.
    tool.ResetTool();
    EXPECT_EQ(tool.ToolSize(), 0.0f);
    EXPECT_EQ(tool.ToolPixelSize(CTabletPoint{}), 1.0f);
    EXPECT_EQ(FlagsOf(tool), (std::vector<int32_t>{0, 1, 1, 1, 1, 1}));
}

TEST(SampleTool, SizesAreKeptWithinZeroToOneAndGiveOddSquares)
{
    struct SCase {
        float set;
        float stored;
        float pixels;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values outside the range end at its nearer limit, 1.5 at 1 and -0.3 at 0. NaN fails every
    // ordered comparison, so a plain clamp could let it through; it has to be stored as 0. The
    // expected pixel sizes are odd, from 1 to 49.
    const SCase cases[] = {{1.5f, 1, 49}, {-0.3f, 0, 1}, {nan, 0, 1}, {0.5f, 0.5f, 25},
                           {0.3f, 0.3f, 15}, {0.02f, 0.02f, 1}, {1.0f, 1, 49}};
    // An id of 0 stands for calling SetToolSize directly, so both properties and the plain setter
    // go through the same table.
    for (int id : {int(CSampleTool::kPropSampleSize), int(CToolBase::kPropSize), 0}) {
        for (const SCase& c : cases) {
            CSampleTool tool;
            if (id)
                tool.SetToolProperty(id, c.set);
            else
                tool.SetToolSize(c.set);
            EXPECT_FLOAT_EQ(tool.ToolSize(), c.stored) << id << " " << c.set;
            EXPECT_EQ(tool.ToolPixelSize(CTabletPoint{}), c.pixels) << id << " " << c.set;
            EXPECT_FLOAT_EQ(tool.GetToolProperty(CSampleTool::kPropSampleSize), c.stored);
        }
    }
}

TEST(SampleTool, ASizeSetPastTheSamplersRangeStillSamplesAtMostFortyNineCells)
{
    CSampleTool tool;
    // Writing the field skips the clamping in the setters, so ToolPixelSize has to apply the limit
    // itself.
    tool.m_rSize = 50.0f; // as a tool data block may hand it in
    EXPECT_EQ(tool.ToolPixelSize(CTabletPoint{}), 49.0f);
}

TEST(SampleTool, TurningSampleLitOnRemovesTheMetalToggleAndSaysSo)
{
    SBusLogs bus;
    CSampleTool tool;
    const int32_t sep = CToolProperty::kSeparatorId;
    // A new tool samples lit, so the metal toggle is missing from this first list.
    EXPECT_EQ(Ids(tool), (std::vector<int32_t>{CSampleTool::kPropActiveLayerOnly, CSampleTool::kPropSampleLit, sep,
                                               CSampleTool::kPropSampleSize, sep, CSampleTool::kPropTakeHue,
                                               CSampleTool::kPropTakeLightness, CSampleTool::kPropTakeSaturation}));
    tool.SetToolProperty(CSampleTool::kPropSampleLit, 0);
    EXPECT_EQ(Ids(tool).back(), CSampleTool::kPropTakeMetal);
    // Any value other than 0 counts as on, so 2.5 takes the metal toggle away again and saturation
    // is last once more.
    tool.SetToolProperty(CSampleTool::kPropSampleLit, 2.5f);
    EXPECT_EQ(Ids(tool).back(), CSampleTool::kPropTakeSaturation);
    const auto changed = bus.ui.Of(kIdPropertyListChanged);
    // One message for each of the two list changes. Its nSize carries the id of the property that
    // caused the change, not a byte count.
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[1].pData, &tool);
    EXPECT_EQ(changed[1].nSize, CSampleTool::kPropSampleLit);
    // Other flags change no list.
    tool.SetToolProperty(CSampleTool::kPropTakeHue, 0);
    EXPECT_EQ(bus.ui.Of(kIdPropertyListChanged).size(), 2u);
}

TEST(SampleTool, ControlTypesFollowTheList)
{
    CSampleTool tool;
    gCArray<CToolProperty*> list;
    tool.GetPropertyList(&list);
    // The values follow the order checked in the test above: 14 at the two separators, 5 at the
    // size and 2 at the flags.
    const int32_t expected[] = {2, 2, 14, 5, 14, 2, 2, 2};
    ASSERT_EQ(list.GetSize(), 8);
    for (int i = 0; i < list.GetSize(); ++i)
        EXPECT_EQ(list[i]->m_nType, expected[i]) << i;
    CToolProperty::FreeList(list);
}

TEST(SampleTool, FlagsAreSetByAnyNonZeroValueAndReadAsOneOrZero)
{
    CSampleTool tool;
    for (int id : {CSampleTool::kPropActiveLayerOnly, CSampleTool::kPropSampleLit, CSampleTool::kPropTakeHue,
                   CSampleTool::kPropTakeLightness, CSampleTool::kPropTakeSaturation, CSampleTool::kPropTakeMetal}) {
        // -0.25 would become 0 if it were cut to an integer before the test against zero, so it
        // shows that the float itself is compared.
        tool.SetToolProperty(id, -0.25f);
        EXPECT_EQ(tool.GetToolProperty(id), 1.0f) << id;
        tool.SetToolProperty(id, 0);
        EXPECT_EQ(tool.GetToolProperty(id), 0.0f) << id;
    }
    EXPECT_EQ(tool.GetToolProperty(12345), 0.0f);
}

TEST(SampleTool, TheSizeMessageKeepsTheSliderWithTheSizeEitherWay)
{
    SBusLogs bus;
    CSampleTool tool;
    float size = 0.8f;
    // Both values of the last argument must lead to one setting message each, carrying the size
    // under the sampler's own property id.
    ASSERT_EQ(tool.ProcessData(kIdSize, &size, sizeof size, 1), kErrNone);
    ASSERT_EQ(tool.ProcessData(kIdSize, &size, sizeof size, 0), kErrNone);
    const auto sent = bus.ui.Of(kIdSetting);
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& m : sent) {
        EXPECT_EQ(m.record.nId, uint32_t(CSampleTool::kPropSampleSize));
        EXPECT_FLOAT_EQ(m.record.rValue, 0.8f);
    }
}

TEST(SampleTool, CursorTurnsAgainstTheView)
{
    CSampleTool tool;
    EXPECT_EQ(tool.CursorRotation(CTabletPoint{}), 0.0f);
    CCanvas canvas;
    canvas.SetRotation(0.25f, 0);
    tool.m_pCanvas = &canvas;
    // A view turned by a quarter gives the cursor the remaining three quarters of a full turn,
    // about 4.712 radians; without a canvas the answer is 0.
    EXPECT_FLOAT_EQ(tool.CursorRotation(CTabletPoint{}), 0.75f * 6.2831855f);
    // The canvas is declared after the tool and so destroyed before it; clearing the pointer keeps
    // the tool from holding a dead address.
    tool.m_pCanvas = nullptr;
}

TEST(SampleTool, LocalDataRoundTrips)
{
    CSampleTool tool;
    tool.m_fActiveLayerOnly = 1;
    tool.m_fSampleLit = 0;
    tool.m_fTakeLightness = 0;
    CSampleTool copy;
    int64_t length = 0;
    ASSERT_EQ(CopyLocalData(tool, copy, length), kErrNone);
    // Six flags of four bytes each; the size is not part of this block.
    EXPECT_EQ(length, 24);
    EXPECT_EQ(FlagsOf(copy), FlagsOf(tool));
}

TEST(SampleTool, ShortBlocksReadWhatTheyHold)
{
    struct SCase {
        std::vector<int32_t> items;
        int64_t length;
        int rc;
        std::vector<int32_t> flags;
    };
    const std::vector<int32_t> defaults{0, 1, 1, 1, 1, 1};
    // The length decides how many items are read: 10 bytes hold two whole items, so the third flag
    // keeps its default. A promised length of 8 with one item in the file is an error, while a
    // length of 0 or below is accepted and reads nothing.
    const SCase cases[] = {
        {{1, 0}, 8, kErrNone, {1, 0, 1, 1, 1, 1}},
        {{1, 0, 0}, 12, kErrNone, {1, 0, 0, 1, 1, 1}},
        // A ragged tail is not half an item.
        {{1, 0, 0}, 10, kErrNone, {1, 0, 1, 1, 1, 1}},
        // Values other than 0 and 1 are kept as flags.
        {{7, -3, 0, 0, 0, 0}, 24, kErrNone, {1, 1, 0, 0, 0, 0}},
        // Longer blocks of a later release: the six flags are read.
        {{1, 1, 1, 1, 1, 0, 9, 9}, 32, kErrNone, {1, 1, 1, 1, 1, 0}},
        // Fewer than the two required flags: refused, nothing changed.
        {{1, 0}, 4, kErrFileReadWrite, defaults},
        {{1}, 8, kErrFileReadWrite, defaults},
        {{}, 0, kErrNone, defaults},
        {{1, 0}, -8, kErrNone, defaults},
    };
    for (const SCase& c : cases) {
        gCMemFile file;
        WriteItems(file, c.items);
        CSampleTool tool;
        EXPECT_EQ(tool.LoadLocalToolData(file, c.length), c.rc) << c.length;
        EXPECT_EQ(FlagsOf(tool), c.flags) << c.length;
    }
}

TEST(SampleTool, AToolDataBlockCarriesTheFlags)
{
    CSampleTool tool;
    tool.m_fTakeMetal = 0;
    tool.m_fTakeHue = 0;
    tool.SetToolSize(0.25f);
    gCMemFile file;
    ASSERT_EQ(tool.SaveToolData(file), kErrNone);
    // Saving leaves the position at the end of the block, so loading needs it moved back to the
    // start.
    file.SetFilePos(0);
    CSampleTool copy;
    ASSERT_EQ(copy.LoadToolData(file, 1), kErrNone);
    EXPECT_EQ(FlagsOf(copy), FlagsOf(tool));
    EXPECT_FLOAT_EQ(copy.ToolSize(), 0.25f);
}

} // namespace
