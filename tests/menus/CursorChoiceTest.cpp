// The cursor the canvas asks for: by the tool, the cursor style, the keys
// and buttons held and the large-cursor setting.
#include "menus/CursorTestKit.h"
#include "framework/CMacWindow.h"
#include "platform/headless/HeadlessBackend.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV5CommandHost.h"
#include "widgets/CBackdrop.h"
#include <vector>
#include <bit>

namespace {

using M = CPV2CursorManager;

// Each state has its own bit, so a row can join several: kPressed | kShift is 5. The loop below
// takes the bits apart again and hands them to the modifier keys, the two buttons and the tablet's
// inverted flag.
enum EHeld : uint32_t { kNone = 0, kShift = 1, kAlt = 2, kPressed = 4, kRight = 8, kEraserEnd = 16 };

// The last two members have defaults, so a row may stop after the expected cursor. A row that
// needs a knife type must also write the magnify value before it, as in "0, 2".
struct SChoice {
    int32_t tool;
    int32_t style;
    uint32_t held;
    int32_t expected;
    int magnify = 0;
    // Goes into the test tool, which reports it for kPropKnifeType. It decides the pressed knife:
    // in the outline style type 2 expects 34, while type 1 keeps the outline.
    float knifeType = 0;
};

constexpr int32_t kOutline = CCursorHost::kCursorOutline;

// The rows don't build on each other, because the loop sets all inputs anew for each one; they can
// be added or moved freely. Where magnify is 1 a larger twin is expected: 41 for 34, 36 for 35, 37
// for 40 and 38 for 42.
const SChoice kChoices[] = {
    // The precise style: the precise cursor, large with the setting; Shift shows the outline.
    {M::kToolOil, 0, kNone, 34},
    {M::kToolOil, 0, kNone, 41, 1},
    {M::kToolOil, 0, kShift, kOutline},
    {M::kToolOil, 1, kNone, kOutline},
    // Alt: the large rotate cursor with the right button, else the precise one.
    {M::kToolOil, 1, kAlt | kRight, 37},
    {M::kToolOil, 1, kAlt, 34},
    {M::kToolOil, 2, kAlt, 41, 1},
    // The outline column.
    {M::kToolPencil, 1, kNone, 34},
    {M::kToolFill, 1, kNone, 34},
    {M::kToolKnife, 1, kNone, kOutline, 0, 2},
    {M::kToolKnife, 1, kPressed, 34, 0, 2},
    {M::kToolKnife, 1, kPressed | kShift, kOutline, 0, 2},
    {M::kToolKnife, 1, kPressed, kOutline, 0, 1},
    {M::kToolPan, 1, kNone, 35},
    {M::kToolPan, 1, kNone, 36, 1},
    {M::kToolPan, 1, kRight, 0},
    {M::kToolPan, 1, kPressed, 0},
    {M::kToolRotate, 1, kNone, 40},
    {M::kToolRotate, 1, kNone, 37, 1},
    {M::kToolZoom, 2, kNone, 42},
    {M::kToolZoom, 1, kNone, 38, 1},
    {M::kToolGlitter, 1, kNone, kOutline},
    {M::kToolAirbrush, 1, kPressed, 34},
    {M::kToolClone, 1, kPressed | kShift, kOutline},
    {M::kToolText, 1, kNone, CCursorHost::kCursorPlatform},
    {M::kToolSelection, 1, kNone, kOutline},
    {4924, 1, kNone, kOutline},
    // The tool icons.
    {M::kToolOil, 2, kNone, 125010},
    {M::kToolOil, 2, kPressed, 125027},
    {M::kToolPencil, 2, kNone, 125017},
    {M::kToolCrayon, 2, kNone, 125012},
    {M::kToolChalk, 2, kNone, 125011},
    {M::kToolPen, 2, kNone, 125013},
    {M::kToolKnife, 2, kNone, 125016, 0, 2},
    {M::kToolKnife, 2, kPressed, 34, 0, 2},
    {M::kToolKnife, 2, kPressed, 125016, 0, 1},
    {M::kToolEraser, 2, kNone, 125021},
    {M::kToolSmudge, 2, kNone, kOutline},
    {M::kToolTube, 2, kNone, 125018},
    {M::kToolSampler, 2, kNone, 125025},
    {M::kToolGlitter, 2, kNone, 125020},
    {M::kToolGlitter, 2, kPressed, 34},
    {M::kToolAirbrush, 2, kNone, 125014},
    {M::kToolRoller, 2, kNone, kOutline},
    {M::kToolWatercolour, 2, kNone, 125019},
    {M::kToolWatercolour, 2, kPressed, 125026},
    {M::kToolInkPen, 2, kNone, 125015},
    {M::kToolGloop, 2, kNone, 125022},
    {M::kToolText, 2, kNone, CCursorHost::kCursorPlatform},
    {M::kToolStickerSpray, 2, kNone, 125023},
    {M::kToolStickerSpray, 2, kPressed, 34},
    {M::kToolFill, 2, kNone, 125024},
    {M::kToolSelection, 2, kNone, 34},
    {M::kToolClone, 2, kNone, 125028},
    {M::kToolWarp, 2, kNone, kOutline},
    // Any other style shows the outline for every tool.
    {M::kToolPencil, 5, kNone, kOutline},
    // The eraser end chooses for the canvas's eraser, except under the warp tool.
    {M::kToolOil, 2, kEraserEnd, 125021},
    {M::kToolWarp, 2, kEraserEnd, kOutline},
};

class CursorChoiceTest : public CursorTest {};

TEST_F(CursorChoiceTest, TheCanvasAsksForTheCursorOfItsToolStyleAndKeys)
{
    // A second tool beside the current one, so that the kEraserEnd rows can tell which of them
    // chose. With oil current and the pen inverted the answer must be 125021, the same as in the
    // eraser's own row.
    CTestTool eraser(M::kToolEraser);
    m_pAppCanvas->SetEraserPointer(&eraser);
    for (const SChoice& c : kChoices) {
        // The false puts the tool on the application's canvas, the one whose widget is asked
        // below. The reference holds only until the next UseTool, which replaces the tool.
        CTestTool& tool = UseTool(c.tool, false);
        tool.m_rKnifeType = c.knifeType;
        m_pCursors->SetCursorStyle(c.style);
        m_pCursors->SetMagnifyPreciseCursor(c.magnify);
        // Both keys are passed in one value, with 0 for a key that isn't held, so a Shift or Alt
        // from the row before doesn't carry over.
        Input().SetModifiers((c.held & kShift ? platform::kInputShift : 0u) | (c.held & kAlt ? platform::kInputAlt : 0u));
        Input().SetButton(platform::kInputPrimary, (c.held & kPressed) != 0);
        Input().SetButton(platform::kInputSecondary, (c.held & kRight) != 0);
        // This is a static member and outlives the row, so it is written in both directions here
        // and put back to 0 in TearDown.
        CTabletPoint::m_fInverted = (c.held & kEraserEnd) ? 1 : 0;
        EXPECT_EQ(Ask(m_pAppCanvas->CanvasWidget()), c.expected)
            << "tool " << c.tool << " style " << c.style << " held " << c.held;
    }
    // The eraser is a local of this test and is gone before TearDown runs, so the canvas must let
    // go of it here.
    m_pAppCanvas->SetEraserPointer(nullptr);
}

TEST_F(CursorChoiceTest, OtherWidgetsKeepTheirAnswerUnlessTheyDeferToTheCanvas)
{
    UseTool(M::kToolOil, false);
    m_pCursors->SetCursorStyle(0);
    CWidget other;
    // Ask starts the question with kCursorNone, so getting that value back means that nobody
    // answered for this widget.
    EXPECT_EQ(Ask(&other), CCursorHost::kCursorNone);
    // Ask can't be used here, as it has no way to start from another value. With kCursorDefer
    // already in the question the manager answers as for the canvas: oil in style 0 gives 34.
    SCursorQuestion deferring{&other, CCursorHost::kCursorDefer};
    gCCmdTarget::GetUIData(CCursorHost::kDataCursorQuestion, &deferring, sizeof deferring);
    EXPECT_EQ(deferring.nCursor, 34);
}

TEST_F(CursorChoiceTest, AModalWidgetOverTheCanvasOrAModalPaneLeavesTheQuestionUnanswered)
{
    UseTool(M::kToolOil, false);
    m_pCursors->SetCursorStyle(0);
    CWidget* canvas = m_pAppCanvas->CanvasWidget();
    CBackdrop* backdrop = canvas->Backdrop();
    ASSERT_NE(backdrop, nullptr);
    CWidget modal;
    ASSERT_EQ(backdrop->DoModal(&modal), kErrNone);
    EXPECT_EQ(Ask(canvas), CCursorHost::kCursorNone);
    backdrop->EndModal();
    // Asking the same question again after the modal ends shows that the modal widget alone held
    // the answer back, not the tool or the style.
    EXPECT_EQ(Ask(canvas), 34);
}

TEST_F(CursorChoiceTest, TheCursorCommandsSetTheSettingsThroughTheInterface)
{
    EXPECT_EQ(UI().ExecuteCommand(M::kCmdSetCursorStyle, 2), kErrNone);
    EXPECT_EQ(m_pCursors->CursorStyle(), 2);
    EXPECT_EQ(UI().ExecuteCommand(M::kCmdSetMagnifyPreciseCursor, 1), kErrNone);
    EXPECT_EQ(m_pCursors->MagnifyPreciseCursor(), 1);
    // The command's value is an integer, so the float travels as its bits: 0.25f goes as
    // 0x3E800000. An ordinary conversion would cut it to 0.
    EXPECT_EQ(UI().ExecuteCommand(M::kCmdSetFadeToolCursor, std::bit_cast<uint32_t>(0.25f)), kErrNone);
    EXPECT_EQ(m_pCursors->FadeToolCursor(), 0.25f);
    // A value over the range is no error: the command succeeds and 255 is kept.
    EXPECT_EQ(UI().ExecuteCommand(M::kCmdSetPreciseCursorOpacity, 999), kErrNone);
    EXPECT_EQ(m_pCursors->PreciseCursorOpacity(), 255);
}

// Window ▸ Cursors: the style in use and the large precise cursors are
// ticked; choosing a style or turning a setting over changes the manager,
// by the bar and by the commands (fade has no item; its command turns it over).
TEST_F(CursorChoiceTest, TheCursorMenuTicksTheSettingsItsChoicesChange)
{
    // The id is above the largest int32_t, so the conversion wraps it to -1293967037. The item ids
    // stay unsigned.
    constexpr int32_t kCursorMenu = int32_t(3001000259u);
    constexpr uint32_t kPrecise = 3001000260u, kOutlines = 3001000261u, kIcons = 3001000262u,
                       kFade = 3001000263u, kMagnify = 3001000264u;
    // Asks the menu manager afresh on each call and returns the ticked items in the order of this
    // list, so an expected vector must follow that order too: kIcons before kMagnify.
    auto ticked = [&] {
        std::vector<uint32_t> items;
        for (uint32_t item : {kPrecise, kOutlines, kIcons, kFade, kMagnify})
            if (CPV3MenuManager::IsItemTicked(kCursorMenu, item))
                items.push_back(item);
        return items;
    };
    // No setting has been touched yet, so this pins the starting state: the outline style, with
    // fade and magnify off.
    EXPECT_EQ(ticked(), std::vector<uint32_t>{kOutlines});

    // The bar's choices run as in the program.
    CPV5CommandHost host;
    CUICommandHost::Install(&host);
    ASSERT_EQ(CPV3MenuManager::SetupMenuBar(), kErrNone);
    // Neither cast is checked, so this line relies on the main window being a CMacWindow and on
    // the headless backend having made its platform window.
    auto& window = *static_cast<platform::HeadlessWindow*>(
        static_cast<CMacWindow*>(CAppBase::m_pMainWnd)->PlatformWindow());
    ASSERT_TRUE(window.ChooseMenuItem(kIcons));
    EXPECT_EQ(m_pCursors->CursorStyle(), M::kStyleToolIcons);
    ASSERT_TRUE(window.ChooseMenuItem(kMagnify));
    EXPECT_EQ(m_pCursors->MagnifyPreciseCursor(), 1);
    EXPECT_EQ(ticked(), (std::vector<uint32_t>{kIcons, kMagnify}));

    // These commands carry no value. The style command replaces the style, so the tick of kIcons
    // goes, while fade and magnify turn over: fade from 0 to 1, magnify from 1 back to 0. That
    // leaves kPrecise and kFade ticked.
    EXPECT_EQ(UI().ExecuteCommand(kPrecise), kErrNone);
    EXPECT_EQ(UI().ExecuteCommand(kFade), kErrNone);
    EXPECT_EQ(m_pCursors->FadeToolCursor(), 1.0f);
    EXPECT_EQ(UI().ExecuteCommand(kMagnify), kErrNone);
    EXPECT_EQ(ticked(), (std::vector<uint32_t>{kPrecise, kFade}));
    EXPECT_EQ(UI().ExecuteCommand(kFade), kErrNone);
    EXPECT_EQ(m_pCursors->FadeToolCursor(), 0.0f);
    for (const uint32_t item : {kPrecise, kMagnify})
        EXPECT_TRUE(CPV3MenuManager::HasTickRule(kCursorMenu, item)) << item;
}

} // namespace
