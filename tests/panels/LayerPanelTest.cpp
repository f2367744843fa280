// The layer panel: where rows, drops, auto-scroll and gauge drags land, the
// opacity gauge's pie, and the panel itself on a painting of three layers,
// its rows following what the layer stack reports on the bus.
#include "app/CProjectInfo.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "panels/CPV3LayerPane.h"
#include "panels/LayerPanelMath.h"
#include "platform/PlatformBackend.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "text/CTxWidget.h"
#include "ui/CPV2Control.h"
#include "ui/CPV5CommandHost.h"
#include "ui/UIUnits.h"
#include "support/HeadlessClicks.h"
#include "ui/UiAppTest.h"
#include "widgets/CImWidget.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CMaskWidget.h"
#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace {

using layerpanel::SListRow;

TEST(LayerPanelMath, ThumbnailsFitTheBoxAndNeverGrow)
{
    struct Case {
        int32_t w, h, large, tw, th;
    } const cases[] = {
        {100, 40, 0, 50, 20}, {100, 40, 1, 100, 40}, {20, 10, 0, 20, 10}, {20, 10, 1, 20, 10},
        {300, 300, 0, 30, 30}, {2000, 100, 1, 100, 5},
    };
    for (const Case& c : cases) {
        const gCPoint size = layerpanel::ThumbnailSize(c.w, c.h, c.large);
        EXPECT_EQ(size.x, c.tw) << c.w << "x" << c.h << " large " << c.large;
        EXPECT_EQ(size.y, c.th) << c.w << "x" << c.h << " large " << c.large;
    }
}

// Three layer rows of 34 pixels one apart, the top of the stack first.
std::vector<SListRow> ThreeRows(int32_t dragged)
{
    std::vector<SListRow> rows;
    for (int32_t i = 2, top = 1; i >= 0; --i, top += 35)
        rows.push_back({top, top + 34, i, false, i == dragged, true});
    return rows;
}

TEST(LayerPanelMath, DropsSendTheMovesOfTheirPlaces)
{
    constexpr int32_t kHeight = 106;
    struct Case {
        int32_t from, y;
        bool moves;
        int32_t to;
    } const cases[] = {
        {1, 5, true, 2},    // upper half of the entry just above: {i, i + 1}
        {1, 30, true, 1},   // its lower half: {i, i}
        {0, 5, true, 2},    // the bottom layer to the top entry's upper half: {0, 2}
        {2, 100, true, 0},  // the top layer to the lower half of the bottom entry: {2, 0}
        {1, 50, false, 0},  // on its own row: nothing
        {2, 0, false, 0},   // above the list: held to its own top row
        {2, 500, true, 0},  // below the list: held to the bottom entry's lower half
    };
    for (const Case& c : cases) {
        const auto move = layerpanel::EntryMove(c.from, layerpanel::DropIndex(ThreeRows(c.from), c.y, kHeight, 1));
        ASSERT_EQ(move.has_value(), c.moves) << c.from << " at " << c.y;
        if (move) {
            EXPECT_EQ(move->x, c.from);
            EXPECT_EQ(move->y, c.to) << c.from << " at " << c.y;
        }
    }
}

TEST(LayerPanelMath, GroupHeadersTakeDropsAboveIntoAndBelow)
{
    // A header of group 5 from 10 to 30 between entries.
    const std::vector<SListRow> rows = {{1, 9, 6, false, false, true}, {10, 30, 5, true, false, true},
                                        {31, 40, 2, false, false, true}};
    struct Case {
        int32_t y, drop;
    } const cases[] = {{11, 6}, {14, 5}, {26, 5}, {27, 4}, {38, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(layerpanel::DropIndex(rows, c.y, 60, 1), c.drop) << "y " << c.y;
    // A group from 5 down to its end marker at 2 moves as a block; a drop
    // inside its own span moves nothing.
    for (int32_t drop : {2, 3, 4, 5})
        EXPECT_FALSE(layerpanel::GroupMove(5, 2, drop)) << drop;
    ASSERT_TRUE(layerpanel::GroupMove(5, 2, 8));
    EXPECT_EQ(layerpanel::GroupMove(5, 2, 8)->y, 7);
    ASSERT_TRUE(layerpanel::GroupMove(5, 2, 0));
    EXPECT_EQ(layerpanel::GroupMove(5, 2, 0)->y, 3);
}

TEST(LayerPanelMath, MarkerSitsOnTheNearerEdge)
{
    const std::vector<SListRow> rows = ThreeRows(-1);
    EXPECT_EQ(layerpanel::MarkerCentre(rows, 5, 106), 1);
    EXPECT_EQ(layerpanel::MarkerCentre(rows, 30, 106), 35);
    EXPECT_EQ(layerpanel::MarkerCentre(rows, 40, 106), 36);
    EXPECT_FALSE(layerpanel::MarkerCentre({}, 40, 106));
}

TEST(LayerPanelMath, AutoScrollGrowsToItsCapAndGaugeDragsClamp)
{
    struct Step {
        int32_t tick, step;
    } const steps[] = {{0, 4}, {4, 4}, {5, 6}, {89, 38}, {90, 40}, {500, 40}};
    for (const Step& s : steps)
        EXPECT_EQ(layerpanel::AutoScrollStep(s.tick), s.step) << s.tick;
    EXPECT_FLOAT_EQ(layerpanel::DraggedOpacity(0.5f, -30), 0.8f);
    EXPECT_FLOAT_EQ(layerpanel::DraggedOpacity(0.9f, -30), 1.0f);
    EXPECT_FLOAT_EQ(layerpanel::DraggedOpacity(0.2f, 50), 0.0f);
    for (int32_t y : {96, 100, 104})
        EXPECT_FALSE(layerpanel::DragBegun(100, y)) << y;
    for (int32_t y : {95, 105, 300})
        EXPECT_TRUE(layerpanel::DragBegun(100, y)) << y;
}

uint8_t At(CImage8& image, int x, int y) { return CImNav8(&image).Row(y)[x]; }

TEST(LayerPanelMath, TheGaugeCutsItsRingClockwiseFromTwelve)
{
    CImage8 ring(15, 15), gauge(15, 15);
    CImNav8(&ring).Fill(255);
    struct Case {
        float f;
        int x, y;
        uint8_t value;
    } const cases[] = {
        {0.25f, 11, 3, 255}, {0.25f, 11, 11, 0}, {0.25f, 3, 11, 0}, {0.25f, 3, 3, 0},
        {0.995f, 8, 1, 255}, {0.995f, 6, 1, 255}, {0.995f, 7, 0, 0},  // the hairline before 12
        {0.0f, 11, 3, 0},    {1.0f, 7, 0, 255},   {1.0f, 3, 11, 255},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(layerpanel::DrawGauge(gauge, ring, c.f), kErrNone);
        EXPECT_EQ(At(gauge, c.x, c.y), c.value) << c.f << " at " << c.x << "," << c.y;
    }
    // The centre, where the edge has no width, lies at the wedge's end.
    EXPECT_EQ(layerpanel::PieMask(7, 7, 15, 15, 0.6f), 0);
    CImage8 other(9, 9);
    EXPECT_EQ(layerpanel::DrawGauge(other, ring, 0.5f), kErrBadParam);
}

// The panel shown over a painting of three paint layers, the middle active.
class LayerPanelTest : public UiAppTest {
protected:
    void SetUp() override
    {
        UiAppTest::SetUp();
        CProjectInfo painting;
        painting.m_nWidth = 120;
        painting.m_nHeight = 90;
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF000002), &painting, sizeof painting), kErrNone);
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgAdd), nullptr, 0), kErrNone);
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgActive), nullptr, 1), kErrNone);
        m_pPane = std::make_unique<CPV3LayerPane>();
        ASSERT_EQ(m_pPane->SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_EQ(m_pPane->Show(0, 0, 0, nullptr), kErrNone);
    }
    void TearDown() override
    {
        m_pPane.reset();
        Desktop().Input().SetModifiers(0);
        UiAppTest::TearDown();
    }
    // The rows as they stand, top to bottom.
    std::vector<CWidget*> Rows() const
    {
        std::vector<CWidget*> rows;
        CWidget* list = m_pPane->ListContent();
        for (int i = 0; list && i < list->ChildCount(); ++i)
            if (list->Child(i)->ResourceID() == CPV3LayerPane::kEntry && list->Child(i)->Visible())
                rows.push_back(list->Child(i));
        std::sort(rows.begin(), rows.end(), [](CWidget* a, CWidget* b) { return a->Rect().top < b->Rect().top; });
        return rows;
    }
    CWidget* Row(int32_t index) const { return m_pPane->GetBaseWidgetForLayerIndex(index); }
    static CPV2Control* Control(CWidget* row, int slot)
    {
        return dynamic_cast<CPV2Control*>(row->GetUserObject(slot));
    }
    static float Prop(uint32_t id, int32_t layer)
    {
        SLayerProp prop(layer, 0);
        EXPECT_EQ(gCCmdTarget::GetBackboneData(int(id), &prop, sizeof prop), kErrNone);
        return prop.m_rValue;
    }
    void Click(CPV2Control* control)
    {
        gCPoint at{2, 2};
        m_pPane->ProcessData(CPV2Control::kDataClick, control, int64_t(intptr_t(&at)), 1);
    }
    static uint32_t UIDAt(int32_t layer)
    {
        SLayerProp prop(layer, 0);
        EXPECT_EQ(gCCmdTarget::GetBackboneData(int(0xFF001038), &prop, sizeof prop), kErrNone);
        return prop.m_nUID;
    }
    // A press on the row of the layer, the pointer moved down by dy pixels
    // in steps, and the release there, as the desktop hands them over.
    void DragRow(int32_t layer, int dy)
    {
        auto* window = static_cast<platform::HeadlessWindow*>(m_pPane->PaletteWindow()->PlatformWindow());
        CWidget* row = Row(layer);
        gCPoint at{20, row->Height() / 2};
        row->LocalToDesktop(at);
        const gCRect client = m_pPane->PaletteWindow()->ClientArea();
        at = gCPoint{at.x - client.left, at.y - client.top};
        constexpr int kSteps = 8;
        for (int i = 1; i <= kSteps; ++i)
            Desktop().QueueMotion(window, 0, MotionAt(gCPoint{at.x, at.y + dy * i / kSteps}, 1));
        Desktop().QueueButton(window, 0, ButtonAt(platform::kButtonLeft, false, gCPoint{at.x, at.y + dy}));
        window->InjectButton(ButtonAt(platform::kButtonLeft, true, at));
        while (Desktop().QueuedPointerCount() > 0)
            Desktop().PumpOneMouseEvent();
    }
    std::unique_ptr<CPV3LayerPane> m_pPane;
};

TEST_F(LayerPanelTest, RowsListTheStackTopFirstOneUnitApart)
{
    const std::vector<CWidget*> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(m_pPane->EntryCount(), 3);
    int expectedTop = 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(CPV3LayerPane::RowIndexOf(rows[i]), int32_t(2 - i));
        EXPECT_EQ(UIUnits::Position(rows[i]).y, expectedTop);
        expectedTop += UIUnits::Height(rows[i]) + 1;
    }
    EXPECT_EQ(UIUnits::Height(m_pPane->ListContent()), expectedTop - 1);
    // Each thumbnail has the panel's thumbnail size, the 120 x 90 painting
    // fitted into 50 x 30, which the layer manager renders at.
    EXPECT_EQ(m_pPane->ThumbnailSize().x, 40);
    EXPECT_EQ(m_pPane->ThumbnailSize().y, 30);
    gCPoint managerSize{0, 0};
    ASSERT_EQ(gCCmdTarget::GetBackboneData(int(kLayerMsgThumbnailSize), &managerSize, sizeof managerSize), kErrNone);
    EXPECT_EQ(managerSize.x, m_pPane->ThumbnailSize().x);
    EXPECT_EQ(managerSize.y, m_pPane->ThumbnailSize().y);
    EXPECT_EQ(UIUnits::Width(rows[0]->FindByID(CPV3LayerPane::kThumbnail)), m_pPane->ThumbnailSize().x);
}

TEST_F(LayerPanelTest, ANewPaintingSizesTheThumbnails)
{
    struct Case {
        int32_t w, h, tw, th;
    } const cases[] = {{100, 40, 50, 20}, {20, 10, 20, 10}};
    for (const Case& c : cases) {
        CProjectInfo info;
        info.m_nWidth = c.w;
        info.m_nHeight = c.h;
        (void)gCCmdTarget::SetUIData(int(0xFF000002), &info, 0);
        EXPECT_EQ(m_pPane->ThumbnailSize().x, c.tw);
        EXPECT_EQ(m_pPane->ThumbnailSize().y, c.th);
        gCPoint managerSize{0, 0};
        (void)gCCmdTarget::GetBackboneData(int(kLayerMsgThumbnailSize), &managerSize, sizeof managerSize);
        EXPECT_EQ(managerSize.x, c.tw);
        EXPECT_EQ(managerSize.y, c.th);
    }
}

TEST_F(LayerPanelTest, IndicatorsFollowTheChangesOnTheBus)
{
    gCString name;
    name = u"Sky";
    SLayerProp rename(2, 0);
    rename.m_pValue = &name;
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgName), &rename, sizeof rename), kErrNone);
    auto* label = dynamic_cast<CTxWidget*>(Row(2)->FindByID(CPV3LayerPane::kName));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->String() == name);

    SLayerProp hide(1, 0);
    hide.m_rValue = 0.0f;
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgVisible), &hide, sizeof hide), kErrNone);
    auto* eye = dynamic_cast<CMaskWidget*>(Control(Row(1), 2)->Widget());
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->ImageIndex(), 1);
    EXPECT_EQ(eye->GetUserData(CPV3LayerPane::kKeepShown), 1u);

    // Below full opacity the gauge stays shown and its tooltip rounds.
    for (auto [opacity, percent] : {std::pair{0.5f, u"50%"}, std::pair{0.995f, u"100%"}}) {
        SLayerProp fade(0, 0);
        fade.m_rValue = opacity;
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgOpacity), &fade, sizeof fade), kErrNone);
        CPV2Control* gauge = Control(Row(0), 0);
        EXPECT_EQ(gauge->Widget()->GetUserData(CPV3LayerPane::kKeepShown), 1u) << opacity;
        gCString tail;
        tail = percent;
        EXPECT_TRUE(gauge->m_sTip.GetRight(tail.Length()) == tail) << opacity;
    }

    // A blend mode other than normal shows the badge; normal takes it away.
    for (auto [mode, badge] : {std::pair{3000000171, true}, std::pair{3000000169, false}}) {
        SLayerProp blend(2, mode);
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgBlendMode), &blend, sizeof blend), kErrNone);
        EXPECT_EQ(Row(2)->FindByID(CPV3LayerPane::kBlendBadge) != nullptr, badge) << mode;
    }
    EXPECT_EQ(Row(1)->FindByID(CPV3LayerPane::kEffectsBadge), nullptr);
}

TEST_F(LayerPanelTest, TheEyeHidesAndShowsAndAltShowsOnlyItsLayer)
{
    Click(Control(Row(2), 2));
    EXPECT_EQ(Prop(kLayerMsgVisible, 2), 0.0f);
    Click(Control(Row(2), 2));
    EXPECT_EQ(Prop(kLayerMsgVisible, 2), 1.0f);

    Desktop().Input().SetModifiers(platform::kInputAlt);
    Click(Control(Row(1), 2));
    EXPECT_EQ(Prop(kLayerMsgVisible, 1), 1.0f);
    EXPECT_EQ(Prop(kLayerMsgVisible, 0), 0.0f);
    EXPECT_EQ(Prop(kLayerMsgVisible, 2), 0.0f);
}

TEST_F(LayerPanelTest, AHiddenPanelIgnoresAnUnforcedRebuildAndAMoveRebuildsTheRows)
{
    SLayerProp move(2, 0);
    ASSERT_EQ(UI().ExecuteCommand(CPV3LayerPane::kCmdMoveLayer, int64_t(intptr_t(&move)), nullptr,
                                  ECommandOrigin::kUser),
              kErrNone);
    const std::vector<CWidget*> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    std::vector<gCString> names;
    for (CWidget* row : rows)
        names.push_back(dynamic_cast<CTxWidget*>(row->FindByID(CPV3LayerPane::kName))->String());
    // The old top layer now lies at the bottom of the list.
    gCString bottomName;
    SLayerProp ask(0, 0);
    ask.m_pValue = &bottomName;
    ASSERT_EQ(gCCmdTarget::GetBackboneData(int(kLayerMsgName), &ask, sizeof ask), kErrNone);
    EXPECT_TRUE(names.back() == bottomName);

    ASSERT_EQ(m_pPane->Hide(0, 0, 0), kErrNone);
    EXPECT_EQ(m_pPane->EntryCount(), 0);
    EXPECT_EQ(m_pPane->ConstructThumbnails(0, 0), kErrNone);
    EXPECT_EQ(m_pPane->EntryCount(), 0);
}

TEST_F(LayerPanelTest, ARowDraggedPastItsBandMovesItsLayerWhereItIsDropped)
{
    const uint32_t top = UIDAt(2), middle = UIDAt(1), bottom = UIDAt(0);
    // Four pixels is no drag: the stack stays as it is.
    DragRow(1, 4);
    EXPECT_EQ(UIDAt(1), middle);
    // The top row onto the lower half of the bottom row: {2, 0}.
    const int dy = Row(0)->Rect().bottom - 4 - (Row(2)->Rect().top + Row(2)->Height() / 2);
    DragRow(2, dy);
    EXPECT_EQ(UIDAt(0), top);
    EXPECT_EQ(UIDAt(1), bottom);
    EXPECT_EQ(UIDAt(2), middle);
    // The rows follow: the moved layer's row is the bottom one, and active.
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(CPV3LayerPane::RowIndexOf(Rows().back()), 0);
    int32_t active = -1;
    (void)gCCmdTarget::GetBackboneData(int(kLayerMsgActive), &active, sizeof active);
    EXPECT_EQ(active, 0);
}

} // namespace

// A row's menus carry its layer: a choice acts on that layer, not on the
// active one.
TEST_F(LayerPanelTest, ARowsMenuActsOnItsLayer)
{
    CPV5CommandHost host;
    CUICommandHost::Install(&host);
    const uint32_t bottom = UIDAt(0), active = UIDAt(1);
    Desktop().QueuePopupChoice(3001000022u); // Delete Layer
    Click(Control(Row(0), 1));
    ASSERT_FALSE(Desktop().PopupMenus().empty());
    EXPECT_EQ(Desktop().PopupMenus().back().menuID, uint32_t(CPV3LayerPane::kRowMenu));
    std::vector<uint32_t> uids;
    for (int32_t i = 0; i < 2; ++i)
        uids.push_back(UIDAt(i));
    EXPECT_EQ(std::count(uids.begin(), uids.end(), bottom), 0) << "the row's layer stays";
    EXPECT_EQ(std::count(uids.begin(), uids.end(), active), 1) << "the active layer went instead";

    // The lock icon's menu locks the row's layer.
    Desktop().QueuePopupChoice(3001000042u, uint32_t(CPV3LayerPane::kLockMenu)); // Lock Transparency
    Click(Control(Row(0), 3));
    CUICommandHost::Install(&m_Commands);
    EXPECT_EQ(Desktop().PopupMenus().back().menuID, uint32_t(CPV3LayerPane::kLockMenu));
    EXPECT_NE(Prop(kLayerMsgPreserveTransparency, 0), 0.0f);
    EXPECT_EQ(Prop(kLayerMsgPreserveTransparency, 1), 0.0f);
}

// The row menu ends with the Lock and Blend Mode submenus, which act on the
// row's layer too.
TEST_F(LayerPanelTest, TheRowMenusSubmenusActOnItsLayer)
{
    CPV5CommandHost host;
    CUICommandHost::Install(&host);
    const auto submenuIDs = [&] {
        std::vector<uint32_t> ids;
        for (const platform::PopupMenuItem& item : Desktop().PopupMenus().back().items)
            if (!item.submenu.empty())
                ids.push_back(item.id);
        return ids;
    };
    constexpr uint32_t kMultiply = 3000000169u + 2u;
    Desktop().QueuePopupChoice(kMultiply, uint32_t(CPV3LayerPane::kBlendMenu));
    Click(Control(Row(0), 1));
    EXPECT_EQ(submenuIDs(), (std::vector<uint32_t>{uint32_t(CPV3LayerPane::kLockMenu),
                                                   uint32_t(CPV3LayerPane::kBlendMenu)}));
    SLayerProp bottom(0, 0), active(1, 0);
    ASSERT_EQ(gCCmdTarget::GetBackboneData(int(kLayerMsgBlendMode), &bottom, sizeof bottom), kErrNone);
    ASSERT_EQ(gCCmdTarget::GetBackboneData(int(kLayerMsgBlendMode), &active, sizeof active), kErrNone);
    EXPECT_EQ(uint32_t(bottom.m_nValue), kMultiply) << "the row's layer did not take the mode";
    EXPECT_NE(uint32_t(active.m_nValue), kMultiply) << "the active layer took the mode";

    Desktop().QueuePopupChoice(3001000043u, uint32_t(CPV3LayerPane::kLockMenu)); // Lock Paint
    Click(Control(Row(0), 1));
    CUICommandHost::Install(&m_Commands);
    EXPECT_NE(Prop(kLayerMsgPreservePixels, 0), 0.0f);
    EXPECT_EQ(Prop(kLayerMsgPreservePixels, 1), 0.0f);
}

// Redrawing every thumbnail (a negative index) reaches every row, and an
// index past the stack does nothing.
TEST_F(LayerPanelTest, RedrawingThumbnailsReachesEveryRow)
{
    constexpr uint8_t kStale = 0x5A;
    const auto thumbnail = [&](int32_t layer) {
        auto* widget = dynamic_cast<CImWidget*>(Row(layer)->FindByID(CPV3LayerPane::kThumbnail));
        return widget ? widget->Image() : nullptr;
    };
    const auto bytes = [](CImage* image) {
        void* p = nullptr;
        (void)image->Lock(p);
        return std::span<uint8_t>(static_cast<uint8_t*>(p), size_t(image->RowBytes()) * size_t(image->Height()));
    };
    const auto stale = [&](int32_t layer) {
        const std::span<uint8_t> b = bytes(thumbnail(layer));
        return std::all_of(b.begin(), b.end(), [](uint8_t v) { return v == kStale; });
    };
    const auto markAll = [&] {
        for (int32_t layer = 0; layer < 3; ++layer) {
            ASSERT_NE(thumbnail(layer), nullptr);
            const std::span<uint8_t> b = bytes(thumbnail(layer));
            std::fill(b.begin(), b.end(), kStale);
        }
    };
    markAll();
    EXPECT_EQ(m_pPane->RedrawLayerThumb(3, 1), kErrNone);
    EXPECT_TRUE(stale(0) && stale(1) && stale(2)) << "an index past the stack redrew a row";
    EXPECT_EQ(m_pPane->ProcessData(int(0xFF001069), nullptr, -1, 1), kErrNone);
    for (int32_t layer = 0; layer < 3; ++layer)
        EXPECT_FALSE(stale(layer)) << "row " << layer << " kept its old thumbnail";
    markAll();
    EXPECT_EQ(m_pPane->RedrawLayerThumb(0, 1), kErrNone);
    EXPECT_FALSE(stale(0));
    EXPECT_TRUE(stale(1) && stale(2));
}

// A group's menu acts on its group: it opens and closes it, hides and shows
// it, duplicates it just above itself and deletes it.
TEST_F(LayerPanelTest, AGroupsMenuActsOnItsGroup)
{
    CPV5CommandHost host;
    CUICommandHost::Install(&host);
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgAdd), nullptr, CLayerBase::kGroupClosed), kErrNone);
    const auto count = [] {
        int32_t n = 0;
        EXPECT_EQ(gCCmdTarget::GetBackboneData(int(kLayerMsgCount), &n, sizeof n), kErrNone);
        return n;
    };
    const auto header = [&] {
        CWidget* list = m_pPane->ListContent();
        for (int i = 0; list && i < list->ChildCount(); ++i)
            if (list->Child(i)->ResourceID() == CPV3LayerPane::kHeader)
                return list->Child(i);
        return static_cast<CWidget*>(nullptr);
    };
    ASSERT_TRUE(m_pPane->ConstructThumbnails(0, 1) == kErrNone && header());
    const int32_t group = CPV3LayerPane::RowIndexOf(header());
    const int32_t layers = count();
    const auto choose = [&](uint32_t item) {
        Desktop().QueuePopupChoice(item, uint32_t(CPV3LayerPane::kGroupMenu));
        Click(Control(header(), 1));
        (void)m_pPane->ConstructThumbnails(0, 1);
    };
    choose(CPV3LayerPane::kItemGroupOpen);
    SLayerProp open(group, 0);
    ASSERT_EQ(gCCmdTarget::GetBackboneData(int(kLayerMsgGroupOpen), &open, sizeof open), kErrNone);
    EXPECT_EQ(open.m_nValue, CLayerBase::kGroupOpen);
    choose(CPV3LayerPane::kItemGroupShown);
    EXPECT_EQ(Prop(kLayerMsgVisible, group), 0.0f);
    EXPECT_EQ(Prop(kLayerMsgVisible, 1), 1.0f) << "the active layer is not the menu's";
    choose(CPV3LayerPane::kItemGroupDuplicate);
    EXPECT_EQ(count(), layers + 2) << "the group's header and end marker are copied";
    choose(CPV3LayerPane::kItemGroupDelete);
    EXPECT_EQ(count(), layers);
    CUICommandHost::Install(&m_Commands);
}
