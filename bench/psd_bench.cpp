// Reading and writing an 8192 x 8192 RGBA PSD file through the container
// against ImageMagick's library on the same bytes in the same run: a file
// whose channels pack (PackBits) and one of noise (raw). Each side reads the
// other's file. Without the library (libmagickcore-dev) only our side runs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "base/gCMemFile.h"
#include "formats/gCPsdIO.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

#ifdef PICTOVA_HAVE_MAGICKCORE
#include "PeerMagick.h"
#endif

namespace {

// The program's 8192 x 8192 pixels of 4 bytes make 268435456 bytes. Each rate in this file is
// stated in these pixel bytes, not in bytes of the file, so the packed and the raw case can be
// compared directly.
constexpr int32_t kSide = 8192;
constexpr int64_t kPixelBytes = int64_t(kSide) * kSide * 4;

// The values serve twice: as the benchmarks' Arg and as the index into the two-element caches
// below, so they must stay 0 and 1.
enum EContent { ePacked = 0, eRaw = 1 };

// Flat bands with soft alpha steps (PackBits wins), or noise (raw wins).
void Fill(CImage& image, EContent content)
{
    CImNav nav(&image);
    // The fixed seed gives the same noise on each run, and with it files of the same content.
    uint32_t seed = 12345;
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        CPixel* pRow = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The packed pixel at x = 1000, y = 130 has alpha 0x80 + 1 * 8 = 0x88, then 15, 2 and
            // 0x40, which gives 0x880F0240. The largest alpha is 0x80 + 15 * 8 = 0xF8, so no field
            // spills into its neighbour. Along a row the values change at most every 64 pixels,
            // which leaves long runs to pack.
            pRow[x] = content == eRaw ? CPixel(seed)
                                      : CPixel(uint32_t(0x80 + (x / 512) * 8) << 24 | uint32_t(x / 64) << 16 |
                                               uint32_t(y / 64) << 8 | 0x40);
        }
    }
}

// Each image is built on the first request and kept until the program ends, so both sides write
// the same pixels and the callers hold a reference without owning it.
CImage& Source(EContent content)
{
    static CImage images[2];
    if (!images[content].IsValid()) {
        images[content].SetSize(kSide, kSide);
        Fill(images[content], content);
    }
    return images[content];
}

// The file is written once per content and then kept. An empty string means it has not been made
// yet. The bytes are copied out because the memory file ends with the block.
const std::string& OurFile(EContent content)
{
    static std::string files[2];
    if (files[content].empty()) {
        gCMemFile f;
        gCPsdIO().WriteImage(f, &Source(content), gCPsdIO::CPSDResolutionInfo());
        files[content].assign(reinterpret_cast<const char*>(f.Data()), size_t(f.Length()));
    }
    return files[content];
}

// Reads one file held in memory into the caller's image; a result other than 0 marks the benchmark
// as failed. A new stream is made for each call, so reading starts at the beginning of the file.
void ReadInto(CImage& image, const std::string& bytes, benchmark::State& state)
{
    gCOSMemBlock block;
    // The block points at the string's own bytes, so the string must outlive the stream. The const
    // is cast away only because the block's pointer is not const; the stream is used for reading
    // alone.
    block.m_pData = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
    block.m_nCount = bytes.size();
    gCMemFile file(&block);
    if (gCPsdIO().ReadImage(file, &image) != 0)
        state.SkipWithError("the file did not read");
}

void BM_OurWrite(benchmark::State& state)
{
    const EContent content = EContent(state.range(0));
    CImage& image = Source(content);
    // The memory file grows once, outside the timing, and is written over
    // from its start: the write is timed, not the stream's growth.
    gCMemFile f;
    gCPsdIO().WriteImage(f, &image, gCPsdIO::CPSDResolutionInfo());
    for (auto _ : state) {
        // Without this step each pass would continue after the previous file, and the stream would
        // grow inside the timing.
        f.SetFilePos(0);
        if (gCPsdIO().WriteImage(f, &image, gCPsdIO::CPSDResolutionInfo()) != 0)
            state.SkipWithError("the write failed");
        benchmark::DoNotOptimize(f.Data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPixelBytes);
}
// The rate is worked out from wall-clock time, as for the other benchmarks here, so that they can
// be compared.
BENCHMARK(BM_OurWrite)->Arg(ePacked)->Arg(eRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Memcpy(benchmark::State& state)
{
    // Filling both strings touches their memory before the loop, so the timed copies do not pay
    // for first use of the pages.
    std::string from(size_t(kPixelBytes), 'x'), to(size_t(kPixelBytes), 'y');
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPixelBytes);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PICTOVA_HAVE_MAGICKCORE

// The library on one thread, as our side runs.
void Magick()
{
    peermagick::Start(1);
}

Image* MagickRead(const std::string& bytes, ExceptionInfo* ex)
{
    return peermagick::Read(bytes, "PSD", ex);
}

// Encodes the image as a PSD in memory and returns the bytes as a string. The format and the
// compression are set on both the info and the image before encoding. The image stays the
// caller's.
std::string MagickWrite(Image* image, CompressionType compression, ExceptionInfo* ex)
{
    ImageInfo* info = AcquireImageInfo();
    CopyMagickString(info->magick, "PSD", MaxTextExtent);
    CopyMagickString(image->magick, "PSD", MaxTextExtent);
    info->compression = compression;
    image->compression = compression;
    size_t n = 0;
    void* blob = ImageToBlob(info, image, &n, ex);
    // A null blob gives an empty string, which BM_MagickWrite takes as a failed write.
    std::string out(static_cast<const char*>(blob), blob ? n : 0);
    // The blob belongs to the caller of ImageToBlob, so it is released here once its bytes are in
    // the string.
    RelinquishMagickMemory(blob);
    DestroyImageInfo(info);
    return out;
}

Image* MagickSource(EContent content, ExceptionInfo* ex)
{
    CImNav nav(&Source(content));
    // On a little-endian machine the pixel 0x880F0240 lies in memory as 40 02 0F 88, which is the
    // order blue, green, red, alpha. Only the address of row 0 is passed, so the rows must follow
    // one another from the top without gaps. The caller destroys the returned image.
    return ConstituteImage(size_t(kSide), size_t(kSide), "BGRA", CharPixel, nav.Row(0), ex);
}

const std::string& MagickFile(EContent content)
{
    static std::string files[2];
    if (files[content].empty()) {
        // The library is started before the first call into it, here as in the benchmarks that use
        // it.
        Magick();
        ExceptionInfo* ex = AcquireExceptionInfo();
        Image* image = MagickSource(content, ex);
        files[content] = MagickWrite(image, content == ePacked ? RLECompression : NoCompression, ex);
        DestroyImage(image);
        DestroyExceptionInfo(ex);
    }
    return files[content];
}

void BM_MagickWrite(benchmark::State& state)
{
    const EContent content = EContent(state.range(0));
    Magick();
    ExceptionInfo* ex = AcquireExceptionInfo();
    // The library's image is built before the loop, so only the encoding and the handling of its
    // result are timed.
    Image* image = MagickSource(content, ex);
    for (auto _ : state) {
        const std::string bytes = MagickWrite(image, content == ePacked ? RLECompression : NoCompression, ex);
        if (bytes.empty())
            state.SkipWithError("the library's write failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    DestroyImage(image);
    DestroyExceptionInfo(ex);
    state.SetBytesProcessed(int64_t(state.iterations()) * kPixelBytes);
}
BENCHMARK(BM_MagickWrite)->Arg(ePacked)->Arg(eRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The library reads our file; its pixels end in its own cache, as ours end
// in an image.
void BM_MagickReadsOurs(benchmark::State& state)
{
    const std::string& bytes = OurFile(EContent(state.range(0)));
    Magick();
    ExceptionInfo* ex = AcquireExceptionInfo();
    for (auto _ : state) {
        Image* image = MagickRead(bytes, ex);
        if (!image)
            state.SkipWithError("the library did not read our file");
        else
            DestroyImageList(image);
    }
    DestroyExceptionInfo(ex);
    state.SetBytesProcessed(int64_t(state.iterations()) * kPixelBytes);
}
BENCHMARK(BM_MagickReadsOurs)->Arg(ePacked)->Arg(eRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OurReadOfMagicks(benchmark::State& state)
{
    const std::string& bytes = MagickFile(EContent(state.range(0)));
    // One image is made before the loop and every pass reads into it again.
    CImage image(kSide, kSide);
    for (auto _ : state)
        ReadInto(image, bytes, state);
    state.SetBytesProcessed(int64_t(state.iterations()) * kPixelBytes);
}
BENCHMARK(BM_OurReadOfMagicks)->Arg(ePacked)->Arg(eRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

// This stands outside the library's condition, so reading is measured even where the library is
// absent.
void BM_OurReadOfOurs(benchmark::State& state)
{
    const std::string& bytes = OurFile(EContent(state.range(0)));
    CImage image(kSide, kSide);
    for (auto _ : state)
        ReadInto(image, bytes, state);
    state.SetBytesProcessed(int64_t(state.iterations()) * kPixelBytes);
}
BENCHMARK(BM_OurReadOfOurs)->Arg(ePacked)->Arg(eRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
