#pragma once
#include <cstdint>

class CImage;

// The request of a layer export: which layer, the image the canvas makes for
// it (owned and deleted by the requester afterwards; null when nothing could
// be made), and the argument handed on to the renderer: 1 renders the layer
// over opaque paper (0 from the clipboard).
struct SLayerExport {
    int32_t m_nLayer = 0;
    CImage* m_pImage = nullptr;
    int32_t m_nOpaquePaper = 0;
};
