#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "framework/CShortcutManagerBase.h"
#include "framework/gCCmdTarget.h"
#include "platform/PlatformBackend.h"
#include "raster/CImNav.h"
#include "text/CTableRow.h"
#include "text/CTableWidget.h"
#include "text/TextTestApp.h"
#include "widgets/CBackdrop.h"

namespace {

// Records every notification, answering as told.
class CRecorder : public gCCmdTarget {
public:
    int Message(uint32_t id, void*, uint64_t data) override
    {
        m_aIDs.push_back(id);
        if (id >= CTableWidget::kNotePress) {
            const auto* cell = reinterpret_cast<const int32_t*>(data);
            m_aCells.push_back({cell[0], cell[1]});
        }
        return id == m_nAnswerTo ? m_nAnswer : 0;
    }
    std::vector<uint32_t> m_aIDs;
    std::vector<std::pair<int32_t, int32_t>> m_aCells;
    uint32_t m_nAnswerTo = 0;
    int m_nAnswer = 0;
};

gCString Text(const char16_t* s)
{
    gCString t;
    t = s;
    return t;
}

std::u16string CellString(const CTableWidget& table, int row, int column)
{
    const uint16_t* t = table.GetCellText(row, column);
    return t ? std::u16string(reinterpret_cast<const char16_t*>(t)) : u"<none>";
}

int CountCells(void* user, CTableWidget*, int, int, const gCRect*)
{
    ++*static_cast<int*>(user);
    return kErrNone;
}

} // namespace

class TableWidgetTest : public TextTest {
protected:
    void SetUp() override
    {
        platform::PlatformBackend::Get().UseClock(&m_Clock);
        CTableWidget::ResetDoubleClick();
        m_Table.m_pMessageTarget = &m_Target;
    }
    void TearDown() override
    {
        m_Table.m_pMessageTarget = nullptr;
        CTableWidget::ResetDoubleClick();
        platform::PlatformBackend::Get().UseClock(nullptr);
    }
    // A table of the size with the rows, its one text column filling the width.
    void Make(int width, int height, int rows)
    {
        m_Table.SetSize(width, height, 0);
        m_Table.SizeChanged();
        m_Table.SetRowCount(uint32_t(rows), 0);
        m_Target.m_aIDs.clear();
    }
    void Click(int x, int y)
    {
        CWidget* taker = nullptr;
        gCPoint p{x, y};
        m_Table.ButtonDownL(taker, p);
        m_Table.ButtonUpL(taker, p);
    }
    // A 300 x 160 table with one 30-pixel row: a 100-pixel text column and
    // a 38-pixel image column holding a w x h image of one colour.
    void ImageInNarrowColumn(int w, int h, CPixel colour)
    {
        Make(300, 160, 1);
        m_Table.SetRowHeight(30, 0);
        m_Table.SetColumnWidth(0, 100, 0);
        m_Table.AddColumn(38, 0, 0);
        auto* image = new CImage(w, h);
        {
            CImNav nav(image);
            nav.Fill(colour);
        }
        m_Table.SetCellImage(0, 1, image, 0);
    }
    std::vector<int> Selected() const
    {
        std::vector<int> rows;
        for (int r = m_Table.GetSelectedRow(0); r >= 0; r = m_Table.GetSelectedRow(r + 1))
            rows.push_back(r);
        return rows;
    }

    platform::ManualClock m_Clock;
    CRecorder m_Target;
    CTableWidget m_Table;
};

// --- Data model ---

TEST_F(TableWidgetTest, StartsWithOneColumnAndTheDefaults)
{
    EXPECT_EQ(m_Table.GetRowHeight(), 16);
    EXPECT_EQ(m_Table.ColumnEdgeBufferWidth(), 8);
    EXPECT_EQ(m_Table.GetColumnCount(), 1);
    EXPECT_EQ(m_Table.GetRowCount(), 0);
    EXPECT_EQ(m_Table.TypeID(), 0x74627767u);
    EXPECT_TRUE(m_Table.EventsHandled() & CWidget::kEventMouseWheel);
}

TEST_F(TableWidgetTest, InsertRowIsBlackWhereAddRowTakesTheTableColour)
{
    Make(100, 160, 0);
    m_Table.SetDefaultTextColour(CPixel(0xFFFF0000), 0, 0);
    m_Table.AddRow(0);
    m_Table.InsertRow(0, 0);
    CPixel inserted, added;
    ASSERT_EQ(m_Table.RowTextColour(0, inserted), kErrNone);
    ASSERT_EQ(m_Table.RowTextColour(1, added), kErrNone);
    EXPECT_EQ(inserted.m_nValue, 0xFF000000u);
    EXPECT_EQ(added.m_nValue, 0xFFFF0000u);
    EXPECT_EQ(m_Table.RowTextColour(2, added), kErrGeneric);
}

TEST_F(TableWidgetTest, NotificationsArriveInOrder)
{
    Make(100, 160, 0);
    m_Table.AddRow(1);
    m_Table.AddColumn(40, 1, 0);
    m_Table.Clear(1);
    const std::vector<uint32_t> expected{0xF0100001, 0xF0100002, 0xF0100001, 0xF0100003};
    EXPECT_EQ(m_Target.m_aIDs, expected);
}

TEST_F(TableWidgetTest, SizeChangedSendsRowsThenColumns)
{
    m_Table.SetSize(50, 50, 0);
    m_Target.m_aIDs.clear();
    m_Table.SizeChanged();
    const std::vector<uint32_t> expected{0xF0100001, 0xF0100002};
    EXPECT_EQ(m_Target.m_aIDs, expected);
}

TEST_F(TableWidgetTest, WrongCellKindAndOutOfRangeObjectsGiveSix)
{
    Make(100, 160, 2);
    m_Table.AddColumn(30, 0, 0);
    m_Table.SetColumnWidth(0, 70, 0);
    EXPECT_EQ(m_Table.SetCellImage(0, 0, nullptr, 0), kErrBadParam);
    EXPECT_EQ(m_Table.SetCellText(0, 1, Text(u"x"), 0), kErrBadParam);
    EXPECT_EQ(m_Table.SetUserObject(2, 0, nullptr, 0), kErrBadParam);
    EXPECT_EQ(m_Table.SetUserObject(0, 2, nullptr, 0), kErrBadParam);
    EXPECT_EQ(m_Table.GetCellText(0, 1), nullptr);
    EXPECT_EQ(m_Table.UserObject(5, 0), nullptr);
}

TEST_F(TableWidgetTest, EmptyTableAccessorsStayInBounds)
{
    EXPECT_EQ(m_Table.Row(0), nullptr);
    EXPECT_EQ(m_Table.GetCellText(0, 0), nullptr);
    EXPECT_EQ(m_Table.GetCellImage(3, 0), nullptr);
    EXPECT_EQ(m_Table.GetRowID(0), 0u);
    EXPECT_EQ(m_Table.GetColumnID(0, 0), 0u);
    EXPECT_EQ(m_Table.SetRowID(0, 7), kErrBadParam);
    EXPECT_EQ(m_Table.SetColumnID(0, 0, 7), kErrBadParam);
    EXPECT_EQ(m_Table.SetCellText(0, 0, Text(u"a"), 0), kErrBadParam);
    EXPECT_EQ(m_Table.SelectRow(0, 0), kErrBadParam);
    EXPECT_EQ(m_Table.SelectSingleRow(-1, 0), kErrBadParam);
    EXPECT_EQ(m_Table.UnselectRow(0, 0), kErrBadParam);
    EXPECT_EQ(m_Table.FindRowByID(0), -1);
    EXPECT_EQ(m_Table.MovementKey(kKeyDown), kErrNone);
}

TEST_F(TableWidgetTest, SetCellTextReplacesTheTextAndRowsKeepIDs)
{
    Make(100, 160, 3);
    ASSERT_EQ(m_Table.SetCellText(1, 0, Text(u"first"), 0), kErrNone);
    ASSERT_EQ(m_Table.SetCellText(1, 0, Text(u"second"), 0), kErrNone);
    EXPECT_EQ(CellString(m_Table, 1, 0), u"second");
    m_Table.SetRowID(2, 42);
    EXPECT_EQ(m_Table.FindRowByID(42), 2);
    m_Table.SetColumnID(2, 0, 9);
    EXPECT_EQ(m_Table.GetColumnID(2, 0), 9u);
}

TEST_F(TableWidgetTest, SetCellTextKeepsTheOldTextWhenAllocationFails)
{
    Make(100, 160, 1);
    ASSERT_EQ(m_Table.SetCellText(0, 0, Text(u"kept"), 0), kErrNone);
    const auto saved = gCMemory::m_pAllocProc;
    gCMemory::m_pAllocProc = [](uint64_t) -> void* { return nullptr; };
    const int rc = m_Table.SetCellText(0, 0, Text(u"lost"), 0);
    gCMemory::m_pAllocProc = saved;
    EXPECT_EQ(rc, kErrOutOfMemory);
    EXPECT_EQ(CellString(m_Table, 0, 0), u"kept");
}

TEST_F(TableWidgetTest, SetRowCountDestroysTheRowsItDrops)
{
    Make(100, 160, 5);
    m_Table.AddColumn(20, 0, 0);
    m_Table.SetColumnWidth(0, 80, 0);
    for (int r = 0; r < 5; ++r) {
        m_Table.SetCellText(r, 0, Text(u"t"), 0);
        m_Table.SetCellImage(r, 1, new CImage(4, 4), 0);
    }
    m_Table.SetRowCount(2, 0); // the sanitizer's leak check sees the rest freed
    EXPECT_EQ(m_Table.GetRowCount(), 2);
    EXPECT_NE(m_Table.GetCellImage(1, 1), nullptr);
}

TEST_F(TableWidgetTest, OneColumnTakesTheWidgetWidth)
{
    Make(120, 160, 0);
    m_Table.SetColumnWidth(0, 50, 0);
    EXPECT_EQ(m_Table.GetColumnWidth(0), 120);
}

// --- Sorting ---

struct SSortCase {
    std::vector<const char16_t*> m_aTexts; // null for a missing text
    int m_fNumeric;
    int m_fAscending;
    std::vector<std::u16string> m_aExpected;
};

class TableSortTest : public TableWidgetTest, public ::testing::WithParamInterface<SSortCase> {};

TEST_P(TableSortTest, OrdersTheRows)
{
    const SSortCase& c = GetParam();
    Make(100, 160, int(c.m_aTexts.size()));
    for (size_t i = 0; i < c.m_aTexts.size(); ++i)
        if (c.m_aTexts[i])
            m_Table.SetCellText(int(i), 0, Text(c.m_aTexts[i]), 0);
    ASSERT_EQ(m_Table.Sort(0, c.m_fNumeric, c.m_fAscending, 0), kErrNone);
    std::vector<std::u16string> got;
    for (int r = 0; r < m_Table.GetRowCount(); ++r)
        got.push_back(CellString(m_Table, r, 0));
    EXPECT_EQ(got, c.m_aExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TableSortTest,
    ::testing::Values(SSortCase{{u"100", u"9", u"10"}, 1, 1, {u"9", u"10", u"100"}},
                      SSortCase{{u"100", u"9", u"10"}, 1, 0, {u"100", u"10", u"9"}},
                      SSortCase{{u"100", u"9", u"10"}, 0, 1, {u"10", u"100", u"9"}},
                      SSortCase{{u"C", u"b", u"a"}, 0, 1, {u"a", u"b", u"C"}},
                      SSortCase{{nullptr, u"b", u"A"}, 0, 1, {u"A", u"b", u"<none>"}},
                      SSortCase{{nullptr, u"b", u"A"}, 0, 0, {u"<none>", u"b", u"A"}},
                      SSortCase{{u"-2.5e1", u"x", u"3"}, 1, 1, {u"-2.5e1", u"x", u"3"}},
                      SSortCase{{nullptr, u"7", u"-1"}, 1, 1, {u"-1", u"7", u"<none>"}}));

TEST_F(TableWidgetTest, SortsImagesByIdentityAndByTheCallersProcedure)
{
    Make(100, 160, 4);
    m_Table.SetColumnIsImage(0, 1, 0);
    CImage* a = new CImage(2, 2);
    CImage* b = new CImage(2, 2);
    m_Table.SetCellImage(0, 0, b, 0);
    m_Table.SetCellImage(1, 0, a, 0);
    m_Table.SetRowID(2, 1);
    m_Table.SetRowID(3, 2);
    m_Table.Sort(0, 0, 1, 0);
    // Equal (missing) images sit together; distinct images keep one order.
    std::vector<CImage*> order;
    for (int r = 0; r < 4; ++r)
        order.push_back(m_Table.GetCellImage(r, 0));
    const auto first = std::find(order.begin(), order.end(), a), second = std::find(order.begin(), order.end(), b);
    EXPECT_EQ(first < second, std::less<CImage*>()(a, b));
    m_Table.Sort(
        0, [](const CTableWidget::CRowData* x, const CTableWidget::CRowData* y, uint64_t) {
            return int(y->m_nID) - int(x->m_nID);
        },
        0, 1, 0);
    EXPECT_EQ(m_Table.GetRowID(0), 2u);
    EXPECT_EQ(m_Table.GetRowID(1), 1u);
}

// --- Geometry and scrolling ---

TEST_F(TableWidgetTest, ColumnAtXPos)
{
    Make(200, 160, 1);
    m_Table.SetColumnWidth(0, 38, 0);
    m_Table.AddColumn(100, 1, 0);
    const std::pair<int, int> cases[] = {{-1, -1}, {0, 0}, {37, 0}, {38, 1}, {137, 1}, {138, -1}};
    for (const auto& [x, column] : cases)
        EXPECT_EQ(m_Table.ColumnAtXPos(x), column) << x;
}

TEST_F(TableWidgetTest, SingleZeroWidthColumnSpansTheWidget)
{
    Make(50, 160, 1);
    EXPECT_EQ(m_Table.ColumnAtXPos(49), 0);
    EXPECT_EQ(m_Table.ColumnAtXPos(50), -1);
}

TEST_F(TableWidgetTest, ScrollingStaysWithinTheContent)
{
    Make(100, 160, 30); // 480 pixels of rows in a 160-pixel view
    m_Table.VScrollToPixelLocation(100000, 0);
    EXPECT_EQ(m_Table.AbsYOffset(), 320);
    m_Table.VScrollToPixelLocation(-5, 0);
    EXPECT_EQ(m_Table.AbsYOffset(), 0);
    m_Table.VScroll(0.5f, -1, 0);
    EXPECT_EQ(m_Table.AbsYOffset(), 160);
    EXPECT_EQ(m_Table.CalcGripHeight(90), 30);
    EXPECT_EQ(m_Table.CalcGripYPos(90, 30), 30);
    m_Table.SetRowCount(5, 0);
    EXPECT_EQ(m_Table.AbsYOffset(), 0);
    m_Table.VScrollDownOnePage();
    EXPECT_EQ(m_Table.AbsYOffset(), 0);
}

TEST_F(TableWidgetTest, EnsureRowVisibleBringsTheRowIn)
{
    Make(100, 160, 30);
    m_Table.EnsureRowVisible(20, 0);
    EXPECT_EQ(m_Table.AbsYOffset(), 21 * 16 - 160);
    m_Table.EnsureRowVisible(2, 0);
    EXPECT_EQ(m_Table.AbsYOffset(), 32);
}

TEST_F(TableWidgetTest, WheelScrollsByTheSignOfItsStep)
{
    Make(100, 160, 30);
    CWidget* taker = nullptr;
    gCPoint p{5, 5};
    m_Table.MouseWheel(taker, p, gCPoint{0, -3});
    EXPECT_EQ(m_Table.AbsYOffset(), 64);
    EXPECT_EQ(taker, &m_Table);
    m_Table.MouseWheel(taker, p, gCPoint{0, 1});
    EXPECT_EQ(m_Table.AbsYOffset(), 0);
    m_Table.MouseWheel(taker, p, gCPoint{0, 0});
    EXPECT_EQ(m_Table.AbsYOffset(), 0);
}

// --- Selection and input ---

TEST_F(TableWidgetTest, ClickBelowTheRowsUnselectsAll)
{
    Make(100, 160, 3);
    m_Table.SelectRow(1, 0);
    CWidget* taker = nullptr;
    gCPoint p{5, 100};
    m_Table.ButtonDownL(taker, p);
    EXPECT_TRUE(Selected().empty());
    const std::vector<uint32_t> expected{0xF0100006, 0xF0100005};
    EXPECT_EQ(m_Target.m_aIDs, expected);
    EXPECT_EQ(taker, &m_Table);
}

TEST_F(TableWidgetTest, AnswerTwoToThePressKeepsTheSelection)
{
    Make(100, 160, 3);
    m_Table.SelectRow(1, 0);
    m_Target.m_nAnswerTo = CTableWidget::kNotePress;
    m_Target.m_nAnswer = 2;
    CWidget* taker = nullptr;
    gCPoint p{5, 40};
    EXPECT_EQ(m_Table.ButtonDownL(taker, p), kErrNone);
    EXPECT_EQ(Selected(), std::vector<int>{1});
    EXPECT_EQ(m_Target.m_aIDs, std::vector<uint32_t>{0xF0100006});
}

TEST_F(TableWidgetTest, CommandClickTogglesWithMultiSelectAndReplacesWithout)
{
    Make(100, 160, 4);
    Click(5, 5);
    m_App.SetCommandKey(1);
    Click(5, 40);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 2}));
    Click(5, 40);
    EXPECT_EQ(Selected(), std::vector<int>{0});
    m_Table.SetMultiSelect(0, 0);
    Click(5, 20);
    m_App.SetCommandKey(0);
    EXPECT_EQ(Selected(), std::vector<int>{1});
}

TEST_F(TableWidgetTest, QuickSecondClickOnTheSameRowIsADoubleClick)
{
    Make(100, 160, 4);
    Click(5, 20);
    m_Clock.Advance(499 * 1000);
    Click(5, 20);
    m_Clock.Advance(100 * 1000);
    Click(5, 40);
    m_Clock.Advance(600 * 1000);
    Click(5, 40);
    std::vector<uint32_t> ups;
    for (uint32_t id : m_Target.m_aIDs)
        if (id == 0xF0100007 || id == 0xF0100008)
            ups.push_back(id);
    const std::vector<uint32_t> expected{0xF0100007, 0xF0100008, 0xF0100007, 0xF0100007};
    EXPECT_EQ(ups, expected);
    EXPECT_EQ(m_Target.m_aCells.back(), (std::pair<int32_t, int32_t>{0, 2}));
}

TEST_F(TableWidgetTest, MovementKeys)
{
    struct SCase {
        int m_nStart;
        uint32_t m_nKey;
        int m_nRow;
        bool m_fNotified;
    };
    const SCase cases[] = {
        {0, kKeyPageDown, 9, true}, {9, kKeyPageUp, 0, true}, {29, kKeyDown, 29, false}, {5, kKeyUp, 4, true},
        {5, kKeyEnd, 29, true},     {5, kKeyHome, 0, true},   {5, kKeyLeft, 5, false},
    };
    Make(100, 160, 30);
    for (const SCase& c : cases) {
        m_Table.SelectSingleRow(c.m_nStart, 0);
        m_Target.m_aIDs.clear();
        m_Table.MovementKey(c.m_nKey);
        EXPECT_EQ(Selected(), std::vector<int>{c.m_nRow}) << c.m_nStart << " " << c.m_nKey;
        const bool notified = std::count(m_Target.m_aIDs.begin(), m_Target.m_aIDs.end(), 0xF0100005u) > 0;
        EXPECT_EQ(notified, c.m_fNotified) << c.m_nStart << " " << c.m_nKey;
        EXPECT_TRUE(m_Table.IsRowVisible(c.m_nRow));
    }
}

TEST_F(TableWidgetTest, SelectAllWithoutMultiSelectLeavesTheLastRow)
{
    Make(100, 160, 4);
    m_Table.SetMultiSelect(0, 0);
    m_Table.SelectAllRows(1, 0);
    EXPECT_EQ(Selected(), std::vector<int>{3});
}

// --- Drawing ---

TEST_F(TableWidgetTest, ScratchWidthsFollowTheColumns)
{
    Make(300, 160, 1);
    m_Table.SetColumnWidth(0, 100, 0);
    m_Table.AddColumn(38, 0, 0);
    EXPECT_EQ(m_Table.CellScratch(0)->Width(), 92);
    EXPECT_EQ(m_Table.ShadowScratch(0)->Width(), 100);
    EXPECT_EQ(m_Table.CellScratch(1)->Width(), 30);
    m_Table.SetColumnEdgeBufferWidth(-3, 0);
    EXPECT_EQ(m_Table.CellScratch(0)->Width(), 100);
}

TEST_F(TableWidgetTest, LargeImageIsFittedAndCentredVertically)
{
    m_Table.SetUseImageShadow(0, 0);
    ImageInNarrowColumn(64, 32, CPixel(0xFF00FF00));
    // Column 1 starts at 100; left-justified content sits 8 pixels in.
    CImage& content = const_cast<CImage&>(m_Table.ContentImage());
    CImNav nav(&content);
    ASSERT_TRUE(nav.m_fLocked);
    EXPECT_EQ(nav.Row(6)[108].Alpha(), 0u);
    EXPECT_EQ(nav.Row(7)[108].m_nValue, 0xFF00FF00u);
    EXPECT_EQ(nav.Row(21)[137].m_nValue, 0xFF00FF00u);
    EXPECT_EQ(nav.Row(22)[108].Alpha(), 0u);
    EXPECT_EQ(nav.Row(7)[107].Alpha(), 0u);
}

TEST_F(TableWidgetTest, ImageCellsCastABlurredShadow)
{
    ImageInNarrowColumn(10, 10, CPixel(0xFFFF0000));
    CImNav nav(&const_cast<CImage&>(m_Table.ContentImage()));
    ASSERT_TRUE(nav.m_fLocked);
    // The image covers x 108..117 and y 10..19; the shadow falls one pixel
    // right and down, softened, in the shadow colour.
    EXPECT_EQ(nav.Row(15)[112].m_nValue, 0xFFFF0000u);
    const CPixel below = nav.Row(20)[113];
    EXPECT_GT(below.Alpha(), 0u);
    EXPECT_LT(below.Alpha(), 0x80u);
    EXPECT_EQ(below.m_nValue & 0xFFFFFF, 0u);
    EXPECT_EQ(nav.Row(2)[104].Alpha(), 0u) << "far from the image there is no shadow";
}

TEST_F(TableWidgetTest, FadesRampTheAlpha)
{
    std::vector<CPixel> line(20, CPixel(0xFF102030));
    CTableWidget::FadeLine(line.data(), 20, 10, 0);
    EXPECT_EQ(line[0].Alpha(), 25u); // about 10 %
    EXPECT_EQ(line[9].Alpha(), 255u);
    EXPECT_EQ(line[10].m_nValue, 0xFF102030u);
    EXPECT_EQ(line[0].m_nValue & 0xFFFFFF, 0x102030u);
    std::vector<CPixel> right(20, CPixel(0xFF000000));
    CTableWidget::FadeLine(right.data(), 20, 0, 4);
    EXPECT_EQ(right[19].Alpha(), 0u);
    EXPECT_EQ(right[15].Alpha(), 255u);
}

TEST_F(TableWidgetTest, ContentOverOpaqueBackground)
{
    const uint32_t white = 0xFFFFFFFF;
    EXPECT_EQ(TableRow::OverOpaquePixel(white, 0x80000000), 0xFF7F7F7Fu);
    EXPECT_EQ(TableRow::OverOpaquePixel(white, 0x00000000), 0xFFFFFFFFu);
    EXPECT_EQ(TableRow::OverOpaquePixel(white, 0xFF123456), 0xFF123456u);
    EXPECT_EQ(TableRow::OverOpaquePixel(white, 0x40FFFFFF), 0xFFFFFFFFu);
    // Opacity 127 halves the alpha: a quarter of the way instead of half.
    uint32_t in = 0x80000000, out = 0;
    TableRow::OverOpaque(&out, &in, white, 128, 1);
    EXPECT_EQ(out, 0xFFBFBFBFu);
    TableRow::OverOpaque(&out, &in, white, 256, 1);
    EXPECT_EQ(out, 0xFF7F7F7Fu);
}

TEST_F(TableWidgetTest, VectorLineEqualsTheReference)
{
    std::mt19937 random(5);
    const uint32_t backgrounds[] = {0xFFFFFFFF, 0xFF000000, 0xFF336699};
    for (int n : {1, 7, 31, 64, 133}) {
        const size_t count = static_cast<size_t>(n);
        std::vector<uint32_t> in(count), vec(count), ref(count);
        for (uint32_t& p : in) {
            p = random();
            const uint32_t pick = random() % 4;
            p = pick == 0 ? p & 0xFFFFFF : pick == 1 ? p | 0xFF000000 : pick == 2 ? (p & 0xFF000000) | 0x336699 : p;
        }
        for (uint32_t bg : backgrounds)
            for (uint32_t k : {1u, 128u, 256u}) {
                TableRow::OverOpaque(vec.data(), in.data(), bg, k, n);
                TableRow::ScalarOverOpaque(ref.data(), in.data(), bg, k, n);
                EXPECT_EQ(vec, ref) << n << " " << bg << " " << k;
            }
    }
}

TEST_F(TableWidgetTest, PaintingLaysRowBackgroundsSelectionAndDividers)
{
    Make(10, 48, 3);
    m_Table.SetClientColour(CPixel(0xFF0000FF), 0);
    m_Table.SetAltRowColour(CPixel(0xFF00FF00), 0);
    m_Table.SetSelectBackColour(CPixel(0xFFFF0000), 0);
    m_Table.SetDividerColour(CPixel(0xFF808080), 0);
    m_Table.SetAutoRollover(1, 0);
    m_Table.SelectRow(2, 0);
    CImage back(10, 48);
    ASSERT_EQ(m_Table.RenderArea(gCRect{0, 0, 10, 48}, &back, 255), kErrNone);
    CImNav nav(&back);
    EXPECT_EQ(nav.Row(0)[3].m_nValue, 0xFF00FF00u);
    EXPECT_EQ(nav.Row(15)[3].m_nValue, 0xFF808080u);
    EXPECT_EQ(nav.Row(16)[3].m_nValue, 0xFF0000FFu);
    EXPECT_EQ(nav.Row(40)[3].m_nValue, 0xFFFF0000u);
}

TEST_F(TableWidgetTest, ScrollingOneRowRendersOnlyTheRowThatCameIntoView)
{
    Make(120, 160, 40);
    m_Table.SetColumnWidth(0, 40, 0);
    m_Table.AddColumn(40, 1, 0);
    m_Table.AddColumn(40, 1, 0);
    int rendered = 0;
    m_Table.SetCellBuildProc(CountCells, &rendered);
    m_Table.VScrollDownOneLine();
    EXPECT_EQ(rendered, 3);
    rendered = 0;
    m_Table.VScrollUpOneLine();
    EXPECT_EQ(rendered, 3);
}

TEST_F(TableWidgetTest, ScrollMovesTheContentPixels)
{
    Make(20, 32, 4);
    m_Table.SetUseTextShadow(0, 0);
    m_Table.SetCellBuildProc(
        [](void*, CTableWidget* table, int row, int, const gCRect* clip) {
            CImage& content = const_cast<CImage&>(table->ContentImage());
            const gCRect r{0, table->RowTop(row), 20, table->RowTop(row) + 16};
            const gCRect c{std::max(r.left, clip->left), std::max(r.top, clip->top), std::min(r.right, clip->right),
                           std::min(r.bottom, clip->bottom)};
            if (c.right > c.left && c.bottom > c.top) {
                CImNav nav(&content, &c);
                nav.Fill(CPixel(0xFF000000u | uint32_t(row + 1)));
            }
            return 0;
        },
        nullptr);
    m_Table.InvalidateOverlay(gCRect{0, 0, 20, 32});
    m_Table.VScrollToPixelLocation(16, 0);
    CImNav nav(&const_cast<CImage&>(m_Table.ContentImage()));
    EXPECT_EQ(nav.Row(0)[0].m_nValue, 0xFF000002u);
    EXPECT_EQ(nav.Row(31)[0].m_nValue, 0xFF000003u);
}

// --- In a backdrop: key focus and rollover ---

class TableInBackdropTest : public TableWidgetTest {
protected:
    void SetUp() override
    {
        TableWidgetTest::SetUp();
        m_pTable = PlaceInBackdrop<CTableWidget>(m_Backdrop, 100, 160);
        m_pTable->SetRowCount(5, 0);
        m_pTable->m_pMessageTarget = &m_Target;
    }
    void TearDown() override
    {
        m_pTable->m_pMessageTarget = nullptr;
        TableWidgetTest::TearDown();
    }
    int Key(uint32_t key)
    {
        CWidget* taker = nullptr;
        m_pTable->KeyDown(taker, key);
        return taker == m_pTable;
    }

    CBackdrop m_Backdrop;
    CTableWidget* m_pTable = nullptr;
};

TEST_F(TableInBackdropTest, KeysNeedTheKeyFocus)
{
    EXPECT_FALSE(Key(136));
    m_pTable->SetFocus(0);
    ASSERT_EQ(m_Backdrop.FocusWidget(), m_pTable);
    m_App.SetCommandKey(1);
    EXPECT_TRUE(Key('a'));
    m_App.SetCommandKey(0);
    EXPECT_EQ(m_pTable->GetSelectedRowCount(), 5);
    m_pTable->SelectSingleRow(1, 0);
    m_pTable->SelectRow(3, 0);
    m_Target.m_aIDs.clear();
    EXPECT_TRUE(Key(136));
    const std::vector<std::pair<int32_t, int32_t>> cells{{0, 1}, {0, 1}, {0, 3}, {0, 3}};
    EXPECT_EQ(m_Target.m_aCells, cells);
    EXPECT_FALSE(Key(kKeyDown)) << "a movement key is not claimed";
    EXPECT_EQ(m_pTable->GetSelectedRow(0), 2);
}

TEST_F(TableInBackdropTest, RolloverFollowsTheMouseThroughTheHeartbeat)
{
    m_pTable->SetAutoRollover(1, 0);
    m_App.SetCursorLoc(gCPoint{5, 40});
    gCPoint local{5, 40};
    m_pTable->DesktopToLocal(local);
    m_pTable->Heartbeat();
    EXPECT_EQ(m_pTable->RolloverRow(), CTableWidget::kNoRollover) << "not the backdrop's rollover widget";
    m_Backdrop.SetRollover(m_pTable);
    m_pTable->Heartbeat();
    EXPECT_EQ(m_pTable->RolloverRow(), m_pTable->RowAtYPos(local.y));
    m_pTable->SetAutoRollover(0, 0);
    EXPECT_EQ(m_pTable->RolloverRow(), CTableWidget::kNoRollover);
}
