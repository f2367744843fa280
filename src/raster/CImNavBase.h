#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "base/gCBaseObject.h"
#include "base/gCGeometry.h"
#include "raster/CImageBase.h"

// A locked rectangle of an image, addressed from (0, 0) at its top-left
// corner. The rectangle is given in drawing coordinates: the image's origin
// is added and the result clipped to the image. A navigator lives on the
// stack for one operation; callers read and write pixels directly through
// m_pData and the row stride, after testing m_fLocked (or m_pData).
//
// Construction never fails loudly: a null, invalid or compressed image, or a
// failed lock, leaves the navigator unlocked with null data and size 0 x 0.
class CImNavBase : public gCBaseObject {
public:
    CImNavBase(CImageBase* pImage, const gCRect* pRect);
    virtual ~CImNavBase();
    CImNavBase(const CImNavBase&) = delete;
    CImNavBase& operator=(const CImNavBase&) = delete;

    // Releases the lock; safe to call again. 0.
    int Unlock();

    // The first byte of row y of the rectangle.
    uint8_t* RowAddress(int32_t y) const
    {
        return static_cast<uint8_t*>(m_pData) + std::ptrdiff_t(y) * m_nRowBytes;
    }

    CImageBase* m_pImage = nullptr;  // set only once the lock succeeded; not owned
    int32_t m_fLocked = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    gCRect m_rcLock;                 // in pixel coordinates of the image
    gCRect* m_pLockRect = nullptr;   // &m_rcLock, or null for the whole image
    void* m_pData = nullptr;         // top-left pixel of the rectangle
    int32_t m_nRowPixels = 0;
    int32_t m_nRowBytes = 0;
    int32_t m_nBytesPerPixel = 0;

protected:
    // A sampling position split into the top-left neighbour and 8-bit
    // fractions (256ths) toward the right and lower neighbours.
    struct CCell {
        int32_t ix = 0;
        int32_t iy = 0;
        uint32_t fx = 0;
        uint32_t fy = 0;
    };
    // 16.16 fixed point: the whole part by arithmetic shift. Always true.
    static bool CellAt(int32_t x, int32_t y, CCell& cell);
    // Floats: floor and rounded fractions. False for a position too far out
    // to be an integer (or not a number); such a sample is 0.
    static bool CellAt(float x, float y, CCell& cell);

    // A bilinear sample at (x, y) (16.16 or float) of elements T, blended by
    // fnBlend (the four neighbours and the cell); 0 where the edge or wrap
    // rule gives nothing to blend.
    template <class T, class TPos, class F>
    auto Sample(TPos x, TPos y, bool fWrap, F fnBlend) const
    {
        using TResult = std::invoke_result_t<F, const T*, const CCell&>;
        CCell c;
        T q[4];
        if (!CellAt(x, y, c) || !(fWrap ? WrapQuad(c, q) : EdgeQuad(c, q)))
            return TResult{};
        return TResult(fnBlend(q, c));
    }

    // Fills the rectangle row by row with one value of the element type.
    template <class T>
    void FillWith(const T& value)
    {
        if (!m_pData)
            return;
        for (int32_t y = 0; y < m_nHeight; ++y) {
            T* pRow = reinterpret_cast<T*>(RowAddress(y));
            for (int32_t x = 0; x < m_nWidth; ++x)
                pRow[x] = value;
        }
    }

    template <class T>
    const T& At(int32_t x, int32_t y) const
    {
        return reinterpret_cast<const T*>(RowAddress(y))[x];
    }

    // The four neighbours TL, TR, BL, BR of a cell, neighbours outside the
    // rectangle counting as 0. False (all 0) when the cell lies more than
    // one pixel outside.
    template <class T>
    bool EdgeQuad(const CCell& c, T q[4]) const
    {
        if (c.ix < -1 || c.iy < -1 || c.ix >= m_nWidth || c.iy >= m_nHeight)
            return false;
        for (int k = 0; k < 4; ++k) {
            const int32_t x = c.ix + (k & 1);
            const int32_t y = c.iy + (k >> 1);
            const bool fInside = x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight;
            q[k] = fInside ? At<T>(x, y) : T{};
        }
        return true;
    }

    // The four neighbours with the rectangle repeated in both directions.
    // False for an empty rectangle, which has nothing to repeat.
    template <class T>
    bool WrapQuad(const CCell& c, T q[4]) const
    {
        if (m_nWidth <= 0 || m_nHeight <= 0)
            return false;
        const int32_t x0 = Wrap(c.ix, m_nWidth);
        const int32_t y0 = Wrap(c.iy, m_nHeight);
        const int32_t x1 = x0 + 1 == m_nWidth ? 0 : x0 + 1;
        const int32_t y1 = y0 + 1 == m_nHeight ? 0 : y0 + 1;
        q[0] = At<T>(x0, y0);
        q[1] = At<T>(x1, y0);
        q[2] = At<T>(x0, y1);
        q[3] = At<T>(x1, y1);
        return true;
    }

    // The 8-bit rounding lerp; also exact on 16-bit values.
    static uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f)
    {
        return a > b ? a - (((a - b) * f + 127) >> 8) : a + (((b - a) * f + 127) >> 8);
    }
    static uint32_t Bilinear(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, const CCell& c)
    {
        return Lerp(Lerp(tl, tr, c.fx), Lerp(bl, br, c.fx), c.fy);
    }

private:
    static int32_t Wrap(int32_t v, int32_t nSize)
    {
        const int32_t r = v % nSize;
        return r < 0 ? r + nSize : r;
    }
};
