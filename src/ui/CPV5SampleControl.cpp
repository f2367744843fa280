/*
 * Runs a colour row made of a caption, a swatch and an optional sampler button. LocalSetup binds
 * buttons to widgets that BuildWidgets or a resource has laid out, and their presses and clicks
 * come back through ProcessLocalData. A click or a long press on the swatch opens a picker with
 * the control as its target; the picker's answer goes through TakeChosen to the swatch and the
 * owner. Sampling instead reads the canvas in a nested event loop and reports straight to the
 * owner. Such loops can destroy the control, so a life token is tested after them before members
 * are used again.
 */
#include "ui/CPV5SampleControl.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "framework/CAppBase.h"
#include "framework/CWindowBase.h"
#include "platform/PlatformBackend.h"
#include "text/CTxWidget.h"
#include "ui/CModalScope.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CRoRectWidget.h"

namespace {

// The row's layout, in interface units.
constexpr float kCaptionWidth = 110, kSamplerWidth = 70, kGap = 6, kTextSize = 14, kSmallestText = 9;
constexpr uint32_t kSwatchBorder = 0xFF787878;

} // namespace

CPV5SampleControl::CPV5SampleControl() : CPV3Control(kTypeSample) {}

CPV5SampleControl::CPV5SampleControl(int32_t type) : CPV3Control(type) {}

int CPV5SampleControl::BuildWidgets(CWidget* row, int sampler)
{
    if (!row)
        return kErrBadParam;
    const float width = float(row->UIWidth()), height = float(row->UIHeight());
    // The swatch takes what the caption and sampler leave: a row 300 wide gives it 190 without a
    // sampler and 300 - 110 - 76 = 114 with one.
    const float swatchWidth = width - kCaptionWidth - (sampler ? kSamplerWidth + kGap : 0);
    const bool made =
        PlaceTextLabel(row, kCaptionID, gCString(), 0, 0, kCaptionWidth, height, kTextSize) &&
        Pressable(PlaceRoundedBox(row, kSwatchID, kCaptionWidth, 2, swatchWidth, height - 4, 5, CPixel(0xFF000000),
                                  kSwatchBorder)) &&
        (!sampler ||
         Pressable(PlaceButton(row, kSamplerID, width - kSamplerWidth, 0, kSamplerWidth, height, 5, CPixel(0xFFE0E0E0))));
    return made ? kErrNone : kErrCreateObject;
}

CRoRectWidget* CPV5SampleControl::Swatch() const
{
    return m_pRoot ? dynamic_cast<CRoRectWidget*>(m_pRoot->FindByID(kSwatchID)) : nullptr;
}

CTxWidget* CPV5SampleControl::Caption() const
{
    return m_pRoot ? dynamic_cast<CTxWidget*>(m_pRoot->FindByID(kCaptionID)) : nullptr;
}

void CPV5SampleControl::SetupCaption(int64_t data)
{
    CTxWidget* caption = Caption();
    if (!caption)
        return;
    // A nonzero data value names the string; otherwise the root widget's resource ID does. Text
    // that begins with %% is not shown, and the caption stays as it was.
    const gCString text = AppString(uint32_t(data ? data : int64_t(m_pRoot->ResourceID())));
    if (text.Utf8().starts_with("%%"))
        return;
    caption->SetText(text, 0, 0);
    CPV5Label::FitTextToWidget(caption, kTextSize, kSmallestText, 0);
}

int CPV5SampleControl::BindSwatch()
{
    CRoRectWidget* swatch = Swatch();
    if (!swatch)
        return kErrNone;
    // The button is kept only once it is bound. If binding fails the swatch still shows colours
    // but opens no picker, and setup goes on.
    auto button = std::make_unique<CPV5BorderlessButton>();
    if (button->SetupRoot(swatch, this, 0, -1) == kErrNone)
        m_pSwatchButton = std::move(button);
    return kErrNone;
}

int CPV5SampleControl::LocalSetup(int64_t data)
{
    SetupCaption(data);
    BindSwatch();
    return BindSampler();
}

CPV5SampleControl::~CPV5SampleControl()
{
    // The sampler's widget holds this control as the user data of its message handler, so the
    // handler is taken off before the control goes.
    if (m_pSampler && m_pSampler->Widget())
        m_pSampler->Widget()->SetMessage(nullptr, nullptr);
}

int CPV5SampleControl::BindSampler()
{
    CWidget* sampler = m_pRoot ? m_pRoot->FindByID(kSamplerID) : nullptr;
    if (!sampler)
        return kErrNone;
    auto button = std::make_unique<CPV3PushButton>();
    if (button->SetupRoot(sampler, this, kStrSampler, -1) != kErrNone)
        return kErrNone;
    m_pSampler = std::move(button);
    // Installed only after the button is bound and stored, since SamplerMessage leads to code that
    // uses m_pSampler.
    sampler->SetMessage(&SamplerMessage, this);
    return kErrNone;
}

int CPV5SampleControl::Sampling() const
{
    // The button's lock is the only record that sampling is on; there is no separate flag.
    return m_pSampler && m_pSampler->LockStateValue() != 0 ? 1 : 0;
}

void CPV5SampleControl::EndSampling()
{
    if (!m_pSampler)
        return;
    // Modal state is ended only if the sampler's widget is on top, but the button is unlocked in
    // either case, so sampling never stays on by its lock alone.
    if (CBackdrop::TopModal() == m_pSampler->Widget())
        EndModalitiesDownTo(m_pSampler->Widget());
    m_pSampler->UnlockState();
}

// The sampler's click turns sampling on (its button held down, its widget
// modal, so the next press anywhere reaches it) or off again.
int CPV5SampleControl::ToggleSampling()
{
    if (Sampling()) {
        EndSampling();
        return kErrNone;
    }
    // ProcessLocalData comes here only with a sampler button, so m_pSampler is not null.
    CBackdrop* backdrop = m_pSampler->Widget() ? m_pSampler->Widget()->Backdrop() : nullptr;
    m_pSampler->LockState(1, 1, 1);
    if (backdrop)
        backdrop->DoModal(m_pSampler->Widget());
    return kErrNone;
}

bool CPV5SampleControl::SampleAt(CCanvas& canvas, gCPoint point, CPixel& colour)
{
    colour = canvas.SampleColourFromLayersWithAlpha(point, 0);
    if (colour.Alpha() == 0)
        return false;
    // A partly clear colour is made opaque with its other channels unchanged: 0x80336699 becomes
    // 0xFF336699.
    colour = CPixel(colour.m_nValue | 0xFF000000u);
    return true;
}

// Colours are read where the handled events put the pointer, over the main
// window's backdrop; a press on the control's own floating pane samples
// nothing.
int CPV5SampleControl::SampleWhileDown()
{
    CAppBase* app = CAppBase::m_pApp;
    CCanvas* canvas = nullptr;
    GetBackboneData(kDataCanvas, &canvas, sizeof canvas);
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    CBackdrop* backdrop = ui ? ui->Backdrop() : nullptr;
    if (!app || !canvas || !backdrop)
        return kErrNone;
    // The control has a window of its own only if its backdrop is not the main one. In the main
    // window the pane rectangle stays empty and excludes no point.
    CBackdrop* own = m_pSampler && m_pSampler->Widget() ? m_pSampler->Widget()->Backdrop() : nullptr;
    CWindowBase* ownWindow = own && own != backdrop ? own->Window() : nullptr;
    const gCRect pane = ownWindow ? ownWindow->ClientArea() : gCRect{};
    const std::weak_ptr<int> life = LifeToken();
    // The press's own point first: a quick click samples too.
    for (;;) {
        gCPoint at = app->EventCursorLoc();
        // The pane's area is compared before DesktopToLocal changes the point in place; afterwards
        // the two would be in different coordinates.
        if (!(at.x >= pane.left && at.x < pane.right && at.y >= pane.top && at.y < pane.bottom)) {
            backdrop->DesktopToLocal(at);
            CPixel colour;
            // The owner gets the address of a local, so it must copy the colour before the call
            // returns.
            if (SampleAt(*canvas, at, colour) && m_pOwner)
                m_pOwner->ProcessData(kDataSampleColour, this, int64_t(intptr_t(&colour)), 1);
        }
        // The life token comes first because the owner's handling of the colour may have destroyed
        // the control.
        if (life.expired() || !app->LButtonStillDown() || app->IsAppClosing())
            break;
        // Lets events through, which moves the cursor position and brings the release. It may also
        // destroy the control, hence the second test before the loop reads members again.
        app->LoopHeart(1);
        if (life.expired())
            break;
    }
    return kErrNone;
}

int CPV5SampleControl::SamplerMessage(void* user, CWidget* widget, uint32_t id, void*, uint64_t)
{
    auto* control = static_cast<CPV5SampleControl*>(user);
    if (!control || (id != kMsgPressLeft && id != kMsgPressMiddle && id != kMsgPressRight))
        return kErrNone;
    const std::weak_ptr<int> life = control->LifeToken();
    if (id == kMsgPressLeft && CBackdrop::TopModal() == widget)
        control->SampleWhileDown();
    // SampleWhileDown may have outlived the control or its modal state, so both are tested again.
    // A middle or right press comes straight here and ends sampling without taking a colour.
    if (!life.expired() && CBackdrop::TopModal() == widget)
        control->EndSampling();
    return kErrNone;
}

void CPV5SampleControl::ShowColour(CPixel colour)
{
    if (CRoRectWidget* swatch = Swatch())
        swatch->SetClientColour(CPixel(colour.m_nValue | 0xFF000000u), 1, 1);
}

CColourHi::CColourPoint CPV5SampleControl::SwatchColour() const
{
    CColourHi::CColourPoint colour;
    if (CRoRectWidget* swatch = Swatch())
        colour.SetPixel(swatch->GetClientColour().m_nValue);
    return colour;
}

int CPV5SampleControl::LongPress()
{
    CWidget* swatch = Swatch();
    CAppBase* app = CAppBase::m_pApp;
    if (!swatch || !app)
        return kErrNone;
    // HeldDown makes the swatch modal while it lets events through. Another press arriving
    // meanwhile is swallowed here and starts no second timing.
    if (CBackdrop::TopModal() == swatch)
        return kErrCompleted;
    const std::weak_ptr<int> life = LifeToken();
    const bool held = HeldDown(swatch, life, kHoldMicros);
    // A short press leaves m_fHeld at 0, so the click that follows opens the precise picker.
    if (!held || life.expired())
        return kErrNone;
    // The press becomes the pop-up picker's; the click its release makes opens nothing more.
    m_fHeld = 1;
    // The command receives the address of this local, which is good only until ExecuteCommand
    // returns.
    CColourHi::CColourPoint colour = SwatchColour();
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        ui->ExecuteCommand(kCmdFloatingPicker, int64_t(intptr_t(&colour)), this, ECommandOrigin::kUser);
    return kErrCompleted;
}

bool CPV5SampleControl::HeldDown(CWidget* widget, const std::weak_ptr<int>& life, int64_t micros)
{
    CAppBase* app = CAppBase::m_pApp;
    if (!widget || !app)
        return false;
    const platform::PlatformClock& clock = platform::PlatformBackend::Get().Clock();
    const int64_t start = clock.MonotonicMicros();
    // The scope object keeps the widget modal until the function returns, whichever way it leaves.
    CModalScope modal(widget);
    while (app->LButtonStillDown() && !app->IsAppClosing() && !life.expired()) {
        app->LoopHeart(1);
        // A release that a late heartbeat brings was in time, however late it is seen.
        if (app->LButtonStillDown() && clock.MonotonicMicros() - start >= micros)
            return true;
    }
    return false;
}

int CPV5SampleControl::TakeChosen(const CColourHi::CColourPoint* colour)
{
    if (!colour)
        return kErrNone;
    // The swatch is drawn opaque, while the owner receives the colour with the alpha the picker
    // gave. The address passed on is again that of a local.
    CPixel chosen(colour->Pixel());
    ShowColour(chosen);
    return m_pOwner ? m_pOwner->ProcessData(kDataSampleColour, this, int64_t(intptr_t(&chosen)), 1) : int(kErrNone);
}

int CPV5SampleControl::ProcessLocalData(int id, const void* data, int64_t value, int set)
{
    const auto* sender = static_cast<const gCCmdTarget*>(data);
    switch (id) {
    case kDataPress:
        // Each press starts afresh, so a long press whose click never came cannot swallow a later
        // click.
        m_fHeld = 0;
        return sender && sender == m_pSwatchButton.get() ? LongPress() : int(kErrNone);
    case kDataClick: {
        if (m_pSampler && sender == m_pSampler.get())
            return ToggleSampling();
        const auto* control = dynamic_cast<const CPV2Control*>(sender);
        // The exchange reads and clears the mark together, so a long press suppresses one click
        // only.
        if (!control || control->ControlID() == 1 || std::exchange(m_fHeld, 0))
            return kErrNone;
        CColourHi::CColourPoint colour = SwatchColour();
        if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
            ui->ExecuteCommand(kCmdPrecisePicker, int64_t(intptr_t(&colour)), this, ECommandOrigin::kUser);
        return kErrNone;
    }
    // The owner setting the colour: only the swatch changes and nothing is reported back, so the
    // two cannot call each other endlessly.
    case kDataSampleColour:
        if (set && value)
            ShowColour(*reinterpret_cast<const CPixel*>(intptr_t(value)));
        return kErrNone;
    case kDataPreciseResult:
        TakeChosen(reinterpret_cast<const CColourHi::CColourPoint*>(intptr_t(value)));
        return kErrNone;
    case kDataFloatingResult:
        // Floating results count only if this control is named as the sender; the precise picker's
        // result is taken without that test.
        if (sender == this)
            TakeChosen(reinterpret_cast<const CColourHi::CColourPoint*>(intptr_t(value)));
        return kErrNone;
    default:
        return kErrNone;
    }
}

int CPV5SampleControl::UpdateCustomColourItems(CPixel colour, int)
{
    LocalUpdateControlForLightingStyle(m_nLightingStyle);
    return m_pSampler ? m_pSampler->UpdateCustomColourItems(colour, 0) : int(kErrNone);
}

int CPV5SampleControl::LocalUpdateControlForLightingStyle(int style)
{
    CPV5Label::UpdateForLightingMode(Caption(), style, 0);
    return m_pSampler ? m_pSampler->UpdateControlForLightingStyle(style, 0) : int(kErrNone);
}
