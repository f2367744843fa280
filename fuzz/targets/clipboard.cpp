// Images that another program put on the clipboard, pasted as the program
// pastes them. The first byte chooses the type the bytes are offered as.
#include "FuzzSupport.h"
#include "framework/CAppMac.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessClipboard.h"
#include "raster/CImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const kTypes[] = {"image/png", "image/tiff", "image/jpeg", "image/gif", "image/bmp"};
    CApp& app = fuzz::App();
    auto& clipboard = static_cast<platform::HeadlessClipboard&>(platform::PlatformBackend::Get().Clipboard());
    clipboard.Clear();
    if (size > 0)
        clipboard.Offer(kTypes[data[0] % 5], std::vector<uint8_t>(data + 1, data + size));
    CImage image(2, 2);
    app.OSPaste(&image);
    return 0;
}
