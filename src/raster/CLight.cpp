/*
 * Shades a pixel by a set of directional lights and stores a light as a tagged record. The setters
 * keep the given values beside fixed-point integers derived from them, and LightPixel reads only
 * the integers, so a change has to go through its setter. The corvane colour and strength belong
 * to the thread and not to a light; they give the term LightPixel starts from before it adds the
 * active lights. Write saves the given values, and Read restores them through the setters where
 * integers have to be rebuilt.
 */
#include "raster/CLight.h"

#include <cmath>

#include "base/ErrorCodes.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCRecordFieldReader.h"
#include "base/gCStream.h"
#include "base/gRound.h"

namespace {

// Write puts these tags in the stream and the reader matches them, so a changed value would make
// that field of a stored record pass as unknown.
constexpr int kTagLight = 0x6C676874;     // 'lght'
constexpr int kTagDirection = 0x64726374; // 'drct'
constexpr int kTagColour = 0x636F6C72;    // 'colr'
constexpr int kTagDiffuse = 0x64667374;   // 'dfst'
constexpr int kTagPhongStr = 0x70687374;  // 'phst'
constexpr int kTagPhongSize = 0x7068737A; // 'phsz'
constexpr int kTagPhongWt = 0x70687774;   // 'phwt'
constexpr int kTagMetallic = 0x6D65746C;  // 'metl'
constexpr int kTagActive = 0x61637476;    // 'actv'
constexpr int kTagBaseCol = 0x616D636C;   // 'amcl'
constexpr int kTagBaseStr = 0x616D7374;   // 'amst'

// Accumulated channels carry sixteen fraction bits: the byte result is bits 16 to 23, and this is
// the largest total that fits.
constexpr uint32_t kFull = 0xFFFFFF;

C3RPoint Normalised(C3RPoint p)
{
    const float rLen = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    // A zero vector has no direction and comes back as it is, which avoids dividing by 0.
    if (rLen == 0)
        return p;
    return {p.x / rLen, p.y / rLen, p.z / rLen};
}

// Alpha 255 leaves the channel alone (200 * 256 >> 8 = 200); alpha 127 halves it to 100.
int32_t ScaledChannel(uint32_t nChannel, uint32_t nAlpha) { return int32_t((nChannel * (nAlpha + 1)) >> 8); }

} // namespace

// Spreads the excess of a saturated channel half into each of the other two.
void CLight::SpreadOverflow(uint32_t& r, uint32_t& g, uint32_t& b)
{
    // A red of kFull + 100 stays at kFull and hands 50 each to green and blue. Later steps can
    // push red or blue over again, hence the nested checks.
    if (r > kFull) {
        const uint32_t e = (r - kFull) >> 1;
        g += e;
        b += e;
        r = kFull;
    }
    if (b > kFull) {
        const uint32_t e = (b - kFull) >> 1;
        g += e;
        r += e;
        b = kFull;
        // Blue is already full here, so all of red's new excess goes to green, which is checked
        // next.
        if (r > kFull) {
            g += r - kFull;
            r = kFull;
        }
    }
    if (g > kFull) {
        const uint32_t e = (g - kFull) >> 1;
        r += e;
        b += e;
        if (r > kFull) {
            b += r - kFull;
            r = g = kFull;
        } else {
            g = kFull;
            if (b > kFull) {
                r += b - kFull;
                b = kFull;
            }
        }
    }
}

namespace {

// The limit still matters after SpreadOverflow: a total of 0x2FFFFFF is two more than three full
// channels hold.
uint32_t ChannelByte(uint32_t n) { return (n > kFull ? kFull : n) >> 16; }

// The children of a light record. The first read error, a field record too
// short for its value, or a real that is not a finite number (it would reach
// the preview's float-to-int conversions), stops the handling of further
// children.
class CLightRecordReader : public gCRecordFieldReader {
public:
    explicit CLightRecordReader(CLight& light) : m_light(light) {}

private:
    int ParseField(gCStream& s, int nTag, long long nLength) override
    {
        if (nTag == kTagDirection) {
            C3RPoint pt;
            // Three reals take 12 bytes, and the length is checked before reading so that a short
            // field cannot pull in bytes that follow it. The light changes only once all three are
            // good.
            int rc = nLength < 12 ? int(kErrFileReadWrite) : s.ReadReal(pt.x);
            if (!rc)
                rc = s.ReadReal(pt.y);
            if (!rc)
                rc = s.ReadReal(pt.z);
            if (!rc && !(std::isfinite(pt.x) && std::isfinite(pt.y) && std::isfinite(pt.z)))
                rc = kErrFileReadWrite;
            if (!rc)
                m_light.SetDirection(pt);
            return rc;
        }
        if (!IsScalarTag(nTag))
            return kErrNone; // another tag: skipped by its length
        if (nLength < 4)
            return kErrFileReadWrite;
        return ParseScalar(s, nTag);
    }

    static bool IsScalarTag(int nTag)
    {
        // A tag added here also needs a branch in StoreWord or StoreReal, whose last else takes
        // whatever is left over.
        switch (nTag) {
        case kTagColour: case kTagDiffuse: case kTagPhongStr: case kTagPhongSize: case kTagPhongWt:
        case kTagMetallic: case kTagActive: case kTagBaseCol: case kTagBaseStr:
            return true;
        default:
            return false;
        }
    }

    int ParseScalar(gCStream& s, int nTag)
    {
        if (nTag == kTagColour || nTag == kTagBaseCol || nTag == kTagMetallic || nTag == kTagActive) {
            unsigned int n = 0;
            const int rc = s.ReadUint32(n);
            if (!rc)
                StoreWord(nTag, n);
            return rc;
        }
        float r = 0;
        int rc = s.ReadReal(r);
        if (!rc && !std::isfinite(r))
            rc = kErrFileReadWrite;
        if (!rc)
            StoreReal(nTag, r);
        return rc;
    }

    void StoreWord(int nTag, unsigned int n)
    {
        // The base colour is static, so reading one light changes it for every light on this
        // thread.
        if (nTag == kTagColour)
            m_light.SetColour(CPixel(n));
        else if (nTag == kTagBaseCol)
            CLight::SetCorvaneColour(CPixel(n));
        else if (nTag == kTagMetallic)
            m_light.m_fMetallic = int32_t(n);
        else
            m_light.m_fActive = int32_t(n);
    }

    void StoreReal(int nTag, float r)
    {
        if (nTag == kTagDiffuse)
            m_light.SetDiffuseStrength(r);
        else if (nTag == kTagPhongStr)
            m_light.SetPhongStrength(r);
        else if (nTag == kTagPhongSize)
            m_light.SetPhongSize(r);
        else if (nTag == kTagPhongWt)
            m_light.m_rPhongWeight = r;
        else
            CLight::SetCorvaneStrength(r);
    }

    // Values go straight into the caller's light, so fields read before an error stay changed.
    CLight& m_light;
};

} // namespace

// Each thread starts from these defaults and sees only its own changes, so colour and strength
// must be set on the thread that calls LightPixel.
constinit thread_local CPixel CLight::m_pxCorvaneColour{0xFFFFFFFF};
constinit thread_local float CLight::m_rCorvaneStrength = 0.2f;
// These must agree with the colour and strength above: 255 * 256 * 0.2 = 13056 = 0x3300.
constinit thread_local int32_t CLight::m_nCorvaneR = 0x3300;
constinit thread_local int32_t CLight::m_nCorvaneG = 0x3300;
constinit thread_local int32_t CLight::m_nCorvaneB = 0x3300;

CLight::CLight()
{
    SetDirection({-50, 50, 40});
}

CLight::CLight(const CLight& other) : gCBaseObject()
{
    *this = other;
}

CLight& CLight::operator=(const CLight& other)
{
    if (this == &other)
        return *this;
    SetDirection(other.m_ptDirection);
    SetColour(other.m_pxColour);
    SetDiffuseStrength(other.m_rDiffuseStrength);
    SetPhongStrength(other.m_rPhongStrength);
    // SetPhongSize stores one minus its argument, so the tightness is turned back into a size
    // first.
    SetPhongSize(1.0f - other.m_rPhongTightness);
    m_rPhongWeight = other.m_rPhongWeight;
    m_fMetallic = other.m_fMetallic;
    m_fNegative = other.m_fNegative;
    m_fActive = other.m_fActive;
    return *this;
}

void CLight::SetDirection(C3RPoint pt)
{
    m_ptDirection = Normalised(pt);
    // Halfway between the light and the direction (0, 0, 1), for the highlight. A light from (0,
    // 0, -1) gives a zero vector here and so no highlight.
    const C3RPoint h = Normalised({m_ptDirection.x, m_ptDirection.y, m_ptDirection.z + 1});
    m_anHalfway[0] = RoundToInt(h.x * 65536.0f);
    m_anHalfway[1] = RoundToInt(h.y * 65536.0f);
    m_anHalfway[2] = RoundToInt(h.z * 65536.0f);
    UpdateDiffuse();
}

void CLight::UpdateDiffuse()
{
    // Direction and strength are both folded into these integers, so both setters end here.
    const float k = 65536.0f * m_rDiffuseStrength;
    m_anDiffuse[0] = RoundToInt(m_ptDirection.x * k);
    m_anDiffuse[1] = RoundToInt(m_ptDirection.y * k);
    m_anDiffuse[2] = RoundToInt(m_ptDirection.z * k);
}

void CLight::SetColour(CPixel px)
{
    m_pxColour = px;
    m_nR = ScaledChannel(px.Red(), px.Alpha());
    m_nG = ScaledChannel(px.Green(), px.Alpha());
    m_nB = ScaledChannel(px.Blue(), px.Alpha());
}

void CLight::SetDiffuseStrength(float r)
{
    m_rDiffuseStrength = r;
    UpdateDiffuse();
}

void CLight::SetPhongStrength(float r)
{
    m_rPhongStrength = r;
    m_nPhongStrength = RoundToInt(r * 65536.0f);
}

void CLight::SetPhongSize(float r)
{
    m_rPhongTightness = 1.0f - r;
    // A size of 1 gives exponent 1, 0.5 gives 65 and 0 gives 257; a higher exponent narrows the
    // highlight.
    m_nPhongExponent = RoundToInt(m_rPhongTightness * m_rPhongTightness * 256.0f + 1.0f);
}

void CLight::SetCorvaneColour(CPixel px)
{
    m_pxCorvaneColour = px;
    SetCorvaneStrength(m_rCorvaneStrength);
}

void CLight::SetCorvaneStrength(float r)
{
    m_rCorvaneStrength = r;
    const CPixel px = m_pxCorvaneColour;
    const float k = float(px.Alpha() + 1) * r;
    m_nCorvaneR = RoundToInt(float(px.Red()) * k);
    m_nCorvaneG = RoundToInt(float(px.Green()) * k);
    m_nCorvaneB = RoundToInt(float(px.Blue()) * k);
}

CPixel CLight::LightPixel(const CLight* pLights, int nCount, C3Point n, CPixel px)
{
    if (px.Alpha() == 0)
        return px;
    // Adding 1 makes channel 255 count as 256, a whole factor of one: 0x3300 * 256 = 0x330000,
    // whose byte is 0x33.
    const uint32_t p[3] = {px.Red() + 1, px.Green() + 1, px.Blue() + 1};
    uint32_t acc[3] = {uint32_t(m_nCorvaneR) * p[0], uint32_t(m_nCorvaneG) * p[1], uint32_t(m_nCorvaneB) * p[2]};
    for (int i = 0; pLights && i < nCount; ++i) {
        const CLight& l = pLights[i];
        if (!l.m_fActive)
            continue;
        const int32_t c[3] = {l.m_nR, l.m_nG, l.m_nB};
        int32_t m[3];
        for (int k = 0; k < 3; ++k)
            m[k] = int32_t(((uint32_t(c[k]) * p[k]) >> 8) + 1);
        if (l.m_nPhongStrength != 0) {
            // The halfway vector has 65536 as one and the shift by 14 keeps that scale, so a unit
            // normal n has length 16384.
            const int64_t dot = int64_t(l.m_anHalfway[0]) * n.x + int64_t(l.m_anHalfway[1]) * n.y +
                                int64_t(l.m_anHalfway[2]) * n.z;
            int64_t specular = 0;
            if (dot >= 16384) {
                // t is at most 1.0: rounding of unit vectors may reach past it.
                const int64_t t = dot >> 14 > 65536 ? 65536 : dot >> 14;
                // At t = 65536 the quotient is the full strength; at t = 32768 with exponent 65, a
                // strength of 65536 drops to 992.
                specular = int64_t(uint64_t(uint32_t(l.m_nPhongStrength)) * uint64_t(t) /
                               uint64_t((65536 - t) * l.m_nPhongExponent + t));
            }
            if (l.m_fNegative)
                specular = -specular;
            // A metallic light tints its highlight with the pixel's colour; otherwise the
            // highlight has the light's own.
            for (int k = 0; specular != 0 && k < 3; ++k)
                acc[k] += uint32_t(specular * (l.m_fMetallic ? m[k] : c[k]));
        }
        int64_t dd = (int64_t(l.m_anDiffuse[0]) * n.x + int64_t(l.m_anDiffuse[1]) * n.y +
                      int64_t(l.m_anDiffuse[2]) * n.z) >> 14;
        // A surface turned away gets no diffuse light: the 1 added below is lost in the shift by
        // 8, since c is at most 255.
        if (dd < 0)
            dd = 0;
        if (l.m_fNegative)
            dd = -dd;
        dd += 1;
        for (int k = 0; dd != 0 && k < 3; ++k)
            acc[k] += uint32_t(((int64_t(c[k]) * dd) >> 8) * m[k]);
    }
    // Negative lights subtract modulo 2^32, so a channel just below 0 has its high bits set (-1 is
    // 0xFFFFFFFF) and goes back to 0 here, before it can upset the sum.
    for (uint32_t& a : acc)
        if (a & 0x10000000)
            a = 0;
    const uint32_t nAlpha = px.m_nValue & 0xFF000000;
    // Three channels cannot hold this much light however it is spread, so the pixel turns white.
    // The sum is made in 64 bits so that it cannot wrap.
    if (uint64_t(acc[0]) + acc[1] + acc[2] >= 0x3000000)
        return CPixel(nAlpha | 0xFFFFFF);
    SpreadOverflow(acc[0], acc[1], acc[2]);
    return CPixel(nAlpha | ChannelByte(acc[0]) << 16 | ChannelByte(acc[1]) << 8 | ChannelByte(acc[2]));
}

int CLight::Write(gCStream* pStream)
{
    if (!pStream)
        return kErrBadParam;
    using P = gCPersistencyUtils;
    long long nPayload = 0;
    // EndRecord takes the nPayload of this call. After the first error nothing more is written and
    // the record is not ended.
    int rc = P::BeginRecord(*pStream, kTagLight, nPayload);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagDirection, m_ptDirection);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagColour, (unsigned int)m_pxColour.m_nValue);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagDiffuse, m_rDiffuseStrength);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagPhongStr, m_rPhongStrength);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagPhongSize, 1.0f - m_rPhongTightness);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagPhongWt, m_rPhongWeight);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagMetallic, int(m_fMetallic));
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagActive, int(m_fActive));
    // The thread's pair goes into every light's record, so after reading several lights the last
    // record's values hold.
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagBaseCol, (unsigned int)m_pxCorvaneColour.m_nValue);
    if (!rc)
        rc = P::WritePersistencyData(pStream, kTagBaseStr, m_rCorvaneStrength);
    return rc ? rc : P::EndRecord(*pStream, nPayload);
}

int CLight::Read(gCStream* pStream)
{
    // A field absent from the record leaves the light's present value in place.
    CLightRecordReader reader(*this);
    return reader.ReadGroup(pStream, kTagLight);
}
