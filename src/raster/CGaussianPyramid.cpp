/*
 * Builds and refreshes a chain of images, each half the size of the one before, by a five-column
 * horizontal filter followed by a vertical one. BuildPyramid allocates the levels and fills each
 * from its predecessor; UpdatePyramid redoes just the part a changed rectangle reaches, or
 * rebuilds when size or depth differ. Both go through MakeLevel, which checks the images and lets
 * MakeRows run BuildRow into a ring of five filtered rows and FilterRow out of it. The object owns
 * the levels and the ring buffer, and the weights of SetKernelWeight apply to levels computed
 * after it.
 */
#include "raster/CGaussianPyramid.h"

#include <algorithm>
#include <cmath>

#include "base/gRound.h"
#include "raster/CImNavBase.h"
#include "raster/CImage.h"
#include "raster/CImage16.h"
#include "raster/CImage8.h"

namespace {

// One level row y needs the filtered source rows 2y - 2 to 2y + 2 at once.
constexpr int kBufferRows = 5;
// How far the five-tap filter reaches from a level pixel's centre.
constexpr int kReach = 2;

// A new zeroed image of that depth and size; null for another depth.
CImageBase* NewImage(int32_t nBits, int32_t w, int32_t h)
{
    switch (nBits) {
    case 8: return new CImage8(w, h);
    case 16: return new CImage16(w, h);
    case 32: return new CImage(w, h);
    default: return nullptr;
    }
}

// Compressed images keep their pixels in run-length form, not a surface.
bool HasSurface(CImageBase* pImage)
{
    return pImage->IsValid() && !pImage->IsCompressed();
}

bool IsEmpty(const gCRect& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// A rectangle wholly outside comes back with its edges crossed or touching, which IsEmpty
// recognises.
gCRect ClipTo(const gCRect& r, int32_t w, int32_t h)
{
    return gCRect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, w), std::min(r.bottom, h)};
}

// The slot of the five-row ring that holds filtered source row r (r >= -2).
int Slot(int r)
{
    // The added 10 keeps the remainder from going negative. Row -2 gives 8 % 5 = 3, the slot row 3
    // takes over later; five consecutive rows never share a slot.
    return (r + 2 * kBufferRows) % kBufferRows;
}

// Source column k of a row of width w: before column 0 the first pixel; past
// the end 0 for 8- and 16-bit rows, and for 32-bit rows the pixel two
// columns to the left (the last output repeats a tap).
template <class T>
uint32_t Tap(const T* pRow, int k, int w)
{
    // With w = 5, columns 5 and 6 read columns 3 and 4. In a row one pixel wide, column 1 steps to
    // -1, which the clamp below brings to 0.
    if constexpr (sizeof(T) == 4) {
        while (k >= w)
            k -= 2;
    } else if (k >= w) {
        return 0;
    }
    return uint32_t(pRow[std::max(k, 0)]);
}

} // namespace

CGaussianPyramid::CGaussianPyramid() = default;

CGaussianPyramid::~CGaussianPyramid()
{
    DestroyPyramid();
}

void CGaussianPyramid::SetKernelWeight(float rWeight)
{
    // Each centre weight is what the others leave, so the sums stay exact whatever the rounding:
    // 257 across, 256 down. A full 8-bit sample thus becomes 255 * 257 = 65535, filling a 16-bit
    // word, and returns to 255 after the vertical pass. For rWeight = 0.4, w is 0.05 and the
    // horizontal weights are 13, 64, 103, 64, 13.
    const float w = 0.25f - 0.5f * rWeight;
    m_rKernelWeight = rWeight;
    m_nHOuter = RoundToInt(257.0f * w);
    m_nHInner = 64;
    m_nHCentre = 129 - 2 * m_nHOuter;
    m_nVOuter = RoundToInt(256.0f * w);
    m_nVInner = 64;
    m_nVCentre = 128 - 2 * m_nVOuter;
    // Weights for 8- and 16-bit images, whose vertical pass has a single outer tap; outer, two
    // inner and centre again add up to 256.
    m_nV4Inner = RoundToInt(0.25f * 256.0f * (1.0f + w));
    m_nV4Outer = RoundToInt(256.0f * w * (1.0f + w));
    m_nV4Centre = 256 - m_nV4Outer - 2 * m_nV4Inner;
}

void CGaussianPyramid::DestroyPyramid()
{
    for (CImageBase*& pLevel : m_apLevels) {
        delete pLevel;
        pLevel = nullptr;
    }
    delete m_pRowBuffer;
    m_pRowBuffer = nullptr;
    m_nLevels = 0;
    // A size of 0 matches no image, so the next UpdatePyramid rebuilds.
    m_nWidth = m_nHeight = 0;
}

int CGaussianPyramid::BuildPyramid(CImageBase* pImage)
{
    DestroyPyramid();
    if (!pImage)
        return kErrNone;
    if (!HasSurface(pImage))
        return kErrDamagedObject;
    m_nWidth = pImage->Width();
    m_nHeight = pImage->Height();
    if (m_nWidth <= 0 || m_nHeight <= 0)
        return kErrDamagedObject;
    // Sizes round up, as MakeLevel demands. The level made from a side shorter than 3 is the last:
    // 10x6 gives 5x3, 3x2 and 2x1. A 1x1 image gets no level.
    for (int32_t w = m_nWidth, h = m_nHeight; (w > 1 || h > 1) && m_nLevels < kMaxLevels;) {
        const bool fLast = w < 3 || h < 3;
        w = (w + 1) / 2;
        h = (h + 1) / 2;
        CImageBase* pLevel = NewImage(pImage->BitsPerPixel(), w, h);
        if (!pLevel)
            return kErrOutOfMemory;
        // Stored before it is tested, so that DestroyPyramid frees a level whose allocation
        // failed.
        m_apLevels[m_nLevels++] = pLevel;
        if (!pLevel->IsValid())
            return kErrOutOfMemory;
        if (fLast)
            break;
    }
    if (m_nLevels == 0)
        return kErrNone;
    // Sized for the full image, the widest source, so one buffer serves all levels.
    const int nResult = EnsureRowBuffer(pImage);
    if (nResult)
        return nResult;
    CImageBase* pFrom = pImage;
    // The loop step makes the level just filled the source of the next.
    for (int i = 0; i < m_nLevels; pFrom = m_apLevels[i++])
        if (const int n = MakeLevel(pFrom, m_apLevels[i], m_pRowBuffer))
            return n;
    return kErrNone;
}

int CGaussianPyramid::EnsureRowBuffer(CImageBase* pImage)
{
    // A column more than the image, rounded up to an even count: the rows
    // hold 16-bit words, so each must start on an even byte.
    const int32_t w = (pImage->Width() + 2) & ~1;
    const int32_t nBits = pImage->BitsPerPixel();
    // A buffer that already fits is kept, so repeated updates do not allocate.
    if (m_pRowBuffer && m_pRowBuffer->IsValid() && m_pRowBuffer->Width() == w &&
        m_pRowBuffer->Height() == kBufferRows && m_pRowBuffer->BitsPerPixel() == nBits)
        return kErrNone;
    delete m_pRowBuffer;
    m_pRowBuffer = NewImage(nBits, w, kBufferRows);
    return m_pRowBuffer && m_pRowBuffer->IsValid() ? kErrNone : kErrOutOfMemory;
}

int CGaussianPyramid::UpdatePyramid(CImageBase* pImage, gCRect rcChanged)
{
    if (!pImage)
        return kErrNone;
    if (!HasSurface(pImage) || pImage->Width() < 1 || pImage->Height() < 1)
        return kErrDamagedObject;
    if (pImage->Width() == 1 && pImage->Height() == 1)
        return kErrNone;
    // The levels were made for the size of the last build; another size (or
    // depth) would address pixels outside them.
    if (pImage->Width() != m_nWidth || pImage->Height() != m_nHeight || m_nLevels == 0 ||
        m_apLevels[0]->BitsPerPixel() != pImage->BitsPerPixel())
        return BuildPyramid(pImage);
    if (const int n = EnsureRowBuffer(pImage))
        return n;
    gCRect rc = ClipTo(rcChanged, m_nWidth, m_nHeight);
    if (IsEmpty(rc))
        return kErrNone;
    CImageBase* pFrom = pImage;
    for (int i = 0; i < m_nLevels; pFrom = m_apLevels[i++]) {
        // A level pixel reads source pixels up to two away from its centre,
        // so the pixels whose taps reach into the change are recomputed too.
        rc = ClipTo(gCRect{rc.left - kReach, rc.top - kReach, rc.right + kReach, rc.bottom + kReach},
                    pFrom->Width(), pFrom->Height());
        if (const int n = MakeLevel(pFrom, m_apLevels[i], m_pRowBuffer, rc))
            return n;
        // Halving rounds outwards to cover every level pixel touched. A change in columns 10..11
        // is the range 10 to 12, grows to 8 to 14 and becomes level columns 4 to 7 (end excluded),
        // which is the change handed to the next level.
        rc = gCRect{rc.left / 2, rc.top / 2, (rc.right + 1) / 2, (rc.bottom + 1) / 2};
    }
    return kErrNone;
}

// Level 0 is the half-size image; the source itself is not a level.
CImageBase* CGaussianPyramid::GetLevelImage(int nLevel) const
{
    return nLevel >= 0 && nLevel < m_nLevels ? m_apLevels[nLevel] : nullptr;
}

// Takes the whole part of log2(1 / rScale), less one, so rScale must be positive. 0.3 gives level
// 0 (half size) and 0.2 gives level 1 (quarter size), the next size above the one wanted unless
// the pyramid ends sooner. Scales above one half give -1, for which ChooseLevelImage returns null.
int CGaussianPyramid::ChooseLevel(float rScale) const
{
    const int nLevel = int(std::log(1.0f / rScale) / 0.6931472f) - 1;
    return std::min(nLevel, m_nLevels - 1);
}

CImageBase* CGaussianPyramid::ChooseLevelImage(float rScale) const
{
    return GetLevelImage(ChooseLevel(rScale));
}

int CGaussianPyramid::MakeLevel(CImageBase* pSource, CImageBase* pLevel, CImageBase* pRowBuffer)
{
    if (!pSource)
        return kErrBadParam;
    return MakeLevel(pSource, pLevel, pRowBuffer, gCRect{0, 0, pSource->Width(), pSource->Height()});
}

int CGaussianPyramid::MakeLevel(CImageBase* pSource, CImageBase* pLevel, CImageBase* pRowBuffer, gCRect rc)
{
    if (!pSource || !pLevel || !pRowBuffer)
        return kErrBadParam;
    const int32_t nBits = pSource->BitsPerPixel();
    if (pLevel->BitsPerPixel() != nBits || pRowBuffer->BitsPerPixel() != nBits)
        return kErrBadParam;
    CImNavBase source(pSource, nullptr), level(pLevel, nullptr), buffer(pRowBuffer, nullptr);
    if (!source.m_fLocked || !level.m_fLocked || !buffer.m_fLocked)
        return kErrOutOfMemory;
    // A level and buffer of other sizes than the source's would be written
    // outside their rows.
    if (level.m_nWidth != (source.m_nWidth + 1) / 2 || level.m_nHeight != (source.m_nHeight + 1) / 2 ||
        buffer.m_nWidth < source.m_nWidth + 1 || buffer.m_nHeight < kBufferRows)
        return kErrBadParam;
    // Here rc is in source pixels and selects which level pixels are written; the taps still read
    // beyond it. An empty result counts as success.
    rc = ClipTo(rc, source.m_nWidth, source.m_nHeight);
    return IsEmpty(rc) ? kErrNone : MakeRows(source, level, buffer, rc);
}

int CGaussianPyramid::MakeRows(CImNavBase& source, CImNavBase& level, CImNavBase& buffer, const gCRect& rc)
{
    // Widened to even columns because two source columns make one level column: 5 to 8 becomes x0
    // = 4, nSpan = 4, level columns 2 and 3.
    const int x0 = rc.left & ~1;
    const int nSpan = ((rc.right + 1) & ~1) - x0;
    const int y0 = rc.top / 2, y1 = (rc.bottom + 1) / 2;
    const int nFrom = rc.left / 2, nTo = (rc.right + 1) / 2;
    // Primes the ring with the first three rows; each pass below adds the two missing ones. Rows
    // above the image are clamped in BuildRow.
    for (int r = 2 * y0 - 2; r <= 2 * y0; ++r)
        BuildRow(buffer.RowAddress(Slot(r)), x0, nSpan, r, source);
    for (int y = y0; y < y1; ++y) {
        // The new rows land in the slots of rows 2y - 4 and 2y - 3, which are no longer needed, so
        // each source row is filtered once per call.
        for (int r = 2 * y + 1; r <= 2 * y + 2; ++r)
            BuildRow(buffer.RowAddress(Slot(r)), x0, nSpan, r, source);
        const uint16_t* apRows[kBufferRows];
        // Puts the ring back in order from top to bottom, since the slots rotate with y.
        for (int k = 0; k < kBufferRows; ++k)
            apRows[k] = reinterpret_cast<const uint16_t*>(buffer.RowAddress(Slot(2 * y - 2 + k)));
        uint8_t* pOut = level.RowAddress(y);
        switch (source.m_nBytesPerPixel) {
        case 1: FilterRow<uint8_t>(pOut, nFrom, nTo, apRows); break;
        case 2: FilterRow<uint16_t>(pOut, nFrom, nTo, apRows); break;
        default: FilterRow<uint32_t>(pOut, nFrom, nTo, apRows); break;
        }
    }
    return kErrNone;
}

// The vertical filter of one output row from the five buffered rows
// 2y - 2 .. 2y + 2 (apRows[0] .. apRows[4]).
template <class T>
void CGaussianPyramid::FilterRow(uint8_t* pOut, int nFrom, int nTo, const uint16_t* const apRows[5]) const
{
    T* pLevel = reinterpret_cast<T*>(pOut);
    for (int i = nFrom; i < nTo; ++i) {
        if constexpr (sizeof(T) < 4) {
            // Row 2y + 2 is not read here.
            const uint32_t nSum = m_nV4Centre * uint32_t(apRows[2][i]) +
                                  m_nV4Inner * (uint32_t(apRows[1][i]) + apRows[3][i]) +
                                  m_nV4Outer * uint32_t(apRows[0][i]);
            // 8-bit rows still carry the horizontal factor of 257, so 65535 * 256 >> 16 gives 255;
            // 16-bit rows had it divided out and need just the factor of 256 removed.
            pLevel[i] = T(nSum >> (sizeof(T) == 1 ? 16 : 8));
        } else {
            uint32_t s[5][4];
            int nZero = 0;
            for (int k = 0; k < 5; ++k) {
                for (int c = 0; c < 4; ++c)
                    s[k][c] = apRows[k][4 * i + c];
                nZero += s[k][0] == 0;
            }
            // Nothing visible in all five rows, so the pixel is cleared, colour included.
            if (nZero == 5) {
                pLevel[i] = 0;
                continue;
            }
            if (nZero > 0)
                SafeFive(s);
            uint32_t nPixel = 0;
            for (int c = 0; c < 4; ++c) {
                const uint32_t v = m_nVCentre * s[2][c] + m_nVInner * (s[1][c] + s[3][c]) +
                                   m_nVOuter * (s[0][c] + s[4][c]);
                // Alpha comes first and ends up in the top byte, the order in which BuildRowT took
                // the pixel apart.
                nPixel = nPixel << 8 | ((v >> 16) & 0xFF);
            }
            pLevel[i] = nPixel;
        }
    }
}

void CGaussianPyramid::BuildRow(void* pRow, int x0, int nSpan, int y, CImNavBase& source) const
{
    if (!source.m_fLocked || source.m_nHeight <= 0)
        return;
    // Repeats the first and last rows beyond the image, unlike the columns, which Tap extends
    // differently.
    y = std::clamp(y, 0, source.m_nHeight - 1);
    uint16_t* pWords = static_cast<uint16_t*>(pRow);
    switch (source.m_nBytesPerPixel) {
    case 1: BuildRowT<uint8_t>(pWords, x0, nSpan, y, source); break;
    case 2: BuildRowT<uint16_t>(pWords, x0, nSpan, y, source); break;
    case 4: BuildRowT<uint32_t>(pWords, x0, nSpan, y, source); break;
    default: break;
    }
}

template <class T>
void CGaussianPyramid::BuildRowT(uint16_t* pOut, int x0, int nSpan, int y, CImNavBase& source) const
{
    const T* pRow = reinterpret_cast<const T*>(source.RowAddress(y));
    const int w = source.m_nWidth;
    const auto filter = [this](const uint32_t p[5]) {
        return m_nHOuter * (p[0] + p[4]) + m_nHInner * (p[1] + p[3]) + m_nHCentre * p[2];
    };
    // Level pixel i is centred on source column 2i. It is stored at its full index, not relative
    // to x0, because FilterRow reads the same index.
    for (int i = x0 / 2; i < x0 / 2 + nSpan / 2; ++i) {
        uint32_t px[5];
        for (int k = 0; k < 5; ++k)
            px[k] = Tap(pRow, 2 * i - 2 + k, w);
        if constexpr (sizeof(T) == 1) {
            // Fits exactly: the largest sum is 255 * 257 = 65535.
            pOut[i] = uint16_t(filter(px));
        } else if constexpr (sizeof(T) == 2) {
            // Dividing by the weight sum keeps 16-bit samples within their word.
            pOut[i] = uint16_t(filter(px) / 257);
        } else {
            uint32_t s[5][4];
            int nZero = 0;
            for (int k = 0; k < 5; ++k) {
                for (int c = 0; c < 4; ++c)
                    s[k][c] = (px[k] >> (24 - 8 * c)) & 0xFF;
                nZero += s[k][0] == 0;
            }
            // Transparent pixels take on their neighbours' colour first, or their hidden colour
            // would tint the visible edge. With all five transparent there is no colour to borrow
            // and zeros are stored.
            if (nZero > 0 && nZero < 5)
                SafeFive(s);
            for (int c = 0; c < 4; ++c) {
                uint32_t p[5];
                for (int k = 0; k < 5; ++k)
                    p[k] = nZero == 5 ? 0 : s[k][c];
                pOut[4 * i + c] = uint16_t(filter(p));
            }
        }
    }
}

// Replaces the colour of samples with alpha 0 by the alpha-weighted mean colour of the five; their
// alpha stays 0. BuildRowT passes 8-bit samples, FilterRow 16-bit ones.
void CGaussianPyramid::SafeFive(uint32_t aSamples[5][4])
{
    uint32_t nTotal = 0, aSum[3] = {0, 0, 0};
    for (int k = 0; k < 5; ++k) {
        // The shift keeps the sums in 32 bits: 5 * 8191 * 65535 is about 2.68e9. Alphas below 8
        // get no weight.
        const uint32_t nWeight = aSamples[k][0] >= 8 ? aSamples[k][0] >> 3 : 0;
        nTotal += nWeight;
        for (int c = 0; c < 3; ++c)
            aSum[c] += nWeight * aSamples[k][c + 1];
    }
    // With no alpha of 8 or more there is no mean to form, so the samples stay as they are and the
    // division by 0 is avoided.
    if (nTotal == 0)
        return;
    for (int k = 0; k < 5; ++k)
        if (aSamples[k][0] == 0)
            for (int c = 0; c < 3; ++c)
                aSamples[k][c + 1] = aSum[c] / nTotal;
}
