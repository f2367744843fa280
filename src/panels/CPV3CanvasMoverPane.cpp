/*
 * Builds and runs a small navigator pane that shows the active painting's rotation and zoom and
 * lets the user change them. Setup places the widgets first and readies the ring after them.
 * Presses start drags, while clicks run commands, set a rotation or ask for a typed number. View
 * changes come back through ProcessLocalData, which refreshes the texts and the ring. Inside the
 * code rotation is a fraction of a turn and zoom a plain factor; degrees and per cent appear where
 * values are shown or typed.
 */
#include "panels/CPV3CanvasMoverPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "framework/CAppBase.h"
#include "raster/CColourSpace.h"
#include "raster/CImage.h"
#include "raster/CLayerMix.h"
#include "text/CTxWidget.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/DocumentBus.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr float kTwoPi = 6.2831855f;
// The content's layout, in interface units: the drag strip along the top,
// the ring under it with the angle buttons at its corners, the rotation
// text and the move knob in its hole, and the zoom row at the bottom.
constexpr float kRingSide = CPV3CanvasMoverPane::kRingSide;
// With a ring side of 160 the left margin is (200 - 160) / 2 = 20, so the ring covers 20 to 180
// across and 24 to 184 down.
constexpr float kWidth = 200, kStrip = 20, kRingTop = 24, kRingLeft = (kWidth - kRingSide) / 2;
// The zoom row starts at 24 + 160 + 10 = 194 and the pane's height is 194 + 24 + 10 = 228, so a
// change to the ring's side moves both.
constexpr float kZoomRow = kRingTop + kRingSide + 10, kRowHeight = 24, kHeight = kZoomRow + kRowHeight + 10;
constexpr float kCaptionSize = 12, kCornerRadius = 0;
constexpr uint32_t kKeyEnter = 3, kKeyReturn = 13, kKeyEscape = 27;
constexpr uint8_t kTurnButtonRest = 200;

// One corner button: its widget and control id, the angle it sets, and its top left corner in
// interface units.
struct STurnButton {
    uint32_t nID;
    int32_t nDegrees;
    float x, y;
};
// BuildContent creates the buttons from this table and LocalButtonClicked looks the angle up in
// it, so the two cannot disagree. The offsets 34 and 20 are the label's width and height: the 90
// button starts at 146 and ends at 180, flush with the ring's right edge.
constexpr STurnButton kTurnButtons[] = {
    {CPV3CanvasMoverPane::kTurn90, 90, kRingLeft + kRingSide - 34, kRingTop},
    {CPV3CanvasMoverPane::kTurn180, 180, kRingLeft + kRingSide - 34, kRingTop + kRingSide - 20},
    {CPV3CanvasMoverPane::kTurn270, 270, kRingLeft, kRingTop + kRingSide - 20},
    {CPV3CanvasMoverPane::kTurn0, 0, kRingLeft, kRingTop},
};

CPixel Fill(int mode) { return CPixel(mode == 0 ? 0xFFFFFFFFu : 0xFF303030u); }

// fmod keeps the sign of its input, so -0.25 stays -0.25 and needs the added turn to become 0.75.
// A tiny negative value can round up to exactly 1.0 here, so callers must not count on a result
// below 1.
float ReduceTurns(float turns)
{
    float r = std::fmod(turns, 1.0f);
    return r < 0 ? r + 1.0f : r;
}

} // namespace

// --- The arithmetic ---

int32_t CPV3CanvasMoverPane::RotationDegrees(float turns)
{
    if (!std::isfinite(turns))
        return 0;
    const int32_t degrees = RoundToInt(ReduceTurns(turns) * 360.0f);
    // Rounding can reach a full turn: 0.999 turns is 359.64 degrees, which rounds to 360 and must
    // show as 0.
    return degrees >= 360 ? degrees - 360 : degrees;
}

int32_t CPV3CanvasMoverPane::ZoomPercent(float zoom)
{
    // The finite test has to come before the clamp, because clamp lets a NaN through and it would
    // then be converted to an integer. A zoom of 0.333 gives 33, and 20 is held at 800.
    return RoundToInt(std::clamp(std::isfinite(zoom) ? zoom : 1.0f, kMinZoom, kMaxZoom) * 100.0f);
}

double CPV3CanvasMoverPane::ReadNumber(const gCString& text)
{
    // The text's bytes stay in this local because the pointers below refer to them until the
    // number is read.
    const std::string bytes = text.Utf8();
    const char* first = bytes.c_str();
    const char* last = first + bytes.size();
    // from_chars skips no leading blanks itself, so the space and the characters from tab to
    // carriage return are passed over here.
    while (first != last && (*first == ' ' || (*first >= '\t' && *first <= '\r')))
        ++first;
    // from_chars accepts no leading plus, so it is stepped over. In "+-5" the plus is kept, which
    // makes the read fail and give 0 instead of -5.
    if (first != last && *first == '+' && (last - first == 1 || first[1] != '-'))
        ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars also reads the word "nan", and a NaN would slip through the callers' clamps, so
    // it counts as no number.
    if (end == first || std::isnan(value))
        return 0;
    if (error == std::errc::result_out_of_range)
        return *first == '-' ? -HUGE_VAL : HUGE_VAL;
    return value;
}

float CPV3CanvasMoverPane::TypedRotation(const gCString& text)
{
    // Degrees outside one turn are clamped, not wrapped: 90 gives 0.25, 450 gives 1.0 and -90
    // gives 0.
    return float(std::clamp(ReadNumber(text) / 360.0, 0.0, 1.0));
}

float CPV3CanvasMoverPane::TypedZoom(const gCString& text)
{
    // A text without a number reads as 0 and so ends at the smallest zoom, 0.01; 250 gives 2.5.
    return float(std::clamp(ReadNumber(text) / 100.0, double(kMinZoom), double(kMaxZoom)));
}

float CPV3CanvasMoverPane::RingRotation(float start, float startAngle, float angle, bool steps)
{
    // The sweep is added to the rotation at the press, so the result may lie outside 0 to 1. From
    // 0.1 a quarter turn gives 0.35.
    const float rotation = start + (angle - startAngle) / kTwoPi;
    // The snap applies to the whole rotation, not to the sweep, so a view that began at an odd
    // angle still lands on a multiple of 15 degrees: 0.35 * 24 = 8.4 rounds to 8, which is 120
    // degrees.
    return steps ? float(RoundToInt(rotation * 24.0f)) / 24.0f : rotation;
}

float CPV3CanvasMoverPane::KnobZoom(float start, int32_t dx)
{
    // The change is measured from the zoom at the press: from 1.0, 50 pixels right gives 1.5, and
    // 150 pixels left would give -0.5 and is held at 0.01.
    return std::clamp(start + float(dx) / 100.0f, kMinZoom, kMaxZoom);
}

bool CPV3CanvasMoverPane::KnobDragBegun(gCPoint start, gCPoint at)
{
    // Exactly 3 pixels is still a click and 4 is a drag; vertical movement does not count.
    return std::abs(at.x - start.x) > kKnobSlop;
}

// --- The pane ---

CPV3CanvasMoverPane::CPV3CanvasMoverPane()
{
    m_nPanelID = kPanelID;
    m_nPersistencyID = kPanelStateID;
    m_fFramed = 0;
    m_fHasTitlebar = 0;
    m_fDestroyOnHide = 0;
    m_fDefaultPosition = 1;
    // Created here because LocalSetup uses it without a null test and then replaces its range and
    // step values.
    m_pHighlight = std::make_unique<CTimeStep>(0.0f, 1.0f, 40.0f, 0.1f, 1);
}

CPV3CanvasMoverPane::~CPV3CanvasMoverPane() = default;

int CPV3CanvasMoverPane::LocalSetup(int64_t)
{
    // The content must come first, since it places the ring's widget; an error from either step
    // ends the setup.
    if (const int rc = BuildContent())
        return rc;
    if (const int rc = SetupRing())
        return rc;
    // From now on the highlight moves one unit a millisecond towards its target.
    m_pHighlight->m_rStart = m_pHighlight->m_rCurrent = m_pHighlight->m_rEnd = 0;
    m_pHighlight->m_rMsPerStep = 1.0f;
    m_pHighlight->m_rStepSize = 1.0f;
    m_pHighlight->m_fRunning = 1;
    return UpdatePanelStyle(m_pxTint, 0);
}

CWidget* CPV3CanvasMoverPane::AddKnob(uint32_t id, float x, float y, float w, float h, const char16_t* caption)
{
    // A corner radius of half the height gives round ends, and turns the 36 by 36 move knob into a
    // circle. The box and its control share one id.
    CRoRectWidget* knob = PlaceRoundedBox(Content(), id, x, y, w, h, h / 2, CPixel(0xFFDADADA), 0xFF909090);
    CTxWidget* label = knob ? PlaceTextLabel(knob, 0, TextOf(caption), 0, 0, w, h, kCaptionSize) : nullptr;
    if (!label)
        return nullptr;
    label->SetJustify(CTextRenderer::eJustifyCentre, 0, 0);
    label->SetActive(0);
    m_aStyledWidgets.Add(label);
    return AddBorderlessButton(Pressable(knob), int32_t(id), 0, 1, -1) ? knob : nullptr;
}

int CPV3CanvasMoverPane::BuildContent()
{
    CWidget* content = Content();
    if (!content || SetContentSize(int(kWidth), int(kHeight), 0, 0) != kErrNone)
        return kErrCreateObject;
    CWidget* ground = PlaceRoundedBox(content, kBackground, 0, 0, kWidth, kHeight, kCornerRadius, Fill(0));
    CWidget* strip = PlaceRoundedBox(content, kDragStrip, 0, 0, kWidth, kStrip, kCornerRadius, Fill(0));
    CWidget* close = PlaceButton(content, kCloseButton, kWidth - 22, 2, 18, 16, 4, CPixel(0xFFE0E0E0));
    if (!ground || !strip || !close || !AddBorderlessButton(Pressable(strip), int32_t(kDragStrip), 0, 0, -1))
        return kErrCreateObject;
    // A missing push button or caption does not fail the setup; the cross is simply not set. The
    // cast to void just marks the variable as used.
    if (CPV3PushButton* button = AddPushButton(close, int32_t(kCloseButton), 0, 1, -1))
        if (CTxWidget* caption = dynamic_cast<CTxWidget*>(close->FindByID(CPV3PushButton::kCaptionID)))
            caption->SetText(TextOf(u"\u00D7"), 0, 0), (void)button;
    CWidget* ring = PlaceWidget<CImWidget>(content, kRing, kRingLeft, kRingTop, kRingSide, kRingSide);
    m_pRotationText = PlaceTextLabel(content, kRotationText, gCString(), kWidth / 2 - 30, kRingTop + kRingSide / 2 - 34,
                                     60, 18, kCaptionSize);
    // The knob spans 52 to 148, leaving 6 units to the zoom buttons at 20 to 46 and 154 to 180.
    // Its own caption is empty because the separate label below shows the percentage.
    CWidget* zoomBox = AddKnob(kZoomKnob, kRingLeft + 32, kZoomRow, kRingSide - 64, kRowHeight, u"");
    m_pZoomText = zoomBox ? PlaceTextLabel(zoomBox, kZoomText, gCString(), 0, 0, kRingSide - 64, kRowHeight,
                                           kCaptionSize) : nullptr;
    if (!ring || !m_pRotationText || !m_pZoomText || !AddKnob(kZoomOut, kRingLeft, kZoomRow, 26, kRowHeight, u"\u2212") ||
        !AddKnob(kZoomIn, kRingLeft + kRingSide - 26, kZoomRow, 26, kRowHeight, u"+") ||
        !AddKnob(kMoveKnob, kWidth / 2 - 18, kRingTop + kRingSide / 2 - 10, 36, 36, u"\u2725"))
        return kErrCreateObject;
    m_pZoomText->SetJustify(CTextRenderer::eJustifyCentre, 0, 0);
    m_pZoomText->SetActive(0);
    m_pRotationText->SetJustify(CTextRenderer::eJustifyCentre, 0, 0);
    m_aStyledWidgets.Add(m_pZoomText);
    m_aStyledWidgets.Add(m_pRotationText);
    Pressable(m_pRotationText);
    if (!AddBorderlessButton(m_pRotationText, int32_t(kRotationText), 0, 0, -1))
        return kErrCreateObject;
    for (const STurnButton& turn : kTurnButtons) {
        CTxWidget* label = PlaceTextLabel(content, turn.nID, gCString((long long)turn.nDegrees) + AppString(kStrDegrees, 2),
                                          turn.x, turn.y, 34, 20, kCaptionSize);
        CPV5BorderlessButton* button = label ? AddBorderlessButton(Pressable(label), int32_t(turn.nID), 0, 1, -1) : nullptr;
        // A corner button that cannot be made is skipped, while the widgets above are required.
        if (!button)
            continue;
        label->SetJustify(CTextRenderer::eJustifyCentre, 0, 0);
        m_aStyledWidgets.Add(label);
        button->m_sTip = AppString(kStrTurnTip, 0) + gCString((long long)turn.nDegrees) + AppString(kStrDegrees, 2);
        button->m_rRestOpacity = kTurnButtonRest;
        // The label is set to the resting opacity directly, so it matches the value just given to
        // its button from the start.
        label->SetOpacity(kTurnButtonRest, 0);
    }
    return kErrNone;
}

// While hidden the pane ignores view changes, so both indicators get the marker values that make
// them fetch the current view.
int CPV3CanvasMoverPane::PrepareForShow(int, int, int64_t)
{
    (void)ResetAnimations();
    (void)UpdateZoomIndicator(-9999.0f, 0);
    (void)UpdateRotateIndicator(-1.0f, 0);
    float rotation = 0;
    (void)GetBackboneData(kDataRotation, &rotation, sizeof rotation);
    // The rotation update may have drawn the ring with its highlight tint, so it is drawn again in
    // the plain grey.
    if (const int rc = RedrawRing(rotation, m_pxBaseGrey, 0))
        return rc;
    return UpdatePanelStyle(ZER3AVAzoride::Current() ? ZER3AVAzoride::Current()->StyleColour() : m_pxTint, 0);
}

int CPV3CanvasMoverPane::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    // Stays null when the message is too short to hold a float, which the zoom and rotation cases
    // test before reading.
    const auto* value = size >= int64_t(sizeof(float)) ? static_cast<const float*>(data) : nullptr;
    switch (id) {
    case kDataNewPainting:
    case kDataFitted:
    case kDataDocumentChanged:
        // The zoom text is set without a redraw because the rotation update that follows redraws
        // from the root.
        if (set && Visible()) {
            (void)UpdateZoomIndicator(-9999.0f, 0);
            (void)UpdateRotateIndicator(-1.0f, 1);
        }
        return kErrNone;
    case kDataZoom:
        if (set && value && Visible())
            (void)UpdateZoomIndicator(*value, 1);
        return kErrNone;
    case kDataRotation:
        if (set && value && Visible())
            (void)UpdateRotateIndicator(*value, 1);
        return kErrNone;
    case kDataPromptText:
        // For this message the size argument carries the address of the typed text and data is the
        // prompt, so neither may be read as a float or a byte count.
        if (const auto* text = reinterpret_cast<const gCString*>(intptr_t(size)); text && data)
            (void)TakeTypedValue(*text, static_cast<gCCmdTarget*>(const_cast<void*>(data)));
        return kErrNone;
    default:
        return kErrNone;
    }
}

int CPV3CanvasMoverPane::UpdateZoomIndicator(float zoom, int redraw)
{
    if (!m_pZoomText)
        return kErrNone;
    // Values this low are a marker for "fetch the zoom". The 1.0 set first makes the text show 100
    // if the fetch writes nothing.
    if (zoom <= -9999.0f) {
        zoom = 1.0f;
        (void)GetBackboneData(kDataZoom, &zoom, sizeof zoom);
    }
    return m_pZoomText->SetText(gCString((long long)ZoomPercent(zoom)) + AppString(kStrPercent, 0), 1, redraw);
}

int CPV3CanvasMoverPane::UpdateRotateIndicator(float rotation, int redraw)
{
    if (!m_pRotationText)
        return kErrNone;
    // Only exactly -1 is the marker; other negative rotations are used as given, so -0.25 shows as
    // 270.
    if (rotation == -1.0f) {
        rotation = 0;
        (void)GetBackboneData(kDataRotation, &rotation, sizeof rotation);
    }
    (void)m_pRotationText->SetText(gCString((long long)RotationDegrees(rotation)) + AppString(kStrDegrees, 2), 0, 0);
    if (RingImage()) {
        const CWidget* ring = Content()->FindByID(kRing);
        const CPixel tint = ZER3AVAzoride::Current() ? ZER3AVAzoride::Current()->StyleColour() : m_pxTint;
        // The ring's first user value is its highlight strength: 0 keeps the grey, and 255 becomes
        // a weight of 256, the full tint. If drawing fails, the error is returned before the
        // redraw below.
        if (const int rc = RedrawRing(ReduceTurns(std::isfinite(rotation) ? rotation : 0.0f),
                                      RingColour(tint, HighlightWeight(unsigned(ring->GetUserData(0)))), 0))
            return rc;
    }
    if (redraw && Root())
        Root()->PassRedraw();
    return kErrNone;
}

CPixel CPV3CanvasMoverPane::RingColour(CPixel tint, unsigned weight) const
{
    // The far end of the blend is the tint mixed with the grey by CLayerMix, not the bare tint.
    return CPixel::LerpPixel256(m_pxBaseGrey, CLayerMix::Colour(tint, m_pxBaseGrey), weight);
}

int CPV3CanvasMoverPane::LocalButtonMouseLDown(CPV3Control* control, gCPoint* point)
{
    const uint32_t id = control ? uint32_t(control->ControlID()) : 0;
    CAppBase* app = CAppBase::m_pApp;
    int moved = 0;
    switch (id) {
    case kDragStrip:
        (void)HandleTitlebarDrag(control, point);
        return kErrHandled;
    case kZoomKnob:
    case kMoveKnob:
        // With Alt held no drag is tried, which leaves an Alt-click on the zoom knob to
        // LocalButtonClicked.
        if (app && app->IsAltKeyDown())
            return kErrNone;
        (void)(id == kZoomKnob ? HandleCanvasZoomDrag(control, moved) : HandleCanvasMoveDrag(control, moved));
        // The drags report through moved whether they took the press; a press that did not move is
        // left unhandled so it can still count as a click.
        return moved ? int(kErrHandled) : int(kErrNone);
    case kRotationText:
    case kTurn90:
    case kTurn180:
    case kTurn270:
        return FollowForPaneDrag(control, point);
    default:
        return kErrNone;
    }
}

// A press that wanders off the button drags the pane instead.
int CPV3CanvasMoverPane::FollowForPaneDrag(CPV3Control* control, gCPoint* point)
{
    CAppBase* app = CAppBase::m_pApp;
    if (!app)
        return kErrNone;
    const gCPoint start = app->CursorLoc();
    while (app->LButtonStillDown()) {
        (void)app->LoopHeart(1);
        const gCPoint at = app->CursorLoc();
        // Both tests set the same limit for whole pixels: a move of 5 is tolerated on either axis
        // and 6 starts the pane drag.
        if (std::abs(at.x - start.x) > 5 || std::abs(at.y - start.y) >= 6) {
            (void)HandleTitlebarDrag(control, point);
            return kErrHandled;
        }
    }
    return kErrNone;
}

int CPV3CanvasMoverPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    const uint32_t id = control ? uint32_t(control->ControlID()) : 0;
    if (id == kCloseButton)
        return Hide(1, 1, 0), kErrHandled;
    if (id == kDockButton) {
        (void)(IsDocked() ? UndockPane(1, 1) : TearOffPopupModalPanel());
        return kErrHandled;
    }
    // Closing and docking work without a painting, so they are dealt with above; other clicks are
    // swallowed here when no canvas is active.
    if (!DocumentBus::ActiveCanvas())
        return kErrHandled;
    CAppBase* app = CAppBase::m_pApp;
    switch (id) {
    case kZoomKnob:
        return app && app->IsAltKeyDown() ? RunCommand(kCmdResetScale) : AskForValue(kZoomKnob);
    case kZoomIn:
        return RunCommand(kCmdZoomIn);
    case kZoomOut:
        return RunCommand(kCmdZoomOut);
    case kMoveKnob:
        return RunCommand(kCmdResetPosition);
    case kRotationText:
        return AskForValue(kRotationText);
    default:
        // The table's degrees become turns, so the 270 button sets 0.75.
        for (const STurnButton& turn : kTurnButtons)
            if (turn.nID == id)
                return SetViewValue(kDataRotation, float(turn.nDegrees) / 360.0f), kErrHandled;
        return kErrNone;
    }
}

// Reports the click as handled whatever the command returns, even when there is no interface to
// run it.
int CPV3CanvasMoverPane::RunCommand(uint32_t command)
{
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        (void)ui->ExecuteCommand(command, 0, nullptr, ECommandOrigin::kUser);
    return kErrHandled;
}

int CPV3CanvasMoverPane::AskForValue(uint32_t field)
{
    // The value keeps this neutral start, 100 per cent or 0 degrees, if the fetch writes nothing.
    float value = field == kZoomKnob ? 1.0f : 0.0f;
    (void)GetBackboneData(field == kZoomKnob ? kDataZoom : kDataRotation, &value, sizeof value);
    const int32_t shown = RoundToInt(value * (field == kZoomKnob ? 100.0f : 360.0f));
    CPV3StringPromptSetup setup(int32_t(field == kZoomKnob ? kStrZoomPrompt : kStrRotationPrompt), gCPoint{-1, -1},
                                gCString((long long)shown), CPV3StringPromptSetup::kReals, gCString(), 0, 0);
    // One prompt serves both fields, so the field's id travels with it to tell the answers apart.
    // The typed text comes back as kDataPromptText in ProcessLocalData.
    setup.m_aCustomData.push_back({kKeyField, int64_t(field), gCString()});
    // The command receives the address of a local, which is valid only until this method returns.
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        (void)ui->ExecuteCommand(kCmdStringPrompt, int64_t(intptr_t(&setup)), this, ECommandOrigin::kUser);
    return kErrHandled;
}

int CPV3CanvasMoverPane::LocalRootKey(void*, CWidget*, CWidget*& taker, uint32_t key)
{
    if (key == kKeyEnter || key == kKeyReturn || key == kKeyEscape) {
        (void)Hide(1, 1, 0);
        return kErrHandled;
    }
    // Other keys are left unhandled and no widget is named as their taker.
    taker = nullptr;
    return kErrNone;
}

int CPV3CanvasMoverPane::LocalUpdateRootForDockStateChange(int docked)
{
    CWidget* frame = Content() ? Content()->FindByID(kDockFrame) : nullptr;
    if (!frame)
        return kErrNone;
    frame->SetVisibility(docked, 0);
    // The dock button's control is added once, the first time it is found missing; later dock
    // changes only switch the frame's visibility.
    if (!GetControl(int32_t(kDockButton)))
        if (CWidget* button = frame->FindByID(kDockButton))
            (void)AddBorderlessButton(button, int32_t(kDockButton), 0, 1, int32_t(kDockButton));
    return kErrNone;
}

int CPV3CanvasMoverPane::LocalUpdatePanelStyle(CPixel colour)
{
    float h = 0, l = 0, s = 0;
    CColourSpace::RGBtoHLS(float(colour.Red()) / 255.0f, float(colour.Green()) / 255.0f,
                           float(colour.Blue()) / 255.0f, h, l, s);
    // Colours too grey or too dark to show as a tint are replaced by a pale grey. Pure red, with
    // lightness 0.5 and saturation 1, is kept; a navy of 0, 0, 64 has lightness of about 0.13 and
    // is replaced.
    m_pxTint = s > 0.2f && l > 0.2f ? colour : CPixel(0xFFD0D0D0);
    return kErrNone;
}

int CPV3CanvasMoverPane::LocalUpdatePanelForUILightingModeChange(int mode)
{
    // Boxes that are absent or of another type are skipped, so the method also works before the
    // content exists.
    for (uint32_t id : {kDockFrame, kDragStrip, kBackground})
        if (auto* box = Content() ? dynamic_cast<CRoRectWidget*>(Content()->FindByID(id)) : nullptr)
            (void)box->SetClientColour(Fill(mode), 1, 0);
    if (CPV3Control* close = GetControl(int32_t(kCloseButton)))
        (void)close->UpdateControlForLightingStyle(mode, 0);
    // Stored as well as drawn, because RingColour blends from this grey at later updates.
    m_pxBaseGrey = mode == 0 ? kLightGrey : kDarkGrey;
    float rotation = 0;
    (void)GetBackboneData(kDataRotation, &rotation, sizeof rotation);
    return RedrawRing(ReduceTurns(std::isfinite(rotation) ? rotation : 0.0f), m_pxBaseGrey, 0);
}
