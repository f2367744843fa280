// The fluid-flow pane: its sliders, the strokes on its preview, its
// heartbeat that keeps the fluid moving, and the accept road that applies
// the texture field to the layer with one undo step.
#include "filters/CNavierStokesDlg.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "documents/CHFMUndoManager.h"
#include "tools/CStrokeRecorder.h"
#include "tools/CToolBase.h"
#include "ui/CPV4Slider.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include "widgets/CPaletteWindow.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kStrBrushSize = 122125u, kStrForce = 122126u, kStrViscosity = 122127u;
// Slider position 1 stands for this size and position 0 for kMinBrush.
constexpr float kMaxBrush = CNavierStokesDlg::kMinBrush + CNavierStokesDlg::kBrushRange;

// Clamps to 0..1; a NaN or infinity becomes the caller's fallback, since std::clamp would return a
// NaN unchanged.
float Unit(float v, float fallback)
{
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback;
}

} // namespace

CNavierStokesDlg::CNavierStokesDlg()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    // The layer alone, rendered once, is the picture that flows.
    m_fUseLayerImage = 1;
    ResetRoles();
}

CNavierStokesDlg::~CNavierStokesDlg() = default;

int CNavierStokesDlg::SetupAdjustmentControls()
{
    const struct {
        int32_t id;
        uint32_t label, unit;
        float min, max;
    } sliders[] = {{kBrushSizeSlider, kStrBrushSize, kStrBrushSizeLabel, kMinBrush, kMaxBrush},
                   {kForceSlider, kStrForce, 0, 0.0f, 1.0f},
                   {kViscositySlider, kStrViscosity, 0, 0.0f, 1.0f}};
    for (const auto& s : sliders) {
        // A unit of 0 in the table means no unit string and becomes -1 for the creator.
        CPV4SliderCreator creator(s.unit ? int32_t(s.unit) : -1, s.unit ? 0 : 1, 1, s.min, s.max, 1);
        creator.m_sLabel = AppString(s.label);
        float value = 0;
        (void)GetControlValue(s.id, value);
        if (const int rc = AddSlider(s.id, creator, value))
            return rc;
    }
    // The fluid moves on while the pane is open.
    if (CWidget* content = Content())
        content->SetHeartbeat(&PanelHeartProc, this);
    // The force's outline follows the pointer over the preview.
    if (CImWidget* view = PreviewView()) {
        m_Outline.Attach(view);
        view->SetMouseMove(&PreviewMove, this);
        view->EnableEvent(CWidget::kEventMouseMove, 1);
    }
    return kErrNone;
}

int CNavierStokesDlg::GetControlValue(int32_t id, float& value)
{
    switch (id) {
    case kBrushSizeSlider:
        value = (m_Info.m_rBrushSize - kMinBrush) / kBrushRange;
        return kErrNone;
    case kForceSlider:
        value = m_Info.m_rForce;
        return kErrNone;
    case kViscositySlider:
        value = m_Info.m_rViscosity;
        return kErrNone;
    default:
        return kErrHandled;
    }
}

int CNavierStokesDlg::HandleControlValueChange(int32_t id, float value)
{
    // Everything below can count on 0..1: a NaN becomes 0, so the brush falls to kMinBrush.
    value = Unit(value, 0.0f);
    if (id == kBrushSizeSlider) {
        m_Info.m_rBrushSize = kBrushRange * value + kMinBrush;
        // The new size shows at once as an outline in the preview's middle.
        const CImage* image = PreviewImage();
        m_Outline.MoveTo(image ? gCPoint{image->Width() / 2, image->Height() / 2} : gCPoint{},
                         m_Info.m_rBrushSize / 2);
    } else if (id == kForceSlider)
        m_Info.m_rForce = value;
    else if (id == kViscositySlider)
        m_Info.m_rViscosity = value;
    // No adjustment is started here, because the heartbeat already steps the fluid and updates the
    // preview.
    return kErrNone;
}

int CNavierStokesDlg::PrepareForShow(int, int, int64_t value)
{
    m_fUseLayerImage = 1;
    if (const int rc = PrepareCommonShow(value, 0))
        return rc;
    const CLayer* layer = AdjustedPaintLayer();
    // Without a paint layer there is no size to make grids from.
    if (!layer)
        return kErrHandled;
    // Grids made for another layer's size start afresh.
    const gCPoint size = CalcVectorMapSize(layer->Width(), layer->Height());
    const gCPoint grid = GridSize();
    // Grids that are still valid and of the right size are kept, so the flow goes on from where
    // the last showing left it. ProcessOK and a received record both clear m_fValid, which forces
    // new grids here.
    if (!m_fValid || !m_pTexture || grid.x != size.x || grid.y != size.y) {
        SetLayerSize(layer->Width(), layer->Height());
        if (const int rc = SetSize(size, 0))
            return rc;
    }
    m_timSimulation.StartTimer();
    m_timStroke.StartTimer();
    m_Outline.Reset();
    ProcessIteration(0);
    return StartAdjustment();
}

int CNavierStokesDlg::StepAndShow()
{
    ProcessIteration(0);
    if (const int rc = UpdatePreviewArea())
        return rc;
    RestartCanvasRefresh();
    return kErrNone;
}

// SetHeartbeat takes a plain function and a user pointer, so this passes the call to the pane. An
// error from the step is dropped.
int CNavierStokesDlg::PanelHeartProc(void* user, CWidget*)
{
    (void)static_cast<CNavierStokesDlg*>(user)->PanelHeart();
    return kErrNone;
}

int CNavierStokesDlg::PanelHeart()
{
    // A heartbeat that arrives while one is still running returns at once, so no step starts
    // inside another. The flag has to be cleared on every way out, which is why errors are
    // gathered in rc instead of returned early.
    if (m_fInHeart)
        return kErrNone;
    m_fInHeart = 1;
    m_Outline.FollowPointer(m_fStroke != 0);
    int rc = kErrNone;
    if (LayerImage() && m_fValid && m_timSimulation.ElapsedMilliSeconds() >= kStepMs) {
        // Restarted before the step, so the step's own time counts towards the next interval.
        m_timSimulation.StartTimer();
        rc = StepAndShow();
    }
    if (rc == kErrNone)
        rc = PreviewHeartbeat();
    m_fInHeart = 0;
    return rc;
}

// Runs a whole stroke: the first dab, then FollowHeldPointer calling MouseMove for each movement.
// After an error the code still falls through to the clean-up, so the stroke flag and the modal
// state don't stay on.
int CNavierStokesDlg::StrokeOnPreview(gCPoint viewPoint)
{
    if (!m_fValid || CDabOutline::PressRefused())
        return kErrNone;
    CImWidget* view = PreviewView();
    CBackdrop* backdrop = view ? view->Backdrop() : nullptr;
    // Remembered so that EndModal is called only if DoModal succeeded.
    const bool modal = backdrop && backdrop->DoModal(view) == kErrNone;
    // The value -1000 marks that there is no previous dab, so the first dab of the stroke carries
    // no motion.
    m_ptLastDab = gCRPoint{-1000.0f, -1000.0f};
    m_timStroke.StartTimer();
    // While this is set, PreviewMove leaves the outline and m_ptLastDab to the stroke, and
    // FollowPointer keeps the pointer hidden even off the preview.
    m_fStroke = 1;
    int rc = MouseMove(viewPoint, CDabOutline::TabletPressure());
    if (rc == kErrNone)
        rc = CPaletteWindow::FollowHeldPointer([&](int dx, int dy) {
            // dx and dy are added to the press point each time, so they are offsets from there and
            // not from the last position.
            return MouseMove(gCPoint{viewPoint.x + dx, viewPoint.y + dy}, CDabOutline::TabletPressure());
        });
    m_fStroke = 0;
    if (modal)
        (void)backdrop->EndModal();
    m_ptLastDab = gCRPoint{-1000.0f, -1000.0f};
    return rc;
}

int CNavierStokesDlg::PreviewMove(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    auto* pane = static_cast<CNavierStokesDlg*>(user);
    if (!pane->m_fStroke) {
        pane->m_Outline.MoveTo(point, pane->m_Info.m_rBrushSize / 2);
        pane->m_ptLastDab = gCRPoint{-1000.0f, -1000.0f};
    }
    return kErrNone;
}

int CNavierStokesDlg::MouseMove(gCPoint viewPoint, float pressure)
{
    gCPoint at;
    (void)PreviewToCanvas(viewPoint, at);
    // Dabs are laid in canvas coordinates, while the outline below stays in the preview's own.
    const gCRPoint position{float(at.x), float(at.y)};
    // The motion is the way from the last dab: from (100, 50) to (104, 47) it is (4, -3).
    const gCRPoint motion = m_ptLastDab.x == -1000.0f
                                ? gCRPoint{}
                                : gCRPoint{position.x - m_ptLastDab.x, position.y - m_ptLastDab.y};
    // A mouse presses fully: the dab is the brush's size.
    const float p = std::isfinite(pressure) ? std::clamp(pressure, 0.0f, 1.0f) : 1.0f;
    // Pressure scales only the part of the size above kMinBrush: 0 gives a radius of kMinBrush /
    // 2, and 1 gives half the brush size.
    const float radius = ((m_Info.m_rBrushSize - kMinBrush) * p + kMinBrush) / 2;
    m_Outline.MoveTo(viewPoint, radius);
    (void)AddDab(position, motion, radius);
    // Each call lays its dab, but the fluid is stepped and shown only once kStepMs has passed, so
    // fast pointer movement doesn't bring a step per dab.
    if (m_timStroke.ElapsedMilliSeconds() >= kStepMs) {
        m_timStroke.StartTimer();
        if (const int rc = StepAndShow())
            return rc;
    }
    m_ptLastDab = position;
    return kErrNone;
}

int CNavierStokesDlg::ProcessOK()
{
    CCanvas* canvas = ActiveCanvas();
    CLayer* layer = AdjustedPaintLayer();
    if (!canvas || !layer)
        return kErrNone;
    // Cleared before the grids shrink, so the heartbeat no longer steps them; it also makes the
    // next showing build new ones. The current texture is left out of the loop because it is
    // copied below.
    m_fValid = 0;
    for (C2DVectorMap* field : {&m_mVelocityA, &m_mVelocityB, m_pPreviousTexture})
        (void)field->SetSize(1, 1);
    C2DVectorMap* texture = m_pTexture;
    void* bits = nullptr;
    if (!texture || !texture->IsValid() || texture->Lock(bits) != kErrNone || !bits)
        return kErrOutOfMemory;
    m_Info.m_nLayerIndex = m_nLayerIndex;
    m_Info.m_nKind = kType;
    m_Info.m_nMapWidth = texture->Width();
    m_Info.m_nMapHeight = texture->Height();
    // Whole rows are counted, with any padding SW() includes.
    const size_t bytes = size_t(texture->SW()) * size_t(texture->Height());
    try {
        m_Info.m_aMap.assign(static_cast<const uint8_t*>(bits), static_cast<const uint8_t*>(bits) + bytes);
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    (void)texture->SetSize(1, 1);
    (void)SetBackboneData(kDataDocumentModified, nullptr, 1);
    // The undo step is made before the apply id is sent below, while the layer still has its old
    // content. With another kind of undo manager no step is made, but the field is applied all the
    // same.
    if (auto* undo = dynamic_cast<CHFMUndoManager*>(canvas->Undo())) {
        uint8_t params[CNavierStokesAdjustInfo::kParamBytes];
        m_Info.PackParams(params);
        (void)undo->ProtectAdjustedLayerNavierStokes(m_nLayerIndex, layer, kApplyID, params, m_Info.m_aMap.data(),
                                                      int32_t(m_Info.m_aMap.size()));
    }
    if (CStrokeRecorder* recorder = CToolBase::m_pRecorder; recorder && recorder->Recording())
        (void)recorder->ScriptNavierStokes(m_Info);
    // The size sent is that of the object itself, not of its map; ProcessDerivedPanelData checks
    // for the same size.
    const int rc = SetBackboneData(int(kApplyID), &m_Info, int64_t(sizeof m_Info));
    m_Info.m_aMap = {};
    return rc;
}

int CNavierStokesDlg::LoadRecordField(const CNavierStokesAdjustInfo& info)
{
    // The record's width and height must agree with its byte count before they are used to size
    // the grid.
    if (!CNavierStokesAdjustInfo::MapFits(info.m_nMapWidth, info.m_nMapHeight, int64_t(info.m_aMap.size())))
        return kErrBadParam;
    if (m_mTextureA.Width() != info.m_nMapWidth || m_mTextureA.Height() != info.m_nMapHeight || !m_mTextureA.IsValid()) {
        // The grid counts as invalid until it is filled, so a failure further down leaves nothing
        // for the heartbeat to step.
        m_fValid = 0;
        if (const int rc = m_mTextureA.SetSize(info.m_nMapWidth, info.m_nMapHeight))
            return rc;
    }
    void* bits = nullptr;
    if (m_mTextureA.Lock(bits) != kErrNone || !bits)
        return kErrOutOfMemory;
    // The smaller of the two sizes keeps the copy inside both the record and the grid.
    std::memcpy(bits, info.m_aMap.data(),
                std::min(info.m_aMap.size(), size_t(m_mTextureA.SW()) * size_t(m_mTextureA.Height())));
    // The field went into m_mTextureA by name, so the roles return to the state the constructor
    // sets before the grids count as valid.
    ResetRoles();
    m_fValid = 1;
    return kErrNone;
}

int CNavierStokesDlg::ProcessDerivedPanelData(int id, const void* data, int64_t value, int set)
{
    if (uint32_t(id) != kApplyID || !set || !data || value != int64_t(sizeof(CNavierStokesAdjustInfo)))
        return kErrNone;
    // ProcessOK sends the address of m_Info, so info can be that very object. The map may
    // therefore be emptied only after LoadRecordField has read it.
    const auto& info = *static_cast<const CNavierStokesAdjustInfo*>(data);
    m_nLayerIndex = info.m_nLayerIndex;
    // A record read back from the undo file keeps to the sliders' ranges.
    m_Info.m_rForce = Unit(info.m_rForce, 1.0f);
    m_Info.m_rViscosity = Unit(info.m_rViscosity, 0.3f);
    m_Info.m_nBrushMode = info.m_nBrushMode;
    // The size is turned into a slider position, clamped and turned back: anything above kMaxBrush
    // becomes kMaxBrush, and a NaN gives kBrushRange * 0.147 + kMinBrush.
    m_Info.m_rBrushSize = kBrushRange * Unit((info.m_rBrushSize - kMinBrush) / kBrushRange, 0.147f) + kMinBrush;
    // Without a canvas, or with a field that doesn't load, nothing is applied, yet the clean-up
    // below runs and the record counts as handled.
    if (ActiveCanvas() && LoadRecordField(info) == kErrNone)
        (void)DoFinalAdjustment();
    // The field was the record's only; the next opening makes new grids.
    (void)m_mTextureA.SetSize(1, 1);
    m_pTexture = nullptr;
    m_fValid = 0;
    m_Info.m_aMap = {};
    return kErrHandled;
}

// A fluid flow travels in its own event with its texture field; a
// "LayerAdjustment" line holds no field and applies nothing.
void CNavierStokesDlg::AddScriptFields(CAdjustmentScriptLine&) const
{
}

int CNavierStokesDlg::ReadScriptFields(const CAdjustmentScriptLine&)
{
    return kErrBadParam;
}
