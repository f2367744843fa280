// The paper of the shared painting: its settings and its grain image travel
// once when the session starts, the image in chunks.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "collab/CCollabLayerMessages.h"
#include "collab/CCollabMessage.h"
#include "formats/gCImageIO.h"
#include "platform/PlatformBackend.h"
#include "raster/CImage8.h"

namespace {

std::vector<uint8_t> BytesOf(gCMemFile& stream)
{
    const unsigned char* data = stream.Data();
    return data ? std::vector<uint8_t>(data, data + stream.Length()) : std::vector<uint8_t>{};
}

} // namespace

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
    return m_cPaper.Offer(BytesOf(settings), BytesOf(image), grain ? grain->Width() : 0, grain ? grain->Height() : 0,
                          platform::PlatformBackend::Get().Clock().MonotonicMicros());
}

int CCollabLayerMessages::ReceivePaper(uint32_t type, CCollabMessage::CReader& reader)
{
    CLayerManager& paper = m_pCanvas->LayerManager();
    const auto header = [&](const uint8_t* bytes, size_t length, bool image) {
        if (length > 0) {
            gCMemFile settings;
            int rc = settings.WriteBlock(bytes, int64_t(length));
            rc = rc ? rc : settings.Rewind();
            rc = rc ? rc : paper.LoadBasePaperInfo(settings);
            if (rc)
                return rc;
        }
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
        if (rc)
            return rc;
        paper.SetPaperTexture(&texture);
        return m_pCanvas->InvalidateAndRender(gCRect{0, 0, m_pCanvas->Width(), m_pCanvas->Height()}, 1);
    };
    return m_cPaper.Receive(type, reader, header, grain);
}
