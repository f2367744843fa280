// The text layer's records: the text as RTF, the box offset and the
// rotation, in files, peer messages and undo records, and copying a text
// layer through them.
#include <cmath>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCProgress.h"
#include "base/gCStream.h"
#include "canvas/CCanvas.h"
#include "canvas/CTextLayer.h"
#include "canvas/TextLayerRects.h"
#include "formats/CRTFParser.h"

using namespace textrects;
using PU = gCPersistencyUtils;

namespace {

// The stream in 8-bit text mode for a scope.
class CAsciiText {
public:
    // The previous mode is read in the initialiser, before the body switches it, so the destructor
    // can restore it on early returns too.
    explicit CAsciiText(gCStream& stream) : m_Stream(stream), m_fWas(stream.TextAsAscii())
    {
        stream.SetReadWriteTextAsAscii(1);
    }
    ~CAsciiText() { m_Stream.SetReadWriteTextAsAscii(m_fWas); }
    // Copying is forbidden because a second destructor would set the stream's mode again at the
    // wrong time.
    CAsciiText(const CAsciiText&) = delete;
    CAsciiText& operator=(const CAsciiText&) = delete;

private:
    gCStream& m_Stream;
    int m_fWas;
};

// A block is a 4-byte tag, an 8-byte length and then the bytes. With length 0 just the 12-byte
// header is written.
int WriteBlock(gCStream& stream, uint32_t tag, const void* bytes, int64_t length)
{
    int rc = stream.WriteUint32(tag);
    rc = rc ? rc : stream.WriteInt64(length);
    return rc || length == 0 ? rc : stream.WriteBlock(bytes, length);
}

// Accepts a block of exactly the expected size: two floats must come as 8 bytes. On failure the
// values may be partly filled, so callers read into locals and copy them afterwards.
int ReadFloats(gCStream& stream, int64_t length, float* values, int count)
{
    if (length != int64_t(count * sizeof(float)))
        return kErrFileReadWrite;
    if (stream.ReadBlock(values, length))
        return kErrFileReadWrite;
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i]) || std::fabs(values[i]) > 1e7f)
            return kErrFileReadWrite;
    return kErrNone;
}

} // namespace

int CTextLayer::WriteTextRTF(gCStream& stream)
{
    CAsciiText ascii(stream);
    CRTFParser parser;
    return parser.WriteRTF(stream, m_wndText.RichText(), 0, 0xffffff);
}

int CTextLayer::SaveExtraLayerData(gCStream& stream, CImNav16*)
{
    // Written to memory first, because the block's length comes before its bytes.
    gCMemFile rtf;
    if (const int rc = WriteTextRTF(rtf))
        return rc;
    // A file record leaves out an empty text block, while the undo record below writes its header
    // regardless.
    int rc = rtf.Length() > 0 ? WriteBlock(stream, kTagRTF, rtf.Data(), rtf.Length()) : kErrNone;
    const gCRPoint offset = Offset();
    const float rotation = Rotation();
    rc = rc ? rc : WriteBlock(stream, kTagOffset, &offset, sizeof offset);
    return rc ? rc : WriteBlock(stream, kTagRotation, &rotation, sizeof rotation);
}

// Undo records keep their text part at one size whenever the RTF fits it;
// a longer RTF is written whole, without padding, so that undo never loses text.
int CTextLayer::PersistLayerPropertyUndoData(gCStream& stream)
{
    gCMemFile rtf;
    if (const int rc = WriteTextRTF(rtf))
        return rc;
    const int64_t length = rtf.Length();
    int rc = WriteBlock(stream, kTagRTF, rtf.Data(), length);
    // Subtracts the padding block's own header and the whole RTF block. With 100 bytes of RTF the
    // padding is kUndoTextBytes - 124, and 112 + 12 + padding gives kUndoTextBytes again. A
    // negative result means there is no room, and the padding block is left out.
    const int64_t padding = kUndoTextBytes - 12 - (length + 12);
    if (!rc && padding >= 0) {
        const std::vector<uint8_t> zeros(size_t(padding), 0);
        rc = WriteBlock(stream, kTagPadding, zeros.data(), padding);
    }
    const gCRPoint offset = Offset();
    const float rotation = Rotation();
    rc = rc ? rc : WriteBlock(stream, kTagOffset, &offset, sizeof offset);
    rc = rc ? rc : WriteBlock(stream, kTagRotation, &rotation, sizeof rotation);
    return rc ? rc : CLayer::PersistLayerPropertyUndoData(stream);
}

int CTextLayer::ParseLoadLayerDataBlock(gCStream& stream, uint32_t id, int64_t& nLength, gCProgress* pProgress)
{
    switch (id) {
    case kTagRTF: {
        // The stated length must fit in what is left of the stream before the parser relies on it.
        if (nLength < 0 || nLength > stream.Length() - stream.GetFilePos())
            return kErrFileReadWrite;
        CRichText text;
        // A zero length skips the parser and sets an empty text, replacing whatever the layer
        // held.
        if (nLength > 0) {
            CAsciiText ascii(stream);
            CRTFParser parser;
            if (parser.ReadRTF(stream, text, nLength) != kErrNone)
                return kErrFileReadWrite;
            // The text and the offset below take the same load scale, so they keep their
            // proportions. The rotation has no length in it and is stored as read.
            if (m_rLoadScale != 1.0f)
                text.RescaleText(m_rLoadScale);
        }
        NotifyTextChange();
        return m_wndText.SetText(text, 1);
    }
    case kTagOffset: {
        float xy[2] = {};
        if (const int rc = ReadFloats(stream, nLength, xy, 2))
            return rc;
        // Assigned after both values have passed the checks, so a bad block leaves the old offset
        // in place.
        m_wndText.m_ptOffset = gCRPoint{xy[0] * m_rLoadScale, xy[1] * m_rLoadScale};
        return kErrNone;
    }
    case kTagRotation: {
        float t = 0;
        if (const int rc = ReadFloats(stream, nLength, &t, 1))
            return rc;
        m_wndText.m_rRotation = t;
        return kErrNone;
    }
    case kTagPadding: return kErrNone;
    default: return CLayer::ParseLoadLayerDataBlock(stream, id, nLength, pProgress);
    }
}

int CTextLayer::LoadLayerData(gCStream& stream, int64_t nLength, gCProgress* pProgress)
{
    if (const int rc = CLayer::LoadLayerData(stream, nLength, pProgress))
        return rc;
    if (m_pCanvas)
        m_pCanvas->LayerManager().RebuildLayerGroupInfo();
    // Zero tells UpdateLayerChangedArea that there is no earlier baseline to correct for. As the
    // present size is also passed as the old one, the loaded offset stays exactly as read, and the
    // call records the new baseline and renders.
    m_rFirstBaseline = 0;
    if (const int rc = UpdateLayerChangedArea(BoxSize(), Grown(BoxBounds(), 1), 0))
        return rc;
    (void)RebuildThumbnail();
    return kErrNone;
}

// Copies by saving the source to memory and loading that record here, so a copy passes through the
// same checks as a file.
int CTextLayer::Copy(CLayerBase* pOther)
{
    auto* source = dynamic_cast<CTextLayer*>(pOther);
    // The cast also gives null for a null argument or another kind of layer.
    if (!source || m_nLayerType != kText || source->m_nLayerType != kText)
        return kErrBadParam;
    gCMemFile record;
    gCProgress progress(100, gCString(), 0);
    int rc = source->SaveLayerData(record, 1, 0, nullptr, 1, &progress);
    // The size is set before loading, because the box is placed relative to the canvas centre and
    // rendered at the end of the load.
    rc = rc ? rc : SetSize(uint32_t(source->Width()), uint32_t(source->Height()));
    // Saving leaves the position at the end of the record, and loading reads from the current
    // position.
    rc = rc ? rc : record.Rewind();
    rc = rc ? rc : LoadLayerData(record, record.Length(), &progress);
    return rc ? rc : RebuildThumbnail();
}
