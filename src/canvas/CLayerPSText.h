#pragma once
#include <memory>

#include "formats/gCPsdIO.h"

// What a text layer keeps of a PSD text layer: its rich text, anchor point
// and rotation, and the text block as the file held it, so that a layer
// exported unchanged writes that block back byte for byte.
struct CLayerPSText {
    std::unique_ptr<gCPsdIO::CTextLayerData> m_pData;
};
