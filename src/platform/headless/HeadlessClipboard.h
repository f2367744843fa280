#pragma once
#include "platform/PlatformClipboard.h"
#include <utility>

namespace platform {

// A clipboard in memory: a list of (MIME type, bytes) offered together.
class HeadlessClipboard : public PlatformClipboard {
public:
    bool Clear() override;
    bool SetText(const std::string& utf8) override;
    bool SetImage(const ClipboardImage& image) override;
    bool SetFlavours(const std::vector<ClipboardFlavour>& flavours) override;
    int GetText(std::string& utf8) override;

    // For tests: what another program put there, and a clipboard that cannot be taken.
    void Offer(std::string mimeType, std::vector<uint8_t> bytes);
    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& Offered() const { return m_aOffered; }
    void SetUnavailable(bool unavailable) { m_fUnavailable = unavailable; }

protected:
    bool Targets(std::vector<std::string>& mimeTypes) override;
    bool Contents(const std::string& mimeType, size_t maxBytes, std::vector<uint8_t>& bytes) override;

private:
    std::vector<std::pair<std::string, std::vector<uint8_t>>> m_aOffered;
    bool m_fUnavailable = false;
};

} // namespace platform
