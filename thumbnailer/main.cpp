// pictova-thumbnailer -s SIZE INPUT OUTPUT.png: the thumbnail that file
// managers show for a painting file.
#include "Thumbnail.h"
#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxSide = 4096;

int Usage() {
    std::fputs("usage: pictova-thumbnailer -s SIZE INPUT OUTPUT.png\n", stderr);
    // Differs from the thumbnail results 1 to 3, which main also returns as exit statuses.
    return 64;
}

bool ParseSide(const char* text, int& side) {
    const char* end = text + std::strlen(text);
    const auto [last, ec] = std::from_chars(text, end, side);
    // Requiring last == end refuses trailing text such as "128px", where parsing stops at the p.
    return ec == std::errc() && last == end && side > 0 && side <= kMaxSide;
}

bool WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // buffered bytes that fail to reach the disk.
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    int side = 0;
    // The count is tested first, so argv[1] to argv[4] exist wherever they are read.
    if (argc != 5 || std::strcmp(argv[1], "-s") != 0 || !ParseSide(argv[2], side))
        return Usage();
    thumb::CFileSource file;
    if (!file.Open(argv[3])) {
        std::fprintf(stderr, "pictova-thumbnailer: cannot read %s\n", argv[3]);
        return 1;
    }
    std::vector<uint8_t> png;
    // Any nonzero result ends the run before the output path is opened, so an existing file there
    // stays as it was.
    if (const int result = thumb::MakeThumbnail(file, side, png)) {
        std::fprintf(stderr, "pictova-thumbnailer: %s holds no preview that can be shown\n", argv[3]);
        return result;
    }
    if (!WriteFile(argv[4], png)) {
        std::fprintf(stderr, "pictova-thumbnailer: cannot write %s\n", argv[4]);
        std::remove(argv[4]);
        return thumb::kThumbnailCannotWrite;
    }
    return 0;
}
