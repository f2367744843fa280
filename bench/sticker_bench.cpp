// Stickers: reading a sheet of 50 stickers with eight maps each beside
// libpng decoding the same PNG files and a memcpy of the decoded bytes;
// rendering a 1000 x 1000 placed sticker on 1, 2 and 4 processors; and
// compositing a 256 x 256 region again under 5,000 placed stickers.
#include "BrushStrokeBench.h"
#include "MemcpyBench.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "base/gMaths.h"
#include "formats/gCImageIO.h"
#include "framework/CAppBase.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CRegion.h"
#include "stickers/CStickerInstance.h"
#include "stickers/CStickerLayer.h"
#include "stickers/CStickerSheet.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Builds one 50-sticker sheet, one large sticker and one crowded layer, then times loading,
// rendering and compositing on them. The sheet and its separate PNGs come from the same maps
// through SheetFile(), so both readers decode equal pixels. The inputs are made before each timed
// loop, and each kind of work has a memcpy of a matching size to be read against.
constexpr int kStickers = 50;
constexpr int32_t kMapSide = 64;

CImageBase* Map(int slot, int seed)
{
    // The seed differs for each sticker and slot while slots stay below 8: sticker 3, slot 2 gives
    // 26. Equal arguments give equal pixels in every run.
    std::mt19937 random(uint32_t(seed * 8 + slot));
    if (slot == CSticker::kUpperColour || slot == CSticker::kBaseColour) {
        // Colour slots get opaque noise, which PNG can hardly compress.
        auto* image = new CImage(kMapSide, kMapSide);
        CImNav nav(image);
        for (int32_t y = 0; y < kMapSide; ++y)
            for (int32_t x = 0; x < kMapSide; ++x)
                nav.Row(y)[x] = CPixel(0xFF000000u | (random() & 0xFFFFFF));
        return image;
    }
    auto* image = new CImage8(kMapSide, kMapSide);
    CImNav8 nav(image);
    // A diagonal ramp with up to 7 levels of noise: x = 10, y = 20 gives 60 to 67. It packs far
    // better than the colour noise.
    for (int32_t y = 0; y < kMapSide; ++y)
        for (int32_t x = 0; x < kMapSide; ++x)
            nav.Row(y)[x] = uint8_t((x + y) * 2 + (random() & 7));
    return image;
}

struct SSheetFile {
    gCMemFile bytes;
    std::vector<std::string> pngs;
    // Raw pixel bytes of the maps, not PNG bytes. With eight slots, two of them colour, a sticker
    // comes to 2 x 16,384 + 6 x 4,096 = 57,344 bytes, and the sheet to 2,867,200.
    int64_t decoded = 0;

    SSheetFile()
    {
        // Installed before the sheet is saved here or loaded in a benchmark.
        gCImageCodec::Install(&gCImageIO::Codec());
        CStickerSheet sheet;
        for (int i = 0; i < kStickers; ++i)
            for (int slot = 0; slot < CSticker::kSlots; ++slot) {
                CImageBase* map = Map(slot, i);
                gCMemFile png;
                (void)gCImageIO::WriteImage(png, map, TextPNG(), gCImageIO::m_sDefaultSaveParams);
                // The explicit length keeps the zero bytes inside a PNG. The copy is needed
                // because the memory file ends with this turn of the loop.
                pngs.emplace_back(reinterpret_cast<const char*>(png.Data()), size_t(png.Length()));
                decoded += int64_t(map->Width()) * map->Height() * map->BytesPerPixel();
                (void)sheet.SetImage(i, slot, map);
            }
        // 640 x 320 pixels: ten columns and five rows of 64, one place for each of the 50
        // stickers.
        sheet.SetSize(gCPoint{kMapSide * 10, kMapSide * 5});
        sheet.SetLargestSticker(gCPoint{kMapSide, kMapSide});
        (void)sheet.SaveData(bytes, 0);
    }

    static gCString TextPNG()
    {
        gCString png;
        png.CopyString("PNG");
        return png;
    }
};

SSheetFile& SheetFile()
{
    // Built on the first call and kept until exit. Callers fetch it before their timed loop, so
    // making the maps and the PNGs is not measured.
    static SSheetFile file;
    return file;
}

void BM_LoadSheet_Ours(benchmark::State& state)
{
    SSheetFile& file = SheetFile();
    for (auto _ : state) {
        // A fresh sheet each time, so its construction and destruction count as part of the load.
        CStickerSheet sheet;
        (void)file.bytes.Rewind();
        benchmark::DoNotOptimize(sheet.LoadData(file.bytes));
    }
    state.SetBytesProcessed(state.iterations() * file.decoded);
}

void BM_LoadSheet_Libpng(benchmark::State& state)
{
    SSheetFile& file = SheetFile();
    // Room for the larger case, 64 x 64 BGRA or 16,384 bytes; a grey map fills just the first
    // 4,096.
    std::vector<uint8_t> pixels(size_t(kMapSide) * kMapSide * 4);
    for (auto _ : state)
        for (const std::string& png : file.pngs) {
            png_image image{};
            // libpng refuses the image unless the version is set before reading begins.
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
                continue;
            // Chosen between the header and the pixels, as libpng converts to the format it finds
            // here: four bytes for colour, one for grey. The finishing call also frees libpng's
            // reading state.
            image.format = image.format & PNG_FORMAT_FLAG_COLOR ? PNG_FORMAT_BGRA : PNG_FORMAT_GRAY;
            benchmark::DoNotOptimize(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
        }
    state.SetBytesProcessed(state.iterations() * file.decoded);
}

void BM_LoadSheet_Memcpy(benchmark::State& state) { benchlimit::MemcpyBytes(state, SheetFile().decoded); }

// One sticker of 1000 x 1000 pixels with a colour and a height map, drawn
// at its own size, turned a little, with its shadow.
struct SBigSticker {
    CStickerSheet sheet;
    SBigSticker()
    {
        InitSinCosLut();
        auto* colour = new CImage(1000, 1000);
        CImNav nav(colour);
        for (int32_t y = 0; y < 1000; ++y)
            for (int32_t x = 0; x < 1000; ++x)
                nav.Row(y)[x] = CPixel(0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF));
        (void)sheet.SetImage(0, CSticker::kBaseColour, colour);
        (void)sheet.SetImage(0, CSticker::kBaseHeight, Map(CSticker::kBaseHeight, 1));
        sheet.SetSize(gCPoint{1000, 1000});
        sheet.SetLargestSticker(gCPoint{1000, 1000});
        (void)sheet.Sticker(0)->PrepareHelperMaps();
    }
};

void BM_BuildSticker(benchmark::State& state)
{
    // The application's thread pool shares out the bands.
    brushbench::StartApp();
    // One sticker serves all six argument pairs and is built outside the timing.
    static SBigSticker big;
    // These settings are global, so they are put back after the loop for the benchmarks that
    // follow.
    const int32_t savedCount = CAppBase::m_nProcessorCount, savedMulti = CAppBase::m_fMultiThreadEnabled;
    CAppBase::m_nProcessorCount = int32_t(state.range(0));
    CAppBase::m_fMultiThreadEnabled = 1;
    CStickerInstance::Param param;
    param.m_pSheet = &big.sheet;
    param.m_ptOrigin = gCRPoint{600, 600};
    param.m_rSize = 1000;
    param.m_rAngle = 0.02f;
    // The second argument 0: no shadow, whose blur runs on one thread.
    param.m_nShadowColour = state.range(1) ? 0xA0000000u : 0;
    CStickerInstance placed;
    for (auto _ : state)
        benchmark::DoNotOptimize(placed.SetInstanceVariation(param, 1, 0));
    CAppBase::m_nProcessorCount = savedCount;
    CAppBase::m_fMultiThreadEnabled = savedMulti;
    state.SetItemsProcessed(state.iterations() * 1000 * 1000);
}

void BM_BuildSticker_Memcpy(benchmark::State& state) { benchlimit::MemcpyBytes(state, 1000 * 1000 * 4); }

// 5,000 stickers of 32 pixels over a 1024 x 1024 layer; the 256 x 256
// region in its middle is cleared and composited again.
void BM_Recomposite(benchmark::State& state)
{
    brushbench::StartApp();
    // The sheet outlives each call, while the layer below is built anew whenever the library calls
    // this function again.
    static CStickerSheet* sheet = [] {
        auto* s = new CStickerSheet;
        for (int i = 0; i < 4; ++i) {
            (void)s->SetImage(i, CSticker::kBaseColour, Map(CSticker::kBaseColour, i));
            s->Sticker(i)->SetPosition(gCRPoint{0.5f, 0.5f});
        }
        s->SetSize(gCPoint{kMapSide, kMapSide});
        s->SetLargestSticker(gCPoint{kMapSide, kMapSide});
        return s;
    }();
    CStickerLayer layer;
    (void)layer.SetSize(1024, 1024);
    // The fixed seed repeats the same crowd each time. At 32 pixels a side, 5,000 stickers cover a
    // pixel about 4.9 times on average.
    std::mt19937 random(7);
    gCRect changed;
    for (int i = 0; i < 5000; ++i) {
        CStickerInstance::Param p;
        p.m_pSheet = sheet;
        p.m_nStickerIndex = i % 4;
        // Braces evaluate from left to right, so x takes the first random number and y the second.
        p.m_ptOrigin = gCRPoint{float(random() % 1024), float(random() % 1024)};
        p.m_rSize = 32;
        p.m_rAngle = float(random() % 100) / 100.0f;
        (void)layer.AddStickerInstance(p, changed, 0);
    }
    // (1024 - 256) / 2 = 384, which centres the region.
    const CRegion region(gCRect{384, 384, 640, 640});
    for (auto _ : state)
        benchmark::DoNotOptimize(layer.RenderChangedStickerRegion(region));
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}

void BM_Recomposite_Memcpy(benchmark::State& state) { benchlimit::MemcpyBytes(state, 256 * 256 * 8); }

} // namespace

BENCHMARK(BM_LoadSheet_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSheet_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSheet_Memcpy)->Unit(benchmark::kMicrosecond);
// Six runs, three processor counts with and without shadow. Real time is used because the main
// thread's processor time would leave out the pool's work.
BENCHMARK(BM_BuildSticker)
    ->ArgsProduct({{1, 2, 4}, {0, 1}})
    ->ArgNames({"processors", "shadow"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BuildSticker_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Recomposite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recomposite_Memcpy)->Unit(benchmark::kMicrosecond);
