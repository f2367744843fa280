// A text layer's cells rendered from its laid-out rows through a rotation:
// a 3000 x 3000 canvas holding a text block about as large, turned by 30
// degrees, against pixman's bilinear affine composite of the same row
// images (stacked into one source) to the same size, and against a memcpy
// of the cells' bytes. The goal is a frame of 16 ms.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "canvas/CTextLayer.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "widgets/CWidget.h"

namespace {

constexpr int kSide = 3000;
constexpr float kTurn = 30.0f / 360.0f;

// A canvas that draws into a bare widget rather than a window's.
struct CBenchCanvas : CCanvas {
    using CCanvas::AttachDisplayWidget;
};

// A canvas with one text layer of rows that fill about kSide square.
struct TurnedText {
    CBenchCanvas canvas;
    CWidget widget;
    CTextLayer* layer = nullptr;
    TurnedText()
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        CProjectInfo info;
        info.m_nWidth = kSide;
        info.m_nHeight = kSide;
        (void)canvas.CreateProject(&info);
        canvas.AttachDisplayWidget(&widget);
        (void)canvas.LayerManager().AddLayerNoUndo(1, CLayerBase::kText);
        layer = dynamic_cast<CTextLayer*>(canvas.LayerManager().Layer(1));
        CRichText text;
        const std::string line = "The quick brown fox jumps over the lazy dog while paint dries\r";
        for (int i = 0; i < 26; ++i)
            for (char c : line)
                text.AddCharacter(uint16_t(c));
        (void)text.ApplyFontSizeProperty(84.0f, 0, text.Length() - 1);
        (void)layer->SetText(text);
        layer->SetPlacement(gCRPoint{0, 0}, kTurn);
    }
};

void BM_TextRenderLayer(benchmark::State& state)
{
    TurnedText turned;
    const gCRect all{0, 0, kSide, kSide};
    for (auto _ : state) {
        // Clearing first makes every cell a change, as a first render is.
        turned.layer->m_Cells.Zero();
        (void)turned.layer->RenderLayer(all, 0, 0);
        benchmark::ClobberMemory();
    }
    state.counters["box_w"] = turned.layer->BoxSize().x;
    state.counters["box_h"] = turned.layer->BoxSize().y;
}
BENCHMARK(BM_TextRenderLayer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows stacked into one image, turned by pixman into a canvas-sized image.
void BM_PixmanAffineRows(benchmark::State& state)
{
    TurnedText turned;
    const CTextLayer::CTextLayerRichTextWidget& w = turned.layer->Widget();
    const gCPoint box = turned.layer->BoxSize();
    CImage source(box.x, box.y), dest(kSide, kSide);
    CImNav to(&source);
    for (int r = 0; r < w.RowCount(); ++r) {
        CImNav from(w.Row(r).m_pImage.get());
        for (int y = 0; y < from.m_nHeight && w.RowTop(r) + y < box.y; ++y)
            std::memcpy(to.Row(w.RowTop(r) + y), from.Row(y), size_t(std::min(from.m_nWidth, box.x)) * 4);
    }
    CImNav out(&dest);
    pixman_image_t* pSource = pixman_image_create_bits(PIXMAN_a8r8g8b8, box.x, box.y,
                                                       static_cast<uint32_t*>(to.m_pData), to.m_nRowBytes);
    pixman_image_t* pDest = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide,
                                                     static_cast<uint32_t*>(out.m_pData), out.m_nRowBytes);
    const double a = 2 * M_PI * kTurn, c = std::cos(a), s = std::sin(a);
    const double cx = kSide / 2.0, cy = kSide / 2.0, bx = box.x / 2.0, by = box.y / 2.0;
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = pixman_double_to_fixed(c);
    t.matrix[0][1] = pixman_double_to_fixed(-s);
    t.matrix[0][2] = pixman_double_to_fixed(bx - c * cx + s * cy);
    t.matrix[1][0] = pixman_double_to_fixed(s);
    t.matrix[1][1] = pixman_double_to_fixed(c);
    t.matrix[1][2] = pixman_double_to_fixed(by - s * cx - c * cy);
    pixman_image_set_transform(pSource, &t);
    pixman_image_set_filter(pSource, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, pSource, nullptr, pDest, 0, 0, 0, 0, 0, 0, kSide, kSide);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(pSource);
    pixman_image_unref(pDest);
}
BENCHMARK(BM_PixmanAffineRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit: a memcpy of the canvas's cells (8 bytes each).
void BM_MemcpyCells(benchmark::State& state)
{
    const size_t bytes = size_t(kSide) * kSide * 8;
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyCells)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
