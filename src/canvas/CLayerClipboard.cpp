/*
 * Turns a copied layer into a list of clipboard flavours and finds or fetches what a paste can
 * use. For a copy, AddImageFlavours appends the image forms to the caller's list, then Put adds
 * the record and hands over the whole list in one call. For a paste, CanPaste looks only at the
 * offered types, while GetRecord and GetImage fetch the content. The functions keep no state of
 * their own.
 */
#include "canvas/CLayerClipboard.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "base/gCProgress.h"
#include "base/gCString.h"
#include "framework/CAppMac.h"
#include "platform/PlatformBackend.h"
#include "raster/CImage.h"

namespace {

platform::PlatformClipboard& Clipboard() { return platform::PlatformBackend::Get().Clipboard(); }

std::vector<uint8_t> BytesOf(gCMemFile& file)
{
    const uint8_t* data = file.Data();
    return data ? std::vector<uint8_t>(data, data + file.Length()) : std::vector<uint8_t>();
}

void Step(gCProgress* progress)
{
    if (progress)
        (void)progress->Advance(1);
}

} // namespace

int CLayerClipboard::AddImageFlavours(CImage& image, std::vector<platform::ClipboardFlavour>& flavours,
                                      gCProgress* progress)
{
    gCImageCodec* codec = gCImageCodec::Installed();
    gCMemFile png;
    gCString format;
    format = u"PNG";
    platform::ClipboardImage pixels;
    // Every form is made before the first is appended, so a failure leaves the caller's list as it
    // was.
    if (!codec || codec->WriteImage(png, &image, format) != kErrNone || png.Length() <= 0 ||
        codec->GetPixelRows(image, pixels.width, pixels.height, pixels.pixels) != kErrNone)
        return kErrHandled;
    Step(progress);
    std::vector<uint8_t> pdf = platform::EncodePdf(pixels);
    if (pdf.empty())
        return kErrHandled;
    flavours.push_back({"image/png", BytesOf(png)});
    flavours.push_back({"application/pdf", std::move(pdf)});
    Step(progress);
    return kErrNone;
}

int CLayerClipboard::Put(std::vector<platform::ClipboardFlavour> flavours, gCMemFile& record)
{
    if (record.Length() <= 0)
        return kErrHandled;
    // The record goes in front of the image forms. The list was taken by value, so the caller's
    // own is not changed.
    flavours.insert(flavours.begin(), platform::ClipboardFlavour{kLayerType, BytesOf(record)});
    return Clipboard().SetFlavours(flavours) ? kErrNone : kErrHandled;
}

int CLayerClipboard::CanPaste()
{
    std::vector<std::string> offered;
    if (Clipboard().GetOffered(offered) != 0)
        return kErrHandled;
    const bool record = std::find(offered.begin(), offered.end(), kLayerType) != offered.end();
    return record || platform::PlatformClipboard::OffersReadableImage(offered) ? 1 : 0;
}

int CLayerClipboard::GetRecord(std::vector<uint8_t>& bytes)
{
    return Clipboard().GetFlavour(kLayerType, bytes, kMaxRecordBytes);
}

int CLayerClipboard::GetImage(CImage* image)
{
    // The cast gives null when there is no application object or it is of another class, and the
    // paste then reports kErrHandled.
    auto* app = dynamic_cast<CAppMac*>(CAppBase::m_pApp);
    return app && image ? app->OSPaste(image) : kErrHandled;
}
