// The warp pane: its controls, its opening on a layer, and the accept road
// that applies the vector map to the layer with one undo step.
#include "filters/CWarpDlg.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasUndo.h"
#include "canvas/CLayer.h"
#include "tools/CStrokeRecorder.h"
#include "tools/CToolBase.h"
#include "ui/CPV4Slider.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kStrMove = 122135u, kStrExpand = 122136u, kStrSwirl = 122137u;

// A control value from outside kept in 0..1; not a number gives the fallback.
float Unit(float v, float fallback)
{
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback;
}

// A record's setting kept in its range; not a number gives the default.
float Limited(float v, float low, float high, float fallback)
{
    return std::isfinite(v) ? std::clamp(v, low, high) : fallback;
}

} // namespace

CWarpDlg::CWarpDlg()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    m_Info.m_nLayerIndex = -1;
    m_Info.m_nKind = kType;
    // A warp reads cells that the same final pass overwrites.
    m_fCopySource = 1;
}

CWarpDlg::~CWarpDlg() = default;

int CWarpDlg::SetSize(gCPoint size)
{
    m_fMapValid = 0;
    const gCPoint map = CalcVectorMapSize(size);
    if (const int rc = m_tmVectorMap.SetSize(map.x, map.y))
        return rc;
    m_fMapValid = 1;
    return kErrNone;
}

int CWarpDlg::SetupAdjustmentControls()
{
    const struct {
        int32_t id;
        uint32_t label, unit;
        float min, max;
    } sliders[] = {{kBrushSizeSlider, 0, kStrBrushSizeLabel, kMinBrush, kMinBrush + kBrushRange},
                   {kMoveSlider, kStrMove, 0, 0.0f, 1.0f},
                   {kExpandSlider, kStrExpand, 0, -1.0f, 1.0f},
                   {kSwirlSlider, kStrSwirl, 0, -1.0f, 1.0f},
                   {kSoftnessSlider, 0, 0, 0.0f, 1.0f}};
    for (const auto& s : sliders) {
        CPV4SliderCreator creator(s.unit ? int32_t(s.unit) : -1, s.unit ? 0 : 1, 1, s.min, s.max, 1);
        creator.m_sLabel = AppString(s.label ? s.label : uint32_t(s.id));
        float value = 0;
        (void)GetControlValue(s.id, value);
        if (const int rc = AddSlider(s.id, creator, value))
            return rc;
    }
    if (const int rc = AddToggle(kReverseToggle, m_fReverse))
        return rc;
    if (CImWidget* view = PreviewView()) {
        m_Outline.Attach(view);
        // The outline follows the pointer over the preview.
        view->SetMouseMove(&PreviewMove, this);
        view->EnableEvent(CWidget::kEventMouseMove, 1);
    }
    if (CWidget* content = Content())
        content->SetHeartbeat(&PanelHeartProc, this);
    return kErrNone;
}

int CWarpDlg::GetControlValue(int32_t id, float& value)
{
    switch (id) {
    case kBrushSizeSlider:
        value = (m_Info.m_rBrushSize - kMinBrush) / kBrushRange;
        return kErrNone;
    case kMoveSlider:
        value = m_Info.m_rMove;
        return kErrNone;
    case kExpandSlider:
        value = (m_Info.m_rExpand + 1) / 2;
        return kErrNone;
    case kSwirlSlider:
        value = (m_Info.m_rSwirl + 1) / 2;
        return kErrNone;
    case kSoftnessSlider:
        value = 1 - m_Info.m_rHardness;
        return kErrNone;
    case kReverseToggle:
        value = m_fReverse ? 1.0f : 0.0f;
        return kErrNone;
    default:
        return kErrHandled;
    }
}

int CWarpDlg::HandleControlValueChange(int32_t id, float value)
{
    const float v = Unit(value, 0.0f);
    switch (id) {
    case kBrushSizeSlider: {
        m_Info.m_rBrushSize = kBrushRange * v + kMinBrush;
        // The new size shows at once as an outline in the preview's middle.
        const CImage* image = PreviewImage();
        const gCPoint middle = image ? gCPoint{image->Width() / 2, image->Height() / 2} : gCPoint{};
        m_Outline.MoveTo(middle, m_Info.m_rBrushSize / 2);
        m_ptPrevious = middle;
        break;
    }
    case kMoveSlider:
        m_Info.m_rMove = v;
        break;
    case kExpandSlider:
        m_Info.m_rExpand = 2 * v - 1;
        break;
    case kSwirlSlider:
        m_Info.m_rSwirl = 2 * v - 1;
        break;
    case kSoftnessSlider:
        m_Info.m_rHardness = 1 - v;
        break;
    case kReverseToggle:
        m_fReverse = value != 0 ? 1 : 0;
        break;
    default:
        break;
    }
    return kErrNone;
}

int CWarpDlg::PrepareForShow(int, int, int64_t value)
{
    if (const int rc = PrepareCommonShow(value, 0))
        return rc;
    CLayer* layer = AdjustedPaintLayer();
    if (!layer)
        return kErrHandled;
    const gCPoint size{layer->Width(), layer->Height()};
    // A map kept from a cancelled showing goes on with the warp; one made
    // for another size starts afresh.
    if (!m_fMapValid || m_tmVectorMap.Width() != size.x || m_tmVectorMap.Height() != size.y)
        if (const int rc = SetSize(size))
            return rc;
    if (const int rc = MakeRestoreButton())
        return rc;
    m_fStroke = 0;
    m_Outline.Reset();
    m_ptLastDab = gCRPoint{kNoDab, kNoDab};
    // A warp kept from before shows at once.
    if (const int rc = UpdatePreviewArea())
        return rc;
    return kErrNone;
}

int CWarpDlg::ProcessOK()
{
    CCanvas* canvas = ActiveCanvas();
    CLayer* layer = AdjustedPaintLayer();
    if (!canvas || !layer)
        return kErrNone;
    m_fMapValid = 0;
    m_Info.m_nLayerIndex = m_nLayerIndex;
    m_Info.m_nKind = kType;
    m_Info.m_nMapWidth = m_tmVectorMap.Width();
    m_Info.m_nMapHeight = m_tmVectorMap.Height();
    gCMemFile block;
    if (const int rc = m_tmVectorMap.WriteData(block))
        return rc;
    (void)m_tmVectorMap.SetSize(1, 1);
    (void)SetBackboneData(kDataDocumentModified, nullptr, 1);
    if (CCanvasUndo* undo = canvas->Undo()) {
        uint8_t params[CWarpAdjustInfo::kParamBytes];
        m_Info.PackParams(params);
        (void)undo->ProtectAdjustedLayerWarp(m_nLayerIndex, layer, kApplyID, params, block.Data(),
                                             int32_t(block.Length()));
    }
    // The step is taken: a warp tool that hears the record takes none again.
    CWarpAdjustInfo record = m_Info;
    record.m_pData = &block;
    record.m_fAlreadyRecorded = 1;
    m_fOwnApply = 1;
    const int rc = SetBackboneData(int(kApplyID), &record, int64_t(sizeof record));
    m_fOwnApply = 0;
    return rc;
}


int CWarpDlg::ProcessDerivedPanelData(int id, const void* data, int64_t value, int set)
{
    if (uint32_t(id) != kApplyID || !set || !data || value != int64_t(sizeof(CWarpAdjustInfo)))
        return kErrNone;
    const auto& record = *static_cast<const CWarpAdjustInfo*>(data);
    m_nLayerIndex = record.m_nLayerIndex;
    // A record from an undo file or a script keeps to the controls' ranges.
    m_Info.m_nLayerIndex = record.m_nLayerIndex;
    m_Info.m_rMove = Limited(record.m_rMove, 0, 1, 0.5f);
    m_Info.m_rSwirl = Limited(record.m_rSwirl, -1, 1, 0);
    m_Info.m_rExpand = Limited(record.m_rExpand, -1, 1, 0);
    m_Info.m_rHardness = Limited(record.m_rHardness, 0, 1, 0.5f);
    m_Info.m_rBrushSize = Limited(record.m_rBrushSize, kMinBrush, kMinBrush + kBrushRange, 40.0f);
    m_Info.m_fAlreadyRecorded = record.m_fAlreadyRecorded;
    int rc = record.ReadMap(m_tmVectorMap);
    // A malformed map leaves the layer as it was.
    if (rc == kErrNone && ActiveCanvas())
        rc = DoFinalAdjustment();
    (void)m_tmVectorMap.SetSize(1, 1);
    m_fMapValid = 0;
    if (rc == kErrNone && m_fOwnApply)
        if (CStrokeRecorder* recorder = CToolBase::m_pRecorder; recorder && recorder->Recording())
            (void)recorder->ScriptWarp(record);
    return rc == kErrNone ? int(kErrHandled) : rc;
}

// A warp travels in its own event with its vector map; a "LayerAdjustment"
// line holds no map and applies nothing.
void CWarpDlg::AddScriptFields(CAdjustmentScriptLine&) const
{
}

int CWarpDlg::ReadScriptFields(const CAdjustmentScriptLine&)
{
    return kErrBadParam;
}
