#pragma once
#include <cstdint>

#include "raster/CImNav.h"

class CImage;
class CImage16;
class CThreadPool;

// Euclidean distance to the contour along which a 16-bit field crosses a
// threshold, with the contour placed between pixels to 1/16 pixel. The
// passes work in place on a 32-bit navigator whose words hold two 16-bit
// halves (bits 16..31 high, 0..15 low):
//
//   input                       high = field value, low = 0
//   column contour pass         low  = vertical closeness (0xFFFF - 16 x
//                                      distance to the column's crossing)
//   row Euclidean pass          low  = distance in 1/16 px to the nearest
//                                      crossing between vertical neighbours
//   row contour pass            high = horizontal closeness along the row
//   column Euclidean pass       high = distance to the nearest crossing
//                                      between horizontal neighbours
//
// The distance to the contour is the smaller half at the end. The passes must
// run in that order. Every pass leaves an image wider or taller than
// kMaxSide untouched. The _MT forms cut the pass into bands on a thread
// group (over pPool, or the application's pool when null) and give exactly
// the single-threaded result.
class CVoronoi {
public:
    static constexpr int32_t kMaxSide = 2048;

    CVoronoi() = delete;

    // A site of a Euclidean pass, in 1/16 pixel: the position along the line
    // and the perpendicular offset (row pass: m_nX position, m_nY offset;
    // column pass: m_nX offset, m_nY position).
    struct SPoint {
        int32_t m_nX = 0;
        int32_t m_nY = 0;
    };

    // One band of a contour pass: columns or rows m_nFirst .. m_nEnd - 1.
    struct SThreadData {
        CImNav* m_pNav = nullptr;
        int32_t m_nFirst = 0;
        int32_t m_nEnd = 0;
        uint32_t m_nThreshold = 0;
    };

    // One band of a Euclidean pass with its own scratch (32 KB: always on the
    // heap, never on a worker's stack) and the largest distance it wrote.
    struct SEuclidThreadData {
        CImNav* m_pNav = nullptr;
        int32_t m_nFirst = 0;
        int32_t m_nEnd = 0;
        uint32_t m_nMaxDist = 0;
        int32_t m_anBreak[kMaxSide];
        SPoint m_aSites[kMaxSide];
        uint32_t m_anNext[kMaxSide];
    };

    // Whole-image passes. The Euclidean ones return kErrNone, or kErrOutOfMemory when their
    // scratch cannot be allocated (the image is then unchanged).
    static void ExtrudeContourV(CImNav& nav, uint32_t nThreshold);
    static void ExtrudeContourH(CImNav& nav, uint32_t nThreshold);
    static int EuclideanExtrudeH(CImNav& nav);
    static int EuclideanExtrudeV(CImNav& nav);

    static void ExtrudeContourV_MT(CImNav& nav, uint32_t nThreshold, CThreadPool* pPool = nullptr);
    static void ExtrudeContourH_MT(CImNav& nav, uint32_t nThreshold, CThreadPool* pPool = nullptr);
    static int EuclideanExtrudeH_MT(CImNav& nav, CThreadPool* pPool = nullptr);
    static int EuclideanExtrudeV_MT(CImNav& nav, CThreadPool* pPool = nullptr);

    // The passes over columns (V) or rows (H) nFirst .. nEnd - 1 of a
    // navigator no larger than kMaxSide. The Euclidean chunks raise nMaxDist
    // to every distance they write and use the given scratch (kMaxSide
    // elements each).
    static void ExtrudeContourV_Chunk(CImNav& nav, int32_t nFirst, int32_t nEnd, uint32_t nThreshold);
    static void ExtrudeContourH_Chunk(CImNav& nav, int32_t nFirst, int32_t nEnd, uint32_t nThreshold);
    static void EuclideanExtrudeH_Chunk(CImNav& nav, int32_t nFirst, int32_t nEnd, uint32_t& nMaxDist,
                                        int32_t* pBreak, SPoint* pSites, uint32_t* pNext);
    static void EuclideanExtrudeV_Chunk(CImNav& nav, int32_t nFirst, int32_t nEnd, uint32_t& nMaxDist,
                                        int32_t* pBreak, SPoint* pSites, uint32_t* pNext);

    static void ExtrudeContourVorH_MT(CImNav& nav, uint32_t nThreshold, int fVertical,
                                      CThreadPool* pPool = nullptr);
    static int EuclideanExtrudeVorH_MT(CImNav& nav, int fVertical, CThreadPool* pPool = nullptr);

    // Band jobs; the argument is an SThreadData or SEuclidThreadData.
    static void ExtrudeContourV_ThreadEntry(void* pData);
    static void ExtrudeContourH_ThreadEntry(void* pData);
    static void EuclideanExtrudeV_ThreadEntry(void* pData);
    static void EuclideanExtrudeH_ThreadEntry(void* pData);
    // Set the pass's half (high for V, low for H) to 0xFFFF over the band:
    // the answer when no crossing exists anywhere.
    static void EuclideanExtrudeV_FixSpecial(void* pData);
    static void EuclideanExtrudeH_FixSpecial(void* pData);

    // Signed distance image of a 16-bit field: each pixel of dst becomes
    // 0x7FFF - d where the field is below the threshold, 0x8000 + d elsewhere
    // (d the distance in 1/16 px). kErrNone; kErrBadParam for a missing or invalid image or
    // images of different sizes; kErrOutOfMemory when a navigator cannot lock its image or
    // scratch runs out.
    static int ContourDistE(CImage* pDst, CImage16* pSrc, uint32_t nThreshold);

    // Whether a navigator is small enough for the passes.
    static bool Fits(const CImNav& nav) { return nav.m_nWidth <= kMaxSide && nav.m_nHeight <= kMaxSide; }
};
