#pragma once
#include <cstdint>

// What the painting file reader tells the layers it loads: the scale that
// the document is loaded at, the index of the layer being read and the
// version of the file.
struct CLayerLoadContext {
    static float m_rScriptLoadScale;
    // -1 outside the painting file reader.
    static int32_t m_nLoadingLayer;
    static uint32_t m_nUnpersistFileVersion;
    // Set while a painting file opened by the user loads.
    static int32_t m_fProjectLoading;
    // Above 0 while a record from outside the program is read (a paste):
    // its layer may be no wider and no higher than these, and in-process
    // texture addresses in it are ignored.
    static int32_t m_nForeignMaxWidth;
    static int32_t m_nForeignMaxHeight;
    static bool ReadingForeignRecord() { return m_nForeignMaxWidth > 0; }

    // Versions above this keep the canvas paper in the first layer's block.
    static constexpr uint32_t kCanvasPaperVersion = 0x2ffff;

    // The block's paper texture is the canvas's, not the layer's.
    static bool FirstBlockHoldsCanvasPaper()
    {
        return m_nLoadingLayer == 0 && m_nUnpersistFileVersion > kCanvasPaperVersion;
    }
};
