// The airbrush's shared tables: the soft spray's falloff, the spatter
// acceptance by distance and the droplet images.
#include "brushes/CAirBrushNew.h"
#include "brushes/AirBrushMaths.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Builds the tables that the spray code reads and keeps one copy of each for all airbrushes, in
// function-local statics. BuildLUT compares the segment's hardness and spatter and the tool type
// with those of the last build and redoes only what differs. Hardness shapes the droplet images
// and the spatter acceptance, while spatter shapes the soft falloff. Nothing here takes a lock, so
// building has to finish before band jobs read the tables.
constexpr float kSpatterScale = 199.9975f;

// Segment values lie within 0 to 1, so -1000 matches none of them and forces a full build.
struct SBuildState {
    float rHardness = -1000;
    float rSpatter = -1000;
    int32_t nType = 0;
};

SBuildState& LastBuild()
{
    static SBuildState s_State;
    return s_State;
}

void BuildGauss(float S)
{
    std::array<float, CAirBrushNew::kGaussEntries>& gauss = CAirBrushNew::AirGauss();
    // Full spatter has no soft spray, and the shape below would divide by 0.
    if (S >= 1) {
        gauss.fill(0);
        CAirBrushNew::AirGaussZeroPoint() = 0;
        return;
    }
    // Spatter 0 gives shape 0 and leaves the plain Gaussian. Spatter 0.5 gives shape 2 and a
    // factor of 0.6, so a value of 0.5 drops to 0.15.
    const float shape = 1 / (0.5f - 0.5f * S) - 2;
    float low = 1000;
    for (int32_t i = 0; i < CAirBrushNew::kGaussEntries; ++i) {
        const float d = std::sqrt(float(i)) * CAirBrushNew::kGaussStep;
        const float g = std::exp(-0.5f * d * d);
        gauss[size_t(i)] = (1 - 0.8f * S) * g / ((1 - g) * shape + 1);
        low = std::min(low, gauss[size_t(i)]);
    }
    CAirBrushNew::AirGaussZeroPoint() = low;
}

void BuildSpatter(float P)
{
    // Every droplet is accepted up to e, then a Gaussian falls to 3.5 deviations at the rim. At
    // hardness 0.5 the plateau covers about the first 80 of 200 entries.
    const float e = P * 0.8f * kSpatterScale;
    const float k = 3.5f / ((1 - 0.8f * P) * kSpatterScale);
    std::array<float, CAirBrushNew::kSpatterEntries>& lut = CAirBrushNew::SpatterLut();
    for (int32_t i = 0; i < CAirBrushNew::kSpatterEntries; ++i) {
        const float t = (float(i) - e) * k;
        lut[size_t(i)] = float(i) <= e ? 1.0f : std::exp(-0.5f * t * t);
    }
}

// One soft disc added into a droplet image, saturating.
void AddBlob(CAirBrushNew::Droplet& image, float cx, float cy, float r)
{
    constexpr int32_t n = CAirBrushNew::kDropletSide;
    const auto span = [n](float c, float radius, int32_t& lo, int32_t& hi) {
        lo = std::max(0, int32_t(c - radius - 1));
        hi = std::min(n, int32_t(c + radius + 2));
    };
    int32_t y0 = 0, y1 = 0, x0 = 0, x1 = 0;
    span(cy, r, y0, y1);
    span(cx, r, x0, x1);
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            const float d = ((cx - float(x)) / r) * ((cx - float(x)) / r) + ((cy - float(y)) / r) * ((cy - float(y)) / r);
            if (!(d < 1))
                continue;
            // d is the squared distance and below 1 here, so the index does not pass 9999.
            const int32_t g = int32_t(std::lround(9999 * d));
            const int32_t add = int32_t(std::lround(20000 * CToolBase::m_rGaussLut[size_t(g)]));
            uint16_t& cell = image[size_t(y * n + x)];
            cell = uint16_t(std::min(65535, int32_t(cell) + add));
        }
}

} // namespace

std::array<float, CAirBrushNew::kGaussEntries>& CAirBrushNew::AirGauss()
{
    static std::array<float, kGaussEntries> s_Table{};
    return s_Table;
}

float& CAirBrushNew::AirGaussZeroPoint()
{
    static float s_rZero = 0;
    return s_rZero;
}

std::array<float, CAirBrushNew::kSpatterEntries>& CAirBrushNew::SpatterLut()
{
    static std::array<float, kSpatterEntries> s_Table{};
    return s_Table;
}

std::array<CAirBrushNew::Droplet, CAirBrushNew::kDroplets>& CAirBrushNew::Particles()
{
    static std::array<Droplet, kDroplets> s_Images{};
    return s_Images;
}

int32_t CAirBrushNew::LutBuiltBy() { return LastBuild().nType; }

void CAirBrushNew::SetLutBuiltBy(int32_t type) { LastBuild() = SBuildState{-1000, -1000, type}; }

float CAirBrushNew::Draw(uint32_t state[2])
{
    // The added constants keep the generator moving from an all-zero state, which is what
    // BuildSubParticle starts from at hardness 0.
    state[0] = 36969u * (state[0] & 0xFFFFu) + (state[0] >> 16) + 214013u;
    state[1] = 18000u * (state[1] & 0xFFFFu) + (state[1] >> 16) + 0x9E3779B9u;
    const uint32_t x = state[0] ^ state[1];
    return float(((x << 16) ^ x) & 0x0FFFFFFFu) * (1.0f / 268435456.0f);
}

void CAirBrushNew::BuildLUT()
{
    SBuildState& last = LastBuild();
    const float P = m_rSegHardness, S = m_rSegSpatter;
    if (last.rHardness == P && last.rSpatter == S && last.nType == Type())
        return;
    // A change of type alone redoes only the falloff. SetLutBuiltBy also resets the remembered
    // hardness, so after it all three are rebuilt.
    if (last.rHardness != P)
        BuildSubParticle();
    if (last.rSpatter != S || last.nType != Type())
        BuildGauss(S);
    if (last.rHardness != P)
        BuildSpatter(P);
    // last refers to the shared state, so it is written only after every comparison above has used
    // the old values.
    last = {P, S, Type()};
}

void CAirBrushNew::BuildSubParticle()
{
    uint32_t seed[2] = {0, 0};
    std::memcpy(&seed[1], &m_rSegHardness, sizeof seed[1]);
    constexpr float kSide = float(kDropletSide);
    constexpr float kCentre = 8.5f;
    for (Droplet& image : Particles()) {
        image.fill(0);
        // Gives 4 to 7 discs: one in the middle and the rest spread around it.
        const int32_t n = int32_t(std::lround(4 + 3 * Draw(seed)));
        for (int32_t j = 0; j < n; ++j) {
            if (j == 0) {
                AddBlob(image, kCentre, kCentre, (0.8f + 0.2f * Draw(seed)) * kSide * 0.35f);
                continue;
            }
            // Drawn in separate statements because C++ leaves the evaluation order of function
            // arguments open, and the images must repeat for a given hardness.
            const float u1 = Draw(seed), u2 = Draw(seed), u3 = Draw(seed), u4 = Draw(seed);
            const float r = 4 + kSide * u2 / 6;
            const float angle = u1 / float(n) + float(j) * kTwoPi / float(n);
            // The offset on each axis is at most 9 - r, which holds the ring discs close to the
            // image.
            AddBlob(image, kCentre + (0.6f + 0.4f * u3) * (9 - r) * std::sin(angle),
                    kCentre + (0.6f + 0.4f * u4) * (9 - r) * std::cos(angle), r);
        }
        const uint16_t M = *std::max_element(image.begin(), image.end());
        const float a = 0.5f - 0.25f * m_rSegHardness;
        // Scales by the brightest cell, then adjusts contrast. Empty cells are skipped, so M is
        // above 0 whenever the division runs.
        for (uint16_t& c : image)
            if (c)
                c = uint16_t(std::lround(65535 * airmaths::Gain(float(c) / float(M), a)));
    }
}
