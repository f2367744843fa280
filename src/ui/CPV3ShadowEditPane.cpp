/*
 * A modal dialog that edits a private copy of a shadow's settings and shows the result live on a
 * preview square. LocalSetup builds the widgets, and PrepareForShow copies the caller's record,
 * without which the input handlers do nothing. Sliders, pad drags and picked colours each write
 * into that copy and then call UpdateControls, which brings the affected controls and the preview
 * back in line with it. On OK, PrepareForHide hands the copy to the target; any other result
 * leaves the caller's settings as they were.
 */
#include "ui/CPV3ShadowEditPane.h"
#include "app/CColourHi.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "framework/CAppBase.h"
#include "ui/CModalScope.h"
#include "ui/CPV3Control.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV5SampleControl.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CWidgetEffectShadow.h"
#include <algorithm>
#include <new>
#include <vector>

namespace {

// The layout, in interface units: the pad with the preview square on the
// left above the colour swatch, the sliders on the right.
constexpr float kMargin = 12, kPadSide = 120, kPreviewSide = 56, kSwatchHeight = 24, kGap = 10;
constexpr float kSliderWidth = 300, kRowHeight = 26, kRowGap = 4;
constexpr uint32_t kStrPixels = 3000000272u;
// The rows appear in this order from the top, and it is also the order of the control ring.
// BuildSliders recognises offsets by ids at or above kOffsetXSlider, so the size and opacity ids
// must stay below that.
constexpr int32_t kSliders[] = {CPV3ShadowEditPane::kSizeSlider, CPV3ShadowEditPane::kOpacitySlider,
                                CPV3ShadowEditPane::kOffsetXSlider, CPV3ShadowEditPane::kOffsetYSlider};

int32_t ClampOffset(int32_t offset)
{
    const auto limit = int32_t(CPV3ShadowEditPane::kMaxOffset);
    return std::clamp(offset, -limit, limit);
}

// Maps a position to a whole offset: 0 gives -kMaxOffset, 0.5 gives 0 and 1 gives +kMaxOffset.
// SliderPosition does the reverse.
int32_t Offset(float position)
{
    return RoundToInt(std::clamp(position, 0.0f, 1.0f) * 2 * CPV3ShadowEditPane::kMaxOffset -
                      CPV3ShadowEditPane::kMaxOffset);
}

} // namespace

CPV3ShadowEditPane::CPV3ShadowEditPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
    m_fModal = 1;
    m_fDestroyOnHide = 1;
    m_fOKCancel = 1;
    m_fCloseButton = 0;
}

CPV3ShadowEditPane::~CPV3ShadowEditPane() = default;

void CPV3ShadowEditPane::ApplySlider(SShadowSettings& settings, int32_t slider, float position)
{
    // Written as a comparison rather than a clamp so that a NaN, which fails every comparison,
    // becomes 0 instead of entering the record.
    const float v = position >= 0.0f ? std::min(position, 1.0f) : 0.0f;
    switch (slider) {
    case kSizeSlider: settings.rBlur = v * kMaxSize; break;
    case kOpacitySlider: settings.rOpacity = v; break;
    case kOffsetXSlider: settings.nOffsetX = Offset(v); break;
    case kOffsetYSlider: settings.nOffsetY = Offset(v); break;
    default: break;
    }
}

// Only the position shown is clamped. A record holding a value beyond a slider's range keeps it
// until that slider is moved.
float CPV3ShadowEditPane::SliderPosition(const SShadowSettings& settings, int32_t slider)
{
    switch (slider) {
    case kSizeSlider: return std::clamp(settings.rBlur / kMaxSize, 0.0f, 1.0f);
    case kOpacitySlider: return std::clamp(settings.rOpacity, 0.0f, 1.0f);
    case kOffsetXSlider: return std::clamp((float(settings.nOffsetX) + kMaxOffset) / (2 * kMaxOffset), 0.0f, 1.0f);
    case kOffsetYSlider: return std::clamp((float(settings.nOffsetY) + kMaxOffset) / (2 * kMaxOffset), 0.0f, 1.0f);
    default: return 0;
    }
}

int CPV3ShadowEditPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    if (const int rc = BuildPreview(content))
        return rc;
    if (const int rc = BuildSliders(content))
        return rc;
    // The taller column sets the height: 120 + 10 + 24 = 154 on the left against 4 * 30 = 120 for
    // the sliders. With the margins the content is 456 by 178 units.
    const float height = std::max(kPadSide + kGap + kSwatchHeight, 4 * (kRowHeight + kRowGap));
    return SetContentSize(int(3 * kMargin + kPadSide + kSliderWidth), int(2 * kMargin + height), 0, 0);
}

// A light pad holding a white square whose shadow is the one being edited.
int CPV3ShadowEditPane::BuildPreview(CWidget* parent)
{
    CRoRectWidget* pad = Pressable(PlaceRoundedBox(parent, kPad, kMargin, kMargin, kPadSide, kPadSide, 6, CPixel(0xFFE4E4E4)));
    // Without its button the pad only shows the preview; the sliders still move the shadow.
    if (pad && AddBorderlessButton(pad, kPad, 0, 0, -1))
        (void)CPV3Control::CreateCurvedCutoutOverlay(pad, 0);
    // Centres the square in the pad: (120 - 56) / 2 leaves 32 on each side. A missing pad leaves
    // the preview null, which fails the build below.
    const float inset = (kPadSide - kPreviewSide) / 2;
    m_pPreview = pad ? PlaceRoundedBox(pad, kPreview, inset, inset, kPreviewSide, kPreviewSide, 0, CPixel(0xFFFFFFFF))
                     : nullptr;
    m_pSwatch = Pressable(PlaceRoundedBox(parent, kSwatch, kMargin, kMargin + kPadSide + kGap, kPadSide, kSwatchHeight,
                                          6, CPixel(0xFF000000), 0xFF808080));
    // The swatch's button is required, unlike the pad's, because no other control here leads to
    // the colour pickers.
    if (!m_pPreview || !m_pSwatch || !AddBorderlessButton(m_pSwatch, kSwatch, 0, 0, -1))
        return kErrCreateObject;
    // The shadow effect is optional. If the widget refuses it, it is still owned here and must be
    // deleted; the null pointer then makes UpdatePreview do nothing while the settings remain
    // editable.
    m_pShadow = new (std::nothrow) CWidgetEffectShadow;
    if (m_pShadow && m_pPreview->AddEffectU(m_pShadow, 0, 0) != kErrNone) {
        delete m_pShadow;
        m_pShadow = nullptr;
    }
    return kErrNone;
}

int CPV3ShadowEditPane::BuildSliders(CWidget* parent)
{
    const float x = 2 * kMargin + kPadSide;
    std::vector<CPV4Slider*> ring;
    for (size_t i = 0; i < std::size(kSliders); ++i) {
        // Size and offsets in whole pixels, the opacity as a percentage.
        const bool opacity = kSliders[i] == kOpacitySlider, offset = kSliders[i] >= kOffsetXSlider;
        // The creator's range matches what ApplySlider stores: -kMaxOffset..kMaxOffset for
        // offsets, 0..1 for the opacity and 0..kMaxSize for the size.
        CPV4SliderCreator creator(opacity ? -1 : int32_t(kStrPixels), opacity ? 1 : 0, 1, offset ? -kMaxOffset : 0.0f,
                                  opacity ? 1.0f : offset ? kMaxOffset : kMaxSize, 1);
        CWidget* row = PlaceWidget<CWidget>(parent, uint32_t(kSliders[i]), x, kMargin + float(i) * (kRowHeight + kRowGap),
                                            kSliderWidth, kRowHeight);
        // A slider that cannot be built is left out of the ring and the others go on working, so
        // this method reports no failure.
        CPV4Slider* slider = row && CPV4Slider::BuildWidgets(row) == kErrNone ? AddSlider(row, kSliders[i], &creator, 0)
                                                                              : nullptr;
        if (slider)
            ring.push_back(slider);
    }
    // Links the sliders in a circle. With four, the last one's next is (3 + 1) % 4 = 0 and the
    // first one's previous is (0 + 4 - 1) % 4 = 3. Adding the size before subtracting keeps the
    // unsigned index from wrapping below zero.
    for (size_t i = 0; i < ring.size(); ++i) {
        ring[i]->m_pNextControl = ring[(i + 1) % ring.size()];
        ring[i]->m_pPrevControl = ring[(i + ring.size() - 1) % ring.size()];
    }
    return kErrNone;
}

// Works from the press, not from the last pointer position: start 10, pressed at 50, pointer at 65
// gives 25 before the limit is applied. A pointer that overshoots the limit must therefore come
// back the same distance before the offset changes. The sum is done in 64 bits so that extreme
// coordinates cannot overflow.
gCPoint CPV3ShadowEditPane::DraggedOffset(gCPoint startOffset, gCPoint pressedAt, gCPoint pointer)
{
    const auto moved = [](int32_t start, int32_t from, int32_t to) {
        return ClampOffset(int32_t(std::clamp(int64_t(start) + int64_t(to) - int64_t(from), int64_t(INT32_MIN),
                                              int64_t(INT32_MAX))));
    };
    return gCPoint{moved(startOffset.x, pressedAt.x, pointer.x), moved(startOffset.y, pressedAt.y, pointer.y)};
}

// Copies the record to the control with this id, or to all of them for kAllControls. The preview
// is refreshed whatever the id, since each setting affects it. Before PrepareForShow there is no
// record and nothing happens.
int CPV3ShadowEditPane::UpdateControls(int32_t id, int redraw)
{
    if (!m_pSettings)
        return kErrNone;
    for (int32_t slider : kSliders)
        if (id == kAllControls || id == slider)
            if (auto* control = dynamic_cast<CPV4Slider*>(GetControl(slider)))
                control->UpdateValue(SliderPosition(*m_pSettings, slider), 0, nullptr);
    if (m_pSwatch && (id == kAllControls || id == kSwatch))
        m_pSwatch->SetClientColour(CPixel(m_pSettings->nColour | 0xFF000000u), 1, 0);
    UpdatePreview();
    if (redraw && Visible() && Root())
        Root()->InvalidateTotal(1);
    return kErrNone;
}

// Both offset sliders change together in a drag; only the second call passes the redraw on, so the
// whole panel is invalidated once.
int CPV3ShadowEditPane::UpdateOffsets(int redraw)
{
    (void)UpdateControls(kOffsetXSlider, 0);
    return UpdateControls(kOffsetYSlider, redraw);
}

void CPV3ShadowEditPane::UpdatePreview()
{
    if (!m_pShadow || !m_pPreview || !m_pSettings)
        return;
    // The effect keeps its own alpha; the opacity below carries the record's.
    const uint32_t alpha = m_pShadow->ShadowColour().m_nValue & 0xFF000000u;
    // Takes the red, green and blue from the record and the alpha from the effect: a record of
    // 0xFF3366CC with an effect alpha of 0x80 gives 0x803366CC. The opacity is passed on
    // separately, scaled from 0..1 to 0..255, so 0.4 becomes 102.
    m_pShadow->ShadowColour(CPixel((m_pSettings->nColour & 0xFFFFFFu) | alpha), 0);
    m_pShadow->ShadowRadius(m_pSettings->rBlur, 0);
    (void)m_pShadow->Opacity(RoundToInt(m_pSettings->rOpacity * 255.0f), 0);
    (void)m_pShadow->ShadowOffset(gCPoint{m_pSettings->nOffsetX, m_pSettings->nOffsetY}, 0);
    m_pPreview->InvalidateTotal(0);
}

int CPV3ShadowEditPane::PrepareForShow(int, int, int64_t value)
{
    // The value is the address of a CPV3ShadowEditSetup. Showing fails without it or without
    // settings inside it.
    const auto* setup = reinterpret_cast<const CPV3ShadowEditSetup*>(intptr_t(value));
    if (!setup || !setup->m_pSettings)
        return kErrBadParam;
    // Editing a copy is what lets the dialog be dismissed without touching the caller's settings.
    m_pSettings = std::make_unique<SShadowSettings>(*setup->m_pSettings);
    // The dialog keeps the colour opaque; the opacity carries the transparency.
    m_pSettings->nColour |= 0xFF000000u;
    m_nSetupValue = setup->m_nValue;
    return UpdateControls(kAllControls, 0);
}

int CPV3ShadowEditPane::PrepareForHide(int, int, int64_t value)
{
    // The target receives the address of the dialog's own record, which goes away with the dialog.
    // It must copy what it wants to keep before ProcessData returns.
    if (value == kResultOK && m_pSettings && m_pTarget)
        m_pTarget->ProcessData(CPV3ShadowEditSetup::kDataShadowChosen, static_cast<gCCmdTarget*>(this),
                               int64_t(intptr_t(m_pSettings.get())), 1);
    return kErrNone;
}

// The size argument carries the address of a colour, not a length. A floating-picker colour is
// taken only when data names this dialog, so one meant for another requester is ignored. The cast
// to gCCmdTarget matters, because a base class can have a different address from the whole object.
int CPV3ShadowEditPane::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    const bool fromPicker = id == kDataColourPicked || (id == kDataFloatingColour && data == static_cast<gCCmdTarget*>(this));
    const auto* colour = reinterpret_cast<const CColourHi::CColourPoint*>(intptr_t(size));
    if (!fromPicker || !colour || !m_pSettings)
        return kErrNone;
    CColourHi::CColourPoint opaque = *colour;
    opaque.a = 1;
    m_pSettings->nColour = opaque.Pixel() | 0xFF000000u;
    return UpdateControls(kSwatch, 1);
}

// Reads the record without a check, so callers must first make sure that m_pSettings is set.
CColourHi::CColourPoint CPV3ShadowEditPane::OpaqueColour() const
{
    CColourHi::CColourPoint colour;
    colour.SetPixel(m_pSettings->nColour | 0xFF000000u);
    colour.a = 1;
    return colour;
}

// The answer decides what follows on the swatch: kErrNone after a short press lets the click
// through, while kErrHandled ends the matter here.
int CPV3ShadowEditPane::LocalButtonMouseLDown(CPV3Control* control, gCPoint*)
{
    if (!control || !m_pSettings)
        return kErrNone;
    switch (control->ControlID()) {
    case kPad: return DragPad(*control);
    case kSwatch: return HoldSwatch(*control);
    default: return kErrNone;
    }
}

// While the button stays down the shadow follows the pointer from where it
// was pressed, one unit per pixel. The pointer is read where the handled
// events put it, so a drag that lags behind the hand does not jump.
int CPV3ShadowEditPane::DragPad(CPV3Control& pad)
{
    CWidget* widget = pad.Widget();
    CAppBase* app = CAppBase::m_pApp;
    if (!widget || !app)
        return kErrHandled;
    const auto local = [&] {
        gCPoint at = app->EventCursorLoc();
        widget->DesktopToLocal(at);
        return at;
    };
    // The press point and the starting offset are read once and stay fixed for the whole drag;
    // DraggedOffset measures every later position against them.
    const gCPoint pressedAt = local();
    const gCPoint start{m_pSettings->nOffsetX, m_pSettings->nOffsetY};
    gCPoint last = pressedAt;
    (void)TrackLeftButton(widget, ETrackPump::kHeartbeat, [&] {
        const gCPoint now = local();
        // A heartbeat without pointer movement does no work.
        if (!m_pSettings || (now.x == last.x && now.y == last.y))
            return;
        last = now;
        const gCPoint offset = DraggedOffset(start, pressedAt, now);
        // Skips the redraw when the pointer moves but the offset is held at its limit.
        if (offset.x == m_pSettings->nOffsetX && offset.y == m_pSettings->nOffsetY)
            return;
        m_pSettings->nOffsetX = offset.x;
        m_pSettings->nOffsetY = offset.y;
        (void)UpdateOffsets(1);
    });
    return kErrHandled;
}

// A press let go within half a second is a click (the precise picker
// follows); held longer it opens the floating picker instead.
int CPV3ShadowEditPane::HoldSwatch(CPV3Control& swatch)
{
    const std::weak_ptr<int> life = swatch.LifeToken();
    // The order of these tests matters. HeldDown waits while events are handled, so the swatch and
    // the dialog may be gone when it returns; the life token is checked before m_pSettings is
    // read.
    if (!CPV5SampleControl::HeldDown(swatch.Widget(), life, CPV5SampleControl::kHoldMicros) || life.expired() ||
        !m_pSettings)
        return kErrNone;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    // The command gets the address of this local copy, so the record itself changes only when a
    // colour arrives in ProcessLocalData.
    CColourHi::CColourPoint colour = OpaqueColour();
    if (ui)
        (void)ui->ExecuteCommand(kCmdFloatingColour, int64_t(intptr_t(&colour)), this, ECommandOrigin::kUser);
    return kErrHandled;
}

int CPV3ShadowEditPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    // Clicks on the pad end here, since the pad only responds to dragging.
    if (!control || control->ControlID() != kSwatch || !m_pSettings || !ui)
        return kErrNone;
    CColourHi::CColourPoint colour = OpaqueColour();
    return ui->ExecuteCommand(kCmdPreciseColour, int64_t(intptr_t(&colour)), this, ECommandOrigin::kUser);
}

int CPV3ShadowEditPane::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    if (!control || !m_pSettings)
        return kErrNone;
    // The value is a position from 0 to 1. Updating the same slider from the record afterwards
    // puts it where the stored value lies, which for offsets is the nearest whole unit.
    ApplySlider(*m_pSettings, control->ControlID(), value);
    return UpdateControls(control->ControlID(), 1);
}
