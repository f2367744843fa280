/*
 * Adjusts a layer's colours from six settings, either cell by cell or by turning the rendered
 * layer image into flat paint. The controls write m_Params and m_fUseLayerImage and then call
 * StartAdjustment. ProcessOK packs those values into a record for the apply id, and
 * ProcessDerivedPanelData unpacks such a record into the same members before it calls
 * DoFinalAdjustment. DoAdjustment reads its settings from these members alone, so they must be set
 * before an adjustment starts.
 */
#include "filters/CContrastDlg.h"
#include "app/CColourHi.h"
#include "base/ErrorCodes.h"
#include "canvas/CLayer.h"
#include "filters/CellAccess.h"
#include "ui/CPV4Slider.h"
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// A value from a record keeps to the sliders' range.
float SliderRange(float v)
{
    // std::clamp would let a NaN through, so a value that isn't finite becomes 0, the setting that
    // changes nothing; 1.7 becomes 1.
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

} // namespace

CContrastDlg::CContrastDlg()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
}

CContrastDlg::~CContrastDlg() = default;

int CContrastDlg::SetupAdjustmentControls()
{
    const int32_t sliders[] = {kBrightnessSlider, kContrastSlider, kHueSlider, kSaturationSlider};
    for (const int32_t id : sliders) {
        CPV4SliderCreator creator(-1, 0, 1, -100.0f, 100.0f, 1);
        creator.m_fCentred = 1;
        // Parameters run from -1 to 1 and slider positions from 0 to 1: 0 gives 0.5, the middle,
        // and -0.5 gives 0.25. The pointer needs no null check because SliderValue has a case for
        // all four ids.
        if (const int rc = AddSlider(id, creator, (*SliderValue(id) + 1) / 2))
            return rc;
    }
    // Tab in a value field moves round the four sliders.
    for (size_t i = 0; i < std::size(sliders); ++i) {
        auto* slider = dynamic_cast<CPV4Slider*>(GetControl(sliders[i]));
        if (!slider)
            continue;
        // The links need all four sliders to exist, hence a second loop. The modulo closes the
        // ring: for i = 0 the next is slider 1 and the previous is (0 + 4 - 1) % 4 = 3.
        slider->m_pNextControl = GetControl(sliders[(i + 1) % std::size(sliders)]);
        slider->m_pPrevControl = GetControl(sliders[(i + std::size(sliders) - 1) % std::size(sliders)]);
    }
    if (const int rc = AddToggle(kFlattenToggle, 0))
        return rc;
    return AddToggle(kColourizeToggle, 0);
}

// Null means the id is not a slider; the two value methods below rely on that to go on to the
// toggles.
float* CContrastDlg::SliderValue(int32_t id)
{
    switch (id) {
    case kBrightnessSlider:
        return &m_Params.rBrightness;
    case kContrastSlider:
        return &m_Params.rContrast;
    case kSaturationSlider:
        return &m_Params.rSaturation;
    case kHueSlider:
        return &m_Params.rHueShift;
    default:
        return nullptr;
    }
}

int CContrastDlg::GetControlValue(int32_t id, float& value)
{
    if (const float* v = SliderValue(id)) {
        value = (*v + 1) / 2;
        return kErrNone;
    }
    if (id == kFlattenToggle || id == kColourizeToggle) {
        value = float(id == kFlattenToggle ? m_fUseLayerImage : m_Params.fColourize);
        return kErrNone;
    }
    return kErrHandled;
}

int CContrastDlg::HandleControlValueChange(int32_t id, float value)
{
    // The inverse of the mapping in GetControlValue: position 0.75 gives 2 * 0.75 - 1 = 0.5.
    if (float* v = SliderValue(id))
        *v = 2 * value - 1;
    else if (id == kFlattenToggle)
        m_fUseLayerImage = value == 1.0f ? 1 : 0;
    else if (id == kColourizeToggle)
        m_Params.fColourize = value == 1.0f ? 1 : 0;
    return StartAdjustment();
}

int CContrastDlg::PrepareForShow(int, int, int64_t value)
{
    // The reset on the next line would lose the colourize hue, which must survive as the fallback
    // when the backbone gives no current colour.
    const float hue = m_Params.rColourizeHue;
    m_Params = ColourAdjust::SParams{};
    m_Params.rColourizeHue = hue;
    m_fUseLayerImage = 0;
    CColourHi::CColourPoint colour;
    colour.h = hue;
    if (GetBackboneData(kDataMainColour, &colour, sizeof colour) == kErrNone)
        m_Params.rColourizeHue = colour.h;
    // Every value is 0: the first view shows the layer unchanged.
    return PrepareCommonShow(value, 0);
}

int CContrastDlg::ProcessOK()
{
    SContrastAdjustInfo info;
    info.head = SRecordHead{m_nLayerIndex, kType};
    info.rContrast = m_Params.rContrast;
    info.rBrightness = m_Params.rBrightness;
    info.rSaturation = m_Params.rSaturation;
    info.rHueShift = m_Params.rHueShift;
    info.fFlatten = m_fUseLayerImage;
    info.fColourize = m_Params.fColourize;
    return SendApply(kApplyID, &info, int32_t(sizeof info));
}

int CContrastDlg::ProcessDerivedPanelData(int id, const void* data, int64_t value, int set)
{
    // A hidden pane skips colour changes without losing them, since PrepareForShow asks for the
    // current colour again.
    if (id == kDataColourRecord && set && data && value >= int64_t(sizeof(CColourHi)) && Visible()) {
        m_Params.rColourizeHue = static_cast<const CColourHi*>(data)->m_cPrimary.h;
        (void)StartAdjustment();
        return kErrNone;
    }
    // The data is read as a SContrastAdjustInfo below, so a record of any other size is left
    // alone.
    if (uint32_t(id) != kApplyID || !set || !data || value != int64_t(sizeof(SContrastAdjustInfo)))
        return kErrNone;
    const auto* info = static_cast<const SContrastAdjustInfo*>(data);
    m_nLayerIndex = info->head.nLayerIndex;
    m_Params.rContrast = SliderRange(info->rContrast);
    m_Params.rBrightness = SliderRange(info->rBrightness);
    m_Params.rSaturation = SliderRange(info->rSaturation);
    m_Params.rHueShift = SliderRange(info->rHueShift);
    // Any nonzero flag in the record counts as 1, the value the toggles use.
    m_Params.fColourize = info->fColourize ? 1 : 0;
    m_fUseLayerImage = info->fFlatten ? 1 : 0;
    (void)DoFinalAdjustment();
    // The record counts as handled whatever DoFinalAdjustment returns.
    return kErrHandled;
}

int CContrastDlg::DoAdjustment(CLayer* destination, CLayer* source, gCRect rect, int)
{
    if (!destination || !source)
        return kErrBadParam;
    if (!ClipToLayer(rect, *source))
        return kErrNone;
    if (m_fUseLayerImage)
        return FlattenRect(*destination, *source, rect, m_Params);
    const ColourAdjust::STables tables = ColourAdjust::MakeTables(m_Params);
    return cellaccess::ForEachSpan(destination->m_Cells, source->m_Cells, rect,
                                   [&](const CPaintCell* from, CPaintCell* to, int32_t n, int32_t, int32_t) {
                                       ColourAdjust::AdjustRow(from, to, n, tables);
                                   });
}

// The lit look becomes flat paint: every visible pixel of the layer image
// writes its adjusted colour with no height, gloss or metal.
int CContrastDlg::FlattenRect(CLayer& destination, CLayer& source, const gCRect& rect,
                              const ColourAdjust::SParams& params)
{
    CImage* image = LayerImage();
    // The image is addressed with the layer's own x and y below, so its size must equal the
    // destination's.
    if (!image || !image->IsValid() || image->Width() != destination.Width() ||
        image->Height() != destination.Height())
        return kErrBadParam;
    void* bits = nullptr;
    // The result of Lock is dropped; the pointer alone decides whether the image can be read.
    if ((void)image->Lock(bits), !bits)
        return kErrOutOfMemory;
    const ColourAdjust::STables tables = ColourAdjust::MakeTables(params);
    // One row's worth of cells, reused for each y; index 0 stands for x = rect.left.
    std::vector<CPaintCell> flat(size_t(rect.right - rect.left));
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        // SW() is the row step in bytes, so the offset is added to a byte pointer, in 64 bits to
        // keep a large image from overflowing it.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(bits) + int64_t(y) * image->SW());
        for (size_t i = 0; i < flat.size(); ++i)
            flat[i] = CPaintCell{row[rect.left + int32_t(i)], 0, 0, 0};
        ColourAdjust::AdjustRow(flat.data(), flat.data(), int32_t(flat.size()), tables);
        for (int32_t x = rect.left; x < rect.right; ++x) {
            // A clear pixel leaves the cell as the layer has it.
            const CPaintCell cell = row[x] >> 24 ? flat[size_t(x - rect.left)] : cellaccess::Read(source.m_Cells, x, y);
            // An empty cell passes 0 here and may get null back, which is no error as there is
            // nothing to store. If a cell does come back, the empty value overwrites what it held.
            // For a painted cell null is a failure.
            CPaintCell* to = cellaccess::At(destination.m_Cells, x, y, cell.IsEmpty() ? 0 : 1);
            if (to)
                *to = cell;
            else if (!cell.IsEmpty())
                return kErrOutOfMemory;
        }
    }
    return kErrNone;
}
