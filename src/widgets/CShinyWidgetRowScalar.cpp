/*
 * Lights one row of a picture pixel by pixel, in integer arithmetic apart from the normals.
 * ScalarLightRow turns height differences into normals, and RenderPixel adds base light,
 * environment and lights into three channel sums with 16 fraction bits, then packs them under the
 * source's alpha. That path does not check its inputs, so the values in SRow and SLight must
 * already lie in their ranges, for which HoldLight, HoldSlope and HoldHeightScale serve.
 */
#include <algorithm>
#include <cmath>

#include "base/gRound.h"
#include "raster/CLight.h"
#include "widgets/CShinyWidgetRow.h"

namespace ShinyRow {

namespace {

constexpr int32_t kAccLimit = 1 << 30;

struct SVec {
    int32_t x, y, z;
};

// acc + term held to +-2^30; both are within it, so the sum cannot overflow.
int32_t Accumulate(int32_t acc, int32_t term)
{
    return std::clamp(acc + term, -kAccLimit, kAccLimit);
}

// The normal of slope (gx, gy), scaled so that a unit vector is 16383 long.
SVec SlopeNormal(int32_t gx, int32_t gy, float s)
{
    // A level spot gets exactly 1.0 in 2.14, where the formula below would give 16383.
    if (gx == 0 && gy == 0)
        return {0, 0, 16384};
    const float fx = float(gx) * s, fy = float(gy) * s;
    // The 5000 squared under the root keeps it above 0; a scaled slope of 5000 leans the normal by
    // 45 degrees, with x and z both about 11585.
    const float k = 16383.0f / std::sqrt(fx * fx + fy * fy + 25000000.0f);
    return {RoundToInt(fx * k), RoundToInt(fy * k), RoundToInt(5000.0f * k)};
}

// The dome normal: its height z0 (-32767..32768) sets the z part.
SVec DomeNormal(int32_t gx, int32_t gy, int32_t z0, float s)
{
    const float fx = float(gx) * s, fy = float(gy) * s;
    // Also taken when s is 0; it keeps the quotient below from dividing by 0.
    if (fx == 0.0f && fy == 0.0f)
        return {0, 0, z0 >> 1};
    const float zf = float(z0) / 32768.0f;
    // Stretches the slope to the length that z leaves over: z0 = 16384 gives zf = 0.5 and a
    // sideways length of about 14188.
    const float k = std::sqrt((1.0f - zf * zf) / (fx * fx + fy * fy)) * 16383.0f;
    return {RoundToInt(fx * k), RoundToInt(fy * k), RoundToInt(zf * 16383.0f)};
}

int32_t Lerp(int32_t a, int32_t b, int32_t f)
{
    // Shifts a difference that is not negative, so both directions round alike: at f = 128, 0 to
    // 255 gives 127 and 255 to 0 gives 128.
    return a > b ? a - (((a - b) * f + 127) >> 8) : a + (((b - a) * f + 127) >> 8);
}

int32_t Channel(uint32_t px, int shift)
{
    return int32_t((px >> shift) & 0xFF);
}

// The environment's colour in the direction of normal b: a bilinear sample
// of the map, its positions held inside it (a 1-pixel map repeats itself).
void Environment(const SRow& row, const SVec& b, int32_t acc[3], const int32_t colour[3])
{
    const int32_t u = (b.x * row.p6 - b.y * row.p5) >> 16;
    const int32_t v = (-b.y * row.p6 - b.x * row.p5) >> 16;
    const int32_t w1 = row.envWidth - 1, h1 = row.envHeight - 1;
    // An 8.8 position counted from the map's centre: for a width of 257, u = 0 gives 32768 (pixel
    // 128) and u = 16384 gives 65536 (pixel 256, the last).
    const int32_t px = std::clamp((w1 * 8192 + (w1 >> 1) * u) >> 6, 0, w1 * 256);
    const int32_t py = std::clamp((h1 * 8192 + (h1 >> 1) * v) >> 6, 0, h1 * 256);
    const int32_t x0 = px >> 8, y0 = py >> 8, fx = px & 255, fy = py & 255;
    const int32_t x1 = std::min(x0 + 1, w1), y1 = std::min(y0 + 1, h1);
    const uint32_t* r0 = row.env + int64_t(y0) * row.envStride;
    const uint32_t* r1 = row.env + int64_t(y1) * row.envStride;
    for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        const int32_t top = Lerp(Channel(r0[x0], shift), Channel(r0[x1], shift), fx);
        const int32_t bottom = Lerp(Channel(r1[x0], shift), Channel(r1[x1], shift), fx);
        acc[c] = Accumulate(acc[c], row.envStrength * colour[c] * Lerp(top, bottom, fy));
    }
}

// The highlight of one light on normal a: (Ps d) / ((65536 - d) n + d) for
// d = the half vector . a in 16.16, at most 1.0.
int32_t Specular(const SLight& l, const SVec& a)
{
    if (l.specular == 0)
        return 0;
    const int32_t dot = l.half[0] * a.x + l.half[1] * a.y + l.half[2] * a.z;
    // From 16384 on d is at least 1, so the divisor stays above 0 even with exponent 0.
    if (dot < 16384)
        return 0;
    // With d = 32768 and exponent 9 the result is a tenth of the strength. The product with the
    // strength can pass 32 bits, hence the 64-bit types.
    const int64_t d = std::min(dot >> 14, 65536);
    const int64_t sp = int64_t(l.specular) * d / ((65536 - d) * l.exponent + d);
    return int32_t(l.negative ? -sp : sp);
}

int32_t Diffuse(const SLight& l, const SVec& a)
{
    int32_t f = (l.diffuse[0] * a.x + l.diffuse[1] * a.y + l.diffuse[2] * a.z) >> 14;
    f = std::max(f, 0);
    // The added 1 is lost for a surface turned away from the light: 255 * 1 >> 8 is 0.
    return (l.negative ? -f : f) + 1;
}

uint32_t ChannelByte(uint32_t acc)
{
    return std::min(acc >> 16, 255u);
}

uint32_t RenderPixel(const SRow& row, const SVec& a, const SVec& b, uint32_t P)
{
    int32_t colour[3] = {Channel(P, 16), Channel(P, 8), Channel(P, 0)};
    int32_t acc[3] = {colour[0] * row.baseR, colour[1] * row.baseG, colour[2] * row.baseB};
    if (row.env)
        Environment(row, b, acc, colour);
    for (int32_t i = 0; i < row.lightCount; ++i) {
        const SLight& l = row.lights[i];
        const int32_t light[3] = {l.r, l.g, l.b};
        // Each light filters the colour that the lights before it left, so their order matters:
        // 200 under two lights of 128 becomes 101, then 51.
        for (int c = 0; c < 3; ++c)
            colour[c] = ((colour[c] * light[c]) >> 8) + 1;
        const int32_t sp = Specular(l, a);
        const int32_t f = Diffuse(l, a);
        for (int c = 0; c < 3; ++c) {
            acc[c] = Accumulate(acc[c], sp * (l.metallic ? colour[c] : light[c]));
            // Shifted between the two products because f can exceed 100000, and 255 * f * 255
            // would overflow.
            acc[c] = Accumulate(acc[c], ((light[c] * f) >> 8) * colour[c]);
        }
    }
    // A negative sum gives 0 (tested by its sign: bright sums reach bit 28 too).
    uint32_t sum[3];
    for (int c = 0; c < 3; ++c)
        sum[c] = uint32_t(std::max(acc[c], 0));
    const uint32_t alpha = P & 0xFF000000u;
    if (sum[0] + sum[1] + sum[2] >= 0x3000000u)
        return alpha | 0xFFFFFFu;
    CLight::SpreadOverflow(sum[0], sum[1], sum[2]);
    return alpha | ChannelByte(sum[0]) << 16 | ChannelByte(sum[1]) << 8 | ChannelByte(sum[2]);
}

} // namespace

void ScalarLightRow(uint32_t* pOut, const SRow& row, int32_t from, int32_t to)
{
    const int32_t yc = row.y - row.height / 2;
    for (int32_t x = from; x < to; ++x) {
        const uint32_t P = row.source[x];
        if ((P >> 24) == 0) {
            pOut[x] = 0;
            continue;
        }
        const int32_t left = int32_t(row.mid[x > 0 ? x - 1 : 0] & 0xFFFF);
        // This read of the next column is why the last one must stay outside from..to.
        const int32_t right = int32_t(row.mid[x + 1] & 0xFFFF);
        const int32_t dx = left - right;
        const int32_t dy = int32_t(row.down[x] & 0xFFFF) - int32_t(row.up[x] & 0xFFFF);
        const int32_t xc = x - row.width / 2;
        // The normal's y points up the picture, so the tilt is subtracted there; with a positive
        // height scale, a positive tilt leans the normals away from the centre.
        const int32_t gx = dx + row.tilt * xc, gy = dy - row.tilt * yc;
        SVec a, b;
        if (row.dome) {
            a = b = DomeNormal(gx, gy, right - 32767, row.heightScale);
        } else {
            a = SlopeNormal(gx, gy, row.heightScale);
            b = row.env ? SlopeNormal(dx + row.envX * xc, dy - row.envY * yc, row.heightScale) : a;
        }
        pOut[x] = RenderPixel(row, a, b, P);
    }
}

SLight HoldLight(int32_t r, int32_t g, int32_t b, const int32_t* half, const int32_t* diffuse, int32_t specular,
                 int32_t exponent, int32_t negative, int32_t metallic)
{
    SLight l;
    l.r = std::clamp(r, 0, 255);
    l.g = std::clamp(g, 0, 255);
    l.b = std::clamp(b, 0, 255);
    for (int k = 0; k < 3; ++k) {
        l.half[k] = std::clamp(half[k], -65536, 65536);
        l.diffuse[k] = std::clamp(diffuse[k], -kMaxDiffuse, kMaxDiffuse);
    }
    l.specular = std::clamp(specular, 0, kMaxSpecular);
    l.exponent = std::clamp(exponent, 0, kMaxExponent);
    l.negative = negative != 0;
    l.metallic = metallic != 0;
    return l;
}

int32_t HoldSlope(int64_t step, int32_t side)
{
    // The 2^17 held back covers a height difference of up to 65535: side 1000 gives a limit of
    // 4286132, and 500 times that still leaves room for it.
    const int64_t limit = (int64_t(INT32_MAX) - (1 << 17)) / (int64_t(std::max(side, 0)) / 2 + 1);
    return int32_t(std::clamp(step, -limit, limit));
}

float HoldHeightScale(float scale)
{
    if (!(scale == scale))
        return 0.0f;
    const float held = std::clamp(scale, -1.0e4f, 1.0e4f);
    // A tinier scale could make the squares in DomeNormal's divisor 0 although fx itself is not 0.
    return std::fabs(held) < 1.0e-6f ? 0.0f : held;
}

} // namespace ShinyRow
