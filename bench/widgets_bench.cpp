// The window background and the panel shadow against their limits and
// peers, in the same run: a 2560 x 1600 radial and angled gradient
// background against pixman's gradient composite of the same area, and the
// shadow rebuild of a 1000 x 700 panel at radius 7 against one pass of the
// Gaussian blur on the same mask, and the lit widget's lighting rows in
// vectors and by the reference against a copy of the same bytes.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "raster/CBlur.h"
#include "raster/CGradient.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include "widgets/CShinyWidget.h"
#include "widgets/CShinyWidgetRow.h"
#include "widgets/CWidgetEffectShadow.h"

namespace {

constexpr int kWidth = 2560, kHeight = 1600;

CImage& Target()
{
    // Allocated on the first call and then shared, so the backdrop and pixman write to the same
    // memory and neither is timed with an allocation.
    static CImage image(kWidth, kHeight);
    return image;
}

void Background(benchmark::State& state, bool radial)
{
    CBackdrop backdrop;
    backdrop.SetSize(kWidth, kHeight, 0);
    auto* gradient = new CGradient(CPixel(0xFF203040), CPixel(0xFFE0D0C0));
    // Alpha 0x80 at the middle lets the colour beneath show through, so the render has to blend
    // and cannot just store the gradient.
    gradient->AddPoint(CPixel(0x80FF8000), 0.5f);
    backdrop.SetGradient(gradient);
    backdrop.SetGradientOpacity(255);
    backdrop.SetRadialGradient(radial ? 1 : 0);
    backdrop.SetGradientAngle(0.125f);
    const gCRect all{0, 0, kWidth, kHeight};
    for (auto _ : state)
        benchmark::DoNotOptimize(backdrop.RenderArea(all, &Target(), 255));
    // 2560 x 1600 x 4 = 16,384,000 bytes an iteration, counted the same way for pixman below.
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

void BM_BackgroundRadial(benchmark::State& state) { Background(state, true); }
void BM_BackgroundAngled(benchmark::State& state) { Background(state, false); }
BENCHMARK(BM_BackgroundRadial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackgroundAngled)->Unit(benchmark::kMillisecond);

// The same three colours as the backdrop's gradient. Positions are 16.16 fixed point, so 0x8000 is
// 0.5 and 0x10000 is 1. Channels are 16 bits in the order red, green, blue, alpha, each 8-bit
// value repeated: 0x20 becomes 0x2020. The middle stop's colour is not multiplied by its alpha.
pixman_gradient_stop_t kStops[] = {{0, {0x2020, 0x3030, 0x4040, 0xFFFF}},
                                   {0x8000, {0xFFFF, 0x8080, 0x0000, 0x8080}},
                                   {0x10000, {0xE0E0, 0xD0D0, 0xC0C0, 0xFFFF}}};

// Takes over the caller's reference to source and drops it at the end, so each call needs a newly
// created gradient.
void PixmanGradient(benchmark::State& state, pixman_image_t* source)
{
    CImNav nav(&Target());
    // Wraps the target's own pixels without copying them. The nav has to stay alive while dest is
    // in use, and the unref below frees the wrapper, not the pixels.
    pixman_image_t* dest = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight,
                                                    reinterpret_cast<uint32_t*>(nav.Row(0)), nav.m_nRowBytes);
    for (auto _ : state) {
        // The background colour first, then the gradient over it, as the backdrop does.
        pixman_color_t base{0x3030, 0x3030, 0x5050, 0xFFFF};
        pixman_box32_t box{0, 0, kWidth, kHeight};
        // SRC replaces what the last iteration left. Without it the half-transparent middle of the
        // gradient would pile up over its own earlier result.
        pixman_image_fill_boxes(PIXMAN_OP_SRC, dest, &base, 1, &box);
        pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, dest, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
    pixman_image_unref(dest);
    pixman_image_unref(source);
}

void BM_PixmanRadial(benchmark::State& state)
{
    const pixman_point_fixed_t centre{pixman_int_to_fixed(kWidth / 2), pixman_int_to_fixed(kHeight / 2)};
    // Both circles share the centre, the inner one with radius 0. The corners lie sqrt(1280² +
    // 800²), about 1509.4 pixels, away, so 1510 is the first whole radius that reaches them;
    // beyond the outer circle pixman would draw nothing.
    PixmanGradient(state, pixman_image_create_radial_gradient(&centre, &centre, 0, pixman_int_to_fixed(1510), kStops, 3));
}

void BM_PixmanLinear(benchmark::State& state)
{
    const pixman_point_fixed_t a{pixman_int_to_fixed(0), pixman_int_to_fixed(0)};
    // Running from corner to corner puts the first stop at the top left and the last at the bottom
    // right, with the rest of the area between them.
    const pixman_point_fixed_t b{pixman_int_to_fixed(kWidth), pixman_int_to_fixed(kHeight)};
    PixmanGradient(state, pixman_image_create_linear_gradient(&a, &b, kStops, 3));
}
BENCHMARK(BM_PixmanRadial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanLinear)->Unit(benchmark::kMillisecond);

// The lighting of a 1024 x 1024 picture (a disc, blurred into heights) by
// the two default lights, row by row in vectors and by the reference, next
// to a copy of the same bytes; and the whole rebuild of a lit widget.
constexpr int kLitSide = 1024;

// Inputs and output of the lighting, made once before the timed loop. Row hands out pointers into
// these vectors, so the picture must outlive the rows and the vectors must not be resized
// meanwhile.
struct SLitPicture {
    std::vector<uint32_t> heights, source, out;
    std::vector<ShinyRow::SLight> lights;

    SLitPicture()
        : heights(size_t(kLitSide) * kLitSide), source(heights.size()), out(heights.size())
    {
        for (int y = 0; y < kLitSide; ++y)
            for (int x = 0; x < kLitSide; ++x) {
                const int dx = x - kLitSide / 2, dy = y - kLitSide / 2, r2 = dx * dx + dy * dy;
                const size_t i = size_t(y) * kLitSide + size_t(x);
                // Height falls with the square of the distance: 65535 at the centre, 65535 -
                // 160000 / 4 = 25535 at radius 400. From radius 512 on the difference is below
                // zero and max holds it at 0, which also keeps the cast to unsigned from wrapping.
                heights[i] = uint32_t(std::max(0, 65535 - r2 / 4));
                source[i] = r2 < 400 * 400 ? 0xFF3070C0u : 0u;
            }
        // The lights are converted here, so the timed rows do not pay for it.
        for (const CLight& l : {CShinyWidget::SharedLights()[0], CShinyWidget::SharedLights()[1]})
            lights.push_back(ShinyRow::HoldLight(l.m_nR, l.m_nG, l.m_nB, l.m_anHalfway, l.m_anDiffuse,
                                                 l.m_nPhongStrength, l.m_nPhongExponent, l.m_fNegative, l.m_fMetallic));
    }

    ShinyRow::SRow Row(int y) const
    {
        ShinyRow::SRow row;
        const size_t w = kLitSide;
        row.mid = heights.data() + size_t(y) * w;
        // The first row has no row above and the last none below, so each stands in for its
        // missing neighbour. At y = 0 up equals mid, and at y = 1023 down equals mid, which keeps
        // the pointers inside heights.
        row.up = y > 0 ? row.mid - w : row.mid;
        row.down = y + 1 < kLitSide ? row.mid + w : row.mid;
        row.source = source.data() + size_t(y) * w;
        row.width = row.height = kLitSide;
        row.y = y;
        row.p6 = 65536;
        row.baseR = row.baseG = row.baseB = 0x3300;
        row.lights = lights.data();
        row.lightCount = int32_t(lights.size());
        return row;
    }
};

// Both versions run through this one loop and differ only in the function passed, so the gap
// between their times comes from the row code.
void LitRows(benchmark::State& state, void (*light)(uint32_t*, const ShinyRow::SRow&, int32_t, int32_t))
{
    SLitPicture picture;
    for (auto _ : state)
        for (int y = 0; y < kLitSide; ++y)
            light(picture.out.data() + size_t(y) * kLitSide, picture.Row(y), 0, kLitSide - 1);
    state.SetBytesProcessed(int64_t(state.iterations()) * kLitSide * kLitSide * 4);
}

void BM_ShinyLightRows(benchmark::State& state) { LitRows(state, ShinyRow::LightRow); }
void BM_ShinyLightRowsScalar(benchmark::State& state) { LitRows(state, ShinyRow::ScalarLightRow); }
BENCHMARK(BM_ShinyLightRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShinyLightRowsScalar)->Unit(benchmark::kMillisecond);

void BM_ShinyLightRowsMemcpy(benchmark::State& state)
{
    SLitPicture picture;
    for (auto _ : state) {
        std::memcpy(picture.out.data(), picture.source.data(), picture.source.size() * 4);
        // Makes the compiler treat the copied bytes as read, so it cannot drop a copy whose result
        // is not used.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kLitSide * kLitSide * 4);
}
BENCHMARK(BM_ShinyLightRowsMemcpy)->Unit(benchmark::kMillisecond);

void BM_ShinyRebuild(benchmark::State& state)
{
    CShinyWidget shiny;
    shiny.SetSize(512, 512, 0);
    auto* source = new CImage(512, 512);
    {
        // The block closes the nav before the image is handed to the widget.
        CImNav nav(source);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                nav.Row(y)[x] = CPixel((x - 256) * (x - 256) + (y - 256) * (y - 256) < 200 * 200 ? 0xFF3070C0 : 0);
    }
    shiny.SetSourceImage(source, 0);
    float angle = 0;
    for (auto _ : state) {
        // The angle moves on by 0.01 each time, so one rebuild does not repeat the lighting of the
        // one before.
        shiny.SetAngle(angle += 0.01f, 0);
        benchmark::DoNotOptimize(shiny.MakeContents());
    }
}
BENCHMARK(BM_ShinyRebuild)->Unit(benchmark::kMillisecond);

// A panel with rounded corners: its alpha is the shadow's mask.
CImage* PanelImage()
{
    // The caller gets a new image and passes it on to the panel's SetImage; nothing here frees it.
    auto* image = new CImage(1000, 700);
    CImNav nav(image);
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1000; ++x)
            nav.Row(y)[x] = CPixel((x < 8 && y < 8) ? 0x00000000 : 0xFF808080);
    return image;
}

void BM_ShadowRebuild(benchmark::State& state)
{
    CImWidget panel;
    panel.SetSize(1000, 700, 0);
    panel.SetImage(PanelImage(), 0, 0);
    auto* shadow = new CWidgetEffectShadow;
    panel.AddEffectU(shadow, 0, 0);
    shadow->ShadowRadius(7, 0);
    // Times the effect's response to a change of the panel's image, called directly; the panel
    // itself is set up once, outside the loop.
    for (auto _ : state)
        benchmark::DoNotOptimize(shadow->WidgetChanged(panel.Image()));
}
BENCHMARK(BM_ShadowRebuild)->Unit(benchmark::kMillisecond);

// The blur alone, on the mask the rebuild blurs: (1000 + 2e) x (700 + 2e), e = 15.
void BM_GaussianBlurMask(benchmark::State& state)
{
    CImage work(1030, 730);
    for (auto _ : state) {
        // The blur works in place, so the mask is drawn again before each pass, with the clock
        // stopped. Otherwise each pass would blur the result of the last.
        state.PauseTiming();
        CImNav nav(&work);
        // The full value is 0xFFFF, a 16-bit mask level and not a colour. It fills columns 15 to
        // 1014 and rows 15 to 714, leaving a border of 15 zeros on each side.
        for (int y = 0; y < 730; ++y)
            for (int x = 0; x < 1030; ++x)
                nav.Row(y)[x] = CPixel(x >= 15 && x < 1015 && y >= 15 && y < 715 ? 0xFFFF : 0);
        // The nav lives to the end of the iteration, so it is unlocked by hand before the blur
        // works on the same image.
        nav.Unlock();
        state.ResumeTiming();
        benchmark::DoNotOptimize(CBlur::GaussianBlur(&work, 7.0f, 0));
    }
}
BENCHMARK(BM_GaussianBlurMask)->Unit(benchmark::kMillisecond);

} // namespace
