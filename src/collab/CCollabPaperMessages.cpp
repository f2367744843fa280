// The paper of the shared painting: its settings and its grain image, and
// the coloured paper laid under the layers with its image, travel once when
// the session starts, the images in chunks.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CColouredPaperInfo.h"
#include "collab/CCollabLayerMessages.h"
#include "collab/CCollabMessage.h"
#include "formats/gCImageIO.h"
#include "platform/PlatformBackend.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include <memory>

namespace {

// Copies the whole stream whatever its position; a stream without data gives an empty vector,
// which stands for "no image" in the offers below.
std::vector<uint8_t> BytesOf(gCMemFile& stream)
{
    const unsigned char* data = stream.Data();
    return data ? std::vector<uint8_t>(data, data + stream.Length()) : std::vector<uint8_t>{};
}

// The bytes as a stream at its start.
int StreamOf(const uint8_t* bytes, size_t length, gCMemFile& stream)
{
    // Nothing is written for a length of zero, and the rewind is needed because writing leaves the
    // position at the end, where a reader would find nothing.
    const int rc = length ? stream.WriteBlock(bytes, int64_t(length)) : int(kErrNone);
    return rc ? rc : stream.Rewind();
}

} // namespace

// Packs the paper's settings and its grain, encoded as PNG, into memory and offers both to
// m_cPaper with the current time. An error in saving either one returns before anything is
// offered.
int CCollabLayerMessages::SendPaper()
{
    if (!m_pCanvas)
        return kErrBadParam;
    CLayerManager& paper = m_pCanvas->LayerManager();
    gCMemFile settings;
    if (const int rc = paper.SaveBasePaperInfo(settings, 0))
        return rc;
    gCMemFile image;
    CImage8* grain = paper.m_pPaperTexture.get();
    if (grain)
        if (const int rc = gCImageIO::WriteImage(image, grain, TextOf(u"PNG"), gCImageIO::m_sDefaultSaveParams))
            return rc;
    // Without a grain the image bytes are empty and the size is 0 by 0.
    return m_cPaper.Offer(BytesOf(settings), BytesOf(image), grain ? grain->Width() : 0, grain ? grain->Height() : 0,
                          platform::PlatformBackend::Get().Clock().MonotonicMicros());
}

// Gives m_cPaper two callbacks that apply what arrives: one for the settings, one for the image's
// bytes. m_pCanvas must be set before the call, as it is used at once.
int CCollabLayerMessages::ReceivePaper(uint32_t type, CCollabMessage::CReader& reader)
{
    CLayerManager& paper = m_pCanvas->LayerManager();
    const auto header = [&](const uint8_t* bytes, size_t length, bool image) {
        // Empty settings leave the paper's current ones as they are.
        if (length > 0) {
            gCMemFile settings;
            int rc = settings.WriteBlock(bytes, int64_t(length));
            rc = rc ? rc : settings.Rewind();
            rc = rc ? rc : paper.LoadBasePaperInfo(settings);
            if (rc)
                return rc;
        }
        // The sender has no grain, so the one here must go too; otherwise the two sides would
        // paint on different papers. When an image is announced, the present grain stays until the
        // new one is decoded.
        if (!image)
            paper.SetPaperTexture(nullptr);
        return int(kErrNone);
    };
    const auto grain = [&](const std::vector<uint8_t>& bytes) {
        gCMemFile stream;
        int rc = stream.WriteBlock(bytes.data(), int64_t(bytes.size()));
        rc = rc ? rc : stream.Rewind();
        CImage8 texture;
        rc = rc ? rc : gCImageIO::ReadImage(stream, texture, nullptr);
        // Bytes that can't be decoded leave the present grain untouched.
        if (rc)
            return rc;
        paper.SetPaperTexture(&texture);
        // The grain concerns every part of the canvas, so all of it is rendered anew.
        return m_pCanvas->InvalidateAndRender(gCRect{0, 0, m_pCanvas->Width(), m_pCanvas->Height()}, 1);
    };
    return m_cPaper.Receive(type, reader, header, grain);
}

// The counterpart of SendPaper for the coloured paper, offered through its own transfer,
// m_cColouredPaper, so that the two don't mix.
int CCollabLayerMessages::SendColouredPaper()
{
    if (!m_pCanvas)
        return kErrBadParam;
    CColouredPaperInfo info;
    m_pCanvas->LayerManager().ColourPaperBitmapInfo(&info, 0, 0);
    gCMemFile settings;
    if (const int rc = info.SaveData(settings, 0))
        return rc;
    auto* picture = dynamic_cast<CImage*>(info.m_pImage);
    // A missing picture, one that is no CImage or one without area sends the settings alone, with
    // a size of 0 by 0.
    const bool pixels = picture && picture->Width() > 0 && picture->Height() > 0;
    gCMemFile image;
    if (pixels)
        if (const int rc = gCImageIO::WriteImage(image, picture, TextOf(u"PNG"), gCImageIO::m_sDefaultSaveParams))
            return rc;
    return m_cColouredPaper.Offer(BytesOf(settings), BytesOf(image), pixels ? picture->Width() : 0,
                                  pixels ? picture->Height() : 0,
                                  platform::PlatformBackend::Get().Clock().MonotonicMicros());
}

int CCollabLayerMessages::ReceiveColouredPaper(uint32_t type, CCollabMessage::CReader& reader)
{
    CLayerManager& layers = m_pCanvas->LayerManager();
    const auto header = [&](const uint8_t* bytes, size_t length, bool image) {
        CColouredPaperInfo info;
        // Starts from the current values, so empty settings change none of them but the image; a
        // second argument of 0 reads into info, 1 applies it.
        layers.ColourPaperBitmapInfo(&info, 0, 0);
        if (length > 0) {
            gCMemFile settings;
            int rc = StreamOf(bytes, length, settings);
            rc = rc ? rc : info.LoadData(settings, settings.Length());
            // Only the settings count here: an image in them is the reader's own.
            const std::unique_ptr<CImageBase> carried(info.m_pImage);
            if (rc)
                return rc;
        }
        // Without an image the coloured paper has no bitmap until one comes.
        info.m_pImage = nullptr;
        // The last argument is 0 while an image is still to come and 1 when this is the final
        // change; the picture callback then passes the 1 itself.
        layers.ColourPaperBitmapInfo(&info, 1, image ? 0 : 1);
        return int(kErrNone);
    };
    const auto picture = [&](const std::vector<uint8_t>& bytes) {
        gCMemFile stream;
        int rc = StreamOf(bytes.data(), bytes.size(), stream);
        CImage decoded;
        rc = rc ? rc : gCImageIO::ReadImage(stream, decoded, nullptr);
        if (rc)
            return rc;
        CColouredPaperInfo info;
        // Reads the settings back, including those the header callback applied, so that only the
        // image is replaced.
        layers.ColourPaperBitmapInfo(&info, 0, 0);
        info.m_pImage = &decoded;
        layers.ColourPaperBitmapInfo(&info, 1, 1);
        return m_pCanvas->InvalidateAndRender(gCRect{0, 0, m_pCanvas->Width(), m_pCanvas->Height()}, 1);
    };
    return m_cColouredPaper.Receive(type, reader, header, picture);
}
