#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

// Finding the preview picture that the program stores in a painting file,
// without loading the file: the header is checked, then the top-level
// blocks are walked by their stored lengths to the embedded PNG.
namespace thumb {

// Random-access bytes of one file.
class CByteSource {
public:
    virtual ~CByteSource() = default;
    virtual int64_t Size() const = 0;
    // Copies up to size bytes from pos into out: how many were there.
    virtual size_t ReadAt(int64_t pos, void* out, size_t size) const = 0;
};

class CMemorySource : public CByteSource {
public:
    CMemorySource(const uint8_t* data, size_t size) : m_pData(data), m_nSize(size) {}
    int64_t Size() const override { return int64_t(m_nSize); }
    size_t ReadAt(int64_t pos, void* out, size_t size) const override;

private:
    const uint8_t* m_pData;
    size_t m_nSize;
};

class CFileSource : public CByteSource {
public:
    CFileSource() = default;
    CFileSource(const CFileSource&) = delete;
    CFileSource& operator=(const CFileSource&) = delete;
    ~CFileSource() override;
    // Opens the file for reading: false when it cannot be read.
    bool Open(const char* path);
    int64_t Size() const override { return m_nSize; }
    size_t ReadAt(int64_t pos, void* out, size_t size) const override;

private:
    int m_nFD = -1;
    int64_t m_nSize = 0;
};

// The colour that fills behind the picture when the file names none
// (0xAARRGGBB; the alpha byte is never used).
constexpr uint32_t kDefaultBackground = 0xFFFFFFE0;
// The size a picture is first fitted inside, never enlarged.
constexpr int kFitWidth = 600;
constexpr int kFitHeight = 800;

// Where the first top-level block starts, with the file's format (1 or 2),
// or -1 when the bytes are not a painting file.
int64_t FirstBlockOffset(const CByteSource& file, int& format);

// The bytes of an embedded picture (none: m_nSize 0).
struct SPicture {
    std::unique_ptr<uint8_t[]> m_pData;
    size_t m_nSize = 0;
};

// The PNG bytes of the file's preview, or none. colour (set to the
// default by the caller) becomes the background colour a format 1 file
// names before its preview. A wanted width above 256 prefers the larger
// preview when it lies directly behind the small one. A block whose stored
// length passes the end of the file ends the walk without a picture.
SPicture GeneratePreviewBase(const CByteSource& file, uint32_t& colour, double wantedWidth);

} // namespace thumb
