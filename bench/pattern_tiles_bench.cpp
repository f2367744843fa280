// The library panes' pages of tiles, in the headless program: a pattern
// page of 20 JPEG photographs of 4096 x 4096 (each file read only as large
// as its 64 x 64 picture needs) against libjpeg decoding the same files from
// disk at scale_denom 8 alone (goal: at or better), and a memcpy of the
// pixels libjpeg gives; and a canvas preset page of 30 presets, each tile a
// crayon stroke painted on that preset's paper (goal: under 1 s), beside a
// memcpy of the 30 previews' pixels.
#include <benchmark/benchmark.h>

#include <jpeglib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchProgram.h"
#include "MemcpyBench.h"
#include "app/CHFMApp.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "collections/CImageLibraryManager.h"
#include "collections/CPV3CanvasPreset.h"
#include "collections/CPV3CanvasPresetManager.h"
#include "collections/CPV4PatternPane.h"
#include "documents/CDocumentParts.h"
#include "formats/gCImageIO.h"
#include "panels/CPV3CanvasPane.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "ui/ZER3AVAzoride.h"
#include "support/TestStrings.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPhotos = 20, kPhotoSide = 4096, kPresets = 30;
// What libjpeg gives at scale_denom 8, and the canvas preset tiles' previews.
constexpr int64_t kReducedBytes = int64_t(kPhotos) * (kPhotoSide / 8) * (kPhotoSide / 8) * 4;
constexpr int64_t kPreviewBytes =
    int64_t(kPresets) * CPV3CanvasPane::kPreviewWidth * CPV3CanvasPane::kPreviewHeight * 4;

// Smooth colour with a little noise, different for each photograph.
void PaintPhoto(CImage& image, uint32_t seed)
{
    CImNav nav(&image);
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        CPixel* row = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const uint32_t noise = seed >> 29;
            row[x] = CPixel(0xFF000000u | ((x / 16 + noise + seed % 7) & 0xFF) << 16 | ((y / 16 + noise) & 0xFF) << 8 |
                            (((x + y) / 32) & 0xFF));
        }
    }
}

// A category of the collection made in the user's library: its folder.
fs::path UserCategory(CPV3ResourceCollection& collection, const char* name)
{
    (void)collection.AddCategory(Text(name), 0);
    const fs::path folder = fs::path(collection.UserFolder()->Reference().Utf8()) / name;
    fs::create_directories(folder);
    return folder;
}

// The program started headless, a pattern category of the photographs and a
// canvas preset category of the presets, each shown in its pane.
struct SProgram {
    SProgram()
    {
        benchprogram::UseScratchHome("pictova-pattern-tiles-bench");
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        CPV3CanvasPresetManager::InstallLayer();
        CPV4PatternManager::InstallLayer();
        CHFMApp::SetPartsMaker(&CDocumentParts::Make);
        CHFMApp::SetUIMaker(&ZER3AVAzoride::Make);
        m_App.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        CPV3CanvasPresetManager* presets = nullptr;
        CPV4PatternManager* patterns = nullptr;
        if (m_App.MacMain(gCString()) != kErrNone || !(presets = CPV3CanvasPresetManager::Current()) ||
            !(patterns = CPV4PatternManager::Current()) || !patterns->Collection())
            return;
        m_nPhotos = Fill(*patterns->Collection(), "Photos", [&](const fs::path& folder) { WritePhotos(folder); });
        m_nPresets = Fill(presets->Collection(), "Papers", [&](const fs::path& folder) { WritePresets(folder); });
        m_fReady = Show(m_Patterns, m_nPhotos, kPhotos) && Show(m_Canvases, m_nPresets, kPresets);
    }

    template <class Write>
    int32_t Fill(CPV3ResourceCollection& collection, const char* name, Write write)
    {
        write(UserCategory(collection, name));
        (void)collection.UpdateCategoryLists();
        return collection.CategoryUIDByName(Text(name));
    }

    void WritePhotos(const fs::path& folder)
    {
        CImage photo(kPhotoSide, kPhotoSide);
        for (int i = 0; i < kPhotos; ++i) {
            PaintPhoto(photo, uint32_t(12345 + i));
            const std::string path = (folder / ("Photo " + std::to_string(i) + ".jpg")).string();
            gCFile file;
            if (file.Open(Text(path), kOpenWriteNew) == kErrNone &&
                gCImageIO::WriteImage(file, &photo, Text("JPG"), gCImageIO::m_sDefaultSaveParams) == kErrNone)
                m_aPhotoFiles.push_back(path);
        }
    }

    void WritePresets(const fs::path& folder)
    {
        CImage8 grain(256, 256);
        CImNav8 nav(&grain);
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                nav.Row(y)[x] = uint8_t((x * 7 + y * 13 + (x ^ y)) & 0xFF);
        for (int i = 0; i < kPresets; ++i) {
            CPV3CanvasPreset preset;
            (void)preset.SetGrainImage(&grain);
            preset.CanvasInfo()->m_pxPaperColour = CPixel(0xFF000000u | uint32_t(i * 8) << 16 | 0x8060u);
            (void)preset.CreatePreset(gCFRef(Text((folder / ("Paper " + std::to_string(i) + ".pvcp")).string())));
        }
    }

    template <class Pane>
    static bool Show(Pane& pane, int32_t group, size_t tiles)
    {
        return pane.SetupRoot(nullptr, nullptr, 0) == kErrNone && pane.Show(0, 0, 0, nullptr) == kErrNone &&
               pane.SelectGroup(group, 0) == kErrNone && pane.TileButtons().size() == tiles;
    }

    CHFMApp m_App;
    CPV4PatternPane m_Patterns;
    CPV3CanvasPane m_Canvases;
    std::vector<std::string> m_aPhotoFiles;
    int32_t m_nPhotos = -1, m_nPresets = -1;
    bool m_fReady = false;
};

SProgram& Program()
{
    static SProgram* s_pProgram = new SProgram;
    return *s_pProgram;
}

// The page built again: every tile made and its picture read.
template <class Pane>
void Page(benchmark::State& state, Pane& pane, int32_t group, int64_t bytes)
{
    if (!Program().m_fReady) {
        state.SkipWithError("the program or its library panes did not start");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(pane.UpdatePageContents(group, 0));
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_PatternPage20Photos_Ours(benchmark::State& state)
{
    Page(state, Program().m_Patterns, Program().m_nPhotos, kReducedBytes);
}
BENCHMARK(BM_PatternPage20Photos_Ours)->Unit(benchmark::kMillisecond);

// libjpeg alone: each file read from disk and decoded at scale_denom 8 into
// the pixels of this build's order.
void BM_PatternPage20Photos_LibjpegScale8(benchmark::State& state)
{
    const std::vector<std::string>& files = Program().m_aPhotoFiles;
    if (files.size() != size_t(kPhotos)) {
        state.SkipWithError("the photographs were not written");
        return;
    }
    std::vector<uint8_t> bytes, pixels(size_t(kPhotoSide / 8) * (kPhotoSide / 8) * 4);
    for (auto _ : state) {
        for (const std::string& path : files) {
            FILE* in = std::fopen(path.c_str(), "rb");
            if (!in)
                continue;
            bytes.resize(size_t(fs::file_size(path)));
            const size_t read = std::fread(bytes.data(), 1, bytes.size(), in);
            std::fclose(in);
            jpeg_decompress_struct info{};
            jpeg_error_mgr error{};
            info.err = jpeg_std_error(&error);
            jpeg_create_decompress(&info);
            jpeg_mem_src(&info, bytes.data(), read);
            jpeg_read_header(&info, TRUE);
            info.out_color_space = JCS_EXT_BGRA;
            info.scale_num = 1;
            info.scale_denom = 8;
            jpeg_start_decompress(&info);
            while (info.output_scanline < info.output_height) {
                JSAMPROW row = pixels.data() + size_t(info.output_scanline) * info.output_width * 4;
                jpeg_read_scanlines(&info, &row, 1);
            }
            jpeg_finish_decompress(&info);
            jpeg_destroy_decompress(&info);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kReducedBytes);
}
BENCHMARK(BM_PatternPage20Photos_LibjpegScale8)->Unit(benchmark::kMillisecond);

void BM_PatternPage20Photos_Memcpy(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, kReducedBytes);
}
BENCHMARK(BM_PatternPage20Photos_Memcpy)->Unit(benchmark::kMillisecond);

void BM_CanvasPresetPage30_Ours(benchmark::State& state)
{
    Page(state, Program().m_Canvases, Program().m_nPresets, kPreviewBytes);
}
BENCHMARK(BM_CanvasPresetPage30_Ours)->Unit(benchmark::kMillisecond);

void BM_CanvasPresetPage30_Memcpy(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, kPreviewBytes);
}
BENCHMARK(BM_CanvasPresetPage30_Memcpy)->Unit(benchmark::kMicrosecond);

} // namespace
