// A stroke of the sticker spray that places 1,000 stickers of 48 pixels
// along a wavy path over a 1024 x 1024 painting: each rendered and kept as
// an object on a sticker layer, or rendered into a paint layer's cells;
// then the same 1,000 rendered stickers composited again into the sticker
// layer beside cairo compositing the same images over an ARGB surface and a
// memcpy of their bytes. A pen at 200 Hz gives about six samples to each
// 31 ms slice of the live stroke.
#include "BrushStrokeBench.h"
#include "MemcpyBench.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppBase.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CRegion.h"
#include "stickers/CStickerGun.h"
#include "stickers/CStickerInstance.h"
#include "stickers/CStickerLayer.h"
#include "stickers/CStickerSheet.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Replays one fixed list of placements through two ways of painting and two compositors. Sheet()
// supplies the images, Placements() the list, and PlacedLayer() and CairoStickers() each render
// that list once, for this program's compositor and for cairo. These four are built on first use
// and shared until exit, so the benchmarks work on the same stickers in the same order.
constexpr int32_t kSide = 1024, kMapSide = 64, kStickers = 1000;
constexpr float kPlacedSize = 48;

// Four round stickers with soft edges, each in its own colours.
CStickerSheet& Sheet()
{
    // Never deleted, because the placements keep pointers to this sheet until exit.
    static CStickerSheet* sheet = [] {
        auto* s = new CStickerSheet;
        for (int i = 0; i < 4; ++i) {
            auto* colour = new CImage(kMapSide, kMapSide);
            CImNav nav(colour);
            for (int32_t y = 0; y < kMapSide; ++y)
                for (int32_t x = 0; x < kMapSide; ++x) {
                    // 31.5 is the middle of pixels 0 to 63, so the disc is symmetrical.
                    const float r = std::hypot(float(x) - 31.5f, float(y) - 31.5f);
                    // Opaque up to about 28 pixels from the middle, then fading to nothing at 32:
                    // r = 30 gives (32 - 30) * 64 = 128.
                    const auto alpha = uint32_t(std::clamp((32.0f - r) * 64.0f, 0.0f, 255.0f));
                    // The sums stay within a byte, so no channel spills into the next: red reaches
                    // at most 120 + 126 = 246, green 189 and blue 200.
                    nav.Row(y)[x] = CPixel(alpha << 24 | uint32_t(40 * i + x * 2) << 16 | uint32_t(y * 3) << 8 |
                                           uint32_t(200 - 30 * i));
                }
            (void)s->SetImage(i, CSticker::kBaseColour, colour);
            // The middles of four equal columns: 0.125, 0.375, 0.625 and 0.875.
            s->Sticker(i)->SetPosition(gCRPoint{(float(i) + 0.5f) / 4, 0.5f});
            (void)s->Sticker(i)->PrepareHelperMaps();
        }
        s->SetSize(gCPoint{kMapSide * 4, kMapSide});
        s->SetLargestSticker(gCPoint{kMapSide, kMapSide});
        return s;
    }();
    return *sheet;
}

// The 1,000 placements of the stroke: along a wave across the painting,
// scattered, turned and scaled a little as the spray's variation does.
const std::vector<CStickerInstance::Param>& Placements()
{
    static const std::vector<CStickerInstance::Param> placements = [] {
        std::vector<CStickerInstance::Param> all;
        // A fixed seed, so each run replays the same stroke.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> unit(0, 1);
        for (int i = 0; i < kStickers; ++i) {
            // Runs from 0 to 0.999, so the last sticker stops just short of the path's end.
            const float t = float(i) / kStickers;
            CStickerInstance::Param p;
            p.m_pSheet = &Sheet();
            p.m_nStickerIndex = i % 4;
            // Before scatter, x runs from 40 to about 983 and y stays within 380 of the middle.
            // With up to 20 pixels of scatter, x stays between 20 and 1,004 and y between 112 and
            // 912, so each origin lies inside the painting.
            p.m_ptOrigin = gCRPoint{40 + t * (kSide - 80) + (unit(random) - 0.5f) * 40,
                                    kSide / 2 + std::sin(t * 12) * 380 + (unit(random) - 0.5f) * 40};
            p.m_rSize = kPlacedSize;
            p.m_rScale = 0.75f + unit(random) * 0.5f;
            p.m_rAngle = unit(random);
            // Zero means no shadow, which keeps its blur out of the figures.
            p.m_nShadowColour = 0;
            all.push_back(p);
        }
        return all;
    }();
    return placements;
}

void BM_Stroke1000_StickerLayer(benchmark::State& state)
{
    brushbench::StartApp();
    for (auto _ : state) {
        // Each pass needs an empty layer, or stickers would pile up from pass to pass. Making it
        // is not part of the stroke.
        state.PauseTiming();
        auto layer = std::make_unique<CStickerLayer>();
        (void)layer->SetSize(kSide, kSide);
        state.ResumeTiming();
        gCRect changed;
        for (const CStickerInstance::Param& p : Placements())
            benchmark::DoNotOptimize(layer->AddStickerInstance(p, changed, 0));
        state.PauseTiming();
        // Freed while the clock is stopped, so releasing 1,000 rendered stickers is not counted.
        layer.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kStickers);
}

void BM_Stroke1000_PaintLayer(benchmark::State& state)
{
    brushbench::StartApp();
    CStickerGun gun;
    for (auto _ : state) {
        state.PauseTiming();
        auto layer = std::make_unique<CLayer>();
        (void)layer->SetSize(kSide, kSide);
        // Made after the layer has its size and anew for each pass, since it works on that layer's
        // cells.
        CPaintCellNav cells(&layer->m_Cells, nullptr);
        CLayerNavs navs;
        navs.m_pLayer = layer.get();
        navs.m_pCellNav = &cells;
        state.ResumeTiming();
        gCRect changed;
        for (const CStickerInstance::Param& p : Placements()) {
            // The shared list is const and used by the other benchmarks, so the gun gets a copy of
            // its own.
            CStickerInstance::Param placed = p;
            benchmark::DoNotOptimize(gun.AddSingleStickerInstance(&navs, changed, placed));
        }
        state.PauseTiming();
        layer.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kStickers);
}

// The sticker layer of the stroke, its stickers rendered once.
CStickerLayer& PlacedLayer()
{
    static CStickerLayer* layer = [] {
        // Started here too, so that a composite benchmark picked alone by a filter has the program
        // running before stickers are rendered.
        brushbench::StartApp();
        auto* l = new CStickerLayer;
        (void)l->SetSize(kSide, kSide);
        gCRect changed;
        for (const CStickerInstance::Param& p : Placements())
            (void)l->AddStickerInstance(p, changed, 0);
        return l;
    }();
    return *layer;
}

// The rendered stickers as cairo takes them: premultiplied ARGB surfaces
// at their places, and the bytes they hold.
struct SCairoStickers {
    // Entry i belongs to entry i of the places; both are added together, and a sticker without an
    // image adds to neither.
    std::vector<cairo_surface_t*> surfaces;
    std::vector<gCPoint> places;
    int64_t bytes = 0;
    SCairoStickers()
    {
        for (const CStickerInstance::Param& p : Placements()) {
            CStickerInstance sticker;
            (void)sticker.SetInstanceVariation(p, 1, 0);
            CImage* image = sticker.Rendered();
            if (!image)
                continue;
            const int32_t w = image->Width(), h = image->Height();
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
            uint8_t* data = cairo_image_surface_get_data(surface);
            // cairo decides the row length, so rows are stepped by its stride and not by w * 4.
            const int stride = cairo_image_surface_get_stride(surface);
            CImNav nav(image);
            for (int32_t y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
                for (int32_t x = 0; x < w; ++x) {
                    const CPixel px = nav.Row(y)[x];
                    const uint32_t a = px.Alpha();
                    // cairo takes colours already multiplied by alpha. The 127 rounds to nearest:
                    // 200 at alpha 128 gives 25,727 / 255 = 100, alpha 255 leaves a colour
                    // unchanged and alpha 0 makes it zero.
                    const auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
                    row[x] = a << 24 | pm(px.Red()) << 16 | pm(px.Green()) << 8 | pm(px.Blue());
                }
            }
            // cairo must be told of pixels written behind its back, or it may draw from stale
            // copies.
            cairo_surface_mark_dirty(surface);
            surfaces.push_back(surface);
            places.push_back(gCPoint{sticker.Bounds().left, sticker.Bounds().top});
            bytes += int64_t(w) * h * 4;
        }
    }
    ~SCairoStickers()
    {
        // The struct owns its surfaces, so it is handed out by reference and not copied.
        for (cairo_surface_t* s : surfaces)
            cairo_surface_destroy(s);
    }
};

SCairoStickers& CairoStickers()
{
    static SCairoStickers stickers;
    return stickers;
}

void BM_Composite1000_Ours(benchmark::State& state)
{
    CStickerLayer& layer = PlacedLayer();
    const CRegion whole(gCRect{0, 0, kSide, kSide});
    for (auto _ : state)
        benchmark::DoNotOptimize(layer.RenderChangedStickerRegion(whole));
    state.SetItemsProcessed(state.iterations() * kStickers);
    // The first call renders all the stickers for cairo, so it stands after the timed loop. The
    // byte count is the one the cairo and memcpy runs use, which makes the three rates comparable.
    state.SetBytesProcessed(state.iterations() * CairoStickers().bytes);
}

void BM_Composite1000_Cairo(benchmark::State& state)
{
    SCairoStickers& stickers = CairoStickers();
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = cairo_create(target);
    for (auto _ : state) {
        // Wipes the target to transparent, so that each pass composites onto the same empty
        // surface.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        for (size_t i = 0; i < stickers.surfaces.size(); ++i) {
            // The offset puts the image's top left corner at the sticker's place; painting changes
            // nothing outside the image.
            cairo_set_source_surface(cr, stickers.surfaces[i], stickers.places[i].x, stickers.places[i].y);
            cairo_paint(cr);
        }
        // Finishes any drawing cairo has put off, so that it falls within this pass.
        cairo_surface_flush(target);
        benchmark::ClobberMemory();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    state.SetItemsProcessed(state.iterations() * kStickers);
    state.SetBytesProcessed(state.iterations() * stickers.bytes);
}

void BM_Composite1000_Memcpy(benchmark::State& state) { benchlimit::MemcpyBytes(state, CairoStickers().bytes); }

} // namespace

BENCHMARK(BM_Stroke1000_StickerLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stroke1000_PaintLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Composite1000_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Composite1000_Cairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Composite1000_Memcpy)->Unit(benchmark::kMicrosecond);
