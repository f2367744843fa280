#pragma once
#include <cstdint>

#include "base/CPixel.h"

class CImage;
class CImageBase;

// The record the filter host hands the layer manager to lend it a layer for
// a filter run and to end the run. The host fills the in fields; the manager
// writes the out fields at preparation.
struct CPluginFilterTargetInfo {
    // Data handling: what is done to the working pixels before the filter
    // runs, and to the result before it is merged.
    enum EDataHandling : int32_t {
        kCannotFilter = 0,
        kNone = 1,
        kBlackMatte = 2,
        kGreyMatte = 3,
        kWhiteMatte = 4,
        kDefringe = 5,
        kBlackZap = 6,
        kGreyZap = 7,
        kWhiteZap = 8,
        kFillMask = 9,
        kBackgroundZap = 10,
        kForegroundZap = 11,
    };

    int32_t m_nLayerIndex = 0;     // in
    int32_t m_nHostField = 0;
    int32_t m_nFilterIdentity = 0;
    int32_t m_fKeepPixels = 1;     // in: the layer's pixels go into the working memory too
    int32_t m_nDataHandling = kNone; // in
    int32_t m_fColourOnly = 0;     // in: a 24-bit working image
    int32_t m_fAutoMask = 0;       // in at the end: through the selection
    int32_t m_fPlanar = 0;         // in at the end: the working memory holds planes
    int32_t m_nWidth = 0;          // out; at the end below 1: the run was cancelled
    int32_t m_nHeight = 0;
    int32_t m_nBitsPerPixel = 0;   // out: 32, also for a 24-bit working image
    int32_t m_nBitsPerChannel = 0; // out: 8
    int32_t m_aHostFields[2] = {};
    int32_t m_fSelectionPresent = 0; // out
    int32_t m_nResolution = 0;       // out: pixels per inch
    CPixel m_pxForeground;           // out: the current colour
    CPixel m_pxBackground;           // out: the paper colour
    CImage* m_pSourceImage = nullptr;      // out: the layer's pixels, red, green, blue, alpha bytes
    CImageBase* m_pWorkingImage = nullptr; // out: what the filter changes
};
