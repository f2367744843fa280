// The canvas and its layer list as the lit renderer reads them.
#include "canvas/CCanvasRenderSource.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImage8.h"
#include <algorithm>

namespace {

// The gamma the stroke in progress is blended with.
constexpr double kTransitGamma = 1.7;
// The backbone's current colour (a pixel) and metallicity.
constexpr int kIdPrimaryPixel = int(0xFF001196);
// Read into a float, while the pixel's data is read into a 32-bit integer. The type must fit the
// id, because the query gets only an address and a byte count.
constexpr int kIdMetallic = int(0xFF001081);

} // namespace

// --- The canvas --------------------------------------------------------------------

CCanvasRenderSource::CCanvasRenderSource(CCanvas& canvas) : CLayerStackCanvas(canvas.LayerManager()), m_Canvas(canvas) {}

// Starts from opaque black without metal. The query results are not checked, so these values stand
// wherever a query writes nothing.
STransitPaint CCanvasRenderSource::TransitPaint() const
{
    uint32_t pixel = 0xFF000000u;
    float metallic = 0;
    gCCmdTarget::GetBackboneData(kIdPrimaryPixel, &pixel, sizeof pixel);
    gCCmdTarget::GetBackboneData(kIdMetallic, &metallic, sizeof metallic);
    return STransitPaint::Of(CPixel(pixel), metallic);
}

// The size is read from the canvas at each call and not kept here, so a resized canvas needs no
// new source.
int32_t CCanvasRenderSource::Width() const
{
    return m_Canvas.Width();
}

int32_t CCanvasRenderSource::Height() const
{
    return m_Canvas.Height();
}

const CPixel::CGammaTable& CCanvasRenderSource::Gamma() const
{
    // Built once, on the first call, and shared by all canvases. The returned reference stays
    // valid until the program ends.
    static const CPixel::CGammaTable table = [] {
        CPixel::CGammaTable t;
        t.SetGamma(kTransitGamma);
        return t;
    }();
    return table;
}

// Gathers the paper settings afresh at each call. The images and the grain are passed as plain
// pointers, so the result owns none of them and must not outlive the layer manager's paper.
SRenderPaper CCanvasRenderSource::Paper() const
{
    const CLayerManager& paper = m_Canvas.LayerManager();
    SRenderPaper out;
    out.m_pxColour = paper.m_PaperColour;
    out.m_rOpacity = paper.m_rPaperOpacity;
    out.m_rMetallic = paper.m_rPaperReflect;
    if (CImage8* grain = paper.m_pPaperTexture.get()) {
        void* bits = nullptr;
        // The grain's fields are filled together, and only when the lock yields bits. Otherwise
        // they keep the defaults of SRenderPaper, so a size never comes without its pixels.
        if (grain->Lock(bits) == kErrNone && bits) {
            out.m_pGrain = static_cast<const uint8_t*>(bits);
            out.m_nGrainWidth = grain->Width();
            out.m_nGrainHeight = grain->Height();
            out.m_nGrainRowBytes = grain->RowBytes();
            out.m_rGrainScale = paper.m_rPaperScale;
            out.m_rGrainStrength = paper.m_rPaperDepth;
            out.m_rGrainOffsetX = paper.m_PaperOffset.x;
            out.m_rGrainOffsetY = paper.m_PaperOffset.y;
        }
    }
    const CColouredPaperInfo& coloured = paper.m_ColouredPaper;
    // Null when no image is set or when it is not a CImage. The scale, offsets and strength are
    // copied in either case, so the pointer is what tells whether there is an image.
    out.m_pColoured = dynamic_cast<CImage*>(coloured.m_pImage);
    out.m_pColouredHalf = paper.ColouredPaperSmall();
    out.m_rColouredScale = coloured.m_rScale;
    out.m_rColouredOffsetX = coloured.m_rOffsetX;
    out.m_rColouredOffsetY = coloured.m_rOffsetY;
    out.m_rColouredOpacity = coloured.m_rStrength;
    return out;
}

int32_t CCanvasRenderSource::LightingOn() const
{
    return m_Canvas.m_fLighting;
}

// Writes the canvas's own flag, so a value set during a render stays in force after it until
// someone sets it back.
void CCanvasRenderSource::SetLightingOn(int32_t on)
{
    m_Canvas.m_fLighting = on;
}

float CCanvasRenderSource::ReliefDepth() const
{
    return m_Canvas.m_rLightParameter;
}

float CCanvasRenderSource::LightAngle() const
{
    return m_Canvas.m_rLightAngle;
}

// Either flag is enough to apply the mask. With both off the result is null, whatever mask image
// the canvas may still hold.
CImage16* CCanvasRenderSource::Mask()
{
    return m_Canvas.m_fStencilMask || m_Canvas.m_fHasSelectionMask ? m_Canvas.MaskImage() : nullptr;
}

CImage* CCanvasRenderSource::SparkleMap()
{
    return m_Canvas.SparkleImageA();
}

CImage* CCanvasRenderSource::FilteredSparkleMap()
{
    return m_Canvas.SparkleImageB();
}

// The range is the canvas's own, not a copy: changes made through the setters below show in these
// readers at once.
int32_t CCanvasRenderSource::FirstRow() const
{
    return m_Canvas.FirstRow();
}

int32_t CCanvasRenderSource::LastRow() const
{
    return m_Canvas.LastRow();
}

int32_t CCanvasRenderSource::MinColumn() const
{
    return m_Canvas.MinColumn();
}

int32_t CCanvasRenderSource::MaxColumn() const
{
    return m_Canvas.MaxColumn();
}

void CCanvasRenderSource::RowSpan(int32_t row, int32_t& x0, int32_t& x1) const
{
    m_Canvas.RowSpan(row, x0, x1);
}

// The same reset that InvalidateAndRender makes before adding its rectangle, so a pending area
// that has not been rendered yet is lost here.
void CCanvasRenderSource::ResetRange()
{
    m_Canvas.ResetInvLut();
}

void CCanvasRenderSource::SetStartEndColumn(int32_t row, int32_t x0, int32_t x1)
{
    m_Canvas.SetStartEndColumn(row, x0, x1);
}

void CCanvasRenderSource::AddMinMaxX(int32_t x0, int32_t x1)
{
    m_Canvas.AddMinMaxX(x0, x1);
}

void CCanvasRenderSource::SetStartEndRow(int32_t y0, int32_t y1)
{
    m_Canvas.SetStartEndRow(y0, y1);
}
