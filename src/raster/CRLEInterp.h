#pragma once
#include <algorithm>
#include <cstdint>

#include "base/CPixel.h"
#include "raster/CRLE.h"
#include "raster/CRLE8.h"

// Bilinear values between two rows of a run-length image, read side by side
// while x walks upwards by one (start with StartInterp (-1, y0, y1)). Columns
// and rows outside the image read as the nearest edge pixel. The reader of
// the image is shared: the state of each row is saved here and put back
// before each step.
template <class TRLE, class TValue, TValue (*Blend)(TValue, TValue, TValue, TValue, uint32_t, uint32_t)>
class CRLEInterpT {
public:
    using Element = typename TRLE::Element;

    TRLE* m_pRLE = nullptr;  // the image read; not owned
    Element* m_pPos0 = nullptr;
    Element* m_pPos1 = nullptr;
    int32_t m_fLiteral0 = 0;
    int32_t m_fLiteral1 = 0;
    int32_t m_nAvail0 = 0;
    int32_t m_nAvail1 = 0;
    int32_t m_nX = 0;
    int32_t m_nY0 = 0;
    int32_t m_nY1 = 0;
    TValue m_nTopLeft{};
    TValue m_nTopRight{};
    TValue m_nBottomLeft{};
    TValue m_nBottomRight{};

    // Caches (x, y0), (x+1, y0), (x, y1), (x+1, y1).
    void StartInterp(int32_t x, int32_t y0, int32_t y1)
    {
        StartRow(x, y0, m_nTopLeft, m_nTopRight);
        Save(m_pPos0, m_fLiteral0, m_nAvail0);
        StartRow(x, y1, m_nBottomLeft, m_nBottomRight);
        Save(m_pPos1, m_fLiteral1, m_nAvail1);
        m_nX = x;
        m_nY0 = y0;
        m_nY1 = y1;
    }

    // The value at column x plus fx/256, fy/256 of the way from row y0 to y1.
    TValue Interp(int32_t x, uint32_t fx, uint32_t fy)
    {
        if (x == m_nX + 1) {
            StepRow(m_nTopLeft, m_nTopRight, m_pPos0, m_fLiteral0, m_nAvail0, x);
            StepRow(m_nBottomLeft, m_nBottomRight, m_pPos1, m_fLiteral1, m_nAvail1, x);
        } else if (x != m_nX) {
            StartInterp(x, m_nY0, m_nY1);
        }
        m_nX = x;
        return Blend(m_nTopLeft, m_nTopRight, m_nBottomLeft, m_nBottomRight, fx, fy);
    }

private:
    TValue Take()
    {
        const TValue v = TValue(*m_pRLE->m_pCur);
        m_pRLE->NextPixel();
        return v;
    }

    void StartRow(int32_t x, int32_t y, TValue& left, TValue& right)
    {
        const int32_t w = m_pRLE->m_nWidth;
        const int32_t h = m_pRLE->m_nHeight;
        if (w <= 0 || h <= 0) {
            left = right = TValue{};
            return;
        }
        m_pRLE->StartRLE(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1));
        left = Take();
        right = x >= 0 && x < w - 1 ? Take() : left;
    }

    void StepRow(TValue& left, TValue& right, Element*& pPos, int32_t& fLiteral, int32_t& nAvail, int32_t x)
    {
        left = right;
        if (x >= m_pRLE->m_nWidth - 1)
            return;
        m_pRLE->m_pCur = pPos;
        m_pRLE->m_fLiteral = fLiteral;
        m_pRLE->m_nAvail = nAvail;
        right = Take();
        Save(pPos, fLiteral, nAvail);
    }

    void Save(Element*& pPos, int32_t& fLiteral, int32_t& nAvail) const
    {
        pPos = m_pRLE->m_pCur;
        fLiteral = m_pRLE->m_fLiteral;
        nAvail = m_pRLE->m_nAvail;
    }
};

namespace RLEInterpBlends {
CPixel BlendPixels(CPixel tl, CPixel tr, CPixel bl, CPixel br, uint32_t fx, uint32_t fy);
uint8_t BlendBytes(uint8_t tl, uint8_t tr, uint8_t bl, uint8_t br, uint32_t fx, uint32_t fy);
} // namespace RLEInterpBlends

// Blerp of four pixels, channel by channel.
using CRLEInterp = CRLEInterpT<CRLE, CPixel, RLEInterpBlends::BlendPixels>;
// The rounding lerp along the rows, then between them.
using CRLEInterp8 = CRLEInterpT<CRLE8, uint8_t, RLEInterpBlends::BlendBytes>;
