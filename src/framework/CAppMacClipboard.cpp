#include "framework/CAppMac.h"
#include "platform/PlatformBackend.h"
#include "raster/CImage.h"
#include <cstring>

namespace {

platform::PlatformClipboard& Clipboard() {
    return platform::PlatformBackend::Get().Clipboard();
}

// The image's rows, or null when it has no pixels to hand out.
uint32_t* LockedPixels(CImage& image) {
    void* first = nullptr;
    if (!image.IsValid() || image.IsCompressed() || image.Lock(first) != 0 || !first)
        return nullptr;
    return static_cast<uint32_t*>(first);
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

int CAppMac::OSCopy(CImage* image) {
    uint32_t* pixels = image ? LockedPixels(*image) : nullptr;
    if (!pixels)
        return kErrHandled;
    platform::ClipboardImage copy;
    copy.width = image->Width();
    copy.height = image->Height();
    copy.pixels.resize(size_t(copy.width) * size_t(copy.height));
    for (int y = 0; y < copy.height; ++y)
        std::memcpy(&copy.pixels[size_t(y) * copy.width], pixels + size_t(y) * image->RowPixels(),
                    size_t(copy.width) * 4);
    image->Unlock();
    return Clipboard().SetImage(copy) ? kErrNone : kErrHandled;
}

// The decoded image's size is checked against the clipboard's limits before
// this image is sized to it.
int CAppMac::OSPaste(CImage* image) {
    platform::ClipboardImage pasted;
    if (!image || Clipboard().GetImage(pasted) != 0)
        return kErrHandled;
    if (image->SetSize(pasted.width, pasted.height) != 0)
        return kErrHandled;
    uint32_t* pixels = LockedPixels(*image);
    if (!pixels)
        return kErrHandled;
    for (int y = 0; y < pasted.height; ++y)
        std::memcpy(pixels + size_t(y) * image->RowPixels(), &pasted.pixels[size_t(y) * pasted.width],
                    size_t(pasted.width) * 4);
    image->Unlock();
    return kErrNone;
}
