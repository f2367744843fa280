/*
 * Reads the clipboard through two hooks that a backend supplies: Targets lists the types on offer
 * and Contents fetches one of them. The calls ask for the list first, so a type that is not
 * offered is never fetched.
 */
#include "platform/PlatformClipboard.h"
#include <algorithm>

namespace platform {

namespace {

// The formats that the clipboard accepts, in the order of preference.
constexpr const char* kImageTypes[] = {"image/tiff", "image/png", "image/jpeg", "image/gif", "image/bmp"};

} // namespace

int PlatformClipboard::GetImage(const ImageDecoder& decode) {
    std::vector<std::string> offered;
    if (!Targets(offered))
        return 2;
    // This list's order decides, not the offer's: with BMP and PNG offered, PNG is tried first,
    // and BMP only if PNG is too large, empty or rejected by the decoder.
    for (const char* type : kImageTypes) {
        if (std::find(offered.begin(), offered.end(), type) == offered.end())
            continue;
        std::vector<uint8_t> bytes;
        if (Contents(type, kClipboardMaxEncodedBytes, bytes) && !bytes.empty() && decode(bytes.data(), bytes.size()))
            return 0;
    }
    return 2;
}

int PlatformClipboard::GetFlavour(const std::string& mimeType, std::vector<uint8_t>& bytes, size_t maxBytes) {
    std::vector<std::string> offered;
    if (!Targets(offered))
        return 2;
    if (std::find(offered.begin(), offered.end(), mimeType) == offered.end())
        return 1;
    // Cleared only here, so the earlier returns leave the caller's bytes untouched.
    bytes.clear();
    return Contents(mimeType, maxBytes, bytes) && !bytes.empty() ? 0 : 1;
}

int PlatformClipboard::GetOffered(std::vector<std::string>& mimeTypes) {
    mimeTypes.clear();
    return Targets(mimeTypes) ? 0 : 2;
}

bool PlatformClipboard::OffersReadableImage(const std::vector<std::string>& mimeTypes) {
    for (const char* type : kImageTypes)
        if (std::find(mimeTypes.begin(), mimeTypes.end(), type) != mimeTypes.end())
            return true;
    return false;
}

} // namespace platform
