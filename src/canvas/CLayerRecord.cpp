// The paint layer block: how a paint layer's paper, cells and offsets are
// written and read back.
#include <algorithm>
#include <cmath>
#include <optional>

#include "base/CMemBlock.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCProgress.h"
#include "base/gCStream.h"
#include "canvas/CCanvasInfo.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerLoadContext.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"

namespace {

using PU = gCPersistencyUtils;

// A layer is stored as nested tagged records, each headed by a four-byte tag and an eight-byte
// length, which makes these 12 bytes. The outer block holds the parameters, textures, cell passes,
// content offset, depth sign and effects, and the base class writes its own data after that block
// is closed. On loading, ParseLoadLayerDataBlock sends each tag to its reader. The parameters must
// precede the depth sign, which only flips a depth already read.
constexpr int64_t kHeadBytes = 12;
// The parameter payload of older files ends before the paper depth and
// scale, and the next step before the paper offset.
constexpr int64_t kParamsOldSize = 40;
// The first 40 bytes are a colour, seven reals and two integers of four bytes each; depth and
// scale make 48, and the two offset coordinates make the 56 that SaveLayerParams writes.
constexpr int64_t kParamsNoOffsetSize = 48;
// The canvas settings message asks for the canvas's own, not a layer's,
// with this index.
constexpr int64_t kCanvasItselfIndex = -1;
// Mask values from this one up leave a cell out of a masked save.
constexpr uint16_t kMaskedOut = 0xff00;
// Progress steps of the five cell passes.
constexpr int kPassSteps[CLayer::kCellPasses] = {4, 2, 2, 1, 1};

float ClearSign(float v, int fClear)
{
    return fClear ? std::fabs(v) : v;
}

// A value read from outside into the range; not a number gives the fallback.
float Sanitised(float v, float lo, float hi, float fallback)
{
    // The test for not a number must come first, since std::clamp would hand such a value back
    // unchanged.
    return std::isnan(v) ? fallback : std::clamp(v, lo, hi);
}

// The bounds of the mask pixels below kMaskedOut; empty when there are none.
gCRect SelectionBounds(CImage16* pMask)
{
    // The rectangle starts inside out, so the first selected pixel sets all four sides. Right and
    // bottom are exclusive: pixels (3,2) and (5,4) give 3, 2, 6, 5. With no selected pixel, right
    // stays 0 and the result is empty.
    CImNav16 nav(pMask);
    gCRect r{nav.m_nWidth, nav.m_nHeight, 0, 0};
    for (int32_t y = 0; nav.m_pData && y < nav.m_nHeight; ++y) {
        const uint16_t* row = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            if (row[x] < kMaskedOut)
                r = gCRect{std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
                           std::max(r.bottom, y + 1)};
    }
    return r.right > r.left ? r : gCRect{};
}

// What the backbone answers when asked whether an address names one of the
// paper textures it holds: the address is only compared, never followed.
struct SPaperTextureQuery {
    uint64_t m_nAddress = 0;
    int32_t m_fHeld = 0;
};

// A pass's bytes read whole into the block, and a stream over them: 0, 5,
// 16 for a length the stream does not hold, or the stream's code.
int ReadPass(gCStream& stream, int64_t nLength, CMemBlock& bytes, std::optional<gCMemFile>& pass)
{
    // The length is checked against what is left of the stream before memory is asked for, so a
    // wrong length fails without a large allocation.
    if (nLength < 0 || nLength > stream.Length() - stream.GetFilePos())
        return kErrInvalidFile;
    if (!bytes.Resize(uint64_t(nLength), 0))
        return kErrOutOfMemory;
    if (const int rc = nLength ? stream.ReadBlock(bytes.m_pData, nLength) : kErrNone)
        return rc;
    // The stream is built on the address of the block, so the block has to outlive it.
    pass.emplace(&bytes);
    return kErrNone;
}

} // namespace

// LoadParams reads these values in the same order, so both must change together. With the canvas's
// paper the head describes the canvas, while the tail holds the layer's own depth and scale in
// either case.
int CLayer::SaveLayerParams(gCStream& stream, int fClearSign, int fWithCanvasPaper)
{
    CCanvasInfo canvas;
    if (fWithCanvasPaper)
        GetBackboneData(kDataCanvasInfo, &canvas, kCanvasItselfIndex);
    const bool fCanvas = fWithCanvasPaper != 0;
    int rc = stream.WriteUint32(fCanvas ? canvas.m_pxPaperColour.m_nValue : 0);
    // The fifth real is a filler that LoadParams reads and drops. The paper opacity goes from
    // 0..255 to 0..1, so 51 is written as 0.2.
    const float head[] = {fCanvas ? canvas.m_rShine : 0.0f,
                          ClearSign(fCanvas ? canvas.m_rGrainDepth : m_rPaperDepth, fClearSign),
                          fCanvas ? canvas.m_rReflect : 0.0f,
                          fCanvas ? canvas.m_rGrainScale : m_rPaperScale,
                          0.0f,
                          m_rOpacity,
                          fCanvas ? float(canvas.m_nPaperOpacity) / 255.0f : 0.0f};
    for (const float v : head)
        rc = rc ? rc : stream.WriteReal(v);
    rc = rc ? rc : stream.WriteInt32(m_fVisible);
    rc = rc ? rc : stream.WriteInt32(fCanvas ? 1 : 0);
    const float tail[] = {ClearSign(m_rPaperDepth, fClearSign), m_rPaperScale, m_ptPaperOffset.x, m_ptPaperOffset.y};
    for (const float v : tail)
        rc = rc ? rc : stream.WriteReal(v);
    return rc;
}

int CLayer::SaveParamsBlock(gCStream& stream, int fClearSign, int fWithCanvasPaper)
{
    long long nPayload = 0;
    int rc = PU::BeginRecord(stream, Tag(kTagParams), nPayload);
    rc = rc ? rc : SaveLayerParams(stream, fClearSign, fWithCanvasPaper);
    return rc ? rc : PU::EndRecord(stream, nPayload);
}

CImage8* CLayer::CanvasPaperTexture()
{
    CCanvasInfo canvas;
    // Cleared before the question, so that without an answer the result is null and SaveTexture
    // writes no record.
    canvas.m_pPaperTexture = nullptr;
    GetBackboneData(kDataCanvasInfo, &canvas, kCanvasItselfIndex);
    return canvas.m_pPaperTexture;
}

int CLayer::SaveTexture(gCStream& stream, uint32_t tag, CImage8* pImage)
{
    if (!pImage)
        return kErrNone;
    gCString png;
    png.CopyString("PNG");
    return PU::WritePersistencyData(&stream, Tag(tag), pImage, png);
}

// The count record must be followed directly by the pass records, because LoadCellPasses looks for
// each one where the last ended. A complete save advances the progress by 4 + 2 + 2 + 1 + 1 = 10
// steps.
int CLayer::SaveCellPasses(gCStream& stream, CImNav16* pMaskNav, gCProgress* pProgress)
{
    int rc = PU::WritePersistencyData(&stream, Tag(kTagCellPasses), int(kCellPasses));
    for (int nPass = 0; !rc && nPass < kCellPasses; ++nPass) {
        long long nPayload = 0;
        rc = PU::BeginRecord(stream, Tag(kTagCellPass), nPayload);
        rc = rc ? rc : m_Cells.RLECompress(stream, pMaskNav, nPass, 0, 0);
        rc = rc ? rc : PU::EndRecord(stream, nPayload);
        if (!rc && pProgress)
            pProgress->Advance(kPassSteps[nPass]);
    }
    return rc;
}

// Restores what ClearSign removed: a depth of -0.3 is saved as 0.3 plus this record, and loading
// makes it -0.3 again. The sign bit is tested, so negative zero counts as inverted too.
int CLayer::SaveDepthSign(gCStream& stream)
{
    return std::signbit(m_rPaperDepth) ? PU::WritePersistencyData(&stream, Tag(kTagDepthInverted), 1) : kErrNone;
}

int CLayer::SaveLayerData(gCStream& stream, int nUnused, int fWithCanvasPaper, CImage16* pMask, int fShort,
                          gCProgress* pProgress)
{
    // The loader stays alive until the function returns, and its result is checked before a byte
    // is written.
    CTmpLayerLoader loader(this);
    if (loader.Result())
        return loader.Result();
    long long nBlock = 0;
    int rc = PU::BeginRecord(stream, Tag(FileBlockHeaderID()), nBlock);
    rc = rc ? rc : SaveParamsBlock(stream, 1, fWithCanvasPaper);
    if (!rc && fWithCanvasPaper)
        rc = SaveTexture(stream, kTagPaperTexture, CanvasPaperTexture());
    // With the canvas's paper in the block, the layer's own texture needs its separate tag;
    // otherwise it takes the ordinary paper tag.
    rc = rc ? rc : SaveTexture(stream, fWithCanvasPaper ? kTagOwnPaperTexture : kTagPaperTexture, m_pPaperTexture.get());
    // A mask that selects no pixel is treated like no mask, and the whole layer is saved.
    const gCRect selection = pMask ? SelectionBounds(pMask) : gCRect{};
    const bool fMasked = selection.right > selection.left;
    const gCRect saved = fMasked ? selection : gCRect{0, 0, Width(), Height()};
    CImNav16 maskNav(fMasked ? pMask : nullptr, fMasked ? &saved : nullptr);
    if (fMasked && !maskNav.m_pData)
        return kErrOutOfMemory;
    if (!rc && m_nLayerType == kPaint) {
        // The passes are left out when CullEmptyBlocks answers nonzero, but the content offset is
        // still written.
        if (!m_Cells.CullEmptyBlocks())
            rc = SaveCellPasses(stream, fMasked ? &maskNav : nullptr, pProgress);
        // The distance from the layer's centre to the centre of the saved area. In an 800 by 600
        // layer, a selection from 100 to 300 across and 50 to 150 down gives (-200, -200); a whole
        // layer gives (0, 0).
        const gCRPoint offset{(saved.left + saved.right) / 2.0f - Width() / 2.0f,
                              (saved.top + saved.bottom) / 2.0f - Height() / 2.0f};
        rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(kTagContentOffset), offset);
    }
    rc = rc ? rc : SaveDepthSign(stream);
    rc = rc ? rc : SaveEffects(stream);
    rc = rc ? rc : SaveExtraLayerData(stream, fMasked ? &maskNav : nullptr);
    rc = rc ? rc : PU::EndRecord(stream, nBlock);
    return rc ? rc : CLayerBase::SaveLayerData(stream, nUnused, fWithCanvasPaper, pMask, fShort, pProgress);
}

int CLayer::SaveEffects(gCStream& stream)
{
    return m_pEffects ? m_pEffects->SaveData(stream, 1) : kErrNone;
}

int CLayer::LoadEffects(gCStream& stream, int64_t nLength)
{
    // Without an effects object the record is passed over as a success.
    if (!m_pEffects)
        return kErrNone;
    const int rc = m_pEffects->LoadData(stream, nLength);
    // The maps are drawn anew from the paint read before the record.
    if (!rc)
        (void)UpdateAllLayerEffects();
    return rc;
}

// Gives a layer of another type a paint layer block holding its cells as well. Paint layers return
// at once, since SaveLayerData already writes them in that form. There is room for one paper
// texture only, the canvas's or the layer's own, and with no mask the content offset is zero.
int CLayer::SaveRedundantLayerDataForVU2(gCStream& stream, int nUnused, int fWithCanvasPaper, gCProgress* pProgress)
{
    if (m_nLayerType == kPaint)
        return kErrNone;
    CTmpLayerLoader loader(this);
    if (loader.Result())
        return loader.Result();
    int rc = PU::WritePersistencyData(&stream, Tag(kTagRedundantPaint), 1);
    long long nBlock = 0;
    rc = rc ? rc : PU::BeginRecord(stream, Tag(kTagPaintLayerBlock), nBlock);
    rc = rc ? rc : SaveParamsBlock(stream, 1, fWithCanvasPaper);
    rc = rc ? rc
            : SaveTexture(stream, kTagPaperTexture, fWithCanvasPaper ? CanvasPaperTexture() : m_pPaperTexture.get());
    rc = rc ? rc : SaveCellPasses(stream, nullptr, pProgress);
    rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(kTagContentOffset), gCRPoint{});
    rc = rc ? rc : SaveDepthSign(stream);
    rc = rc ? rc : PU::EndRecord(stream, nBlock);
    return rc ? rc : CLayerBase::SaveLayerData(stream, nUnused, fWithCanvasPaper, nullptr, 0, pProgress);
}

// The depth keeps its sign here, so no separate sign record is needed.
int CLayer::SaveLayerParamsForCollab(gCStream& stream, int fWithExtra)
{
    const int rc = SaveParamsBlock(stream, 0, 0);
    return rc ? rc : CLayerBase::SaveLayerParamsForCollab(stream, fWithExtra);
}

int CLayer::PersistLayerPropertyUndoData(gCStream& stream)
{
    int rc = SaveParamsBlock(stream, 0, 0);
    // Undo keeps the texture's address instead of its pixels; LoadTextureAddress takes it back
    // only if the backbone still holds that texture.
    const uint64_t address = reinterpret_cast<uintptr_t>(m_pPaperTexture.get());
    rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(kTagTextureAddress), static_cast<unsigned long long>(address));
    return rc ? rc : CLayerBase::PersistLayerPropertyUndoData(stream);
}

// Accepts three payload lengths, each adding fields at the end: from 40 bytes the basic values,
// from 48 the layer's depth and scale, from kParamsSize the offset. Fields missing from a shorter
// payload keep their present values, apart from the offset, which may be worked out anew at the
// end.
int CLayer::LoadParams(gCStream& stream, int64_t nLength)
{
    if (nLength < kParamsOldSize)
        return kErrInvalidFile;
    m_LegacyPaper = SLegacyPaper{};
    unsigned int colour = 0;
    float dropped = 0, opacity = 0;
    int fVisible = 0, fDropped = 0;
    int rc = stream.ReadUint32(colour);
    float* legacy[] = {&m_LegacyPaper.m_rShine, &m_LegacyPaper.m_rDepth, &m_LegacyPaper.m_rReflect,
                       &m_LegacyPaper.m_rScale, &dropped, &opacity, &m_LegacyPaper.m_rPaperOpacity};
    for (float* p : legacy)
        rc = rc ? rc : stream.ReadReal(*p);
    rc = rc ? rc : stream.ReadInt32(fVisible);
    rc = rc ? rc : stream.ReadInt32(fDropped);
    if (rc)
        return rc;
    m_LegacyPaper.m_pxColour = CPixel(colour);
    // Set only once the whole first part has been read. An opacity of 7 becomes 1, -2 becomes 0,
    // and not a number becomes 1.
    m_rOpacity = Sanitised(opacity, 0, 1, 1);
    m_fVisible = fVisible != 0;
    if (nLength >= kParamsNoOffsetSize) {
        float depth = 0, scale = 0;
        rc = stream.ReadReal(depth);
        rc = rc ? rc : stream.ReadReal(scale);
        if (rc)
            return rc;
        m_rPaperDepth = Sanitised(depth, -1, 1, 0.5f);
        // The load scale applies to the scale factor, not to the stored setting, so the setting is
        // converted, multiplied, held to at least 0.5 and converted back.
        const float factor = PaperScaleFactor(Sanitised(scale, 0, 1, 0.5f)) * CLayerLoadContext::m_rScriptLoadScale;
        m_rPaperScale = Sanitised(PaperScaleSetting(std::max(0.5f, factor)), 0, 1, 0.5f);
    }
    if (nLength >= kParamsSize) {
        gCRPoint offset;
        rc = stream.ReadRPoint(offset);
        if (rc)
            return rc;
        const float scale = CLayerLoadContext::m_rScriptLoadScale;
        // The offset grows with the load scale: 12 at a scale of 0.5 becomes 6.
        m_ptPaperOffset = gCRPoint{Sanitised(offset.x * scale, -1e6f, 1e6f, 0), Sanitised(offset.y * scale, -1e6f, 1e6f, 0)};
        // Tells LoadTexture that the offset came from the file and must not be replaced by a
        // computed one.
        m_fPaperParamsLoaded = 1;
        MarkWholeThumbnailChanged();
        return kErrNone;
    }
    MarkWholeThumbnailChanged();
    if (!m_fPaperParamsLoaded)
        SetPV3PaperTextureOffset();
    return kErrNone;
}

int CLayer::LoadTexture(gCStream& stream, int64_t nLength)
{
    gCMemFile bytes;
    const int rc = ReadBlockStream(stream, nLength, bytes);
    if (rc)
        return rc;
    CImage8 image;
    // A picture that cannot be decoded does not fail the load; the layer keeps the paper it has.
    if (gCImageCodec::Read(bytes, image) || !image.IsValid())
        return kErrNone;
    SetPaperTexture(&image);
    if (!m_fPaperParamsLoaded)
        SetPV3PaperTextureOffset();
    return kErrNone;
}

// Reads the count and the pass records behind it, adding each record to nLength so that the caller
// learns how far the data reached. A 4-byte count and five passes of 100 bytes give 4 + 5 x 112 =
// 564.
int CLayer::LoadCellPasses(gCStream& stream, int64_t& nLength, gCProgress* pProgress)
{
    int nPasses = 0;
    const int64_t nStart = stream.GetFilePos();
    int rc = NeedBytes(nLength, 4);
    rc = rc ? rc : stream.ReadInt32(nPasses);
    if (rc)
        return rc;
    if (nPasses != kCellPasses)
        return kErrInvalidFile;
    MarkWholeThumbnailChanged();
    const int64_t nLimit = m_nBlockLimit > 0 ? m_nBlockLimit : stream.Length();
    int64_t nPos = nStart + nLength;
    // Every pass is read before the cells are decoded, all passes together;
    // the passes before a faulty record are decoded all the same.
    CMemBlock aBytes[kCellPasses];
    // Declared after the blocks, so the streams are destroyed before the memory they were built
    // on.
    std::optional<gCMemFile> aPasses[kCellPasses];
    gCStream* aStreams[kCellPasses] = {};
    int nRead = 0;
    int rcRecord = kErrNone;
    for (; nRead < kCellPasses; ++nRead) {
        unsigned int id = 0;
        long long nPassLength = 0;
        // With room for the head made certain here, the subtraction in the length test below
        // cannot go negative, and that test needs no sum that a huge length could overflow.
        if (nPos + kHeadBytes > nLimit) {
            rcRecord = kErrInvalidFile;
            break;
        }
        rc = stream.SetFilePos(nPos);
        rc = rc ? rc : stream.ReadUint32(id);
        rc = rc ? rc : stream.ReadInt64(nPassLength);
        if (!rc && (id != kTagCellPass || nPassLength < 0 || nPassLength > nLimit - nPos - kHeadBytes))
            rc = kErrInvalidFile;
        rc = rc ? rc : ReadPass(stream, nPassLength, aBytes[nRead], aPasses[nRead]);
        rc = rc ? rc : CheckForeignPassSize(*aPasses[nRead]);
        if (rc) {
            // The error is kept, not returned, so that the passes before it still reach the
            // decoder. Anything but lack of memory is reported as an invalid file.
            rcRecord = rc == kErrOutOfMemory ? rc : kErrInvalidFile;
            break;
        }
        aStreams[nRead] = &*aPasses[nRead];
        nPos += kHeadBytes + nPassLength;
        nLength += kHeadBytes + nPassLength;
        if (pProgress)
            pProgress->SetPos(float(nPos) / float(std::max<int64_t>(stream.Length(), 1)));
    }
    rc = m_Cells.RLEExpandPasses(aStreams, 0, nRead, 1);
    if (rc)
        return rc == kErrOutOfMemory ? rc : kErrInvalidFile;
    // Returned only after decoding; the hashes and thumbnail below are rebuilt only when all the
    // passes were good.
    if (rcRecord)
        return rcRecord;
    RecalcCollabHashes();
    return RebuildThumbnail();
}

// Compares the width and height at the start of a pass with the limits for foreign records before
// the decoder sees them; records of the program's own are not limited here.
int CLayer::CheckForeignPassSize(gCMemFile& pass)
{
    if (!CLayerLoadContext::ReadingForeignRecord())
        return kErrNone;
    int w = 0, h = 0;
    int rc = pass.ReadInt32(w);
    rc = rc ? rc : pass.ReadInt32(h);
    // Goes back to the start because the decoder reads the same two numbers again.
    rc = rc ? rc : pass.Rewind();
    if (rc || w > CLayerLoadContext::m_nForeignMaxWidth || h > CLayerLoadContext::m_nForeignMaxHeight)
        return kErrInvalidFile;
    return kErrNone;
}

int CLayer::LoadTextureAddress(gCStream& stream, int64_t nLength)
{
    SPaperTextureQuery query;
    unsigned long long address = 0;
    int rc = NeedBytes(nLength, 8);
    rc = rc ? rc : stream.ReadUint64(address);
    if (rc)
        return rc;
    // An address means something only inside this program.
    if (CLayerLoadContext::ReadingForeignRecord())
        return kErrNone;
    query.m_nAddress = address;
    GetBackboneData(kDataIsPaperTexture, &query, sizeof query);
    // The address becomes a pointer only after the backbone has confirmed it; otherwise the layer
    // keeps its present paper and the load goes on.
    if (query.m_fHeld)
        SetPaperTexture(reinterpret_cast<const CImage8*>(uintptr_t(query.m_nAddress)));
    return kErrNone;
}

int CLayer::ParseLoadLayerDataBlock(gCStream& stream, uint32_t id, int64_t& nLength, gCProgress* pProgress)
{
    int v = 0;
    switch (id) {
    case kTagParams:
        return LoadParams(stream, nLength);
    case kTagPaperTexture:
        // When the first block holds the canvas's paper, this tag is not the layer's texture,
        // which then comes under kTagOwnPaperTexture.
        return CLayerLoadContext::FirstBlockHoldsCanvasPaper() ? kErrNone : LoadTexture(stream, nLength);
    case kTagOwnPaperTexture:
        return LoadTexture(stream, nLength);
    case kTagCellPasses:
        return LoadCellPasses(stream, nLength, pProgress);
    case kTagDepthInverted: {
        const int rc = NeedBytes(nLength, 4);
        const int rcRead = rc ? rc : stream.ReadInt32(v);
        if (!rcRead && v)
            m_rPaperDepth = -std::fabs(m_rPaperDepth);
        return rcRead;
    }
    case kTagTextureAddress:
        return LoadTextureAddress(stream, nLength);
    case kTagContentOffset:
        // A short or unreadable offset falls back to zero instead of failing the layer.
        if (NeedBytes(nLength, 8) || stream.ReadRPoint(m_ptContentOffset))
            m_ptContentOffset = gCRPoint{};
        return kErrNone;
    case kTagEffects:
        return LoadEffects(stream, nLength);
    case kTagPerspective:
        // The structure is read as raw bytes, and the flag is set only when all of them arrived; a
        // short record is ignored.
        if (!NeedBytes(nLength, int64_t(sizeof m_PerspectiveDistortion)) &&
            !stream.ReadBlock(&m_PerspectiveDistortion, sizeof m_PerspectiveDistortion))
            m_fHasPerspectiveDistortion = 1;
        return kErrNone;
    default:
        return CLayerBase::ParseLoadLayerDataBlock(stream, id, nLength, pProgress);
    }
}
