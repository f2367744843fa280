/*
 * Keeps the clipboard as an ordered list of typed byte buffers. Each setter first runs Clear,
 * which doubles as the availability check, and then appends through Offer, so new contents replace
 * the old ones as a whole. Readers scan from the front, so the earliest matching entry decides the
 * result.
 */
#include "platform/headless/HeadlessClipboard.h"
#include <algorithm>

namespace platform {

namespace {
constexpr const char* kTextType = "text/plain;charset=utf-8";
}

bool HeadlessClipboard::Clear() {
    if (m_fUnavailable)
        return false;
    m_aOffered.clear();
    return true;
}

bool HeadlessClipboard::SetText(const std::string& utf8) {
    if (!Clear())
        return false;
    Offer(kTextType, std::vector<uint8_t>(utf8.begin(), utf8.end()));
    return true;
}

bool HeadlessClipboard::SetImage(const ClipboardImage& image) {
    std::vector<uint8_t> png = EncodePng(image);
    // Encoding comes before Clear, so an image that yields no PNG leaves the previous contents in
    // place.
    if (png.empty() || !Clear())
        return false;
    Offer("image/png", std::move(png));
    return true;
}

bool HeadlessClipboard::SetFlavours(const std::vector<ClipboardFlavour>& flavours) {
    if (!Clear())
        return false;
    for (const ClipboardFlavour& f : flavours)
        Offer(f.mimeType, f.bytes);
    return true;
}

int HeadlessClipboard::GetText(std::string& utf8) {
    if (m_fUnavailable)
        return 2;
    for (const auto& [type, bytes] : m_aOffered) {
        // A prefix match, so both "text/plain" and "text/plain;charset=utf-8" count as text.
        if (type.rfind("text/plain", 0) != 0)
            continue;
        // Text stops at the first zero byte: "ab\0cd" gives "ab". If nothing precedes it, the
        // result is 1 and utf8 stays unchanged.
        auto end = std::find(bytes.begin(), bytes.end(), uint8_t(0));
        if (end == bytes.begin())
            return 1;
        utf8.assign(bytes.begin(), end);
        return 0;
    }
    return 1;
}

void HeadlessClipboard::Offer(std::string mimeType, std::vector<uint8_t> bytes) {
    m_aOffered.emplace_back(std::move(mimeType), std::move(bytes));
}

bool HeadlessClipboard::Targets(std::vector<std::string>& mimeTypes) {
    if (m_fUnavailable)
        return false;
    for (const auto& offered : m_aOffered)
        mimeTypes.push_back(offered.first);
    return true;
}

bool HeadlessClipboard::Contents(const std::string& mimeType, size_t maxBytes, std::vector<uint8_t>& bytes) {
    for (const auto& [type, data] : m_aOffered) {
        if (type != mimeType)
            continue;
        // Exactly maxBytes still fits.
        if (data.size() > maxBytes)
            return false;
        bytes = data;
        return true;
    }
    return false;
}

} // namespace platform
