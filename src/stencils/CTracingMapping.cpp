/*
 * Turns the tracing settings and a target size into the 16.16 start and step that X and Y apply to
 * each target pixel. Set refuses empty input before it writes a field, so a failed call leaves the
 * earlier mapping whole.
 */
#include "stencils/CTracingMapping.h"
#include "base/gRound.h"
#include "raster/CImage.h"
#include "stencils/CTracingImageDef.h"
#include <algorithm>
#include <cmath>

bool CTracingMapping::Set(const CTracingImageDef& def, int32_t width, int32_t height, double zoom)
{
    const CImage* image = def.m_pImage.get();
    if (!image || image->Width() <= 0 || image->Height() <= 0 || width <= 0 || height <= 0 || !(zoom > 0))
        return false;
    const int64_t w = image->Width(), h = image->Height();
    m_nImageWidth = int32_t(w);
    m_nImageHeight = int32_t(h);
    m_fWrap = def.m_nFitMode == CTracingImageDef::kTiled;
    const int64_t across = (w << 16) / width, down = (h << 16) / height;
    switch (def.m_nFitMode) {
    case CTracingImageDef::kStretch:
        m_nStepX = across, m_nStepY = down;
        m_nStartX = m_nStartY = 0;
        return true;
    case CTracingImageDef::kFit:
    case CTracingImageDef::kFill: {
        // The larger step shows the whole image; the smaller one covers the whole target.
        const int64_t s = def.m_nFitMode == CTracingImageDef::kFit ? std::max(across, down) : std::min(across, down);
        m_nStepX = m_nStepY = s;
        // Halving the difference centres the image. A 100 x 100 image fitted to 200 x 100 has step
        // 65536 and starts at -50 pixels.
        m_nStartX = ((w << 16) - width * s) / 2;
        m_nStartY = ((h << 16) - height * s) / 2;
        return true;
    }
    default: {
        // The free and tiled modes: the scale's step on the canvas, divided
        // by the zoom on the view; the offset is in canvas pixels.
        const double scale = def.UsedScale();
        const int64_t canvasStep = RoundHalfAway(65536.0 / scale);
        // At least 1, or a huge zoom would round the step to 0.
        const int64_t s = std::max<int64_t>(1, RoundHalfAway(65536.0 / (scale * zoom)));
        m_nStepX = m_nStepY = s;
        m_nStartX = ((w << 16) - width * s) / 2 - int64_t(def.m_ptOffset.x) * canvasStep;
        m_nStartY = ((h << 16) - height * s) / 2 - int64_t(def.m_ptOffset.y) * canvasStep;
        return true;
    }
    }
}
