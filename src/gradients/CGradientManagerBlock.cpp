// The gradient block: the name, the smooth amount and the points as tagged
// child records, the payload wherever a gradient is kept.
#include "gradients/CGradientManager.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "collections/ChildRecords.h"

namespace {

// These values are stored in the data. Changing one would make the readers pass over that child in
// existing blocks, because unknown tags are ignored. Colour and alpha points have separate tags
// even for the position and midpoint they share.
enum : uint32_t {
    kTagName = 0xff004384u,
    kTagSmooth = 0xff004385u,
    kTagColourCount = 0xff0043a0u,
    kTagColourPoint = 0xff0043a1u,
    kTagColourType = 0xff0043a2u,
    kTagColour = 0xff0043a3u,
    kTagColourPosition = 0xff0043a4u,
    kTagColourMidpoint = 0xff0043a5u,
    kTagAlphaCount = 0xff0043c0u,
    kTagAlphaPoint = 0xff0043c1u,
    kTagOpacity = 0xff0043c2u,
    kTagAlphaPosition = 0xff0043c3u,
    kTagAlphaMidpoint = 0xff0043c4u,
};

// A child starts with a tag of 4 bytes and a length of 8.
constexpr int64_t kRecordHeader = 12;

int WriteFloats(gCStream& stream, uint32_t nTag, const float* pValues, int n)
{
    return WriteChildRecord(stream, nTag, pValues, int64_t(n) * 4);
}

// A float child of at least 4 bytes, clamped into 0..1 (NaN to 0).
int ReadUnit(gCStream& stream, int64_t nLength, float& v)
{
    // A longer child is accepted, and only its first 4 bytes are read.
    if (nLength < 4)
        return kErrInvalidFile;
    return stream.ReadRealClampTo1(v);
}

// The point's children, then the point at its sorted place.
template <class T>
int LoadPoint(gCDictionary<T>& list, gCStream& stream, int64_t nLength)
{
    // Ids are not stored in the block, so a loaded point has id 0 until SetUniqueIDs numbers it.
    // AddKey must come after LoadData, because the position read there decides the place in the
    // list. The point is added even when its children could not all be read.
    T point;
    point.m_rPosition = 0;
    point.m_rMidpoint = 0.5f;
    point.m_nUniqueID = 0;
    const int rc = point.LoadData(stream, nLength);
    const int rcAdd = list.AddKey(point);
    return rc ? rc : rcAdd;
}

template <class T>
int SavePoints(gCStream& stream, const gCDictionary<T>& list, uint32_t nCountTag, uint32_t nPointTag)
{
    // Without a count child the loader expects 0 points, so an empty list needs no record.
    if (list.GetSize() == 0)
        return kErrNone;
    const uint32_t nCount = uint32_t(list.GetSize());
    int rc = WriteChildRecord(stream, nCountTag, &nCount, 4);
    for (int i = 0; i < list.GetSize() && !rc; ++i) {
        gCMemFile payload;
        rc = list[i].SaveData(payload);
        if (!rc)
            rc = WriteChildRecord(stream, nPointTag, payload);
    }
    return rc;
}

} // namespace

// Writes 16 bytes for the type, 24 for the colour and 16 each for position and midpoint, together
// the 72 that BlockSize counts for a colour point. A new field must be added there too.
int CGradientManager::CPVGradientPoint::SaveData(gCStream& stream) const
{
    const uint32_t nType = uint32_t(m_nColourType);
    int rc = WriteChildRecord(stream, kTagColourType, &nType, 4);
    if (!rc)
        rc = WriteFloats(stream, kTagColour, m_aColour, 3);
    if (!rc)
        rc = WriteFloats(stream, kTagColourPosition, &m_rPosition, 1);
    if (!rc)
        rc = WriteFloats(stream, kTagColourMidpoint, &m_rMidpoint, 1);
    return rc;
}

// The results of ParseLoadBlock are not passed on, so a child that is too short leaves its field
// at the default and the walk continues with the next one.
int CGradientManager::CPVGradientPoint::LoadData(gCStream& stream, int64_t nLength)
{
    m_nColourType = kMainColour;
    std::fill(m_aColour, m_aColour + 3, 0.0f);
    return WalkChildRecords(stream, nLength, [&](uint32_t nTag, int64_t nChild) { ParseLoadBlock(stream, nTag, nChild); });
}

int CGradientManager::CPVGradientPoint::ParseLoadBlock(gCStream& stream, uint32_t nTag, int64_t nLength)
{
    switch (nTag) {
    case kTagColourType: {
        int nType = 0;
        const int rc = nLength < 4 ? int(kErrInvalidFile) : stream.ReadInt32(nType);
        // A stored type of 7 becomes 2 and one of -3 becomes 0, so ActualColour meets known types
        // only.
        if (!rc)
            m_nColourType = std::clamp(nType, int(kOwnColour), int(kSecondaryColour));
        return rc;
    }
    case kTagColour: {
        if (nLength < 12)
            return kErrInvalidFile;
        int rc = kErrNone;
        for (int c = 0; c < 3 && !rc; ++c)
            rc = stream.ReadRealClampTo1(m_aColour[c]);
        return rc;
    }
    case kTagColourPosition: return ReadUnit(stream, nLength, m_rPosition);
    case kTagColourMidpoint: return ReadUnit(stream, nLength, m_rMidpoint);
    default: return kErrNone;
    }
}

// Three floats of 12 + 4 bytes each make the 48 that BlockSize counts for an alpha point.
int CGradientManager::CPVAlphaPoint::SaveData(gCStream& stream) const
{
    int rc = WriteFloats(stream, kTagOpacity, &m_rOpacity, 1);
    if (!rc)
        rc = WriteFloats(stream, kTagAlphaPosition, &m_rPosition, 1);
    if (!rc)
        rc = WriteFloats(stream, kTagAlphaMidpoint, &m_rMidpoint, 1);
    return rc;
}

int CGradientManager::CPVAlphaPoint::LoadData(gCStream& stream, int64_t nLength)
{
    // A point without an opacity child is fully opaque.
    m_rOpacity = 1;
    return WalkChildRecords(stream, nLength, [&](uint32_t nTag, int64_t nChild) { ParseLoadBlock(stream, nTag, nChild); });
}

int CGradientManager::CPVAlphaPoint::ParseLoadBlock(gCStream& stream, uint32_t nTag, int64_t nLength)
{
    switch (nTag) {
    case kTagOpacity: return ReadUnit(stream, nLength, m_rOpacity);
    case kTagAlphaPosition: return ReadUnit(stream, nLength, m_rPosition);
    case kTagAlphaMidpoint: return ReadUnit(stream, nLength, m_rMidpoint);
    default: return kErrNone;
    }
}

// Each count has to precede its points, because LoadGradient takes no point beyond the count it
// has already read.
int CGradientManager::CPVGradient::SaveGradient(gCStream& stream) const
{
    int rc = WriteChildText(stream, kTagName, m_Name);
    if (!rc)
        rc = WriteFloats(stream, kTagSmooth, &m_rSmooth, 1);
    if (!rc)
        rc = SavePoints(stream, m_aColourPoints, kTagColourCount, kTagColourPoint);
    if (!rc)
        rc = SavePoints(stream, m_aAlphaPoints, kTagAlphaCount, kTagAlphaPoint);
    return rc;
}

// Must be kept in step with SaveGradient, since it computes the size without writing. A name of 4
// characters with 2 colour and 2 alpha points gives 12 + 14 for the name, 16 for the smooth
// amount, 16 + 2 * 84 = 184 for the colours and 16 + 2 * 60 = 136 for the alphas, 362 in all.
int64_t CGradientManager::CPVGradient::BlockSize() const
{
    const int64_t nName = m_Name.Length() ? 2 * m_Name.Length() + 6 : 0;
    const auto points = [](int n, int64_t nPoint) { return n ? kRecordHeader + 4 + n * (kRecordHeader + nPoint) : 0; };
    return kRecordHeader + nName + kRecordHeader + 4 + points(m_aColourPoints.GetSize(), 72) +
           points(m_aAlphaPoints.GetSize(), 48);
}

int CGradientManager::CPVGradient::LoadGradient(gCStream& stream, int64_t nLength)
{
    // The length is checked before Reset, so a block refused here leaves the gradient unchanged.
    if (const int rc = CheckRecordLength(stream, nLength))
        return rc;
    Reset();
    int64_t nColours = 0, nAlphas = 0;
    const int rc = WalkChildRecords(stream, nLength, [&](uint32_t nTag, int64_t nChild) {
        unsigned int nCount = 0;
        switch (nTag) {
        case kTagName:
            // A name child with no payload gives this name, while a block with no name child keeps
            // the empty name from Reset.
            if (nChild == 0)
                m_Name = u"Fred";
            else
                ReadChildText(stream, nChild, m_Name);
            break;
        case kTagSmooth:
            ReadUnit(stream, nChild, m_rSmooth);
            break;
        case kTagColourCount:
        case kTagAlphaCount: {
            const bool fColour = nTag == kTagColourCount;
            // A count is taken only while its list is still empty, so a later count child cannot
            // change it once points have been added.
            const bool fEmpty = fColour ? m_aColourPoints.GetSize() == 0 : m_aAlphaPoints.GetSize() == 0;
            if (fEmpty && nChild >= 4 && stream.ReadUint32(nCount) == kErrNone)
                (fColour ? nColours : nAlphas) = nCount;
            break;
        }
        case kTagColourPoint:
            // With a count of 2 and three points the third is passed over and the load succeeds.
            // With a count of 3 and two points the comparison at the end fails.
            if (m_aColourPoints.GetSize() < nColours)
                LoadPoint(m_aColourPoints, stream, nChild);
            break;
        case kTagAlphaPoint:
            if (m_aAlphaPoints.GetSize() < nAlphas)
                LoadPoint(m_aAlphaPoints, stream, nChild);
            break;
        default:
            break;
        }
    });
    if (rc)
        return rc;
    return m_aColourPoints.GetSize() == nColours && m_aAlphaPoints.GetSize() == nAlphas ? int(kErrNone)
                                                                                         : int(kErrInvalidFile);
}
