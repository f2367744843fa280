#include "framework/CAppMac.h"
#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "platform/PlatformBackend.h"

namespace {

platform::PlatformClipboard& Clipboard() {
    return platform::PlatformBackend::Get().Clipboard();
}

} // namespace

int CAppMac::ClearClipboard() {
    return Clipboard().Clear() ? kErrNone : kErrHandled;
}

int CAppMac::OSCopy(gCString text) {
    return Clipboard().SetText(text.Utf8()) ? kErrNone : kErrHandled;
}

int CAppMac::OSPaste(gCString& text) {
    std::string utf8;
    int found = Clipboard().GetText(utf8);
    if (found == 2)
        return kErrHandled;
    if (found == 1)
        return kErrNone;
    return text.CopyStringUtf8(utf8) == 0 ? kErrNone : kErrHandled;
}

// The image's pixels come through the installed image codec.
int CAppMac::OSCopy(CImage* image) {
    gCImageCodec* codec = gCImageCodec::Installed();
    platform::ClipboardImage copy;
    if (!image || !codec || codec->GetPixelRows(*image, copy.width, copy.height, copy.pixels) != kErrNone)
        return kErrHandled;
    return Clipboard().SetImage(copy) ? kErrNone : kErrHandled;
}

// Another program's image is read by the image I/O module like any image
// file, within the same limits; the image changes only when one is read.
int CAppMac::OSPaste(CImage* image) {
    gCImageCodec* codec = gCImageCodec::Installed();
    if (!image || !codec)
        return kErrHandled;
    auto decode = [codec, image](const uint8_t* data, size_t size) {
        return codec->ReadImageBytes(data, size, *image) == kErrNone;
    };
    return Clipboard().GetImage(decode) == 0 ? kErrNone : kErrHandled;
}
