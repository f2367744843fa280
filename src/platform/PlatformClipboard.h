#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// An image as it crosses the clipboard: straight-alpha 0xAARRGGBB words,
// rows packed (width words each).
struct ClipboardImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// The most encoded bytes an image taken from another program may have; the
// size its header announces is the image reader's to limit.
constexpr size_t kClipboardMaxEncodedBytes = size_t(256) << 20;

// One form of what the clipboard holds: its MIME type and bytes.
struct ClipboardFlavour {
    std::string mimeType;
    std::vector<uint8_t> bytes;
};

// What styled or plain text taken from another program may cost.
constexpr size_t kClipboardMaxTextBytes = size_t(64) << 20;

// The desktop's clipboard. Text travels as UTF-8; images go out as PNG and
// come in as the encoded bytes of TIFF, PNG, JPEG, GIF or BMP, the first of
// these offered that the caller's decoder reads.
class PlatformClipboard {
public:
    // Reads one offered image's bytes; true when it made an image of them.
    using ImageDecoder = std::function<bool(const uint8_t* data, size_t size)>;

    virtual ~PlatformClipboard() = default;
    // Each returns false when the clipboard cannot be taken.
    virtual bool Clear() = 0;
    virtual bool SetText(const std::string& utf8) = 0;
    virtual bool SetImage(const ClipboardImage& image) = 0;
    // Offers several forms of one thing together, replacing what was there.
    virtual bool SetFlavours(const std::vector<ClipboardFlavour>& flavours) = 0;
    // 0 with the text (up to its first NUL); 1 when the clipboard holds no
    // text, or an empty one; 2 when it cannot be read.
    virtual int GetText(std::string& utf8) = 0;
    // Hands the offered images to the decoder in the order of preference
    // until it reads one: 0 then; 2 when none is read.
    int GetImage(const ImageDecoder& decode);
    // The bytes of one offered type: 0; 1 when it is not offered, empty or
    // larger than maxBytes; 2 when the clipboard cannot be read.
    int GetFlavour(const std::string& mimeType, std::vector<uint8_t>& bytes,
                   size_t maxBytes = kClipboardMaxTextBytes);
    // The MIME types on offer: 0, or 2 when the clipboard cannot be read.
    int GetOffered(std::vector<std::string>& mimeTypes);
    // Whether an image that GetImage reads is on offer among the types.
    static bool OffersReadableImage(const std::vector<std::string>& mimeTypes);

protected:
    // The MIME types on offer; false when the clipboard cannot be read.
    virtual bool Targets(std::vector<std::string>& mimeTypes) = 0;
    // The data of one type; false when it cannot be had or is larger than maxBytes.
    virtual bool Contents(const std::string& mimeType, size_t maxBytes, std::vector<uint8_t>& bytes) = 0;
};

// PNG bytes of the image; empty when it cannot be encoded.
std::vector<uint8_t> EncodePng(const ClipboardImage& image);
// A one-page PDF of the image's size in points with the image drawn on it;
// empty when it cannot be made.
std::vector<uint8_t> EncodePdf(const ClipboardImage& image);

} // namespace platform
