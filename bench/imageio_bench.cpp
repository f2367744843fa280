// Decoding and encoding a 4096 x 4096 PNG and JPEG through the image I/O
// module against the libraries' own minimal loops over the same bytes
// (libpng's simplified API, libjpeg with its memory source and
// destination), and a memcpy of the decoded pixels as the floor. Both
// decode into pixels that exist before the loop.
#include <benchmark/benchmark.h>

#include <jpeglib.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/gCMemFile.h"
#include "base/gCString.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

namespace {

// Measures PNG and JPEG coding of one synthetic picture, through gCImageIO and through direct
// library calls. Source() paints the picture once, and Encoded() compresses it once per format
// with gCImageIO, so both decoders of a format read identical bytes. The encoders all start from
// the Source() pixels and write to memory, so no disk time enters. Every benchmark reports
// throughput in decoded pixel bytes, which makes the figures comparable with the memcpy.
constexpr int32_t kSide = 4096;
// 4096 * 4096 * 4 = 67 108 864 bytes, the size of the uncompressed picture; compressed sizes never
// enter the throughput.
constexpr int64_t kPixelBytes = int64_t(kSide) * kSide * 4;

// Smooth gradients with a little noise, opaque: compresses like a painting.
void FillPattern(CImage& image)
{
    CImNav nav(&image);
    uint32_t seed = 12345;
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        CPixel* pRow = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            // A linear congruential step that wraps modulo 2^32. The fixed seed gives the same
            // picture, and so the same compression work, in every run.
            seed = seed * 1664525u + 1013904223u;
            // The top three bits give noise of 0..7.
            const uint32_t noise = seed >> 29;
            // At x = 160, y = 32 with noise 3, red is 10 + 3 = 13, green 2 + 3 = 5 and blue 192 /
            // 32 = 6, so the pixel is 0xFF0D0506. The masks matter near the far edges: 255 + 7 =
            // 262 wraps to 6 instead of spilling into the next channel. Blue carries no noise.
            pRow[x] = CPixel(0xFF000000u | ((x / 16 + noise) & 0xFF) << 16 | ((y / 16 + noise) & 0xFF) << 8 |
                             (((x + y) / 32) & 0xFF));
        }
    }
}

CImage& Source()
{
    static CImage image(kSide, kSide);
    // The static initialiser makes the painting happen once, on the first call, after the image
    // itself is constructed.
    static const bool fPainted = (FillPattern(image), true);
    (void)fPainted;
    return image;
}

gCString Name(const char* format)
{
    gCString s;
    s.CopyStringUtf8(format);
    return s;
}

const std::string& Encoded(const char* format)
{
    static std::string png, jpeg;
    // Any name other than "png" shares the jpeg slot, so a third format would need its own string
    // here.
    std::string& bytes = std::string(format) == "png" ? png : jpeg;
    if (bytes.empty()) {
        gCMemFile file;
        gCImageIO::WriteImage(file, &Source(), Name(format), gCImageIO::m_sDefaultSaveParams);
        bytes.assign(reinterpret_cast<const char*>(file.Data()), size_t(file.Length()));
    }
    return bytes;
}

void Decode(benchmark::State& state, const char* format)
{
    // Fetched before the loop, so the first call's encoding is not timed as decoding.
    const std::string& bytes = Encoded(format);
    gCMemFile file;
    file.WriteBlock(bytes.data(), (long long)bytes.size());
    // The image has its surface before the loop, as the libraries' loops
    // have their buffer.
    CImage image(kSide, kSide);
    for (auto _ : state) {
        // Each pass must read from the start of the stream, since the write above and every
        // earlier decode move the position.
        file.Rewind();
        if (gCImageIO::ReadImage(file, image, nullptr) != 0) {
            state.SkipWithError("decoding failed");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPixelBytes);
}

void Encode(benchmark::State& state, const char* format)
{
    gCMemFile file;
    const gCString name = Name(format);
    for (auto _ : state) {
        // Writes over the previous result instead of appending to it, so the file does not grow
        // with the number of passes.
        file.Rewind();
        if (gCImageIO::WriteImage(file, &Source(), name, gCImageIO::m_sDefaultSaveParams) != 0) {
            state.SkipWithError("encoding failed");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPixelBytes);
}

void BM_PngDecode_Ours(benchmark::State& state) { Decode(state, "png"); }
void BM_PngEncode_Ours(benchmark::State& state) { Encode(state, "png"); }
void BM_JpegDecode_Ours(benchmark::State& state) { Decode(state, "jpeg"); }
void BM_JpegEncode_Ours(benchmark::State& state) { Encode(state, "jpeg"); }

void BM_PngDecode_Libpng(benchmark::State& state)
{
    const std::string& bytes = Encoded("png");
    std::vector<uint8_t> pixels(static_cast<size_t>(kPixelBytes));
    for (auto _ : state) {
        // The simplified API wants a zeroed structure with its version set, and finishing the read
        // releases its internal state, so each pass starts a new one.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
        // Must follow the begin call, which fills in the format found in the file. BGRA is the
        // byte order of a 0xAARRGGBB word on a little-endian machine.
        image.format = PNG_FORMAT_BGRA;
        benchmark::DoNotOptimize(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPixelBytes);
}

void BM_PngEncode_Libpng(benchmark::State& state)
{
    CImNav nav(&Source());
    // Twice the raw pixel size leaves ample room for the PNG.
    std::vector<uint8_t> out(static_cast<size_t>(kPixelBytes) * 2);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kSide;
        image.height = kSide;
        image.format = PNG_FORMAT_BGRA;
        // Holds the capacity on entry and the written length on return, so it is set again for
        // every pass; otherwise the next pass would be offered just the previous length.
        png_alloc_size_t size = out.size();
        // The stride of 0 tells libpng that rows are packed, so the source rows must follow each
        // other without padding, 16384 bytes apart.
        benchmark::DoNotOptimize(png_image_write_to_memory(&image, out.data(), &size, 0, nav.Row(0), 0, nullptr));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPixelBytes);
}

void BM_JpegDecode_Libjpeg(benchmark::State& state)
{
    const std::string& bytes = Encoded("jpeg");
    std::vector<uint8_t> pixels(static_cast<size_t>(kPixelBytes));
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpeg_error_mgr error{};
        // The error handler has to be in place before the create call, which may already report
        // through it. The standard one ends the process on a fatal error.
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        jpeg_read_header(&info, TRUE);
        // Reading the header sets a default output space, and starting the decompressor fixes the
        // choice, so the override belongs between them. This constant is a libjpeg-turbo
        // extension.
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + size_t(info.output_scanline) * kSide * 4;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPixelBytes);
}

void BM_JpegEncode_Libjpeg(benchmark::State& state)
{
    CImNav nav(&Source());
    unsigned char* pOut = nullptr;
    unsigned long nOut = 0;
    for (auto _ : state) {
        jpeg_compress_struct info{};
        jpeg_error_mgr error{};
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        jpeg_mem_dest(&info, &pOut, &nOut);
        info.image_width = kSide;
        info.image_height = kSide;
        info.input_components = 4;
        // Four bytes per pixel with the last one ignored, since JPEG stores no alpha.
        info.in_color_space = JCS_EXT_BGRX;
        // Derives its settings from the input colour space, so that must be set first; the quality
        // comes after, because the defaults install their own quantisation tables.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 85, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(nav.Row(int32_t(info.next_scanline)));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        benchmark::DoNotOptimize(nOut);
    }
    free(pOut);
    state.SetBytesProcessed(state.iterations() * kPixelBytes);
}

void BM_Memcpy(benchmark::State& state)
{
    CImNav nav(&Source());
    std::vector<uint8_t> dest(static_cast<size_t>(kPixelBytes));
    for (auto _ : state) {
        // One copy from Row(0) covers the whole picture, which again relies on rows without
        // padding between them.
        std::memcpy(dest.data(), nav.Row(0), size_t(kPixelBytes));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPixelBytes);
}

} // namespace

BENCHMARK(BM_PngDecode_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngDecode_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegDecode_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegDecode_Libjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegEncode_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegEncode_Libjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
