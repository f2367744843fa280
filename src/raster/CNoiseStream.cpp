#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCRecordFieldReader.h"
#include "base/gCStream.h"
#include "base/gFourCC.h"
#include "raster/CNoise.h"
#include "raster/CNoiseKit.h"

namespace {

constexpr int kTagNoise = int(gFourCC("nois"));
constexpr int kTagScale = int(gFourCC("scal"));
constexpr int kTagAngle = int(gFourCC("angl"));
constexpr int kTagActive = int(gFourCC("actv"));
constexpr int kTagPan = int(gFourCC("pann"));
constexpr int kTagBlendAmount = int(gFourCC("blam"));
constexpr int kTagType = int(gFourCC("type"));
constexpr int kTagBlend = int(gFourCC("blnd"));
constexpr int kTagGradient = int(gFourCC("grad"));
constexpr int kTagSeed = int(gFourCC("seed"));

int ReadValue(gCStream& s, float& v) { return s.ReadReal(v); }
int ReadValue(gCStream& s, gCRPoint& v) { return s.ReadRPoint(v); }
int ReadValue(gCStream& s, int& v) { return s.ReadFlag(v); }
int ReadValue(gCStream& s, unsigned int& v) { return s.ReadUint32(v); }
int ReadValue(gCStream& s, unsigned long long& v) { return s.ReadUint64(v); }

// The children of a settings record. The first failure (a read error, a
// child too short for its value, an unknown noise type) stops the handling
// of further children; the group reader checks every child's length.
class CNoiseRecordReader : public gCRecordFieldReader {
public:
    explicit CNoiseRecordReader(CNoise& noise) : m_noise(noise) {}

private:
    // Every value stored marks the settings changed; the gradient keeps
    // its own mark.
    int ParseField(gCStream& s, int nTag, long long nLength) override
    {
        CNoise& n = m_noise;
        gCRPoint pt;
        unsigned int nWord = 0;
        unsigned long long nSeed = 0;
        int rc = 0;
        switch (nTag) {
        case kTagGradient:
            return ReadGradient(s, nLength);
        case kTagScale:
            if (!(rc = ReadLeaf(s, nLength, pt)))
                n.m_ptScale = {NoiseKit::ClampScaleX(pt.x, pt.y), pt.y};
            break;
        case kTagAngle:
            rc = ReadLeaf(s, nLength, n.m_rAngle);
            break;
        case kTagPan:
            rc = ReadLeaf(s, nLength, n.m_ptPan);
            break;
        case kTagBlendAmount:
            rc = ReadLeaf(s, nLength, n.m_rBlendAmount);
            break;
        case kTagActive:
            rc = ReadLeaf(s, nLength, n.m_fActive);
            break;
        case kTagSeed:
            if (!(rc = ReadLeaf(s, nLength, nSeed)))
                n.m_nSeed = nSeed;
            break;
        case kTagType:
            // A type without a procedure would leave rendering nothing to call.
            if (!(rc = ReadLeaf(s, nLength, nWord)))
                rc = nWord < CNoise::kNoiseTypeCount ? 0 : int(kErrBadParam);
            if (!rc)
                n.SetNoiseType(CNoise::ENoiseType(nWord));
            break;
        case kTagBlend:
            if (!(rc = ReadLeaf(s, nLength, nWord)))
                n.SetBlendType(CNoise::EBlendType(nWord));
            break;
        default:
            return kErrNone; // another tag: skipped by its length
        }
        if (!rc)
            n.m_fDirty = 1;
        return rc;
    }

    // One value into v, when the child holds it whole; v is left alone
    // on a failure.
    template <class T>
    static int ReadLeaf(gCStream& s, long long nLength, T& v)
    {
        if (nLength < (long long)sizeof(T))
            return kErrFileReadWrite;
        T t{};
        const int rc = ReadValue(s, t);
        if (!rc)
            v = t;
        return rc;
    }

    // The gradient reads from a copy of the child's payload alone, so that
    // a short child fails instead of reading the records after it.
    int ReadGradient(gCStream& s, long long nLength)
    {
        gCMemFile payload;
        int rc = payload.WriteStream(&s, (unsigned long long)s.GetFilePos(), (unsigned long long)nLength);
        if (!rc)
            rc = payload.Rewind();
        return rc ? rc : m_noise.m_Gradient.Read(&payload);
    }

    CNoise& m_noise;
};

int WriteGradient(gCStream& s, CGradient& gradient)
{
    long long nPayload = 0;
    int rc = gCPersistencyUtils::BeginRecord(s, kTagGradient, nPayload);
    if (!rc)
        rc = gradient.Write(&s);
    return rc ? rc : gCPersistencyUtils::EndRecord(s, nPayload);
}

}  // namespace

int CNoise::Write(gCStream* pStream)
{
    if (!pStream)
        return kErrBadParam;
    using P = gCPersistencyUtils;
    long long nPayload = 0;
    int rc = P::BeginRecord(*pStream, kTagNoise, nPayload);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagScale, m_ptScale);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagAngle, m_rAngle);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagActive, int(m_fActive));
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagPan, m_ptPan);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagBlendAmount, m_rBlendAmount);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagType, (unsigned int)m_eNoiseType);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagBlend, (unsigned int)m_eBlendType);
    if (!rc)
        rc = WriteGradient(*pStream, m_Gradient);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagSeed, (unsigned long long)m_nSeed);
    return rc ? rc : P::EndRecord(*pStream, nPayload);
}

int CNoise::Read(gCStream* pStream)
{
    CNoiseRecordReader reader(*this);
    return reader.ReadGroup(pStream, kTagNoise);
}
