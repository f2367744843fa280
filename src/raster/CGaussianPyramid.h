#pragma once
#include <cstdint>

#include "base/gCBaseObject.h"
#include "base/gCGeometry.h"

class CImageBase;
class CImNavBase;

// Successively halved, low-pass filtered copies of an 8-, 16- or 32-bit
// image, so that an image drawn at a small scale can be read from a copy of
// about the right size. Level 0 is half the source's size, level 1 a quarter,
// and so on. Each level is the five-tap generating kernel taken at every
// second pixel; transparent 32-bit pixels take the colour of their visible
// neighbours so that shape edges do not darken.
//
// Results: kErrNone success, kErrOutOfMemory out of memory or an unsupported depth, kErrBadParam for images
// that do not belong together, kErrDamagedObject for an image without surface.
class CGaussianPyramid : public gCBaseObject {
public:
    static constexpr int kMaxLevels = 24;

    CGaussianPyramid();
    virtual ~CGaussianPyramid();
    CGaussianPyramid(const CGaussianPyramid&) = delete;
    CGaussianPyramid& operator=(const CGaussianPyramid&) = delete;

    // Kernel [1/4 - a/2, 1/4, a, 1/4, 1/4 - a/2], meant for a in 0..0.5.
    void SetKernelWeight(float rWeight);
    void DestroyPyramid();
    // Every level from the image; a 1 x 1 image gives no levels.
    int BuildPyramid(CImageBase* pImage);
    // Recomputes what the changed rectangle of the image covers in every
    // level. An image whose size differs from the last build is rebuilt.
    int UpdatePyramid(CImageBase* pImage, gCRect rcChanged);

    int32_t LevelCount() const { return m_nLevels; }
    // Null outside 0..LevelCount() - 1.
    CImageBase* GetLevelImage(int nLevel) const;
    // The level for a scale; -1 or less means the source itself.
    int ChooseLevel(float rScale) const;
    CImageBase* ChooseLevelImage(float rScale) const;

    // The pixels of the level that come from the rectangle of the source
    // (right and bottom exclusive), through the five-row buffer.
    int MakeLevel(CImageBase* pSource, CImageBase* pLevel, CImageBase* pRowBuffer, gCRect rc);
    int MakeLevel(CImageBase* pSource, CImageBase* pLevel, CImageBase* pRowBuffer);
    // Filters source row y horizontally into a buffer row: output columns
    // x0/2 .. x0/2 + span/2 - 1, as 16-bit words (four per 32-bit pixel).
    void BuildRow(void* pRow, int x0, int nSpan, int y, CImNavBase& source) const;
    // Samples of alpha 0 among five (alpha, red, green, blue) take the
    // alpha-weighted mean colour of the samples of alpha 8 or more.
    static void SafeFive(uint32_t aSamples[5][4]);

private:
    template <class T>
    void BuildRowT(uint16_t* pRow, int x0, int nSpan, int y, CImNavBase& source) const;
    template <class T>
    void FilterRow(uint8_t* pOut, int nFrom, int nTo, const uint16_t* const apRows[5]) const;
    int MakeRows(CImNavBase& source, CImNavBase& level, CImNavBase& buffer, const gCRect& rc);
    int EnsureRowBuffer(CImageBase* pImage);

    CImageBase* m_apLevels[kMaxLevels] = {};
    CImageBase* m_pRowBuffer = nullptr;
    int32_t m_nLevels = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nHCentre = 129, m_nHInner = 64, m_nHOuter = 0;
    int32_t m_nVCentre = 128, m_nVInner = 64, m_nVOuter = 0;
    int32_t m_nV4Centre = 128, m_nV4Inner = 64, m_nV4Outer = 0;
    float m_rKernelWeight = 0.5f;
};
