#pragma once
#include <cstdint>

#include "base/gCGeometry.h"

// What a layer transform reads of the transform tools: the move tool's
// transform mode (0 plain, otherwise corners) and whether transforms follow
// the document's perspective, both asked of the backbone (0 when nobody answers).
struct SXFormSettings {
    static constexpr int kDataTransformMode = int(0xff0011ab);
    static constexpr int kDataXformWithPerspective = int(0xff0011ad);

    int32_t m_nMode = 0;
    int32_t m_fPerspective = 0;

    static SXFormSettings Read();
};

// The translation that shows the content of the bounds turned by rotation
// turns and scaled by (sx, sy) about the bounds' centre (mirrored when asked),
// then moved by the offset, as the dynamic transform takes it (relative to
// the canvas's centre).
gCRPoint XFormPreviewTranslation(gCPoint canvasSize, const gCRRect& bounds, float rotation, float sx, float sy,
                                 int32_t mirrorX, int32_t mirrorY, gCRPoint offset);
