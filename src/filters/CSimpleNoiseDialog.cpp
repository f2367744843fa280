/*
 * Runs the settings pane of a noise filter and applies the noise to a rectangle of a layer. The
 * controls read and write one record, m_Info, and a changed control restarts the adjustment. OK
 * sends that record with the apply id; ProcessDerivedPanelData takes such a record, makes it the
 * pane's own and runs the final adjustment. The seed lives outside the record, so preview and
 * result agree only while m_rndSeed stays the same between them.
 */
#include "filters/CSimpleNoiseDialog.h"
#include "base/ErrorCodes.h"
#include "canvas/CLayer.h"
#include "filters/CellAccess.h"
#include "filters/NoiseRows.h"
#include "ui/CPV4Slider.h"

CSimpleNoiseDialog::CSimpleNoiseDialog()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
}

CSimpleNoiseDialog::~CSimpleNoiseDialog() = default;

void CSimpleNoiseDialog::SetInfo(float amount, int gaussian, int monochrome)
{
    m_Info.rAmount = amount;
    m_Info.fGaussian = gaussian ? 1 : 0;
    m_Info.fMonochrome = monochrome ? 1 : 0;
}

void CSimpleNoiseDialog::SetSeed(uint32_t seed)
{
    m_rndSeed.w0 = seed & 0xFFFF;
    m_rndSeed.w1 = seed >> 16;
}

int CSimpleNoiseDialog::SetupAdjustmentControls()
{
    CPV4SliderCreator creator(-1, 0, 1, 0.0f, 100.0f * kMaxSliderAmount, 1);
    // The slider works in fractions of its range: the default amount 0.25 goes in as 0.25 / 4 =
    // 0.0625 and reads as 25 on the scale up to 400.
    if (const int rc = AddSlider(kAmountSlider, creator, m_Info.rAmount / kMaxSliderAmount))
        return rc;
    if (const int rc = AddToggle(kGaussianToggle, m_Info.fGaussian))
        return rc;
    return AddToggle(kMonochromeToggle, m_Info.fMonochrome);
}

int CSimpleNoiseDialog::GetControlValue(int32_t id, float& value)
{
    switch (id) {
    case kAmountSlider:
        value = m_Info.rAmount / kMaxSliderAmount;
        return kErrNone;
    case kGaussianToggle:
        value = float(m_Info.fGaussian);
        return kErrNone;
    case kMonochromeToggle:
        value = float(m_Info.fMonochrome);
        return kErrNone;
    default:
        return kErrHandled;
    }
}

int CSimpleNoiseDialog::HandleControlValueChange(int32_t id, float value)
{
    if (id == kAmountSlider)
        m_Info.rAmount = value * kMaxSliderAmount;
    else if (id == kGaussianToggle)
        m_Info.fGaussian = value == 1.0f ? 1 : 0;
    else if (id == kMonochromeToggle)
        m_Info.fMonochrome = value == 1.0f ? 1 : 0;
    // An id that matches none of the controls changes no setting, yet still restarts the
    // adjustment.
    return StartAdjustment();
}

int CSimpleNoiseDialog::PrepareForShow(int, int, int64_t value)
{
    // The seed is drawn before the common opening, so that a preview started there already uses
    // it.
    m_rndSeed.Randomize();
    m_Info.head.nLayerIndex = int32_t(value);
    return PrepareCommonShow(value, 1);
}

int CSimpleNoiseDialog::ProcessOK()
{
    m_Info.head = SRecordHead{m_nLayerIndex, kType};
    return SendApply(kApplyID, &m_Info, int32_t(sizeof m_Info));
}

int CSimpleNoiseDialog::ProcessDerivedPanelData(int id, const void* data, int64_t value, int set)
{
    // The size has to match exactly, since the cast below reads the bytes as a whole record.
    if (uint32_t(id) != kApplyID || !set || !data || value != int64_t(sizeof(SNoiseAdjustInfo)))
        return kErrNone;
    m_Info = *static_cast<const SNoiseAdjustInfo*>(data);
    m_nLayerIndex = m_Info.head.nLayerIndex;
    (void)DoFinalAdjustment();
    return kErrHandled;
}

int CSimpleNoiseDialog::DoAdjustment(CLayer* destination, CLayer* source, gCRect rect, int)
{
    if (!destination || !source)
        return kErrBadParam;
    if (!ClipToLayer(rect, *source))
        return kErrNone;
    const NoiseRows::SNoise noise =
        NoiseRows::MakeNoise(m_Info.rAmount, Seed(), m_Info.fGaussian, m_Info.fMonochrome);
    return cellaccess::ForEachSpan(destination->m_Cells, source->m_Cells, rect,
                                   [&](const CPaintCell* from, CPaintCell* to, int32_t n, int32_t x, int32_t y) {
                                       NoiseRows::NoiseRow(from, to, n, x, y, noise);
                                   });
}
