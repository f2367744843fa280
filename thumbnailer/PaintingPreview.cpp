#include "PaintingPreview.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace thumb {

namespace {

constexpr char kHeaderText[] = "Corvane Studio Project file. ";
constexpr size_t kHeaderBytes = sizeof(kHeaderText) - 1;
// Two bytes between the header and the version text, and two bytes and the
// 32-bit file version behind it.
constexpr int64_t kVersionTextAt = kHeaderBytes + 2;
constexpr int64_t kAfterVersionText = 6;
constexpr int64_t kBlockHeadBytes = 12;

constexpr uint32_t kTagBackground = 0xFF003007;
constexpr uint32_t kTagThumbnailV1 = 0xFF00300B;
constexpr uint32_t kTagThumbnailV2 = 0xFF003081;
constexpr uint32_t kTagLargePreview = 0xFF003B00;
// Above this wanted width the larger preview is sought.
constexpr double kSmallPreviewWidth = 256;

struct SBlock {
    int64_t m_nStart = 0;
    uint32_t m_nTag = 0;
    uint64_t m_nLength = 0;
};

uint64_t LittleEndian(const unsigned char* p, int bytes) {
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}

// The block head at pos: false when fewer than 12 bytes are left.
bool ReadHead(const CByteSource& file, int64_t pos, SBlock& block) {
    unsigned char head[kBlockHeadBytes];
    if (file.ReadAt(pos, head, sizeof head) != sizeof head)
        return false;
    block = {pos, uint32_t(LittleEndian(head, 4)), LittleEndian(head + 4, 8)};
    return true;
}

bool IsThumbnail(int format, uint32_t tag) {
    return (format == 1 && tag == kTagThumbnailV1) || (format == 2 && tag == kTagThumbnailV2);
}

int64_t NextBlock(const SBlock& block) {
    return block.m_nStart + kBlockHeadBytes + int64_t(block.m_nLength);
}

// The background colour's bytes lie blue, green, red, alpha in the file; a
// payload shorter than 4 bytes changes only the bytes it holds.
void ReadColour(const CByteSource& file, const SBlock& block, uint32_t& colour) {
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = (unsigned char)(colour >> (8 * i));
    file.ReadAt(block.m_nStart + kBlockHeadBytes, bytes, size_t(std::min<uint64_t>(block.m_nLength, 4)));
    colour = uint32_t(LittleEndian(bytes, 4));
}

// The block whose payload is the picture: the thumbnail, or the larger
// preview straight behind it. False when the block behind the thumbnail is
// missing or damaged, or the picture's block passes the end of the file.
bool PickPicture(const CByteSource& file, const SBlock& thumbnail, double wantedWidth, SBlock& picture) {
    const int64_t size = file.Size();
    picture = thumbnail;
    if (std::trunc(wantedWidth) > kSmallPreviewWidth) {
        SBlock behind;
        if (!ReadHead(file, NextBlock(thumbnail), behind))
            behind = {};
        if (behind.m_nLength == 0 || behind.m_nLength > uint64_t(size - thumbnail.m_nStart))
            return false;
        if (behind.m_nTag == kTagLargePreview)
            picture = behind;
    }
    return NextBlock(picture) <= size;
}

} // namespace

size_t CMemorySource::ReadAt(int64_t pos, void* out, size_t size) const {
    if (pos < 0 || uint64_t(pos) >= m_nSize)
        return 0;
    const size_t count = std::min(size, m_nSize - size_t(pos));
    std::memcpy(out, m_pData + pos, count);
    return count;
}

CFileSource::~CFileSource() {
    if (m_nFD >= 0)
        close(m_nFD);
}

bool CFileSource::Open(const char* path) {
    m_nFD = open(path, O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (m_nFD < 0 || fstat(m_nFD, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    m_nSize = int64_t(info.st_size);
    return true;
}

size_t CFileSource::ReadAt(int64_t pos, void* out, size_t size) const {
    size_t done = 0;
    while (done < size) {
        const ssize_t got = pread(m_nFD, static_cast<char*>(out) + done, size - done, off_t(pos + int64_t(done)));
        if (got <= 0)
            break;
        done += size_t(got);
    }
    return done;
}

int64_t FirstBlockOffset(const CByteSource& file, int& format) {
    char header[kHeaderBytes];
    if (file.ReadAt(0, header, kHeaderBytes) != kHeaderBytes || std::memcmp(header, kHeaderText, kHeaderBytes) != 0)
        return -1;
    char version[9] = {};
    file.ReadAt(kVersionTextAt, version, sizeof version);
    int64_t length = 0;
    if (std::memcmp(version, "Pictova 2", 9) == 0) {
        format = 2;
        length = 9;
    } else if (std::memcmp(version, "Pictova", 7) == 0) {
        format = 1;
        length = 7;
    } else if (std::memcmp(version, "Hueframe", 8) == 0) {
        format = 1;
        length = 8;
    } else {
        return -1;
    }
    return kVersionTextAt + length + kAfterVersionText;
}

SPicture GeneratePreviewBase(const CByteSource& file, uint32_t& colour, double wantedWidth) {
    int format = 0;
    int64_t pos = FirstBlockOffset(file, format);
    if (pos < 0)
        return {};
    const int64_t size = file.Size();
    while (pos < size - 4) {
        SBlock block;
        if (!ReadHead(file, pos, block) || block.m_nLength == 0 || block.m_nLength > uint64_t(size))
            return {};
        if (format == 1 && block.m_nTag == kTagBackground) {
            ReadColour(file, block, colour);
        } else if (IsThumbnail(format, block.m_nTag)) {
            SBlock picture;
            if (!PickPicture(file, block, wantedWidth, picture))
                return {};
            SPicture bytes;
            bytes.m_pData.reset(new (std::nothrow) uint8_t[size_t(picture.m_nLength)]);
            // A picture too large for memory is passed over: a later one may serve.
            if (!bytes.m_pData) {
                pos = NextBlock(picture);
                continue;
            }
            bytes.m_nSize = size_t(picture.m_nLength);
            if (file.ReadAt(picture.m_nStart + kBlockHeadBytes, bytes.m_pData.get(), bytes.m_nSize) != bytes.m_nSize)
                return {};
            return bytes;
        }
        pos = NextBlock(block);
    }
    return {};
}

} // namespace thumb
