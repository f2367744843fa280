// The bar over the canvas in the running application: its sections and
// menu buttons for the window's width, its read-outs, the typed zoom and
// size, the size drag's steps, the documents menu, and the tool button's
// panel opened as an ordinary one with shift held.
#include "PodsTestKit.h"
#include "app/AppStrings.h"
#include "app/CColourHi.h"
#include "canvas/CanvasDataIDs.h"
#include "text/CTextList.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CStringPrompt.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CPV3UIBaseObject.h"
#include "ui/CPV5DocumentsPane.h"
#include "raster/CImNav.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"
#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace {

using Bar = CPV5MenuBar;

std::array<int32_t, 4> Edges(const gCRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// Hears the two notices that bracket a change of the view, each with its
// value and the zoom when it came: the view change (0 begins, 1 ends), which
// the backbone hands on to the interface when no module takes it, and the
// transform overlay (0 hides it, 1 shows it again).
class ViewNotices : public CPV3UIBaseObject {
public:
    struct SNotice {
        int nID;
        int64_t nValue;
        float rZoom;
        bool operator==(const SNotice&) const = default;
    };
    int ProcessData(int id, const void*, int64_t value, int set) override
    {
        if (set && (id == int(kCanvasViewChange) || id == int(0xFF00114E))) {
            float zoom = 0;
            gCCmdTarget::GetBackboneData(int(kCanvasScale), &zoom, sizeof zoom);
            m_aNotices.push_back(SNotice{id, value, zoom});
        }
        return kErrNone;
    }
    using CPV3UIBaseObject::ProcessData;
    std::vector<SNotice> m_aNotices;
};

class InWindowBarTest : public PodsTest {
protected:
    void SetUp() override
    {
        PodsTest::SetUp();
        m_pBar = m_pPods->MenuBar();
        ASSERT_NE(m_pBar, nullptr);
    }
    void TearDown() override
    {
        CPV3MenuManager::SetShowMenuBarMenus(0);
        Desktop().Input().SetModifiers(0);
        PodsTest::TearDown();
    }
    std::string Readout(int32_t id) const
    {
        CPV2Control* control = m_pBar->GetControl(id);
        auto* label = control ? dynamic_cast<CTxWidget*>(control->Widget()->FindByID(Bar::kReadoutText)) : nullptr;
        return label ? label->String().Utf8() : "(none)";
    }
    // The menu buttons shown, in their order on the bar.
    std::vector<int32_t> ShownMenuButtons() const
    {
        std::vector<std::pair<int, int32_t>> shown;
        CWidget* section = m_pBar->Section(Bar::kSectionMenus);
        for (int32_t id : {100000, 100001, 10057, 100002, 100004, Bar::kMenusButton}) {
            CPV2Control* button = m_pBar->GetControl(id);
            if (button && button->Widget()->Visible() && section->Visible())
                shown.emplace_back(button->Widget()->Rect().left, id);
        }
        std::sort(shown.begin(), shown.end());
        std::vector<int32_t> ids;
        for (const auto& [x, id] : shown)
            ids.push_back(id);
        return ids;
    }
    void Click(CWidget* widget)
    {
        gCPoint pointer{5, 5};
        widget->LocalToDesktop(pointer);
        Desktop().Input().SetPointer(pointer.x, pointer.y);
        ClickInWindow(Desktop(), dynamic_cast<CMacWindow*>(CWindowBase::AppWindow()), InWindow(widget, {5, 5}));
    }
    float Zoom() const
    {
        float zoom = 0;
        gCCmdTarget::GetBackboneData(int(0xFF00106D), &zoom, sizeof zoom);
        return zoom;
    }

    Bar* m_pBar = nullptr;
};

TEST(InWindowBar, NarrowWindowsShowTheSingleMenusButton)
{
    const uint32_t pods = ZER3AVAzoride::kModePods, tray = ZER3AVAzoride::kModeTray;
    const std::tuple<int, uint32_t, bool> cases[] = {
        {799, pods, true}, {800, pods, false}, {1000, pods, false}, {1000, tray, true}, {1099, tray, true},
        {1100, tray, false},
    };
    for (const auto& [width, mode, narrow] : cases)
        EXPECT_EQ(Bar::IsNarrow(width, mode), narrow) << width << " " << mode;
}

TEST_F(InWindowBarTest, ReadoutTextsAndTheArithmeticOfDragsAndPrompts)
{
    EXPECT_EQ(Bar::PercentText(0.125f).Utf8(), "13%") << "12.5 rounds away from zero";
    EXPECT_EQ(Bar::PercentText(1.0f).Utf8(), "100%");
    const std::pair<int32_t, const char*> counts[] = {{0, "1"}, {1, "1"}, {99, "99"}, {100, "-"}, {250, "-"}};
    for (const auto& [count, text] : counts)
        EXPECT_EQ(Bar::CountText(count).Utf8(), text) << count;
    // The drag counts from 3 points past the press: 0.01 each 2 points.
    const std::tuple<float, int, float> drags[] = {
        {0.5f, 20, 0.6f}, {0.5f, 21, 0.6f}, {0.5f, -20, 0.4f}, {0.95f, 40, 1.0f}, {0.05f, -40, 0.0f}, {0.3f, 1, 0.3f},
    };
    for (const auto& [start, dx, size] : drags)
        EXPECT_NEAR(Bar::DraggedSize(start, dx), size, 1e-6) << start << " " << dx;
    const std::tuple<int32_t, float, float> typed[] = {
        {600, 5.0f, 6.0f}, {0, 0.0f, 0.01f}, {-7, 0.0f, 0.01f}, {200, 2.0f, 2.0f}, {900, 5.0f, 8.0f},
    };
    for (const auto& [value, size, zoom] : typed) {
        EXPECT_FLOAT_EQ(Bar::TypedSize(value), size) << value;
        EXPECT_FLOAT_EQ(Bar::TypedZoom(value), zoom) << value;
    }
}

TEST_F(InWindowBarTest, TheDocumentsMenuListsTenNamesAndSaysHowManyMore)
{
    struct SCase {
        int nDocuments;
        std::vector<int32_t> aNames;    // item ids of the names
        int32_t nMore;                  // the more-documents item, 0 for none
        bool fSwitching;                // Close, Next and Previous can run
    };
    const int32_t kMore = 3000000892;
    const SCase cases[] = {
        {1, {100}, 0, false},
        {11, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109}, kMore, true},
        {12, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109}, kMore, true},
    };
    for (const SCase& c : cases) {
        gCArray<gCString> names;
        for (int i = 0; i < c.nDocuments; ++i)
            names.Add(gCString((long long)i));
        CTextList list;
        CPV3MenuInfo info;
        ASSERT_EQ(Bar::FillDocumentsMenu(list, info, names, Bar::kMenuNames | Bar::kMenuPanelItem), kErrNone);
        EXPECT_EQ(info.m_nMenuID, Bar::kDocumentsMenu);
        std::vector<int32_t> named;
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.ID(i) >= 100 && list.ID(i) <= 110)
                named.push_back(list.ID(i));
        EXPECT_EQ(named, c.aNames) << c.nDocuments;
        const int32_t more = list.Index(kMore);
        if (c.nMore) {
            ASSERT_GE(more, 0) << c.nDocuments;
            const std::string expected = c.nDocuments == 11 ? "1 more painting" : "2 more paintings";
            EXPECT_EQ(list.GetTextByIndex(more).Utf8(), expected);
            EXPECT_NE(std::find(info.m_aDisabled.begin(), info.m_aDisabled.end(), kMore), info.m_aDisabled.end());
        } else {
            EXPECT_LT(more, 0);
        }
        for (uint32_t command : {3001000012u, 3001000359u, 3001000360u}) {
            const bool disabled = std::find(info.m_aDisabled.begin(), info.m_aDisabled.end(), int32_t(command)) !=
                                  info.m_aDisabled.end();
            EXPECT_NE(disabled, c.fSwitching) << c.nDocuments << " " << command;
        }
        EXPECT_EQ(info.m_aTicked, std::vector<int32_t>{100});
        EXPECT_GE(list.Index(int32_t(3001000358u)), 0) << "the documents panel's item";
    }
}

TEST_F(InWindowBarTest, ThePodsBarHasItsSectionsWithoutTheColourSizeAndPanelButtons)
{
    for (int32_t absent : {Bar::kColourButton, Bar::kSizeReadout, Bar::kSettingsButton, Bar::kSwatchButton,
                           Bar::kLayersButton, Bar::kRefsButton, Bar::kTraceButton, Bar::kStencilButton,
                           Bar::kFriendsButton})
        EXPECT_EQ(m_pBar->GetControl(absent), nullptr) << absent;
    for (int32_t present : {Bar::kToolButton, Bar::kMoveButton, Bar::kUndoButton, Bar::kRedoButton,
                            Bar::kDocumentsButton, Bar::kQuitButton, Bar::kZoomReadout, Bar::kZoomInButton,
                            Bar::kZoomOutButton, Bar::kMoverButton})
        EXPECT_NE(m_pBar->GetControl(present), nullptr) << present;
    // Without live collaboration the panel buttons start with the move tool's.
    CWidget* panels = m_pBar->Section(Bar::kSectionPanels);
    EXPECT_EQ(panels->Child(panels->ChildCount() - 1), m_pBar->GetControl(Bar::kMoveButton)->Widget());
    EXPECT_FALSE(m_pBar->Section(Bar::kSectionColour)->Visible());
    // The sections follow one another; the window buttons keep the right end.
    const CWidget* documents = m_pBar->Section(Bar::kSectionDocuments);
    EXPECT_EQ(documents->Rect().left, panels->Rect().right);
    EXPECT_EQ(m_pBar->Section(Bar::kSectionWindow)->Rect().right, m_pBar->Root()->Width());
    auto* button = dynamic_cast<CPV5BorderlessButton*>(m_pBar->GetControl(Bar::kUndoButton));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_rRolloverOpacity, 180.0f);
}

TEST_F(InWindowBarTest, TheBarNeedsItsRootAndEverySection)
{
    Bar bar;
    EXPECT_EQ(bar.SetupRoot(nullptr, 0), kErrBadParam);
    auto empty = std::make_unique<CWidget>();
    EXPECT_EQ(bar.SetupRoot(empty.get(), 0), kErrCreateObject);
    // The full bar of the tray has the colour and the tool size too.
    std::unique_ptr<CRoRectWidget> root(CRoRectWidget::CreateFromRes(int(Bar::kRootID), nullptr, nullptr, 1.0f));
    ASSERT_NE(root, nullptr);
    Bar full;
    ASSERT_EQ(full.SetupRoot(root.get(), 1), kErrNone);
    for (int32_t id : {Bar::kColourButton, Bar::kSwatchButton, Bar::kSizeReadout, Bar::kSettingsButton,
                       Bar::kLayersButton, Bar::kStencilButton})
        EXPECT_NE(full.GetControl(id), nullptr) << id;
}

TEST_F(InWindowBarTest, MenuButtonsFollowTheWindowsWidthAndTheirSwitch)
{
    CBackdrop* backdrop = UI().MainBackdrop();
    ASSERT_NE(backdrop, nullptr);
    const int height = backdrop->Height();
    const std::vector<int32_t> five{100000, 100001, 10057, 100002, 100004}, one{Bar::kMenusButton};
    const std::tuple<int, int, std::vector<int32_t>> cases[] = {
        {799, 1, one}, {800, 1, five}, {1000, 1, five}, {1000, 0, {}}, {799, 0, {}},
    };
    for (const auto& [width, show, shown] : cases) {
        CPV3MenuManager::SetShowMenuBarMenus(show);
        backdrop->SetSize(width, height, 0);
        m_pBar->PrepareForShow();
        EXPECT_EQ(ShownMenuButtons(), shown) << width << " " << show;
    }
    // Only the text before ">" shows, fitted from 16 points down to 13, and
    // the button is as wide as its text and 10 more.
    CPV2Control* file = m_pBar->GetControl(100000);
    ASSERT_NE(file, nullptr);
    auto* label = dynamic_cast<CTxWidget*>(file->Widget()->FindByID(Bar::kMenuButtonLabel));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->String().Utf8(), "File");
    EXPECT_GE(label->FontPointHeight(), 13.0f);
    EXPECT_LE(label->FontPointHeight(), 16.0f);
    EXPECT_GE(file->Widget()->UIWidth(), 10);
}

// The documents menu greys Close for a lone painting in that popup only:
// once a second painting opens, File ▸ Close can run.
TEST_F(InWindowBarTest, CloseGreyedByTheDocumentsMenuComesBackWithASecondPainting)
{
    constexpr int32_t kFileMenu = 100000;
    constexpr uint32_t kClose = 3001000012u;
    m_pBar->PrepareForShow();
    const size_t before = Desktop().PopupMenus().size();
    m_pBar->GetControl(Bar::kDocumentsButton)->NotifyPoint(CPV2Control::kDataClick, gCPoint{2, 2});
    ASSERT_EQ(Desktop().PopupMenus().size(), before + 1);
    const std::vector<platform::PopupMenuItem>& items = Desktop().PopupMenus().back().items;
    const auto close = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.id == kClose; });
    ASSERT_NE(close, items.end());
    EXPECT_FALSE(close->enabled);
    OpenDocuments({"one", "two"});
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(kFileMenu, kClose), 0);
}

TEST_F(InWindowBarTest, ReadoutsFollowTheZoomTheUndoStateAndTheDocuments)
{
    m_pBar->PrepareForShow();
    EXPECT_EQ(Readout(Bar::kZoomReadout), Bar::PercentText(Zoom()).Utf8());
    // Nothing to undo or redo yet: both icons faded to 48.
    for (int32_t id : {Bar::kUndoButton, Bar::kRedoButton}) {
        CWidget* icon = m_pBar->GetControl(id)->Widget()->FindByID(Bar::kButtonIcon);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->Opacity(), 48u) << id;
    }
    OpenDocuments({"Harbour", "Sketch"});
    m_pBar->PrepareForShow();
    auto* name = dynamic_cast<CTxWidget*>(m_pBar->Section(Bar::kSectionDocuments)->FindByID(Bar::kDocumentName));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->String().Utf8(), "Harbour");
    EXPECT_EQ(name->FontPointHeight(), 14.0f);
    CWidget* count = m_pBar->Section(Bar::kSectionDocuments)->FindByID(Bar::kDocumentCountText);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(static_cast<CTxWidget*>(count)->String().Utf8(), "2");

    // Dark, the bar shows its icons and texts in white; light, in black.
    auto* undoIcon = dynamic_cast<CCoWidget*>(m_pBar->GetControl(Bar::kUndoButton)->Widget()->FindByID(Bar::kButtonIcon));
    auto* root = dynamic_cast<CCoWidget*>(m_pBar->Root());
    ASSERT_NE(undoIcon, nullptr);
    ASSERT_NE(root, nullptr);
    for (const auto& [mode, bar, ink] : {std::tuple{1, Bar::kDarkBar, 0xFFFFFFFFu}, std::tuple{0, Bar::kLightBar, 0xFF000000u}}) {
        ASSERT_EQ(m_pBar->UpdateMenuBarForLightingModeChange(mode, 0), kErrNone);
        EXPECT_EQ(root->GetClientColour().m_nValue, bar) << mode;
        // The shapes are drawn again in their new colour.
        for (CWidget* shape : {m_pBar->Root(), m_pBar->GetControl(Bar::kUndoButton)->Widget()}) {
            CImage* drawn = dynamic_cast<CImWidget*>(shape)->Image();
            ASSERT_NE(drawn, nullptr);
            ASSERT_EQ(drawn->Decompress(), kErrNone);
            CImNav nav(drawn);
            EXPECT_EQ(nav.Row(nav.m_nHeight / 2)[nav.m_nWidth / 2].m_nValue & 0xFFFFFFu, bar & 0xFFFFFFu)
                << mode << " " << shape->ResourceID();
        }
        EXPECT_EQ(undoIcon->GetClientColour().m_nValue, ink) << mode;
        EXPECT_EQ(name->GetClientColour().m_nValue, ink) << mode;
    }
}

// A click on the zoom read-out asks for the zoom; the typed percentage
// becomes the view's zoom inside a view change as the canvas announces its
// own (begins with 0 at the old zoom, ends with 1 at the new one, the
// overlay hidden in between), and a text that is no number changes nothing.
TEST_F(InWindowBarTest, TheZoomReadoutTakesATypedZoom)
{
    ViewNotices notices;
    Click(m_pBar->GetControl(Bar::kZoomReadout)->Widget());
    auto* prompt = dynamic_cast<CStringPrompt*>(UI().GetPanel(CStringPrompt::kPanelID, nullptr, 0, nullptr));
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(prompt->Visible());
    // The painting opened fitted below the bar: the prompt shows its zoom.
    EXPECT_EQ(prompt->Field()->String().Utf8(), std::to_string(std::lround(Zoom() * 100)));
    ASSERT_NE(prompt->GetCustomData(int32_t(Bar::kKeyPrompt)), nullptr);
    EXPECT_EQ(prompt->GetCustomData(int32_t(Bar::kKeyPrompt))->m_nValue, int64_t(Bar::kStrZoomPrompt));
    for (char key : std::string("250"))
        static_cast<CMacWindow*>(CAppBase::m_pMainWnd)->OnKeyDown(uint32_t(key));
    const float before = Zoom();
    ASSERT_NE(before, 2.5f);
    static_cast<CMacWindow*>(CAppBase::m_pMainWnd)->OnKeyDown(13);
    EXPECT_FLOAT_EQ(Zoom(), 2.5f);
    EXPECT_EQ(Readout(Bar::kZoomReadout), "250%");
    using N = ViewNotices::SNotice;
    constexpr int kView = int(kCanvasViewChange), kOverlay = int(0xFF00114E);
    EXPECT_EQ(notices.m_aNotices, (std::vector<N>{{kView, 0, before}, {kOverlay, 0, before}, {kOverlay, 1, 2.5f},
                                                  {kView, 1, 2.5f}}));

    EXPECT_EQ(m_pBar->HandlePromptAnswer(prompt, TextOf(u"12a")), kErrNone);
    EXPECT_FLOAT_EQ(Zoom(), 2.5f);
    // A typed size: 600 is 5.0, as the prompt allows.
    prompt->DeleteCustomData(int32_t(Bar::kKeyPrompt));
    ASSERT_EQ(prompt->AddCustomData(int32_t(Bar::kKeyPrompt), int64_t(Bar::kStrSizePrompt)), kErrNone);
    EXPECT_EQ(m_pBar->HandlePromptAnswer(prompt, TextOf(u" 30 ")), kErrNone);
    EXPECT_NEAR(ToolSize(), 0.3f, 1e-6);
}

TEST_F(InWindowBarTest, WithShiftTheToolButtonOpensItsPanelAsAnOrdinaryOne)
{
    Desktop().Input().SetModifiers(platform::kInputShift);
    ASSERT_EQ(m_pBar->ShowPopupPanel(Bar::kToolButton), kErrNone);
    const CPV5Pane* picker = Pane(CPV5ToolPicker::kPanelID);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->Visible());
    EXPECT_FALSE(picker->PopupDisplay());
}

// The full bar, placed under the pods' bar: its size read-out follows a
// sideways drag past 3 points (a press that stays within them asks for the
// size), and its colour button held 200 ms runs the
// floating colour picker's command and is no click.
// The full bar's colour button shows each colour the program announces,
// opaque, and names its channels in its tooltip.
TEST_F(InWindowBarTest, TheColourButtonShowsTheAnnouncedColourAndItsChannels)
{
    CRoRectWidget* root = CRoRectWidget::CreateFromRes(int(Bar::kRootID), nullptr, nullptr, m_pContainer->UIScale());
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(m_pContainer->AddChild(root, 0), kErrNone);
    root->SetVisibility(1, 0);
    Bar full;
    ASSERT_EQ(full.SetupRoot(root, 1), kErrNone);
    CPV2Control* button = full.GetControl(Bar::kColourButton);
    ASSERT_NE(button, nullptr);
    auto* swatch = dynamic_cast<CCoWidget*>(button->Widget()->FindByID(Bar::kColourSwatch));
    ASSERT_NE(swatch, nullptr);
    for (const uint32_t pixel : {0x8000C8FFu, 0xFFFF0010u}) {
        CColourHi colour;
        colour.m_cPrimary.SetPixel(pixel);
        full.ProcessData(int(0xFF001190), &colour, int64_t(sizeof colour), 1);
        EXPECT_EQ(swatch->GetClientColour().m_nValue, pixel | 0xFF000000u) << std::hex << pixel;
    }
    EXPECT_EQ(button->m_sTip.Utf8(), "Red: 255, Green: 0, Blue: 16");
    // Without automatic tracing the colour shows whole and the tracing mark not at all.
    const int32_t on = 1;
    full.ProcessData(int(0xFF00002F), &on, int64_t(sizeof on), 1);
    EXPECT_FALSE(button->Widget()->FindByID(Bar::kTraceIndicator)->Visible());
    EXPECT_EQ(swatch->Opacity(), uint32_t(Bar::kSwatchShown));
    m_pContainer->RemoveChild(root, 0);
}

TEST_F(InWindowBarTest, TheSizeDragAndTheHeldColourButton)
{
    CRoRectWidget* root = CRoRectWidget::CreateFromRes(int(Bar::kRootID), nullptr, nullptr, m_pContainer->UIScale());
    ASSERT_NE(root, nullptr);
    root->Positioner().m_rY = 60;
    ASSERT_EQ(m_pContainer->AddChild(root, 0), kErrNone);
    Bar full;
    ASSERT_EQ(full.SetupRoot(root, 1), kErrNone);
    ASSERT_EQ(UI().ExecuteCommand(3001000054u), kErrNone); // the oil brush, which has a size
    platform::ManualClock clock;
    Desktop().UseClock(&clock);
    CWidget* readout = full.GetControl(Bar::kSizeReadout)->Widget();
    const std::tuple<float, std::vector<int>, float> drags[] = {
        {0.5f, {5, 23}, 0.6f},   // past 3 the drag starts from 3: 20 more is 0.10
        {0.5f, {-5, -23}, 0.4f}, // leftwards
        {0.95f, {5, 60}, 1.0f},  // never past 1
        {0.5f, {2, 3}, 0.5f},    // within 3 points: a click, no change
    };
    for (const auto& [from, xs, to] : drags) {
        ASSERT_EQ(PM::ApplyToolSize(from, 1), kErrNone);
        const gCPoint at = InWindow(readout, gCPoint{10, 10});
        std::vector<gCPoint> moves;
        for (int x : xs)
            moves.push_back(gCPoint{at.x + x, at.y});
        PressOnWidget(readout, moves, 0);
        EXPECT_NEAR(ToolSize(), to, 1e-5) << from << " " << xs.back();
    }
    // The last press was a click: it asks for the size in percent.
    auto* prompt = dynamic_cast<CStringPrompt*>(UI().GetPanel(CStringPrompt::kPanelID, nullptr, 0, nullptr));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->Field()->String().Utf8(), "50");
    prompt->CloseModalPane(CPV5Pane::kResultCancel);
    Desktop().UseClock(nullptr);
    SteppingClock stepping;
    stepping.m_nMicros = 10'000'000; // well after the drags' presses
    Desktop().UseClock(&stepping);
    const uint32_t before = UI().CommandCount();
    PressOnWidget(full.GetControl(Bar::kColourButton)->Widget(), {}, stepping.m_nMicros / 1000 + 400);
    EXPECT_EQ(UI().CommandCount(), before + 1) << "the floating colour picker's command, and no click";
    m_pContainer->RemoveChild(root, 0);
}

// The painting is never under the bar: the free canvas area starts below
// the bar's bottom edge whether its menu buttons show or not, the canvas
// hears that area on the data bus, the first painting is told of that room
// before the bar exists, and without the pods the whole window is free again.
TEST_F(InWindowBarTest, TheFreeCanvasAreaStartsBelowTheBar)
{
    CBackdrop* backdrop = UI().MainBackdrop();
    ASSERT_NE(backdrop, nullptr);
    const gCRect whole = backdrop->Rect();
    CWidget* bar = m_pBar->Root();
    gCRect edges{0, 0, bar->Width(), bar->Height()};
    bar->LocalToBackdrop(edges);
    ASSERT_GT(edges.bottom, bar->Height()) << "the bar stands in from the window's top";
    for (int menus : {1, 0}) {
        CPV3MenuManager::SetShowMenuBarMenus(menus);
        m_pBar->PrepareForShow();
        ASSERT_TRUE(bar->Visible()) << menus;
        const gCRect area = UI().AvailableCanvasArea();
        EXPECT_EQ(Edges(area), Edges(gCRect{whole.left, edges.bottom, whole.right, whole.bottom})) << menus;
        gCRect heard{0, 0, 0, 0};
        ASSERT_EQ(gCCmdTarget::GetUIData(int(kCanvasFreeArea), &heard, sizeof heard), kErrNone);
        EXPECT_EQ(Edges(heard), Edges(area)) << menus;
    }
    EXPECT_EQ(float(UI().CanvasTopRoom()) * backdrop->UIScale(), float(edges.bottom - whole.top));
    ASSERT_EQ(UI().SetUIMode(ZER3AVAzoride::kModeTray, 0), kErrNone);
    ASSERT_FALSE(m_pPods->Visible());
    EXPECT_EQ(Edges(UI().AvailableCanvasArea()), Edges(whole));
    EXPECT_EQ(UI().CanvasTopRoom(), 0);
    ASSERT_EQ(UI().SetUIMode(ZER3AVAzoride::kModePods, 0), kErrNone);
    EXPECT_EQ(UI().AvailableCanvasArea().top, edges.bottom);
}

// The documents panel docked in the window stands below the bar, clear of
// the buttons at its right end.
TEST_F(InWindowBarTest, TheDocumentsPanelDocksBelowTheBar)
{
    ASSERT_EQ(UI().ExecuteCommand(cidPV3Commands::kCmdDocumentsPanel, 0), kErrNone);
    auto* pane = dynamic_cast<CPV5DocumentsPane*>(UI().GetPanel(CPV5DocumentsPane::kPanelID, nullptr, 0, nullptr));
    ASSERT_NE(pane, nullptr);
    const float scale = UI().MainBackdrop()->UIScale();
    ASSERT_GT(UI().AvailableCanvasArea().top, 0);
    EXPECT_EQ(pane->Root()->Rect().top, UI().AvailableCanvasArea().top + int(std::lround(8 * scale)));
    ASSERT_EQ(UI().ExecuteCommand(cidPV3Commands::kCmdDocumentsPanel, 0), kErrNone);
}

} // namespace
