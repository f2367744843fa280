// The canvas's colour sampling: the sampler's settings, a sample of the
// composite at a canvas point, and the current colour made from it.
#include "app/BackboneRecords.h"
#include "canvas/CCanvasRenderSource.h"
#include "canvas/CCanvasSampler.h"
#include "canvas/CStrokeTool.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCell.h"
#include "raster/CColourSpace.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidget.h"
#include <cmath>

namespace {

// Turns a point of the painting into a colour and, where asked, into the application's current
// colour. ReadSampler gathers the sampler tool's settings into an SSampler, SampleCell has the
// renderer sample one point or a square with them, and TakeSample writes the result to the
// backbone. The two functions that return a pixel leave the current colour alone, while
// SampleColourAtCanvasPoint changes it. Without a renderer there is nothing to sample, and a fixed
// colour or a default cell comes back.
enum : int {
    kIdGetTool = int(0xFF001117),
    kIdSetting = int(0xFF001078),
    kIdMetallic = int(0xFF001081),
    kIdPrimaryRGB = int(0xFF001193),
    kIdPrimaryHLS = int(0xFF001194),
};
// The sampler's settings.
enum : uint32_t {
    kPropActiveOnly = 3000000068u,
    kPropSampleLit = 3000000069u,
    kPropSize = 3000000100u,
    kPropHue = 150183,
    kPropLightness = 150184,
    kPropSaturation = 150185,
    kPropMetal = 150186,
};
// The sampled square's side per unit of the sampler's size.
constexpr float kAreaPerSize = 49.0f;

struct SSettingRecord {
    uint32_t nId = 0;
    float rValue = 0;
};

// The tool answers in place, in the record's rValue. That starts at 0, so a setting the tool
// leaves alone reads as 0, and as off through Flag.
float Setting(CStrokeTool& tool, uint32_t id)
{
    SSettingRecord record{id, 0};
    tool.ProcessData(kIdSetting, &record, sizeof record, 0);
    return record.rValue;
}

int32_t Flag(CStrokeTool& tool, uint32_t id) { return Setting(tool, id) != 0 ? 1 : 0; }

} // namespace

void SetCurrentColourRGB(CPixel colour)
{
    float rgb[3] = {float(colour.Red()) / 255.0f, float(colour.Green()) / 255.0f, float(colour.Blue()) / 255.0f};
    gCCmdTarget::SetBackboneData(kIdPrimaryRGB, rgb, sizeof rgb);
}

CCanvas::SSampler CCanvas::ReadSampler() const
{
    SSampler sampler;
    // The request's tool starts as null, so when no stroke tool comes back the cast below gives
    // null and the defaults of SSampler stand.
    SToolRequest request{CStrokeTool::kTypeSampler, 0, nullptr};
    GetBackboneData(kIdGetTool, &request, sizeof request);
    if (auto* tool = dynamic_cast<CStrokeTool*>(request.pTool)) {
        sampler.pTool = tool;
        sampler.fActiveOnly = Flag(*tool, kPropActiveOnly);
        sampler.fLit = Flag(*tool, kPropSampleLit);
        sampler.parts = CSampledColour{Flag(*tool, kPropHue), Flag(*tool, kPropLightness),
                                       Flag(*tool, kPropSaturation), Flag(*tool, kPropMetal)};
        const float size = Setting(*tool, kPropSize);
        // A size that is not finite counts as 0, because converting it to an integer below would
        // be undefined.
        const float area = std::isfinite(size) ? std::clamp(size, 0.0f, 100.0f) * kAreaPerSize : 0.0f;
        // Setting the lowest bit makes the side odd and at least 1, so the square has a middle
        // pixel: size 0 gives 1, size 0.5 gives 24.5, cut to 24 and raised to 25, and size 100
        // gives 4901.
        sampler.nArea = int32_t(area) | 1;
    }
    // This also covers the defaults, so fLit is never set on an unlit canvas.
    sampler.fLit = sampler.fLit && m_fLighting;
    return sampler;
}

CPaintCell CCanvas::SampleCell(const SSampler& sampler, gCRPoint point, int32_t area)
{
    if (!m_pRenderer)
        return CPaintCell{};
    if (area <= 1)
        return m_pRenderer->SamplePoint(CanvasImage(), RenderSource(), point.x, point.y, sampler.fActiveOnly,
                                        sampler.fLit);
    return m_pRenderer->SampleArea(CanvasImage(), RenderSource(), point.x, point.y, sampler.fActiveOnly,
                                   sampler.fLit, area);
}

void CCanvas::TakeSample(const SSampler& sampler, const CPaintCell& cell)
{
    // A fully transparent sample has no colour to give, so the current one stays.
    if (cell.Alpha() == 0)
        return;
    const CPixel colour = cell.Colour();
    const CSampledColour& parts = sampler.parts;
    if (parts.TakesWholeColour())
        SetCurrentColourRGB(colour);
    else {
        float sample[3] = {}, current[3] = {};
        CColourSpace::RGBtoHLS(float(colour.Red()) / 255.0f, float(colour.Green()) / 255.0f,
                               float(colour.Blue()) / 255.0f, sample[0], sample[1], sample[2]);
        // Merge works on current in place: it is loaded first and written back whole, so that the
        // parts the sampler does not take can keep their present values.
        GetBackboneData(kIdPrimaryHLS, current, sizeof current);
        parts.Merge(sample, current);
        SetBackboneData(kIdPrimaryHLS, current, sizeof current);
    }
    // The metal is taken from an unlit sample only, and is divided by 255: 51 becomes 0.2.
    if (!sampler.fLit && parts.m_fMetal) {
        float metal = float(cell.m_nMetallic) / 255.0f;
        SetBackboneData(kIdMetallic, &metal, sizeof metal);
    }
}

CPixel CCanvas::SampleCanvasAtPoint(gCPoint point)
{
    if (!m_pRenderer)
        return CPixel(0xFF000000u);
    const SSampler sampler = ReadSampler();
    CTabletPoint view;
    view.x = float(point.x), view.y = float(point.y);
    UnTranslate(view);
    gCPoint pixel{int32_t(std::lround(view.x)), int32_t(std::lround(view.y))};
    CBackdrop* backdrop = m_pCanvasWidget ? m_pCanvasWidget->Backdrop() : nullptr;
    if (backdrop)
        m_pCanvasWidget->LocalToBackdrop(pixel);
    // The bounds stop one pixel short of the far edges: at a width of 100, x may be 0 to 98.
    // Beyond them, or where another widget covers the canvas, the backdrop gives the colour.
    const bool inside = point.x >= 0 && point.x < m_nWidth - 1 && point.y >= 0 && point.y < m_nHeight - 1;
    if (inside && backdrop && backdrop->WidgetAtPoint(pixel) == m_pCanvasWidget)
        return SampleCell(sampler, gCRPoint{float(point.x), float(point.y)}, 1).Colour();
    return backdrop ? backdrop->GetColourAtPoint(pixel) : CPixel(0xFF000000u);
}

int CCanvas::SampleColourAtCanvasPoint(gCRPoint point)
{
    // The test is negated as a whole so that a NaN coordinate, which fails every comparison, is
    // turned away too. A point outside is no error.
    if (!(point.x >= 0 && point.x < float(m_nWidth - 1) && point.y >= 0 && point.y < float(m_nHeight - 1)))
        return kErrNone;
    SSampler sampler = ReadSampler();
    // Default parts replace the user's choice of parts; the layer and lighting settings still
    // apply.
    sampler.parts = CSampledColour{};
    TakeSample(sampler, SampleCell(sampler, point, 1));
    return kErrNone;
}

CPixel CCanvas::SampleColourFromLayersWithAlpha(gCPoint point, int allLayers)
{
    CBackdrop* backdrop = m_pCanvasWidget ? m_pCanvasWidget->Backdrop() : nullptr;
    if (!m_pRenderer || !backdrop || backdrop->WidgetAtPoint(point) != m_pCanvasWidget)
        return CPixel(0);
    gCPoint local = point;
    m_pCanvasWidget->BackdropToLocal(local);
    CTabletPoint at;
    at.x = float(local.x), at.y = float(local.y);
    Translate(at);
    if (!(at.x >= 0 && at.x < float(m_nWidth) && at.y >= 0 && at.y < float(m_nHeight)))
        return CPixel(0);
    SSampler sampler;
    sampler.fActiveOnly = allLayers ? 0 : 1;
    sampler.fLit = 0;
    // The paper does not count as a colour here.
    const float paperOpacity = m_LayerManager.m_rPaperOpacity;
    // The opacity belongs to the shared layer manager, so it is changed for this one sample and
    // put back right after. A return added in between would leave the painting without its paper.
    m_LayerManager.m_rPaperOpacity = 0;
    const CPaintCell cell = SampleCell(sampler, gCRPoint{at.x, at.y}, 1);
    m_LayerManager.m_rPaperOpacity = paperOpacity;
    return cell.Alpha() ? cell.Colour() : CPixel(0);
}
