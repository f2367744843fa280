// The main colour picker pane: its controls, the picker types, the data it
// follows and its look.
#include "ui/CPV3PodColourPicker.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/ErrorReport.h"
#include "text/CTextList.h"
#include "ui/cidPV3Commands.h"
#include "framework/CAppBase.h"
#include "platform/PlatformBackend.h"
#include "platform/PlatformClock.h"
#include "ui/CDiamondPicker.h"
#include "ui/CPV3FloatingColourPicker.h"
#include "ui/CPV3Control.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/ColourPickerDrawing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CMaskWidget.h"
#include <new>

namespace {

namespace Drawing = ColourPickerDrawing;

// The diamond's place in the pane, in interface units.
constexpr gCRect kDiamondRect{15, 15, 205, 205};

// The cast gives null for a null widget and for other kinds, so callers can pass a FindByID result
// unchecked.
void SetClient(CWidget* widget, uint32_t colour)
{
    if (auto* coloured = dynamic_cast<CCoWidget*>(widget))
        coloured->SetClientColour(CPixel(colour), 0);
}

void ShowWidget(CWidget* widget, int show)
{
    if (widget)
        widget->SetVisibility(show, 0);
}

} // namespace

CPV3PodColourPicker::CPV3PodColourPicker()
{
    m_nPanelID = kPanelID;
    m_nPersistencyID = kPersistencyID;
    m_fFramed = 0;
    m_fCanDock = 0;
    m_fDefaultAtCursor = 1;
    m_fDestroyOnHide = 0;
}

// Defined here and not in the header, where CDiamondPicker is only declared: the unique_ptr needs
// the complete type to delete it.
CPV3PodColourPicker::~CPV3PodColourPicker() = default;

// The fallback of 1 also covers a scale that is zero or negative, so radii multiplied by it never
// collapse.
float CPV3PodColourPicker::Scale() const
{
    return m_pContent && m_pContent->UIScale() > 0 ? m_pContent->UIScale() : 1.0f;
}

// The two indicators are the only widgets the pane insists on; the others may be missing and are
// tested where they are used. BindControls has to come before ShapeWidgets, which works on the
// pointers it stores, and the picker type is applied last, once the shapes are in place.
int CPV3PodColourPicker::LocalSetup(int64_t)
{
    CWidget* content = m_pContent;
    m_pBackground = dynamic_cast<CMaskWidget*>(content->FindByID(kBackground));
    m_pMainIndicator = content->FindByID(kMainIndicator);
    m_pArcIndicator = content->FindByID(kArcIndicator);
    if (!m_pMainIndicator || !m_pArcIndicator)
        return kErrInvalidObject;
    // Presses reach the rings, the sample and the diamond through the content.
    content->EnableEvent(CWidget::kEventLeftButton, 0);
    if (const int rc = BindControls())
        return rc;
    ShapeWidgets();
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    SetPickerType(ui ? ui->ColourPickerMode() : m_nPickerType, 0);
    if (ui)
        UpdatePanelStyle(ui->StyleColour(), 0);
    return kErrNone;
}

int CPV3PodColourPicker::BindControls()
{
    // Each id listed here becomes a control, and its id is what the button handlers below switch
    // on. The indicators are left out, so they get no control of their own.
    const int32_t ids[] = {kTitle, kColourSample, kMetalSlider, kMainCurve, kOuterArc, kTraceNotice};
    for (const int32_t id : ids)
        if (CWidget* widget = m_pContent->FindByID(uint32_t(id)))
            AddBorderlessButton(widget, -1, 0, 0, -1);
    m_pColourSample = m_pContent->FindByID(kColourSample);
    m_pMetalSlider = m_pContent->FindByID(kMetalSlider);
    // A curve widget of another kind leaves its pointer null, and the code then treats it as
    // missing.
    m_pMainCurve = dynamic_cast<CImWidget*>(m_pContent->FindByID(kMainCurve));
    m_pOuterArc = dynamic_cast<CImWidget*>(m_pContent->FindByID(kOuterArc));
    return kErrNone;
}

// The quarter rings' shapes at the pane's scale: the background, the two
// curves, the slider's band and the sample; the indicators are rings.
void CPV3PodColourPicker::ShapeWidgets()
{
    const float s = Scale();
    // Both casts fail for null or for any other kind of widget, so such a widget is skipped
    // without an error; the trace notice below relies on this.
    const auto ring = [](CWidget* widget, float inner, float outer) {
        if (auto* image = dynamic_cast<CImWidget*>(widget))
            Drawing::ShapeQuarterRing(image->Image(), inner, outer);
        else if (auto* mask = dynamic_cast<CMaskWidget*>(widget))
            Drawing::ShapeQuarterRing(mask->Image(), inner, outer);
    };
    if (m_pBackground)
        ring(m_pBackground, -1, float(m_pBackground->Width() - 1));
    // The radius is in image pixels, so the constant is scaled first: at scale 2 it is 96 * 2 - 2
    // = 190.
    if (m_pMainCurve)
        ring(m_pMainCurve, kCurveInner * s - 2, float(m_pMainCurve->Width()));
    if (m_pOuterArc)
        ring(m_pOuterArc, kArcInner, float(m_pOuterArc->Width()));
    if (m_pMetalSlider)
        ring(m_pMetalSlider, kSliderInner * s - 2, float(m_pMetalSlider->Width() - 1));
    if (m_pColourSample)
        ring(m_pColourSample, -1, float(m_pColourSample->Width() - 1));
    // The notice gets the main curve's radii because it takes the curve's place in trace mode.
    ring(m_pContent->FindByID(kTraceNotice), kCurveInner * s - 2, float(m_pMainCurve ? m_pMainCurve->Width() : 0));
    for (CWidget* indicator : {m_pMainIndicator, m_pArcIndicator})
        if (auto* image = dynamic_cast<CImWidget*>(indicator))
            Drawing::RingAlpha(image->Image(), 1.0f, 0.7f);
    for (CWidget* shaped : {static_cast<CWidget*>(m_pMainCurve), static_cast<CWidget*>(m_pOuterArc),
                            m_pMetalSlider, m_pColourSample})
        if (shaped)
            shaped->SetOpaqueThreshold(1);
}

void CPV3PodColourPicker::ShowCurves(int show)
{
    for (CWidget* widget : {static_cast<CWidget*>(m_pMainCurve), static_cast<CWidget*>(m_pOuterArc),
                            m_pMainIndicator, m_pArcIndicator})
        ShowWidget(widget, show);
}

// Switching the type always ends a custom picker, so ActivateCustomPicker must call this before it
// raises the flag. A type outside 0 to 6 becomes 2. The order matters: visibility first, then
// drawing, then the trace mode, then the indicators, with at most one redraw of the whole pane at
// the end.
int CPV3PodColourPicker::SetPickerType(int type, int redraw)
{
    m_nPickerType = type >= 0 && type < kTypes ? type : 2;
    m_fCustomPicker = 0;
    if (m_nPickerType == kDiamondType) {
        ShowCurves(0);
        // The diamond is made on first use and afterwards only hidden, so switching back and forth
        // keeps the same object.
        CreateDiamondPicker();
        if (!m_pDiamondPicker) {
            ReportError(kErrCreateObject, AppString(kStrNoDiamond));
            return kErrNone;
        }
        ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        m_pDiamondPicker->SetComplementaryColourMode(ui ? ui->ComplementaryMode() : 0, 0);
        m_pDiamondPicker->SetVisibility(1, 0);
    } else {
        if (m_pDiamondPicker)
            m_pDiamondPicker->SetVisibility(0, 0);
        ShowCurves(1);
        if (m_pMainIndicator)
            m_pMainIndicator->SetVisibility(1, 0);
    }
    if (const int rc = RenderMain(0))
        return rc;
    if (const int rc = RenderOuterArc(0))
        return rc;
    // ShowCurves(1) above ignores tracing, so the trace state is applied again here and may hide
    // the curves once more. The value starts at 0, so the mode counts as off if the backbone does
    // not answer.
    int32_t autoTrace = 0;
    GetBackboneData(kDataAutoTrace, &autoTrace, sizeof autoTrace);
    UpdateControlsForTraceMode(autoTrace, 0);
    const int rc = PositionIndicators(0);
    if (rc == kErrNone && redraw && m_pRoot)
        m_pRoot->PassRedraw();
    return rc;
}

int CPV3PodColourPicker::CreateDiamondPicker()
{
    if (m_pDiamondPicker)
        return kErrNone;
    auto picker = std::unique_ptr<CDiamondPicker>(new (std::nothrow) CDiamondPicker);
    if (!picker)
        return kErrNone;
    // A set-up that reports an error is still accepted if it got as far as a container. Otherwise
    // the local pointer destroys the picker and the member stays null, which is what callers test.
    if (picker->Setup(m_pContent, kDiamondRect, nullptr) == kErrNone || picker->Container())
        m_pDiamondPicker = std::move(picker);
    return kErrNone;
}

int CPV3PodColourPicker::UpdateControlsForTraceMode(int on, int redraw)
{
    // The backbone's image pointer is received in 64 bits and used only as a yes or no; it stays 0
    // when the mode is off, so the backbone is then not asked.
    int64_t traceImage = 0;
    if (on)
        GetBackboneData(kDataTraceImage, &traceImage, sizeof traceImage);
    on = on && traceImage ? 1 : 0;
    // The diamond is told of the mode itself, so the notice is suppressed for it. For the other
    // types the curves and the notice are exchanged: one shows when the other is hidden.
    if (m_nPickerType == kDiamondType) {
        if (m_pDiamondPicker)
            m_pDiamondPicker->SetAutoTraceMode(on, 0);
        on = 0;
    } else {
        ShowCurves(!on);
    }
    ShowWidget(m_pContent->FindByID(kTraceNotice), on);
    ShowWidget(m_pContent->FindByID(kTraceNoticeBack), on);
    if (redraw && m_pRoot)
        m_pRoot->PassRedraw();
    return kErrNone;
}

// Refreshes everything that may have changed while the pane was hidden, without redrawing. It also
// runs after the canvas is cleared, through LocalPrepareForClearCanvasEnd.
int CPV3PodColourPicker::PrepareForShow(int, int, int64_t)
{
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        m_nPickerType = ui->ColourPickerMode();
    // The type may have become the diamond without SetPickerType having run, so the diamond may
    // still have to be made.
    if (m_nPickerType == kDiamondType && !m_pDiamondPicker)
        SetPickerType(kDiamondType, 0);
    if (m_nPickerType != kDiamondType)
        RenderOuterArc(0);
    RenderMain(0);
    float metallic = 0;
    GetBackboneData(kDataMetallic, &metallic, sizeof metallic);
    RenderMetallicPercent(metallic, 0);
    PositionIndicators(0);
    UpdateColourSamples(0, 0);
    int32_t autoTrace = 0;
    GetBackboneData(kDataAutoTrace, &autoTrace, sizeof autoTrace);
    UpdateControlsForTraceMode(autoTrace, 0);
    return kErrNone;
}

int CPV3PodColourPicker::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    // Each value is read only after its size has been checked, as the data arrives untyped.
    // Unknown ids answer kErrNone.
    switch (id) {
    case kDataColourChanged: {
        const auto* record = size >= int64_t(sizeof(CColourHi)) ? static_cast<const CColourHi*>(data) : nullptr;
        const int mode = Mode();
        // Only the parts that depend on the colour are drawn again: the arc for types 0 and 1 and
        // for a custom picker, the main part for type 2 and the diamond. For types 3 to 5 only the
        // indicators and samples change.
        if (m_fCustomPicker || mode <= 1)
            RenderOuterArc(0);
        else if (mode == 2 || mode == kDiamondType)
            RenderMain(0);
        PositionIndicators(0);
        // The record is null when the data is absent or too short, and 0 is then passed in place
        // of a pixel.
        UpdateColourSamples(record ? record->m_cPrimary.Pixel() : 0, 1);
        return kErrNone;
    }
    case kDataMetallic:
        if (data && set && size >= int64_t(sizeof(float)))
            RenderMetallicPercent(*static_cast<const float*>(data), 1);
        return kErrNone;
    case kDataPickerType:
        if (data && set && size >= int64_t(sizeof(int32_t)))
            SetPickerType(*static_cast<const int32_t*>(data), 1);
        else if (data && !set && size >= int64_t(sizeof(int32_t)))
            *static_cast<int32_t*>(const_cast<void*>(data)) = m_nPickerType;
        return kErrNone;
    case kDataComplementMode:
        if (m_pDiamondPicker)
            m_pDiamondPicker->SetComplementaryColourMode(int(size), 1);
        return kErrNone;
    case kDataCustomFromStream:
        LoadCustomPicker(static_cast<gCStream*>(const_cast<void*>(data)));
        return kErrNone;
    case kDataCustomFromImage:
        ActivateCustomPicker(static_cast<CImage*>(const_cast<void*>(data)), 1);
        return kErrNone;
    case kDataTraceLoaded:
    case kDataTraceChanged: {
        // The mode is read afresh because these two messages tell only that the tracing image
        // changed, and the notice needs both the mode and an image.
        int32_t autoTrace = 0;
        GetBackboneData(kDataAutoTrace, &autoTrace, sizeof autoTrace);
        UpdateControlsForTraceMode(autoTrace, 1);
        return kErrNone;
    }
    case kDataAutoTrace:
        if (data && set && size >= int64_t(sizeof(int32_t)))
            UpdateControlsForTraceMode(*static_cast<const int32_t*>(data), 1);
        return kErrNone;
    case kDataTraceRemoved:
        UpdateControlsForTraceMode(0, 1);
        return kErrNone;
    default:
        return kErrNone;
    }
}

int CPV3PodColourPicker::LocalUpdatePanelStyle(CPixel colour)
{
    for (const auto& control : m_aControls)
        control->UpdateCustomColourItems(colour, 0);
    return kErrNone;
}

int CPV3PodColourPicker::LocalUpdatePanelForUILightingModeChange(int mode)
{
    const bool dark = mode != 0;
    SetClient(m_pBackground, dark ? 0xFE303030u : 0xFEFFFFFFu);
    // Only a mask slider is coloured; a slider of another kind keeps its look.
    if (dynamic_cast<CMaskWidget*>(m_pMetalSlider))
        SetClient(m_pMetalSlider, dark ? 0xFF606060u : 0xFFFFFFFFu);
    SetClient(m_pContent->FindByID(kTitle), dark ? 0xFFFFFFFFu : 0xFF303030u);
    // The notice's text is its first child, so the count is checked before the child is taken.
    if (CWidget* notice = m_pContent->FindByID(kTraceNotice); notice && notice->ChildCount() > 0)
        SetClient(notice->Child(0), dark ? 0xFFFFFFFFu : 0xFF000000u);
    return kErrNone;
}

int CPV3PodColourPicker::LocalButtonMouseLDown(CPV3Control* control, gCPoint* point)
{
    switch (control->ControlID()) {
    case kTitle:
        // A docked pane cannot be dragged. The press is left unhandled so that the click can still
        // reach LocalButtonClicked, which hides the pane.
        if (IsDocked())
            return kErrNone;
        HandleTitlebarDrag(control, point);
        return kErrHandled;
    case kMetalSlider:
        return DoMetalSliderDrag();
    case kMainCurve:
        // A custom picture has no channel layout, so it needs its own drag.
        return m_fCustomPicker ? DoCustomColourDrag() : DoLargeCurveDrag();
    case kOuterArc:
        return DoSmallCurveDrag();
    case kColourSample:
        return HoldOnSample(control);
    default:
        return kErrNone;
    }
}

// A press held on the colour sample opens the pop-up picker at the current
// colour, which then follows the same press; a shorter press is the click
// that opens the types menu.
int CPV3PodColourPicker::HoldOnSample(CPV3Control* control)
{
    CAppBase* app = CAppBase::m_pApp;
    if (!app)
        return kErrNone;
    // A monotonic clock keeps the measured time right when the system time is changed during the
    // press.
    const platform::PlatformClock& clock = platform::PlatformBackend::Get().Clock();
    const int64_t start = clock.MonotonicMicros();
    while (app->LButtonStillDown() && !app->IsAppClosing()) {
        if (clock.MonotonicMicros() - start > kHoldMicros) {
            // The panel receives the address of this local copy, which is valid only until the
            // method returns.
            CColourHi::CColourPoint colour = ReadRecord().m_cPrimary;
            if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
                ui->ShowPanel(CPV3FloatingColourPicker::kPanelID, int64_t(intptr_t(&colour)), nullptr, 0, 1, nullptr);
            return kErrHandled;
        }
        app->LoopHeart(1);
    }
    // The press was consumed by the loop above, so the click is raised by hand. The null point
    // does no harm, because LocalButtonClicked does not use it.
    LocalButtonClicked(control, nullptr);
    return kErrHandled;
}

int CPV3PodColourPicker::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    switch (control->ControlID()) {
    case kTitle:
        return IsDocked() ? Hide(0, 1, 0) : kErrNone;
    case kColourSample: {
        CPV3MenuInfo info;
        info.m_pTextList = CTextList::CreateSharedFromRes(kSampleMenu, nullptr, nullptr);
        info.m_nMenuID = kSampleMenu;
        info.m_ptAt = MenuPointBelow(control->Widget());
        return info.m_pTextList ? CPV3MenuManager::DoPopupMenu(&info, this) : int(kErrNone);
    }
    case kTraceNotice: {
        // Being static, the value outlives this call, so its address stays valid even if the
        // command reads it later.
        static const int32_t off = 0;
        ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        return ui ? ui->ExecuteCommand(cidPV3Commands::kCmdSetAutoTrace, int64_t(intptr_t(&off))) : int(kErrNone);
    }
    default:
        return kErrNone;
    }
}

int CPV3PodColourPicker::LocalButtonRightClicked(CPV3Control* control, gCPoint* point)
{
    // The sample opens the same menu with either button.
    if (control->ControlID() == kColourSample)
        return LocalButtonClicked(control, point);
    if (control->ControlID() != kTitle)
        return kErrNone;
    CPV3MenuInfo info;
    info.m_pTextList = CTextList::CreateSharedFromRes(kDockList, nullptr, nullptr);
    if (!info.m_pTextList)
        return kErrNone;
    info.m_nMenuID = kDockMenu;
    // The entry for the state the pane is already in is disabled: Dock while it is docked, Undock
    // while it floats.
    info.m_aDisabled.push_back(int32_t(IsDocked() ? kStrDock : kStrUndock));
    info.m_ptAt = MenuPointBelow(control->Widget());
    return CPV3MenuManager::DoPopupMenu(&info, this);
}
