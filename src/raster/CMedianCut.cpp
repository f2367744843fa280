#include <algorithm>
#include <utility>

#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/CColourSpace.h"
#include "raster/CImageColourReduction.h"
#include "raster/CStretcher.h"

namespace {

constexpr int kMaxColours = 32768;
constexpr uint32_t kAlphaMask = 0xFF000000u;
constexpr uint32_t kColourMask = 0x00FFFFFFu;
// Larger than any distance a target can have from an entry.
constexpr int64_t kFarAway = 0x3FFFFFFF;

template <class TLayout>
int32_t Component(uint32_t nEntry, int c)
{
    return int32_t((nEntry >> TLayout::kShift[c]) & TLayout::kMask[c]);
}

template <class TLayout>
uint32_t Pack(const int32_t aValue[3])
{
    uint32_t n = 0;
    for (int c = 0; c < 3; ++c)
        n |= uint32_t(aValue[c]) << TLayout::kShift[c];
    return n;
}

uint32_t ScaledCode(float v, int32_t nMax)
{
    return uint32_t(std::clamp(RoundToInt(v * float(nMax)), 0, nMax));
}

// A palette slot: the entry the distances are measured to (a pixel or a
// packed code) and the colour it stands for.
struct CPaletteEntry {
    uint32_t m_nKey;
    uint32_t m_nColour;
};

// Sums colours and gives their opaque average, truncated per channel.
struct CColourSum {
    uint64_t m_aSum[3] = {0, 0, 0};
    uint64_t m_nCount = 0;

    void Add(CPixel px)
    {
        m_aSum[0] += px.Red();
        m_aSum[1] += px.Green();
        m_aSum[2] += px.Blue();
        ++m_nCount;
    }
    CPixel Average() const
    {
        return CPixel(kAlphaMask | uint32_t(m_aSum[0] / m_nCount) << 16 | uint32_t(m_aSum[1] / m_nCount) << 8 |
                      uint32_t(m_aSum[2] / m_nCount));
    }
};

// What the two cuts do differently: the working entries, the averages of a
// box and the palette keys.
template <class TLayout>
struct CCutRules;

template <>
struct CCutRules<CImageColourReduction::CRGBLayout> {
    static uint32_t Encode(CPixel px) { return px.m_nValue; }
    // The average of the opaque pixels; false when there are none.
    static bool Average(const CPixel* p, int32_t n, CPixel& average)
    {
        CColourSum sum;
        for (int32_t i = 0; i < n; ++i)
            if (!p[i].IsTransparent())
                sum.Add(p[i]);
        if (sum.m_nCount == 0)
            return false;
        average = sum.Average();
        return true;
    }
    static CPaletteEntry Entry(CPixel average) { return {average.m_nValue, average.m_nValue}; }
};

template <>
struct CCutRules<CImageColourReduction::CLABLayout> {
    // Transparent pixels enter the cut as code 0.
    static uint32_t Encode(CPixel px) { return px.IsTransparent() ? 0 : CImageColourReduction::PackLAB(px); }
    // The average of the colours of all codes.
    static bool Average(const CPixel* p, int32_t n, CPixel& average)
    {
        CColourSum sum;
        for (int32_t i = 0; i < n; ++i)
            sum.Add(CImageColourReduction::UnpackLAB(p[i].m_nValue));
        average = sum.Average();
        return true;
    }
    static CPaletteEntry Entry(CPixel average)
    {
        const uint32_t nCode = CImageColourReduction::PackLAB(average);
        return {nCode, CImageColourReduction::UnpackLAB(nCode).m_nValue};
    }
};

// A binary max-heap of boxes by key in storage sized by the caller.
template <class TBox>
class CBoxHeap {
public:
    explicit CBoxHeap(TBox* pStore) : m_pBox(pStore) {}

    int32_t Size() const { return m_nSize; }
    const TBox& Top() const { return m_pBox[0]; }

    void Push(const TBox& box)
    {
        int32_t i = m_nSize++;
        m_pBox[i] = box;
        for (; i > 0 && m_pBox[(i - 1) / 2].Key() < m_pBox[i].Key(); i = (i - 1) / 2)
            std::swap(m_pBox[(i - 1) / 2], m_pBox[i]);
    }

    TBox Pop()
    {
        const TBox top = m_pBox[0];
        m_pBox[0] = m_pBox[--m_nSize];
        for (int32_t i = 0;;) {
            int32_t nChild = 2 * i + 1;
            if (nChild >= m_nSize)
                break;
            if (nChild + 1 < m_nSize && m_pBox[nChild].Key() < m_pBox[nChild + 1].Key())
                ++nChild;
            if (m_pBox[nChild].Key() < m_pBox[i].Key())
                break;
            std::swap(m_pBox[nChild], m_pBox[i]);
            i = nChild;
        }
        return top;
    }

private:
    TBox* m_pBox;
    int32_t m_nSize = 0;
};

template <class TBox>
TBox MakeBox(CPixel* p, int32_t n)
{
    TBox box;
    box.m_pPixels = p;
    box.m_nCount = n;
    box.Shrink();
    return box;
}

// Splits boxes, widest first, until there are nColours boxes or the widest
// holds a single entry. Each split selects the median of the widest
// component in place: the first half gets the lower (count + 1) / 2 entries.
template <class TLayout>
void Cut(CPixel* pWork, int32_t nCount, int nColours, CBoxHeap<CImageColourReduction::CBoxT<TLayout>>& heap)
{
    using TBox = CImageColourReduction::CBoxT<TLayout>;
    heap.Push(MakeBox<TBox>(pWork, nCount));
    while (heap.Size() < nColours && heap.Top().m_nCount >= 2) {
        const TBox box = heap.Pop();
        const int32_t h = (box.m_nCount + 1) / 2;
        std::nth_element(box.m_pPixels, box.m_pPixels + h, box.m_pPixels + box.m_nCount,
                         TLayout::kLess[box.WidestComponent()]);
        heap.Push(MakeBox<TBox>(box.m_pPixels, h));
        heap.Push(MakeBox<TBox>(box.m_pPixels + h, box.m_nCount - h));
    }
}

// The palette in the order the boxes leave the heap; boxes that have no
// average add no slot. Answers the number of slots filled.
template <class TLayout>
int32_t FillPalette(CBoxHeap<CImageColourReduction::CBoxT<TLayout>>& heap, CPaletteEntry* pPalette)
{
    int32_t n = 0;
    while (heap.Size() > 0) {
        const auto box = heap.Pop();
        CPixel average;
        if (CCutRules<TLayout>::Average(box.m_pPixels, box.m_nCount, average))
            pPalette[n++] = CCutRules<TLayout>::Entry(average);
    }
    return n;
}

// The first slot nearest to the target components.
template <class TLayout>
int32_t Nearest(const CPaletteEntry* pPalette, int32_t n, const int32_t aTarget[3])
{
    int64_t nBest = kFarAway;
    int32_t iBest = 0;
    for (int32_t i = 0; i < n && nBest > 0; ++i) {
        int64_t d = 0;
        for (int c = 0; c < 3; ++c) {
            const int64_t delta = int64_t(TLayout::kWeight[c]) * (Component<TLayout>(pPalette[i].m_nKey, c) - aTarget[c]);
            d += delta * delta;
        }
        if (d < nBest) {
            nBest = d;
            iBest = i;
        }
    }
    return iBest;
}

CPixel WithAlphaOf(CPixel pxAlpha, uint32_t nColour)
{
    return CPixel((pxAlpha.m_nValue & kAlphaMask) | (nColour & kColourMask));
}

// Every pixel keeps its alpha and takes one colour.
void MapToOne(CImNav& dest, const CImNav& source, CPixel colour)
{
    for (int32_t y = 0; y < dest.m_nHeight; ++y) {
        const CPixel* pSrc = source.Row(y);
        CPixel* pDst = dest.Row(y);
        for (int32_t x = 0; x < dest.m_nWidth; ++x)
            pDst[x] = WithAlphaOf(pSrc[x], colour.m_nValue);
    }
}

template <class TLayout>
void MapPlain(CImNav& dest, const CImNav& source, const CPaletteEntry* pPalette, int32_t n)
{
    for (int32_t y = 0; y < dest.m_nHeight; ++y) {
        const CPixel* pSrc = source.Row(y);
        CPixel* pDst = dest.Row(y);
        for (int32_t x = 0; x < dest.m_nWidth; ++x) {
            const CPixel px = pSrc[x];
            if (px.IsTransparent()) {
                pDst[x] = px;
                continue;
            }
            const uint32_t nKey = CCutRules<TLayout>::Encode(px);
            const int32_t aTarget[3] = {Component<TLayout>(nKey, 0), Component<TLayout>(nKey, 1),
                                        Component<TLayout>(nKey, 2)};
            pDst[x] = WithAlphaOf(px, pPalette[Nearest<TLayout>(pPalette, n, aTarget)].m_nColour);
        }
    }
}

// Error diffusion, rows top to bottom and each row left to right. The error
// rows hold three components per column with a zero border on either side
// (column x at index x + 1); pErrors has room for two of them.
template <class TLayout>
void MapDiffused(CImNav& dest, const CImNav& source, const CPaletteEntry* pPalette, int32_t n, int32_t* pErrors)
{
    const int32_t nRowInts = 3 * (dest.m_nWidth + 2);
    int32_t* pPrev = pErrors;
    int32_t* pCur = pErrors + nRowInts;
    for (int32_t y = 0; y < dest.m_nHeight; ++y) {
        std::fill(pCur, pCur + nRowInts, 0);
        const CPixel* pSrc = source.Row(y);
        CPixel* pDst = dest.Row(y);
        for (int32_t x = 0; x < dest.m_nWidth; ++x) {
            const CPixel px = pSrc[x];
            if (px.IsTransparent()) {
                pDst[x] = px;
                continue;
            }
            const uint32_t nKey = CCutRules<TLayout>::Encode(px);
            const int32_t* pLeft = pCur + 3 * x;
            const int32_t* pAbove = pPrev + 3 * x;
            int32_t aValue[3], aTarget[3];
            for (int c = 0; c < 3; ++c) {
                aValue[c] = Component<TLayout>(nKey, c);
                aTarget[c] = aValue[c] - ((7 * pLeft[c] + 3 * pAbove[c] + 5 * pAbove[3 + c] + pAbove[6 + c]) >> 4);
            }
            const CPaletteEntry& entry = pPalette[Nearest<TLayout>(pPalette, n, aTarget)];
            int32_t* pError = pCur + 3 * (x + 1);
            bool fExact = true;
            for (int c = 0; c < 3; ++c) {
                pError[c] = Component<TLayout>(entry.m_nKey, c) - aValue[c];
                fExact = fExact && pError[c] == 0;
            }
            pDst[x] = fExact ? px : WithAlphaOf(px, entry.m_nColour);
        }
        std::swap(pPrev, pCur);
    }
}

bool LessAt(CPixel p, CPixel q, int nShift, uint32_t nMask)
{
    return ((p.m_nValue >> nShift) & nMask) < ((q.m_nValue >> nShift) & nMask);
}

} // namespace

bool CImageColourReduction::CoordinatePointComparatorR(CPixel p, CPixel q) { return LessAt(p, q, 16, 0xFF); }
bool CImageColourReduction::CoordinatePointComparatorG(CPixel p, CPixel q) { return LessAt(p, q, 8, 0xFF); }
bool CImageColourReduction::CoordinatePointComparatorB(CPixel p, CPixel q) { return LessAt(p, q, 0, 0xFF); }
bool CImageColourReduction::CoordinatePointComparatorLABL(CPixel p, CPixel q) { return LessAt(p, q, 20, 0xFFF); }
bool CImageColourReduction::CoordinatePointComparatorLABA(CPixel p, CPixel q) { return LessAt(p, q, 10, 0x3FF); }
bool CImageColourReduction::CoordinatePointComparatorLABB(CPixel p, CPixel q) { return LessAt(p, q, 0, 0x3FF); }

uint32_t CImageColourReduction::PackLAB(CPixel px)
{
    float L, a, b;
    CColourSpace::ScaledPixeltoLAB(px.m_nValue, L, a, b);
    return ScaledCode(L, 4095) << 20 | ScaledCode(a, 1023) << 10 | ScaledCode(b, 1023);
}

CPixel CImageColourReduction::UnpackLAB(uint32_t nCode)
{
    return CColourSpace::ScaledLABtoPixel(float(nCode >> 20) / 4095, float((nCode >> 10) & 0x3FF) / 1023,
                                          float(nCode & 0x3FF) / 1023);
}

template <class TLayout>
void CImageColourReduction::CBoxT<TLayout>::Shrink()
{
    int32_t aMin[3], aMax[3];
    for (int c = 0; c < 3; ++c)
        aMin[c] = aMax[c] = Component<TLayout>(m_pPixels[0].m_nValue, c);
    for (int32_t i = 1; i < m_nCount; ++i) {
        if (TLayout::kSkipTransparent && m_pPixels[i].IsTransparent())
            continue;
        for (int c = 0; c < 3; ++c) {
            const int32_t v = Component<TLayout>(m_pPixels[i].m_nValue, c);
            aMin[c] = std::min(aMin[c], v);
            aMax[c] = std::max(aMax[c], v);
        }
    }
    m_nMin = Pack<TLayout>(aMin);
    m_nMax = Pack<TLayout>(aMax);
}

template <class TLayout>
int CImageColourReduction::CBoxT<TLayout>::WidestComponent() const
{
    int nWidest = 0;
    int32_t nRange = -1;
    for (int c = 0; c < 3; ++c) {
        const int32_t r = Component<TLayout>(m_nMax, c) - Component<TLayout>(m_nMin, c);
        if (r > nRange) {
            nRange = r;
            nWidest = c;
        }
    }
    return nWidest;
}

template <class TLayout>
int32_t CImageColourReduction::CBoxT<TLayout>::Key() const
{
    const int c = WidestComponent();
    return Component<TLayout>(m_nMax, c) - Component<TLayout>(m_nMin, c);
}

template struct CImageColourReduction::CBoxT<CImageColourReduction::CRGBLayout>;
template struct CImageColourReduction::CBoxT<CImageColourReduction::CLABLayout>;

// The cut runs in place on the destination's pixels (32-bit rows are never
// padded, so the image is one array). All scratch memory is taken before the
// cut, so running out of it leaves the destination a plain copy.
template <class TLayout>
int CImageColourReduction::MedianCut(CImage* pDest, CImage* pSource, int nColours, int fDither)
{
    if (const int nCheck = CheckImages(pDest, pSource))
        return nCheck;
    CImNav dest(pDest);
    CImNav source(pSource);
    if (!dest.m_fLocked || !source.m_fLocked)
        return kErrOutOfMemory;
    const int nBlit = CStretcher::Blit(&dest, &source);
    const int32_t nPixels = dest.m_nWidth * dest.m_nHeight;
    if (nBlit || nColours < 1 || nColours > kMaxColours || nPixels == 0)
        return nBlit;

    const int32_t nBoxes = std::min(nColours, nPixels);
    CMemBlockT<CBoxT<TLayout>> boxes;
    CMemBlockT<CPaletteEntry> palette;
    CMemBlockT<int32_t> errors;
    if (!boxes.Resize(nBoxes, 0) || !palette.Resize(nBoxes, 1) ||
        (fDither && !errors.Resize(uint64_t(6) * (dest.m_nWidth + 2), 1)))
        return kErrOutOfMemory;

    CPixel* pWork = dest.Row(0);
    for (int32_t i = 0; i < nPixels; ++i)
        pWork[i] = CPixel(CCutRules<TLayout>::Encode(pWork[i]));
    CBoxHeap<CBoxT<TLayout>> heap(boxes.m_pData);
    Cut<TLayout>(pWork, nPixels, nColours, heap);

    if (heap.Size() == 1) {
        const CBoxT<TLayout> box = heap.Pop();
        CPixel average(0);
        CCutRules<TLayout>::Average(box.m_pPixels, box.m_nCount, average);
        MapToOne(dest, source, average);
        return kErrNone;
    }
    const int32_t nFilled = FillPalette<TLayout>(heap, palette.m_pData);
    if (fDither)
        MapDiffused<TLayout>(dest, source, palette.m_pData, nFilled, errors.m_pData);
    else
        MapPlain<TLayout>(dest, source, palette.m_pData, nFilled);
    return kErrNone;
}

int CImageColourReduction::Quantize(CImage* pDest, CImage* pSource, int nColours, int fDither)
{
    return MedianCut<CRGBLayout>(pDest, pSource, nColours, fDither);
}

int CImageColourReduction::QuantizeViaLAB(CImage* pDest, CImage* pSource, int nColours, int fDither)
{
    return MedianCut<CLABLayout>(pDest, pSource, nColours, fDither);
}
