/*
 * Turns a position along a gradient into a colour, and writes and reads the gradient as a payload.
 * The stop list is never empty and is sorted by position: the constructor starts it with two
 * stops, and SetStops swaps in a new list only once that is checked, clamped and sorted. PointAt
 * relies on this for its search and for falling back to the first or last stop. Load passes what
 * it reads through the same setters, so streamed values obey the same limits.
 */
#include "tools/CFillGradient.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"

namespace {

constexpr uint32_t kPayloadVersion = 1;
// Version, smoothing and stop count take four bytes each; a stop is five floats.
constexpr int64_t kHeaderBytes = 12;
constexpr int64_t kStopBytes = 20;

// NaN fails the first comparison and becomes 0. The sort in SetStops needs this, as NaN has no
// place in an order.
float Unit(float v) { return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f; }

float Mix(float a, float b, float f) { return a + (b - a) * f; }

} // namespace

CFillGradient::CFillGradient()
{
    m_aStops.push_back(SStop{0, 0, 0, 0, 1});
    m_aStops.push_back(SStop{1, 1, 1, 1, 1});
}

int CFillGradient::SetStops(const SStop* pStops, int32_t nCount)
{
    if (!pStops || nCount <= 0 || nCount > kMaxStops)
        return kErrBadParam;
    std::vector<SStop> stops(pStops, pStops + nCount);
    for (SStop& s : stops)
        s = SStop{Unit(s.m_rPosition), Unit(s.m_rRed), Unit(s.m_rGreen), Unit(s.m_rBlue), Unit(s.m_rAlpha)};
    // The sort is stable, so stops at one position keep the caller's order. Two such stops make a
    // hard colour edge, and their order decides which colour lies on which side.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const SStop& a, const SStop& b) { return a.m_rPosition < b.m_rPosition; });
    m_aStops.swap(stops);
    return kErrNone;
}

void CFillGradient::SetSmoothing(float rAmount) { m_rSmoothing = Unit(rAmount); }

CFillGradient::SColour CFillGradient::PointAt(float t, int fReverse) const
{
    t = Unit(t);
    if (fReverse)
        t = 1.0f - t;
    // Finds the first stop beyond t. With stops at 0.25 and 0.75, t = 0.5 falls between them,
    // while t = 0.1 takes the first stop as both a and b, and t = 0.9 the last.
    const auto after = std::upper_bound(m_aStops.begin(), m_aStops.end(), t,
                                        [](float v, const SStop& s) { return v < s.m_rPosition; });
    const SStop& a = after == m_aStops.begin() ? m_aStops.front() : *(after - 1);
    const SStop& b = after == m_aStops.end() ? m_aStops.back() : *after;
    const float rSpan = b.m_rPosition - a.m_rPosition;
    // A zero span, outside the outer stops, would divide by zero and takes a's colour instead.
    // With full smoothing, f = 0.25 becomes 0.15625 below; 0, 0.5 and 1 stay put.
    float f = rSpan > 0 ? Unit((t - a.m_rPosition) / rSpan) : 0.0f;
    // Smoothing eases each stretch between two stops in and out.
    f = Mix(f, f * f * (3 - 2 * f), m_rSmoothing);
    return SColour{Mix(a.m_rRed, b.m_rRed, f), Mix(a.m_rGreen, b.m_rGreen, f), Mix(a.m_rBlue, b.m_rBlue, f),
                   Mix(a.m_rAlpha, b.m_rAlpha, f)};
}

int CFillGradient::Save(gCStream& stream) const
{
    // Each write runs only if those before it succeeded, so the first error is the one returned.
    int nResult = stream.WriteUint32(kPayloadVersion);
    if (nResult == kErrNone)
        nResult = stream.WriteReal(m_rSmoothing);
    if (nResult == kErrNone)
        nResult = stream.WriteUint32(uint32_t(m_aStops.size()));
    for (const SStop& s : m_aStops) {
        for (float v : {s.m_rPosition, s.m_rRed, s.m_rGreen, s.m_rBlue, s.m_rAlpha})
            if (nResult == kErrNone)
                nResult = stream.WriteReal(v);
    }
    return nResult;
}

int CFillGradient::Load(gCStream& stream, int64_t nLength)
{
    const int64_t nStart = stream.GetFilePos();
    // Subtracting the start, rather than adding the length to it, keeps a huge length from
    // overflowing.
    if (nLength < kHeaderBytes || nStart < 0 || nLength > stream.Length() - nStart)
        return kErrInvalidFile;
    unsigned int nVersion = 0, nCount = 0;
    float rSmoothing = 0;
    // The count is checked before the stops are allocated: 2 stops need 12 + 40 = 52 bytes. A
    // longer payload is accepted, and its extra bytes are skipped.
    if (stream.ReadUint32(nVersion) != kErrNone || stream.ReadReal(rSmoothing) != kErrNone ||
        stream.ReadUint32(nCount) != kErrNone || nVersion != kPayloadVersion || nCount == 0 ||
        nCount > uint32_t(kMaxStops) || kHeaderBytes + int64_t(nCount) * kStopBytes > nLength) {
        stream.SetFilePos(nStart + nLength);
        return kErrInvalidFile;
    }
    std::vector<SStop> stops(nCount);
    for (SStop& s : stops) {
        for (float* p : {&s.m_rPosition, &s.m_rRed, &s.m_rGreen, &s.m_rBlue, &s.m_rAlpha})
            if (stream.ReadReal(*p) != kErrNone)
                return kErrInvalidFile;
    }
    stream.SetFilePos(nStart + nLength);
    // Cannot fail, as the count is already known to be from 1 to kMaxStops. The gradient changes
    // only here, after every read has succeeded.
    SetStops(stops.data(), int32_t(nCount));
    SetSmoothing(rSmoothing);
    return kErrNone;
}

bool operator==(const CFillGradient& a, const CFillGradient& b)
{
    const auto same = [](const CFillGradient::SStop& x, const CFillGradient::SStop& y) {
        return x.m_rPosition == y.m_rPosition && x.m_rRed == y.m_rRed && x.m_rGreen == y.m_rGreen &&
               x.m_rBlue == y.m_rBlue && x.m_rAlpha == y.m_rAlpha;
    };
    return a.m_rSmoothing == b.m_rSmoothing &&
           std::equal(a.m_aStops.begin(), a.m_aStops.end(), b.m_aStops.begin(), b.m_aStops.end(), same);
}
