// Resource collections on a warm file cache: rescanning a category of 1000
// small files (listing, opening each and reading its first 32 bytes for the
// validity test, sorting) against a plain readdir with the same open and
// 32-byte read of every file, as `ls` and a header check would do, and a
// memcpy of those 32 000 bytes as the floor. Then a page of tile images:
// 24 PNG files of 256 x 256 read through the image I/O module against
// libpng's simplified API decoding the same files alone.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "collections/CPV3ResourceCollection.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

namespace {

constexpr int kFiles = 1000, kHeaderBytes = 32, kTiles = 24, kTileSide = 256;
// The literal is exactly 32 characters, so the array holds 33 with its terminator. Reads, writes
// and comparisons use kHeaderBytes, never sizeof, which keeps the terminator out of the files.
constexpr char kHeader[] = "PICTOVA RESOURCE BENCH FILE 0001";

gCString Text(const std::string& utf8)
{
    gCString text;
    text.CopyStringUtf8(utf8);
    return text;
}

// The scratch library: root/Bench holds the files, root/Tiles the images.
const std::string& Root()
{
    // The static initialiser builds the library on the first call only; later calls return the
    // same path, so the benchmarks share one set of files.
    static const std::string root = [] {
        // mkdtemp overwrites the six X characters in place, so the template has to be a writable
        // string that already has its full length.
        std::string folder = "/tmp/pictova-collections-bench-XXXXXX";
        if (!mkdtemp(folder.data()))
            return std::string();
        const std::string files = folder + "/user/Bench";
        (void)std::system(("mkdir -p '" + files + "' '" + folder + "/app' '" + folder + "/Tiles'").c_str());
        // Each file is 39 bytes, the 32 of the header and 7 of payload, so a header check leaves
        // part of the file unread.
        for (int i = 0; i < kFiles; ++i) {
            const std::string path = files + "/Item " + std::to_string(i) + ".res";
            if (FILE* out = std::fopen(path.c_str(), "wb")) {
                std::fwrite(kHeader, 1, kHeaderBytes, out);
                std::fputs("payload", out);
                std::fclose(out);
            }
        }
        CImage tile(kTileSide, kTileSide);
        CImNav nav(&tile);
        // Colour varies with position while alpha stays opaque: x = 3, y = 5 gives 0xFF030506, as
        // 3 ^ 5 is 6. A side of 256 keeps x, y and x ^ y within one byte each; a larger side would
        // let them spill into the neighbouring channel.
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                nav.Row(y)[x] = CPixel(0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | uint32_t(x ^ y));
        // All the tiles hold the same picture, encoded afresh for each file, so both decoders are
        // given identical work.
        for (int i = 0; i < kTiles; ++i) {
            gCMemFile encoded;
            gCImageIO::WriteImage(encoded, &tile, Text("png"), gCImageIO::m_sDefaultSaveParams);
            const std::string path = folder + "/Tiles/tile" + std::to_string(i) + ".png";
            if (FILE* out = std::fopen(path.c_str(), "wb")) {
                std::fwrite(encoded.Data(), 1, size_t(encoded.Length()), out);
                std::fclose(out);
            }
        }
        return folder;
    }();
    return root;
}

// Validity test handed to the collection: 1 accepts the file, 0 turns it down. A null file or a
// failed read (ReadBlock gives 0 on success) is turned down before the bytes are compared.
int HeaderMatches(gCFile* file, gCFRef*)
{
    char bytes[kHeaderBytes];
    return file && file->ReadBlock(bytes, kHeaderBytes) == 0 && std::memcmp(bytes, kHeader, kHeaderBytes) == 0 ? 1 : 0;
}

void BM_RescanCollection_Ours(benchmark::State& state)
{
    gCCmdTarget owner;
    gCFolderRef app(Text(Root() + "/app"));
    gCFolderRef user(Text(Root() + "/user"));
    (void)app.SetReference(app.Reference());
    (void)user.SetReference(user.Reference());
    CPV3ResourceCollection collection;
    collection.SetRootIsCategory(0);
    collection.SetValidityProc(&HeaderMatches);
    collection.SetupCollection(0, &owner, &app, &user, 1, -1);
    for (auto _ : state) {
        collection.RescanCollection();
        const int count = collection.ObjectCount();
        // A file missed or turned down would make the rescan look cheaper than it is, so any count
        // but 1000 ends the run with an error.
        if (count != kFiles) {
            state.SkipWithError("not every file was listed");
            break;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_RescanCollection_ReaddirRead32(benchmark::State& state)
{
    const std::string folder = Root() + "/user/Bench/";
    char bytes[kHeaderBytes];
    for (auto _ : state) {
        DIR* dir = opendir(folder.c_str());
        int count = 0;
        // When opendir fails the condition yields null at once, so the loop is skipped and the
        // count stays 0.
        while (dirent* entry = dir ? readdir(dir) : nullptr) {
            // Passes over "." and "..", which readdir lists along with the files.
            if (entry->d_name[0] == '.')
                continue;
            const int fd = open((folder + entry->d_name).c_str(), O_RDONLY);
            if (fd >= 0 && read(fd, bytes, kHeaderBytes) == kHeaderBytes && std::memcmp(bytes, kHeader, kHeaderBytes) == 0)
                ++count;
            // Closed whether or not the header matched; otherwise descriptors would run out over
            // repeated passes of 1000 files.
            if (fd >= 0)
                close(fd);
        }
        if (dir)
            closedir(dir);
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// Counts files as its items, 32 bytes copied for each, so its rate can be set directly beside
// those of the two rescans.
void BM_RescanCollection_Memcpy(benchmark::State& state)
{
    std::vector<char> from(size_t(kFiles) * kHeaderBytes, 'x'), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

std::string TilePath(int i)
{
    return Root() + "/Tiles/tile" + std::to_string(i) + ".png";
}

void BM_TileImages_Ours(benchmark::State& state)
{
    CImage image(kTileSide, kTileSide);
    for (auto _ : state) {
        for (int i = 0; i < kTiles; ++i) {
            gCFile file;
            gCFRef ref(Text(TilePath(i)));
            if (file.Open(&ref, kOpenReadOnly) != 0 || gCImageIO::ReadImage(file, image, nullptr) != 0) {
                state.SkipWithError("a tile image could not be read");
                return;
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTiles);
}

void BM_TileImages_Libpng(benchmark::State& state)
{
    // Four bytes a pixel, 262144 in all, allocated once outside the timed loop and overwritten by
    // each tile.
    std::vector<uint8_t> pixels(size_t(kTileSide) * kTileSide * 4);
    for (auto _ : state) {
        for (int i = 0; i < kTiles; ++i) {
            // libpng's simplified API requires the structure zeroed and its version set before the
            // read begins.
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_file(&image, TilePath(i).c_str())) {
                state.SkipWithError("libpng could not read a tile image");
                return;
            }
            // Beginning the read fills in the file's own format; replacing it before the finish
            // asks libpng to convert. The row stride of 0 below means tightly packed rows, and the
            // null colour map is allowed because this format has none.
            image.format = PNG_FORMAT_BGRA;
            benchmark::DoNotOptimize(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTiles);
}

} // namespace

BENCHMARK(BM_RescanCollection_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RescanCollection_ReaddirRead32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RescanCollection_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TileImages_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileImages_Libpng)->Unit(benchmark::kMillisecond);
