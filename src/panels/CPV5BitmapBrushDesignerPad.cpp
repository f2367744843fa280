// The bitmap brush designer's scratch pad, on which the brush being
// designed is tried, and its header: the preset area, the clear button, the
// colour button and the size button.
#include "panels/CPV5BitmapBrushDesignerPane.h"
#include "app/AppStrings.h"
#include "app/CCursorHost.h"
#include "app/CColourHi.h"
#include "app/CProjectInfo.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvasInfo.h"
#include "canvas/CScrapCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "collections/CPV3PresetManager.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/CPV3ToolPreset.h"
#include "framework/CAppBase.h"
#include "panels/PresetArea.h"
#include "stickers/CBitmapBrush.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CPV5Label.h"
#include "ui/CPV5SampleControl.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace {

using Pane = CPV5BitmapBrushDesignerPane;
// From the left, the clear button takes 10 to 74, the colour button 84 to 128 and the size button
// 138 to 258.
constexpr float kButtonHeight = 22, kClearWidth = 64, kColourWidth = 44, kSizeWidth = 120;
constexpr float kSizeLargest = 14, kSizeSmallest = 10;
// In per cent, so a typed size ends at 5.0.
constexpr int32_t kMostTyped = 500;

int32_t RoundHalfAway(float v)
{
    // The cast cuts towards zero, so the half is added on the side of the sign: 12.5 gives 13 and
    // -12.5 gives -13.
    return int32_t(v < 0 ? v - 0.5f : v + 0.5f);
}

// The key for all preset calls here. It comes from the designer's fixed tool type, not from the
// current tool.
uint32_t BrushCommand()
{
    return cidPV3Commands::GetToolCommandFromToolID(Pane::kBrushType);
}

gCPoint PointerIn(CWidget& widget)
{
    // Reads the application object without a test, so callers make sure it exists first.
    gCPoint at = CAppBase::m_pApp->CursorLoc();
    widget.DesktopToLocal(at);
    return at;
}

} // namespace

// --- The header -----------------------------------------------------------------

// The clear, colour and size buttons stand at the left of the OK/Cancel area.
int CPV5BitmapBrushDesignerPane::AddHeaderButtons()
{
    CWidget* area = OKCancelArea();
    if (!area)
        return kErrNone;
    // Centres the buttons: in an area 40 high they start at 9.
    const float top = (float(area->UIHeight()) - kButtonHeight) / 2;
    // Each button is made independently, so one that fails does not keep the others from
    // appearing.
    if (CRoRectWidget* clear = PlaceButton(area, kClearButton, 10, top, kClearWidth, kButtonHeight, 6,
                                           CPixel(0xFFFFFFFFu))) {
        clear->SetBorderWidth(1.0f, 0, 0);
        clear->SetBorderColour(CPixel(0xFF787878u), 1, 0);
        (void)AddPushButton(clear, int32_t(kClearButton), int64_t(kClearButton), 1, -1);
    }
    CRoRectWidget* colour = Pressable(PlaceRoundedBox(area, kColourButton, 20 + kClearWidth, top, kColourWidth,
                                                      kButtonHeight, 5, CPixel(0xFFFFFFFFu), 0xFF787878u));
    CRoRectWidget* swatch =
        colour ? PlaceRoundedBox(colour, kColourSwatch, 3, 3, kColourWidth - 6, kButtonHeight - 6, 3, CPixel(0xFF000000u))
               : nullptr;
    // The colour button is bound only when its swatch exists, since UpdateColour has nothing to
    // fill without it. The swatch is inactive so that the press goes to the button around it.
    if (swatch) {
        swatch->SetActive(0);
        (void)AddBorderlessButton(colour, int32_t(kColourButton), 0, 1, -1);
    }
    // Made without text; UpdateToolSize writes it, first from SetupScratchPad.
    if (CTxWidget* size = Pressable(PlaceTextLabel(area, kSizeButton, gCString(), 30 + kClearWidth + kColourWidth, top,
                                                   kSizeWidth, kButtonHeight, kSizeLargest))) {
        (void)m_aStyledWidgets.Add(size);
        (void)AddBorderlessButton(size, int32_t(kSizeButton), 0, 1, -1);
    }
    return kErrNone;
}

void CPV5BitmapBrushDesignerPane::UpdatePreset(CPV3ToolPreset* preset, int redraw, int lookUp)
{
    if (!m_pPresetArea)
        return;
    // Owns a preset that was looked up and must outlive the Show call, hence its place outside the
    // block.
    std::unique_ptr<CPV3ToolPreset> looked;
    // A preset handed in is shown as it is. Otherwise one is looked up only if the caller asks and
    // the brush can create presets; in the remaining cases Show gets null.
    if (!preset && lookUp && m_pBrush && m_pBrush->CanCreatePresets()) {
        looked = presetarea::LookUp(BrushCommand());
        preset = looked.get();
    }
    presetarea::Show(m_pPresetArea, preset, BrushCommand(), redraw);
}

int CPV5BitmapBrushDesignerPane::UpdateColour(const CPixel* colour, CPV2Control* control, int redraw)
{
    CPixel shown = colour ? *colour : CPixel(0xFF000000u);
    // No colour given means the current one. Pixel starts as opaque black, which stays if the
    // query writes nothing.
    if (!colour) {
        uint32_t pixel = 0xFF000000u;
        (void)GetBackboneData(kDataColourPixel, &pixel, int64_t(sizeof pixel));
        shown = CPixel(pixel);
    }
    CWidget* button = control ? control->Widget() : nullptr;
    // Also reached when a control was given but has no widget.
    if (!button)
        if (CPV3Control* own = GetControl(int32_t(kColourButton)))
            button = own->Widget();
    auto* swatch = button ? dynamic_cast<CRoRectWidget*>(button->FindByID(kColourSwatch)) : nullptr;
    if (!swatch)
        return kErrResourceNotFound;
    (void)swatch->SetClientColour(shown, 1, redraw);
    return kErrNone;
}

int CPV5BitmapBrushDesignerPane::UpdateToolSize(float size, CPV2Control* control, int redraw)
{
    if (!m_pBrush)
        return kErrNone;
    // -1 stands for the brush's own size. A caller that has just set a size passes it along
    // instead.
    if (size == -1.0f)
        size = m_pBrush->ToolSize();
    CPV2Control* button = control ? control : GetControl(int32_t(kSizeButton));
    auto* text = button ? dynamic_cast<CTxWidget*>(button->Widget()) : nullptr;
    if (!text)
        return kErrResourceNotFound;
    // Goes back to the largest size first, so that a font shrunk for a longer text does not stay
    // small for a shorter one.
    text->SetFontPointHeight(kSizeLargest, 0, 0);
    // Sizes are fractions, so 0.35 is shown as 35 between the label and the per cent sign.
    text->SetText(AppString(kStrSize) + TextOf(u": ") + gCString((long long)RoundHalfAway(size * 100)) +
                      AppString(kStrPercent),
                  0, 0);
    CPV5Label::FitTextToWidget(text, kSizeLargest, kSizeSmallest, redraw);
    return kErrNone;
}

gCString CPV5BitmapBrushDesignerPane::SizeText() const
{
    CPV3Control* button = GetControl(int32_t(kSizeButton));
    auto* text = button ? dynamic_cast<CTxWidget*>(button->Widget()) : nullptr;
    return text ? text->String() : gCString();
}

float CPV5BitmapBrushDesignerPane::DraggedSize(float s0, int32_t dx)
{
    // The division is in whole numbers, so 5 units right add 0.02, 1 unit adds nothing and 5 left
    // take off 0.02. A typed size of 3.0 drops to 1.0 with the first small step, because the
    // drag's range ends there.
    return std::clamp(s0 + float(dx / 2) * 0.01f, 0.0f, 1.0f);
}

float CPV5BitmapBrushDesignerPane::TypedSize(const gCString& text)
{
    gCString trimmed = text;
    TrimBlanks(trimmed);
    const std::string utf8 = trimmed.Utf8();
    int32_t n = 0;
    const char* end = utf8.data() + utf8.size();
    // Reads a minus sign but no plus sign, and reports an error for a number too large for 32
    // bits.
    const auto [at, error] = std::from_chars(utf8.data(), end, n);
    // The whole text must be used up, so "12.5" and "12%" are refused. -1 can serve as the mark
    // for that because accepted numbers are never negative.
    if (utf8.empty() || error != std::errc{} || at != end)
        return -1;
    // "150" gives 1.5, "900" is held to 5.0 and "-5" becomes 0.
    return float(std::clamp(n, 0, kMostTyped)) / 100.0f;
}

// The size follows the pointer sideways once it has left the press by 3
// units: a per cent every 2 units past the edge it crossed.
int CPV5BitmapBrushDesignerPane::DoSizeDrag(CPV2Control* control)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    CAppBase* app = CAppBase::m_pApp;
    CBackdrop* backdrop = widget ? widget->Backdrop() : nullptr;
    // The last test stops a second drag from starting inside the first, whose loop keeps the
    // application running while this widget is modal.
    if (!m_pBrush || !widget || !app || !backdrop || CBackdrop::TopModal() == widget)
        return kErrHandled;
    const float scale = std::max(widget->UIScale(), 1.0f);
    // Rounds down rather than towards zero, because x is negative left of the widget and the units
    // must be equally wide on both sides of 0.
    const auto unitsX = [&] { return int32_t(std::floor(float(PointerIn(*widget).x) / scale)); };
    // Size and position at the press stay fixed, and each new size is worked out from them. Steps
    // therefore do not add up rounding errors, and moving back restores the earlier size.
    const float s0 = m_pBrush->ToolSize();
    const int32_t x0 = unitsX();
    int32_t last = x0, edge = 0;
    bool armed = false;
    (void)backdrop->DoModal(widget);
    // Only letting go of the button ends the loop. It has no return inside, so the modal state
    // begun above is always ended below.
    while (app->LButtonStillDown()) {
        (void)app->LoopHeart(1);
        const int32_t x = unitsX();
        // With an arm of 3 and a press at 50, 53 does nothing and 54 arms the drag with its edge
        // at 53. The first per cent then comes at 55. The edge is set once, so the size does not
        // jump when the drag begins and passing back over the press keeps counting from the same
        // point.
        if (!armed && std::abs(x - x0) > kSizeArm) {
            armed = true;
            edge = x > x0 ? x0 + kSizeArm : x0 - kSizeArm;
        }
        // Skips beats in which the pointer has not reached another unit, sparing the brush and the
        // label a needless update.
        if (!armed || x == last)
            continue;
        last = x;
        const float size = DraggedSize(s0, x - edge);
        m_pBrush->SetToolSize(size);
        (void)UpdateToolSize(size, control, 1);
    }
    (void)backdrop->EndModal();
    (void)app->LoopHeart(1);
    // A drag counts as handled. Without one the press is left to become a click, which opens the
    // size prompt.
    return armed || std::abs(last - x0) > kSizeArm ? int(kErrHandled) : int(kErrNone);
}

int CPV5BitmapBrushDesignerPane::PromptForSize()
{
    if (!m_pBrush)
        return kErrNone;
    // Starts with the current size as a whole per cent, the form TypedSize can read back.
    CPV3StringPromptSetup setup(int32_t(kStrSizePrompt), gCPoint{-1, -1},
                                gCString((long long)RoundHalfAway(m_pBrush->ToolSize() * 100)),
                                CPV3StringPromptSetup::kIntegers, gCString(), -1, 0);
    setup.m_aCustomData.push_back({int32_t(kKeyDialogData), int64_t(kStrSizePrompt), gCString()});
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->ExecuteCommand(kCmdStringPrompt, int64_t(intptr_t(&setup)), this, ECommandOrigin::kUser)
              : int(kErrNone);
}

// Typing allows up to 500 %, the drag up to 100 %; a text that is no whole
// number changes nothing.
int CPV5BitmapBrushDesignerPane::TakeTypedSize(const gCString& text)
{
    const float size = TypedSize(text);
    // A negative size is TypedSize's mark for text it could not read.
    if (size < 0 || !m_pBrush)
        return kErrHandled;
    m_pBrush->SetToolSize(size);
    (void)UpdateToolSize(size, nullptr, 1);
    return kErrHandled;
}

// A press held for 200 ms opens the floating colour picker, and the click
// its release makes opens nothing more; a shorter one is a click.
int CPV5BitmapBrushDesignerPane::PressColour(CPV3Control& button)
{
    // The flag outlives this call: LocalButtonClicked reads and clears it when the click arrives.
    m_fColourHeld = CPV5SampleControl::HeldDown(button.Widget(), button.LifeToken(), kColourHoldMicros) ? 1 : 0;
    // Left unhandled, so that the click follows and opens the precise picker.
    if (!m_fColourHeld)
        return kErrNone;
    CColourHi::CColourPoint colour;
    (void)GetBackboneData(kDataColourPoint, &colour, int64_t(sizeof colour));
    // The picker starts from the current colour made fully opaque, whatever alpha was read.
    colour.a = 1;
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        (void)ui->ExecuteCommand(kCmdFloatingColour, int64_t(intptr_t(&colour)), nullptr, ECommandOrigin::kUser);
    return kErrHandled;
}

int CPV5BitmapBrushDesignerPane::ShowPreciseColour()
{
    CColourHi::CColourPoint colour;
    (void)GetBackboneData(kDataColourPoint, &colour, int64_t(sizeof colour));
    colour.a = 1;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    // Unlike the floating picker, this one is given the pane as its target.
    return ui ? ui->ExecuteCommand(kCmdPreciseColour, int64_t(intptr_t(&colour)), this, ECommandOrigin::kUser)
              : int(kErrNone);
}

// --- Buttons and menus ----------------------------------------------------------

int CPV5BitmapBrushDesignerPane::LocalButtonMouseLDown(CPV3Control* control, gCPoint*)
{
    if (!control)
        return kErrNone;
    // Only the colour and size buttons act on the press itself; the others wait for the click.
    switch (uint32_t(control->ControlID())) {
    case kColourButton: return PressColour(*control);
    case kSizeButton: return DoSizeDrag(control);
    default: return kErrNone;
    }
}

int CPV5BitmapBrushDesignerPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (!control)
        return kErrNone;
    // Recognised by its widget, before the switch over control IDs.
    if (control->Widget() == m_pPresetArea)
        return PopPresetMenu();
    switch (uint32_t(control->ControlID())) {
    case kClearButton: return ClearPad();
    // Reading the flag also clears it, so a held press swallows one click and the next one works
    // again. The comma drops the picker's own result, and the click is handled either way.
    case kColourButton: return std::exchange(m_fColourHeld, 0) ? kErrHandled : (ShowPreciseColour(), kErrHandled);
    case kSizeButton: return PromptForSize(), kErrHandled;
    case kHeadButton:
    case kGrainButton:
    case kLoadButton: return PopBitmapMenu(*control);
    default: return kErrNone;
    }
}

int CPV5BitmapBrushDesignerPane::PopPresetMenu()
{
    if (!CPV3PresetManager::Current())
        return kErrHandled;
    // Made on first use and kept in the pane, so later openings fill the same list.
    if (!m_pPresetMenu)
        m_pPresetMenu = std::make_unique<CTextList>();
    (void)presetarea::PopMenu(m_pPresetArea, BrushCommand(), *m_pPresetMenu, this, 1);
    return kErrHandled;
}

int CPV5BitmapBrushDesignerPane::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    CWidget* button = control ? control->Widget() : nullptr;
    CTextList* list = CTextList::CreateSharedFromRes(kTitlebarMenu);
    if (!button || !list)
        return kErrHandled;
    CPV3MenuInfo info;
    info.m_pTextList = list;
    info.m_nMenuID = uint32_t(kTitlebarMenu);
    info.m_ptAt = MenuPointAt(button, gCPoint{button->Width(), 0});
    // The brush travels with the menu as an address, still owned elsewhere and possibly null.
    info.m_aCustomData = {{kKeyDialogData, int64_t(intptr_t(m_pBrush))}};
    (void)CPV3MenuManager::DoPopupMenu(&info, this);
    return kErrHandled;
}

int CPV5BitmapBrushDesignerPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    switch (menuID) {
    case kHeadMenu:
    case kGrainMenu:
    case kLoadMenu: return BitmapMenuChoice(menuID, uint32_t(itemID));
    // Reported as not handled here, so that it does not fall into the preset case below.
    case kTitlebarMenu: return kErrNone;
    // Every menu ID not named above is taken for one of the preset menus.
    default: return PresetMenuChoice(menuID, itemID);
    }
}

// Resetting the brush is the designer's own: the brush is reset, whatever
// tool is current. Any other choice is the preset menu's.
int CPV5BitmapBrushDesignerPane::PresetMenuChoice(int menuID, int itemID)
{
    const uint32_t command = BrushCommand();
    // Both IDs must match, so an item with the same number in another preset menu is not taken for
    // the reset.
    const bool reset = menuID == presetarea::kFixedMenu && uint32_t(itemID) == presetarea::kCmdResetTool;
    CPV3PresetManager* presets = CPV3PresetManager::Current();
    CPV3ResourceCollection* collection = presets ? presets->GetCollectionForTool(command, 0) : nullptr;
    // The brush is reset even when there is no preset manager or collection. The selected item's
    // data is cleared only after the reset has run.
    if (reset) {
        if (collection)
            collection->ClearCollectionMenus();
        if (m_pBrush)
            m_pBrush->ResetTool();
        if (collection)
            collection->ClearSelectedItemData(0);
    } else {
        const bool fixed = menuID == presetarea::kFixedMenu;
        (void)presetarea::Choose(command, kBrushType, menuID, itemID);
        // Other choices in the fixed menu end here. A reset or a choice from another preset menu
        // goes on to refresh the header and the controls.
        if (fixed)
            return kErrHandled;
    }
    UpdatePreset(nullptr, 0, 1);
    (void)UpdateControl(-1, 1, -1);
    return kErrHandled;
}

// --- The scratch pad ------------------------------------------------------------

// A painting as wide as the pad and as tall as the dialog's content, on
// white paper, drawn once; without it the dialog goes on without a pad.
int CPV5BitmapBrushDesignerPane::SetupScratchPad()
{
    m_pScratchCanvas.reset();
    if (m_pPreview) {
        auto canvas = std::make_unique<CScrapCanvas>();
        canvas->SetHostWidget(m_pPreview);
        CProjectInfo project;
        project.m_nWidth = m_pPreview->Width();
        project.m_nHeight = Content() ? Content()->Height() : m_pPreview->Height();
        // The order matters: the renderer is asked for only after Initialise has succeeded, and
        // the painting is made only once there is a renderer.
        bool made = canvas->Initialise() == kErrNone && canvas->Renderer() &&
                    canvas->ProcessData(int(kCanvasNewPainting), &project, int64_t(sizeof project), 1) == kErrNone;
        if (made) {
            int32_t tool = kBrushType;
            (void)canvas->ProcessData(int(kCanvasToolChanged), &tool, int64_t(sizeof tool), 1);
            CCanvasInfo paper;
            // The first call reads the canvas info and the one with 1 writes it back, so
            // everything but the paper colour stays as it was.
            canvas->HandleCanvasInfoRequest(&paper, 0);
            paper.m_pxPaperColour = CPixel(0xFFFFFFFFu);
            canvas->HandleCanvasInfoRequest(&paper, 1);
            made = canvas->RenderAll(0) == kErrNone;
        }
        if (made) {
            // The widget gets the bare address. Moving the pointer into the member leaves the
            // canvas where it is, so the address stays good for as long as m_pScratchCanvas holds
            // it.
            m_pPreview->SetRenderProc(&CScrapCanvas::RenderProc, canvas.get());
            m_pScratchCanvas = std::move(canvas);
        }
    }
    // Runs with or without a pad, so the header shows its preset, colour and size in both cases.
    UpdatePreset(nullptr, 0, 1);
    (void)UpdateColour(nullptr, nullptr, 0);
    (void)UpdateToolSize(-1, nullptr, 0);
    return kErrNone;
}

int CPV5BitmapBrushDesignerPane::ClearPad()
{
    if (!m_pScratchCanvas)
        return kErrHandled;
    // Brings back the hint that the first press on the pad had hidden.
    if (m_pHint && !m_pHint->Visible())
        (void)m_pHint->SetVisibility(1, 1);
    (void)m_pScratchCanvas->ClearCanvas(1);
    return kErrHandled;
}

// The four static procedures receive the pane as an untyped pointer, so they must be registered
// with a Pane pointer. The three for the mouse also name the widget as the taker before passing
// the call on.
int CPV5BitmapBrushDesignerPane::PreviewLButtonDownProc(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    return static_cast<Pane*>(user)->PreviewDown(widget, point);
}

int CPV5BitmapBrushDesignerPane::PreviewLButtonUpProc(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    return static_cast<Pane*>(user)->PreviewUp(point);
}

int CPV5BitmapBrushDesignerPane::PreviewMouseMoveProc(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    return static_cast<Pane*>(user)->PreviewMove(point);
}

int CPV5BitmapBrushDesignerPane::PreviewHeartbeat(void* user, CWidget* widget)
{
    return static_cast<Pane*>(user)->PreviewBeat(widget);
}

// The pad always paints with the designer's brush, whatever tool is current.
int CPV5BitmapBrushDesignerPane::PreviewDown(CWidget*, gCPoint point)
{
    // The hint goes even if there is no canvas or brush to paint with. The loop then runs once
    // before the stroke begins, and canvas and brush are tested after it.
    if (m_pHint && m_pHint->Visible())
        (void)m_pHint->SetVisibility(0, 1);
    CCursorHost::Get().Rollover(nullptr, nullptr, 1);
    if (CAppBase::m_pApp)
        (void)CAppBase::m_pApp->LoopHeart(1);
    if (!m_pScratchCanvas || !m_pBrush)
        return kErrNone;
    (void)m_pScratchCanvas->LButtonDown(gCRPoint{float(point.x), float(point.y)}, m_pBrush);
    return kErrNone;
}

int CPV5BitmapBrushDesignerPane::PreviewUp(gCPoint point)
{
    CCursorHost::Get().Rollover(nullptr, nullptr, 1);
    // A release without a stroke, as after a press that found no brush, is ignored.
    if (!m_pScratchCanvas || !m_pScratchCanvas->StrokeInProgress())
        return kErrNone;
    return m_pScratchCanvas->LButtonUp(gCRPoint{float(point.x), float(point.y)});
}

int CPV5BitmapBrushDesignerPane::PreviewMove(gCPoint point)
{
    // Moves with no stroke under way paint nothing.
    if (!m_pScratchCanvas || !m_pScratchCanvas->StrokeInProgress())
        return kErrNone;
    return m_pScratchCanvas->MouseMove(gCRPoint{float(point.x), float(point.y)});
}

// A stroke goes on flowing while the pointer rests.
int CPV5BitmapBrushDesignerPane::PreviewBeat(CWidget* widget)
{
    // Shared by all panes. It keeps a beat that arrives during the MouseMove below from feeding
    // the stroke a second time.
    static bool s_fBeating = false;
    if (s_fBeating || !m_pScratchCanvas || !m_pScratchCanvas->StrokeInProgress() || !widget || !CAppBase::m_pApp)
        return kErrNone;
    // No return may come between setting and clearing this flag, or resting strokes would stop
    // flowing for good. The beat brings no position, so the pointer's present one is read.
    s_fBeating = true;
    (void)m_pScratchCanvas->MouseMove(gCRPoint{float(PointerIn(*widget).x), float(PointerIn(*widget).y)});
    s_fBeating = false;
    return kErrNone;
}
