#pragma once
#include "platform/PlatformClipboard.h"
#include <gtk/gtk.h>

namespace platform {

// The desktop's CLIPBOARD selection. Reads wait for the owner's answer and
// run the main loop meanwhile.
class GtkDesktopClipboard : public PlatformClipboard {
public:
    bool Clear() override;
    bool SetText(const std::string& utf8) override;
    bool SetImage(const ClipboardImage& image) override;
    bool SetFlavours(const std::vector<ClipboardFlavour>& flavours) override;
    int GetText(std::string& utf8) override;

protected:
    bool Targets(std::vector<std::string>& mimeTypes) override;
    bool Contents(const std::string& mimeType, size_t maxBytes, std::vector<uint8_t>& bytes) override;

private:
    static GtkClipboard* Selection();
};

} // namespace platform
