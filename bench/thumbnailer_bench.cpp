// The thumbnail of one painting as a file manager asks for it (256 pixels):
// pictova-thumbnailer run on the painting beside gdk-pixbuf-thumbnailer run
// on the same preview extracted as a PNG file, in the same run; and in
// process, the reading and drawing alone beside a memcpy of the file.
#include "MemcpyBench.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "thumbnailer/PaintingBytes.h"
#include "thumbnailer/Thumbnail.h"
#include <benchmark/benchmark.h>
#include <fstream>

namespace {

using namespace std::chrono_literals;

// Layers ahead of the previews, which the reader steps over.
constexpr size_t kLayerBytes = size_t(8) << 20;

struct SFiles {
    ScratchFolder folder;
    std::vector<uint8_t> painting;
    std::string paintingPath, previewPath;
};

void Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A painting as the program saves one: its layers, then a 128-pixel and a
// 512-pixel preview of a soft picture.
const SFiles& Files()
{
    static SFiles* files = [] {
        auto* made = new SFiles;
        std::vector<std::vector<uint8_t>> previews;
        for (const auto& [width, height] : {std::pair{128, 96}, std::pair{512, 384}}) {
            thumb::SImage image;
            image.m_nWidth = width;
            image.m_nHeight = height;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    image.m_aPixels.insert(image.m_aPixels.end(), {uint8_t(x * 255 / width), uint8_t(y * 255 / height),
                                                                   uint8_t((x ^ y) & 0x3F), 255});
            previews.emplace_back();
            thumb::EncodePngRGBA(image, previews.back());
        }
        made->painting = PaintingBytes("Pictova 2", {{0xFF001000, std::vector<uint8_t>(kLayerBytes, 7)},
                                                     {kTagThumbnailV2, previews[0]},
                                                     {kTagLargePreview, previews[1]}});
        made->paintingPath = made->folder / "painting.ptg";
        made->previewPath = made->folder / "preview.png";
        Write(made->paintingPath, made->painting);
        Write(made->previewPath, previews[1]);
        return made;
    }();
    return *files;
}

void RunEach(benchmark::State& state, const std::vector<std::string>& args)
{
    for (auto _ : state) {
        if (RunProgram(args, nullptr, 60s) != 0)
            return state.SkipWithError(("failed: " + args[0]).c_str());
    }
}

void BM_PictovaThumbnailer(benchmark::State& state)
{
    const SFiles& files = Files();
    RunEach(state, {PICTOVA_BUILD_ROOT "/thumbnailer/pictova-thumbnailer", "-s", "256", files.paintingPath,
                    files.folder / "ours.png"});
}

void BM_GdkPixbufThumbnailer(benchmark::State& state)
{
    const SFiles& files = Files();
    RunEach(state, {"gdk-pixbuf-thumbnailer", "-s", "256", files.previewPath, files.folder / "peer.png"});
}

void BM_ThumbnailInProcess(benchmark::State& state)
{
    const SFiles& files = Files();
    for (auto _ : state) {
        thumb::CFileSource file;
        std::vector<uint8_t> png;
        if (!file.Open(files.paintingPath.c_str()) || thumb::MakeThumbnail(file, 256, png) != 0)
            return state.SkipWithError("no thumbnail");
        benchmark::DoNotOptimize(png.data());
    }
}

void BM_MemcpyPainting(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, int64_t(Files().painting.size()));
}

} // namespace

BENCHMARK(BM_PictovaThumbnailer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GdkPixbufThumbnailer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThumbnailInProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyPainting)->Unit(benchmark::kMillisecond);
