// The transform widget's resampling and a transition step against their
// peers and limits, in the same run: a 2048 x 2048 container turned by 30
// degrees at scale 0.7 (two pyramid sources blended) against pixman's
// bilinear affine composite of the same image to the same size, the vector
// row against its scalar reference, and one noise-blend step of a
// full-HD picture against the 16.7 ms of a 60 Hz frame.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "widgets/CTransitionWidget.h"
#include "widgets/CXFormWidget.h"
#include "widgets/XFormRow.h"

namespace {

constexpr int kSide = 2048;
constexpr float kTurn = 30.0f / 360.0f, kScale = 0.7f;

void FillPattern(CImage* image)
{
    CImNav nav(image);
    for (int y = 0; y < nav.m_nHeight; ++y)
        for (int x = 0; x < nav.m_nWidth; ++x) {
            const uint32_t a = ((x >> 6) + (y >> 6)) % 7 == 0 ? 0x80u : 0xFFu;
            nav.Row(y)[x] = CPixel((a << 24) | uint32_t(x * 131 + y * 7919) & 0xFFFFFFu);
        }
}

// A transform widget whose container holds the pattern, turned and scaled once.
struct TurnedContent {
    CXFormWidget xf;
    TurnedContent()
    {
        xf.SetContainerSize(kSide, kSide, 0);
        FillPattern(xf.ContainerImage());
        xf.SetScale(kScale, 0, 0, 0);
        xf.SetRotation(kTurn, 0, 1, 0);
    }
};

void BM_XFormResample(benchmark::State& state)
{
    TurnedContent content;
    const gCRect all{0, 0, kSide, kSide};
    for (auto _ : state) {
        content.xf.RebuildContainerSlices(all, 0);
        benchmark::ClobberMemory();
    }
    state.counters["out_w"] = content.xf.Image()->Width();
}
BENCHMARK(BM_XFormResample)->Unit(benchmark::kMillisecond)->UseRealTime();

// pixman's bilinear affine composite: each destination pixel maps back to
// the source through the inverse turn and scale about the centres.
void BM_PixmanAffine(benchmark::State& state)
{
    TurnedContent content;
    CImage* output = content.xf.Image();
    CImNav source(content.xf.ContainerImage()), dest(output);
    pixman_image_t* pSource = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide,
                                                       static_cast<uint32_t*>(source.m_pData), source.m_nRowBytes);
    pixman_image_t* pDest = pixman_image_create_bits(PIXMAN_a8r8g8b8, dest.m_nWidth, dest.m_nHeight,
                                                     static_cast<uint32_t*>(dest.m_pData), dest.m_nRowBytes);
    const double a = -2 * M_PI * kTurn, c = std::cos(a) / kScale, s = std::sin(a) / kScale;
    const double dx = dest.m_nWidth / 2.0, dy = dest.m_nHeight / 2.0, sx = kSide / 2.0, sy = kSide / 2.0;
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = pixman_double_to_fixed(c);
    t.matrix[0][1] = pixman_double_to_fixed(-s);
    t.matrix[0][2] = pixman_double_to_fixed(sx - c * dx + s * dy);
    t.matrix[1][0] = pixman_double_to_fixed(s);
    t.matrix[1][1] = pixman_double_to_fixed(c);
    t.matrix[1][2] = pixman_double_to_fixed(sy - s * dx - c * dy);
    pixman_image_set_transform(pSource, &t);
    pixman_image_set_filter(pSource, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, pSource, nullptr, pDest, 0, 0, 0, 0, 0, 0, dest.m_nWidth,
                                 dest.m_nHeight);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(pSource);
    pixman_image_unref(pDest);
}
BENCHMARK(BM_PixmanAffine)->Unit(benchmark::kMillisecond)->UseRealTime();

// One turned row across the whole source, vector and reference.
void SampleRows(benchmark::State& state, bool vector)
{
    CImage image(kSide, kSide);
    FillPattern(&image);
    CImNav nav(&image);
    const XFormRow::SSource src{static_cast<const uint32_t*>(nav.m_pData), nav.m_nRowPixels, kSide, kSide};
    std::vector<uint32_t> row(kSide);
    const int32_t dx = int32_t(std::lround(std::cos(0.5) * 65536 / kScale)),
                  dy = int32_t(std::lround(std::sin(0.5) * 65536 / kScale));
    for (auto _ : state) {
        for (int y = 0; y < kSide; y += 16) {
            if (vector)
                XFormRow::Sample(row.data(), src, 0, y << 16, dx, dy / 8, kSide / 2);
            else
                XFormRow::ScalarSample(row.data(), src, 0, y << 16, dx, dy / 8, kSide / 2);
        }
        benchmark::ClobberMemory();
    }
}
void BM_SampleRowVector(benchmark::State& state) { SampleRows(state, true); }
void BM_SampleRowScalar(benchmark::State& state) { SampleRows(state, false); }
BENCHMARK(BM_SampleRowVector)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SampleRowScalar)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit of the resampling: a memcpy of the output's bytes.
void BM_MemcpyOutput(benchmark::State& state)
{
    TurnedContent content;
    const size_t bytes = size_t(content.xf.Image()->Width()) * size_t(content.xf.Image()->Height()) * 4;
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyOutput)->Unit(benchmark::kMillisecond)->UseRealTime();

// A full-HD picture dissolving: one step, the field made beforehand.
class Picture : public CWidget {
public:
    uint32_t TypeID() const override { return 0x70696374; }
    int RenderArea(const gCRect& r, CImage* image, uint32_t) override
    {
        CImNav nav(image, &r);
        for (int y = 0; y < nav.m_nHeight; ++y)
            for (int x = 0; x < nav.m_nWidth; ++x)
                nav.Row(y)[x] = CPixel(0xFF000000u | uint32_t((r.left + x) * 3 + (r.top + y) * 5));
        return 0;
    }
};

void BM_NoiseBlendStep(benchmark::State& state)
{
    CWidget root;
    root.SetVisibility(1, 0);
    root.SetSize(1920, 1080, 0);
    auto* picture = new Picture;
    auto* transition = new CTransitionWidget;
    for (CWidget* w : {static_cast<CWidget*>(picture), static_cast<CWidget*>(transition)}) {
        w->SetVisibility(1, 0);
        w->SetSize(1920, 1080, 0);
        root.AddChild(w, 0);
    }
    transition->Attach(picture, 0);
    transition->m_pTransitionProc = CTransitionWidget::NoiseBlendOut;
    transition->Transition(0.1f, 0);
    float t = 0;
    for (auto _ : state) {
        transition->Transition(t, 0);
        t = t > 0.9f ? 0 : t + 0.05f;
        benchmark::ClobberMemory();
    }
    state.counters["frame_ms"] = 16.7;
}
BENCHMARK(BM_NoiseBlendStep)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
