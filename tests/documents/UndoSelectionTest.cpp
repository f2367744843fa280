// Undo and redo of selection changes on a real painting: the mask's
// selection bytes and the has-selection flag come back exactly, moves by the
// arrow keys in quick succession go back as one step, and damaged records
// never write outside the mask.
#include "PaintingAppTest.h"
#include "base/gCFile.h"
#include "documents/CHFMUndoManager.h"
#include "documents/CSelectionUnits.h"
#include "platform/PlatformBackend.h"
#include "platform/PlatformClock.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include "tools/CSelectionTool.h"
#include "tools/CSelectionUtils.h"
#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<uint16_t> MaskValues(CImage16& mask)
{
    CImNav16 nav(&mask);
    std::vector<uint16_t> values;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        values.insert(values.end(), nav.Row(y), nav.Row(y) + nav.m_nWidth);
    return values;
}

// The selection and its flag at one moment.
struct SSelectionState {
    std::vector<uint16_t> aMask;
    int32_t fHas = 0;
    bool operator==(const SSelectionState&) const = default;
};

} // namespace

// Runs on a clock moved by hand, so whether key moves join into one step does not depend on how
// fast the test runs.
class UndoSelectionTest : public PaintingAppTest {
protected:
    void SetUp() override
    {
        PaintingAppTest::SetUp();
        // A fatal failure in the base setup returns only from that function, so it has to be asked
        // for here before the canvas is used.
        if (HasFatalFailure())
            return;
        platform::PlatformBackend::Get().UseClock(&m_Clock);
        // A stencil pattern in the low bytes, which selection changes keep.
        CImNav16 nav(Canvas().MaskImage());
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                nav.Row(y)[x] = uint16_t((nav.Row(y)[x] & 0xFF00) | ((x * 7 + y) & 0xFF));
    }
    void TearDown() override
    {
        // The base is torn down while the manual clock is still in use. The clock must then be
        // taken out of the backend, because it is a member and dies with the fixture.
        PaintingAppTest::TearDown();
        platform::PlatformBackend::Get().UseClock(nullptr);
    }
    CHFMUndoManager& Undo() { return Document().Undo(); }
    SSelectionState State() { return SSelectionState{MaskValues(*Canvas().MaskImage()), Canvas().m_fHasSelectionMask}; }
    int SelectRectangle(float left, float top, float right, float bottom)
    {
        const gCRPoint corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        return m_Tool.ScriptDoSelectionRectangle(corners, 0);
    }
    int KeyMove()
    {
        const int rc = CSelectionUtils::PanSelection(&Canvas(), CSelectionUtils::BackdropOf(&Canvas()),
                                                     gCRPoint{10, 0}, 1, 0);
        // The clock stands still between calls, so successive moves are exactly this far apart.
        m_Clock.Advance(1000000);
        return rc;
    }

    platform::ManualClock m_Clock;
    CSelectionTool m_Tool;
};

TEST_F(UndoSelectionTest, ARectangleSelectionIsUndoneAndRedoneExactly)
{
    const SSelectionState before = State();
    ASSERT_EQ(before.fHas, 0);
    ASSERT_EQ(SelectRectangle(10, 12, 50, 40), kErrNone);
    const SSelectionState after = State();
    ASSERT_EQ(after.fHas, 1);
    ASSERT_NE(after.aMask, before.aMask);
    EXPECT_EQ(Undo().LastRecordKind(), CSelectionUtils::kUndoSelection);

    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    EXPECT_TRUE(State() == before);
    EXPECT_TRUE(Undo().CanRedo());
    ASSERT_EQ(Undo().DoUndoRedo(0), kErrNone);
    EXPECT_TRUE(State() == after);
    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    EXPECT_TRUE(State() == before) << "the record serves both directions again and again";
}

TEST_F(UndoSelectionTest, TheStencilBytesChangedAfterTheRecordStay)
{
    // Rows are stored one after another, so cell 5, 5 is at 5 * width + 5.
    const uint16_t before = State().aMask[size_t(5 * Canvas().MaskImage()->Width() + 5)];
    ASSERT_EQ(SelectRectangle(0, 0, 30, 30), kErrNone);
    CImNav16 nav(Canvas().MaskImage());
    // The setup gave this cell the low byte 5 * 7 + 5 = 40, or 0x28. Undo that wrote back whole
    // words would return 0x28 instead of 0x5A.
    nav.Row(5)[5] = uint16_t((nav.Row(5)[5] & 0xFF00) | 0x5A);
    nav.Unlock();
    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    CImNav16 after(Canvas().MaskImage());
    EXPECT_EQ(after.Row(5)[5] & 0xFF, 0x5A);
    EXPECT_EQ(after.Row(5)[5] >> 8, before >> 8) << "the selection byte as it was";
}

// Three records lie on top of each other here: rectangle, everything, nothing. Two undos and two
// redos cross the last two, and the flag has to follow the mask in both directions.
TEST_F(UndoSelectionTest, SelectAllThenDeselectAreUndoneOneByOne)
{
    ASSERT_EQ(SelectRectangle(20, 20, 60, 50), kErrNone);
    const SSelectionState rectangle = State();
    ASSERT_EQ(CSelectionUtils::SelectAll(&Canvas(), nullptr), kErrNone);
    const SSelectionState all = State();
    ASSERT_EQ(CSelectionUtils::DeselectAll(&Canvas()), kErrNone);
    ASSERT_EQ(Canvas().m_fHasSelectionMask, 0);

    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    EXPECT_TRUE(State() == all);
    EXPECT_EQ(Canvas().m_fHasSelectionMask, 1);
    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    EXPECT_TRUE(State() == rectangle);
    ASSERT_EQ(Undo().DoUndoRedo(0), kErrNone);
    ASSERT_EQ(Undo().DoUndoRedo(0), kErrNone);
    EXPECT_EQ(Canvas().m_fHasSelectionMask, 0);
}

TEST_F(UndoSelectionTest, ArrowKeyMovesWithinThreeSecondsAreOneStep)
{
    ASSERT_EQ(SelectRectangle(20, 20, 60, 50), kErrNone);
    const SSelectionState rectangle = State();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(KeyMove(), kErrNone);
    const SSelectionState moved = State();
    ASSERT_NE(moved.aMask, rectangle.aMask);

    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    // A single undo takes back three moves of 10 cells, so the joined record must still hold the
    // mask from before the first of them.
    EXPECT_TRUE(State() == rectangle);
    // The rectangle can still be undone, yet right after an undo no last kind is reported, so
    // there is no record for the next move to join.
    EXPECT_EQ(Undo().LastRecordKind(), -1);
    ASSERT_EQ(Undo().DoUndoRedo(0), kErrNone);
    EXPECT_TRUE(State() == moved);

    // Straight after an undo a move is a step of its own, though it comes
    // within three seconds of the last one.
    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    ASSERT_EQ(KeyMove(), kErrNone);
    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    // Had the move joined the rectangle's record, this undo would have removed the selection as
    // well.
    EXPECT_TRUE(State() == rectangle);
    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Canvas().m_fHasSelectionMask, 0);
}

TEST_F(UndoSelectionTest, AUnitCountBeyondTheRecordChangesNothing)
{
    ASSERT_EQ(SelectRectangle(10, 10, 40, 40), kErrNone);
    const SSelectionState after = State();
    // The trailing header's size, raised past what the file holds.
    const std::string path = Undo().FileName(0).Utf8();
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    // Claims 1048576 units in the last field of the trailing header, far more than one rectangle
    // can have saved.
    const int32_t huge = 1 << 20;
    file.seekp(Undo().FileEnd(0) - 4);
    file.write(reinterpret_cast<const char*>(&huge), sizeof huge);
    // Closing flushes the change, so the undo below reads the raised count.
    file.close();
    EXPECT_NE(Undo().DoUndoRedo(1), kErrNone);
    EXPECT_TRUE(State() == after);
}

TEST_F(UndoSelectionTest, UnitsOffTheMaskAreSkippedAndReported)
{
    CImage16& mask = *Canvas().MaskImage();
    const std::vector<uint16_t> before = MaskValues(mask);
    const std::string path = m_Folders.Path() + "/units.tmp";
    struct SCase {
        int32_t column, row;
    };
    // The mask of 120 x 90 has 8 block columns and 6 block rows, so column 8 and row 6 are the
    // first ones outside. The extreme values would overflow 32 bits if multiplied by 16 before the
    // range check.
    const SCase cases[] = {{-1, 0}, {0, -1}, {8, 0}, {0, 6}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 0}};
    for (const SCase& c : cases) {
        SSelectionUnit units[2];
        units[0].m_nColumn = c.column;
        units[0].m_nRow = c.row;
        // The good unit comes second, so the swap has to go on after the bad one.
        units[1].m_nColumn = units[1].m_nRow = 1; // a block on the 120 x 90 mask
        std::fill(std::begin(units[1].m_aMask), std::end(units[1].m_aMask), uint8_t(0xAB));
        // The temporary stream closes at the end of the statement, so the units are in the file
        // before it is opened below.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(units), sizeof units);
        gCFile file;
        gCString name;
        name.CopyStringUtf8(path.c_str());
        ASSERT_EQ(file.Open(name, kOpenReadWrite), kErrNone);
        EXPECT_EQ(CSelectionUnits::Swap(file, 0, 2, mask), kErrInvalidFile) << c.column << "," << c.row;
        (void)file.Close();
        const std::vector<uint16_t> after = MaskValues(mask);
        for (int32_t y = 0; y < mask.Height(); ++y)
            for (int32_t x = 0; x < mask.Width(); ++x) {
                // Block 1, 1 covers cells 16 to 31 both ways.
                const bool inBlock = x >= 16 && x < 32 && y >= 16 && y < 32;
                const size_t i = size_t(y) * size_t(mask.Width()) + size_t(x);
                // The unit's byte goes into the high byte and the low byte stays: a cell of 0x0028
                // becomes 0xAB28. Outside the block nothing may change.
                ASSERT_EQ(after[i], inBlock ? (0xAB00 | (before[i] & 0xFF)) : before[i]) << x << "," << y;
            }
        // Swapping again puts the block back.
        ASSERT_EQ(file.Open(name, kOpenReadWrite), kErrNone);
        // The first swap left the mask's old bytes in the file, so this one restores them. The bad
        // unit is still there, and the same error comes back.
        EXPECT_EQ(CSelectionUnits::Swap(file, 0, 2, mask), kErrInvalidFile);
        (void)file.Close();
        // The mask is also back at its starting point for the next case, which compares with the
        // same values.
        ASSERT_EQ(MaskValues(mask), before);
    }
}
