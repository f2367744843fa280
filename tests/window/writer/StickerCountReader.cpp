// window-sticker-count FILE
// Prints, for each sticker layer a saved painting holds, the number of its
// placed stickers, one number a line in the order of the file: the layer's
// sticker group and the entries within it, walked by their lengths.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr uint32_t kTagStickers = 0xff003c81, kTagEntry = 0xff003c82;
constexpr size_t kHeader = 12;

struct SRecord {
    uint32_t tag = 0;
    int64_t length = -1;
};

SRecord RecordAt(const std::vector<unsigned char>& bytes, size_t at)
{
    SRecord r;
    if (at + kHeader > bytes.size())
        return r;
    std::memcpy(&r.tag, bytes.data() + at, 4);
    std::memcpy(&r.length, bytes.data() + at + 4, 8);
    if (r.length < 0 || uint64_t(r.length) > bytes.size() - at - kHeader)
        r.length = -1;
    return r;
}

// The entries of the group at `at`, or -1 when its children do not fill it.
int64_t Entries(const std::vector<unsigned char>& bytes, size_t at, int64_t length)
{
    int64_t count = 0;
    size_t child = at + kHeader;
    const size_t end = at + kHeader + size_t(length);
    while (child < end) {
        const SRecord r = RecordAt(bytes, child);
        if (r.length < 0 || child + kHeader + size_t(r.length) > end)
            return -1;
        count += r.tag == kTagEntry;
        child += kHeader + size_t(r.length);
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-sticker-count FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (size_t at = 0; at + kHeader <= bytes.size(); ++at) {
        const SRecord r = RecordAt(bytes, at);
        if (r.tag != kTagStickers || r.length < 0)
            continue;
        if (const int64_t n = Entries(bytes, at, r.length); n >= 0) {
            std::printf("%lld\n", static_cast<long long>(n));
            at += kHeader + size_t(r.length) - 1;
        }
    }
    return 0;
}
