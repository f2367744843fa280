// One-core costs of the raster hot loops, each next to its limit (a memcpy of
// the same bytes) and, where it does the same job, pixman in the same run:
// the per-pixel blends and the layer mix modes, the stretches, the Gaussian
// blur and the colour conversions. Images are 4096 x 4096 unless a name says
// otherwise; a ratio is a loop's time over the time of BM_Memcpy of the bytes
// its comment names.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "raster/CBlur.h"
#include "raster/CColourSpace.h"
#include "raster/CImNav.h"
#include "raster/CLayerMix.h"
#include "raster/CStretcher.h"

namespace {

constexpr int32_t kSide = 4096;
constexpr int64_t kImageBytes = int64_t(kSide) * kSide * 4;

// Every alpha and varied colours, so that each loop takes all of its paths.
void FillPattern(CImage& image, uint32_t nSeed)
{
    CImNav nav(&image);
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        CPixel* pRow = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            pRow[x] = CPixel(uint32_t(x * 2654435761u + y * 40503u + nSeed) * 2246822519u);
    }
}

// An image made once per program and filled with the pattern.
struct CPatternImage {
    CPatternImage(int32_t nSide, uint32_t nSeed) : image(nSide, nSide) { FillPattern(image, nSeed); }
    CImage image;
};

CImage& Top() { static CPatternImage s(kSide, 7); return s.image; }
CImage& Bottom() { static CPatternImage s(kSide, 1234567); return s.image; }
CImage& Dest() { static CImage s(kSide, kSide); return s; }
CImage& Half() { static CImage s(kSide / 2, kSide / 2); return s; }
CImage& Double() { static CImage s(kSide * 2, kSide * 2); return s; }

// Made and touched before any timing starts.
[[maybe_unused]] const bool s_fImagesReady = (Top(), Bottom(), Dest(), Half(), Double(), true);

uint32_t* Bits(CImage& image)
{
    CImNav nav(&image);
    return reinterpret_cast<uint32_t*>(nav.m_pData);
}

int32_t Stride(CImage& image)
{
    CImNav nav(&image);
    return nav.m_nRowBytes;
}

// --- Limits ----------------------------------------------------------------

// memcpy of state.range(0) bytes between two buffers touched beforehand.
void BM_Memcpy(benchmark::State& state)
{
    const size_t nBytes = size_t(state.range(0));
    std::vector<uint8_t> source(nBytes, 1), dest(nBytes, 2);
    for (auto _ : state) {
        std::memcpy(dest.data(), source.data(), nBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(nBytes));
}
// 4096^2 pixels, 8192^2 pixels, 2048^2 pixels, 4 M pixels of 3 floats.
BENCHMARK(BM_Memcpy)->Arg(kImageBytes)->Arg(4 * kImageBytes)->Arg(kImageBytes / 4)->Arg(kImageBytes * 3 / 4)
    ->Unit(benchmark::kMillisecond);

// --- Pixel blends ------------------------------------------------------------

void ResetDest(benchmark::State& state)
{
    state.PauseTiming();
    std::memcpy(Bits(Dest()), Bits(Bottom()), size_t(kImageBytes));
    state.ResumeTiming();
}

// Limit: memcpy of one image.
void BM_BlendRow(benchmark::State& state)
{
    for (auto _ : state) {
        ResetDest(state);
        CImNav dest(&Dest()), top(&Top());
        for (int32_t y = 0; y < kSide; ++y)
            CPixel::BlendRow(dest.Row(y), top.Row(y), kSide);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlendRow)->Unit(benchmark::kMillisecond);

// Source-over of every pixel onto a partly transparent destination.
// Limit: memcpy of one image.
void BM_AlphaBlend(benchmark::State& state)
{
    for (auto _ : state) {
        ResetDest(state);
        CImNav dest(&Dest()), top(&Top());
        for (int32_t y = 0; y < kSide; ++y)
            CPixel::AlphaBlendRow(dest.Row(y), top.Row(y), kSide);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AlphaBlend)->Unit(benchmark::kMillisecond);

// Peer of the two above. Limit: memcpy of one image.
void BM_PixmanOver(benchmark::State& state)
{
    pixman_image_t* pTop = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, Bits(Top()), Stride(Top()));
    pixman_image_t* pDest = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, Bits(Dest()), Stride(Dest()));
    for (auto _ : state) {
        ResetDest(state);
        pixman_image_composite32(PIXMAN_OP_OVER, pTop, nullptr, pDest, 0, 0, 0, 0, 0, 0, kSide, kSide);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(pTop);
    pixman_image_unref(pDest);
}
BENCHMARK(BM_PixmanOver)->Unit(benchmark::kMillisecond);

// --- Layer mix modes -----------------------------------------------------------

// Mode state.range(0) of the top over the bottom into a third image; the
// bottom is partly transparent. Limit: memcpy of one image.
void BM_LayerMix(benchmark::State& state)
{
    const int nMode = int(state.range(0));
    for (auto _ : state) {
        CImNav dest(&Dest()), top(&Top()), bottom(&Bottom());
        benchmark::DoNotOptimize(CLayerMix::Mix(&dest, &top, &bottom, nMode));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LayerMix)->DenseRange(0, CLayerMix::eModeCount - 1)->Unit(benchmark::kMillisecond);

// --- Stretches -------------------------------------------------------------------

void Stretch(benchmark::State& state, CImage& dest, int fAllowSuperSample)
{
    for (auto _ : state) {
        CImNav navDest(&dest), navSource(&Top());
        benchmark::DoNotOptimize(CStretcher::StretchBlit(&navDest, &navSource, fAllowSuperSample));
        benchmark::ClobberMemory();
    }
}

// Limit: memcpy of the source image.
void BM_BilinearHalve(benchmark::State& state) { Stretch(state, Half(), 0); }
BENCHMARK(BM_BilinearHalve)->Unit(benchmark::kMillisecond);

// Limit: memcpy of the destination image (four images).
void BM_BilinearDouble(benchmark::State& state) { Stretch(state, Double(), 0); }
BENCHMARK(BM_BilinearDouble)->Unit(benchmark::kMillisecond);

// Limit: memcpy of the source image.
void BM_BoxHalve(benchmark::State& state) { Stretch(state, Half(), 1); }
BENCHMARK(BM_BoxHalve)->Unit(benchmark::kMillisecond);

// pixman's bilinear scaling of the source into dest, edges padded.
void PixmanStretch(benchmark::State& state, CImage& dest, double rScale)
{
    CImNav navDest(&dest);
    pixman_image_t* pSource = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, Bits(Top()), Stride(Top()));
    pixman_image_t* pDest = pixman_image_create_bits(PIXMAN_a8r8g8b8, navDest.m_nWidth, navDest.m_nHeight,
                                                     Bits(dest), navDest.m_nRowBytes);
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(rScale), pixman_double_to_fixed(rScale));
    pixman_image_set_transform(pSource, &transform);
    pixman_image_set_filter(pSource, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(pSource, PIXMAN_REPEAT_PAD);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, pSource, nullptr, pDest, 0, 0, 0, 0, 0, 0, navDest.m_nWidth,
                                 navDest.m_nHeight);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(pSource);
    pixman_image_unref(pDest);
}

void BM_PixmanBilinearHalve(benchmark::State& state) { PixmanStretch(state, Half(), 2.0); }
BENCHMARK(BM_PixmanBilinearHalve)->Unit(benchmark::kMillisecond);

void BM_PixmanBilinearDouble(benchmark::State& state) { PixmanStretch(state, Double(), 0.5); }
BENCHMARK(BM_PixmanBilinearDouble)->Unit(benchmark::kMillisecond);

// --- Gaussian blur -----------------------------------------------------------------

// All four channels of a 2048 x 2048 image at radius state.range(0), on this
// thread. Limit: memcpy of the image.
void BM_GaussianBlurRGBA(benchmark::State& state)
{
    static CPatternImage s(kSide / 2, 99);
    const float rRadius = float(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(CBlur::GaussianBlurRGBA(&s.image, rRadius, nullptr));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GaussianBlurRGBA)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

// --- Colour conversions --------------------------------------------------------------

constexpr size_t kColours = size_t(kSide / 2) * (kSide / 2);

// 4 M colours of three floats 0..1, in and out. Limit: memcpy of one array.
struct CColours {
    CColours() : in(3 * kColours), out(3 * kColours)
    {
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (float& v : in)
            v = unit(rng);
    }
    std::vector<float> in, out;
};

CColours& Colours()
{
    static CColours s;
    return s;
}

// LAB values of every colour, as the way back reads them.
const std::vector<float>& LabColours()
{
    static const std::vector<float> s = [] {
        const CColours& c = Colours();
        std::vector<float> v(3 * kColours);
        for (size_t i = 0; i < kColours; ++i)
            CColourSpace::RGBtoLAB(c.in[3 * i], c.in[3 * i + 1], c.in[3 * i + 2], v[3 * i], v[3 * i + 1], v[3 * i + 2]);
        return v;
    }();
    return s;
}

template <void (*Convert)(const float*, float*, int32_t)>
void ConvertAll(benchmark::State& state, const std::vector<float>& in)
{
    std::vector<float>& out = Colours().out;
    for (auto _ : state) {
        Convert(in.data(), out.data(), int32_t(kColours));
        benchmark::ClobberMemory();
    }
}

void BM_RGBtoHSV(benchmark::State& state) { ConvertAll<CColourSpace::RGBtoHSVRow>(state, Colours().in); }
void BM_HSVtoRGB(benchmark::State& state) { ConvertAll<CColourSpace::HSVtoRGBRow>(state, Colours().in); }
void BM_RGBtoLAB(benchmark::State& state) { ConvertAll<CColourSpace::RGBtoLABRow>(state, Colours().in); }
void BM_LABtoRGB(benchmark::State& state) { ConvertAll<CColourSpace::LABtoRGBRow>(state, LabColours()); }
BENCHMARK(BM_RGBtoHSV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HSVtoRGB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RGBtoLAB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LABtoRGB)->Unit(benchmark::kMillisecond);

} // namespace
