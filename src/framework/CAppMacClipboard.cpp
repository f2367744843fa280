#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "formats/gCImageIO.h"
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

// Another program's image is read by the image I/O module like any image
// file, within the same limits; the image changes only when one is read.
int CAppMac::OSPaste(CImage* image) {
    CImage pasted;
    auto decode = [&pasted](const uint8_t* data, size_t size) {
        gCOSMemBlock bytes;
        bytes.m_pData = const_cast<uint8_t*>(data);
        bytes.m_nCount = size;
        gCMemFile file(&bytes);
        return gCImageIO::ReadImage(file, pasted, nullptr) == kErrNone;
    };
    if (!image || Clipboard().GetImage(decode) != 0)
        return kErrHandled;
    const uint32_t* source = LockedPixels(pasted);
    if (!source || image->SetSize(pasted.Width(), pasted.Height()) != 0)
        return kErrHandled;
    uint32_t* pixels = LockedPixels(*image);
    if (!pixels)
        return kErrHandled;
    for (int y = 0; y < pasted.Height(); ++y)
        std::memcpy(pixels + size_t(y) * image->RowPixels(), source + size_t(y) * pasted.RowPixels(),
                    size_t(pasted.Width()) * 4);
    image->Unlock();
    pasted.Unlock();
    return kErrNone;
}
