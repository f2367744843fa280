// The sticker sheet file: an optional header text, then the sheet group.
#include "stickers/CStickerSheet.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCStream.h"
#include "base/gUUID.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"
#include "stickers/StickerRecords.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using PU = gCPersistencyUtils;

// These 21 characters take 22 bytes in a file, because the terminating zero is written and
// compared too.
constexpr char kEnglishHeader[] = "PICTOVA STICKER SHEET";

// kNone means too few bytes are left to hold the text and its zero. kOther means there were enough
// bytes but they differ, which is also what a longer sheet saved without header text gives, so
// kOther alone does not make a stream invalid.
enum class EHeader { kNone, kMatch, kOther };

// Looks for the header text at the stream's position. With a match the
// header is consumed; otherwise the position is left as it was.
int ReadHeader(gCStream& stream, EHeader& found)
{
    const std::string header = CStickerSheet::HeaderText().Utf8();
    const int64_t start = stream.GetFilePos();
    found = EHeader::kNone;
    if (stream.Length() - start <= int64_t(header.size()))
        return kErrNone;
    std::vector<char> bytes(header.size() + 1);
    if (const int rc = stream.ReadBlock(bytes.data(), int64_t(bytes.size())))
        return rc;
    // The length is bounded by the buffer, so text without a zero inside the block comes out one
    // character too long and cannot match. An empty header text is matched by a single zero byte.
    const bool fMatch = header.empty() ? bytes[0] == 0
                                       : bytes[0] != 0 && std::string(bytes.data(), strnlen(bytes.data(), bytes.size())) == header;
    found = fMatch ? EHeader::kMatch : EHeader::kOther;
    return fMatch ? kErrNone : stream.SetFilePos(start);
}

// The group's header at the stream's position: 16 unless it is the sheet
// group with a length within the stream; end receives where it ends.
int ReadGroupHeader(gCStream& stream, int64_t& end)
{
    unsigned int tag = 0;
    long long length = 0;
    if (const int rc = stream.ReadUint32(tag))
        return rc;
    if (tag != CStickerSheet::kTagSheet)
        return kErrFileReadWrite;
    if (const int rc = stream.ReadInt64(length))
        return rc;
    // The length is compared with the bytes left rather than added to the position first, so a
    // huge value cannot overflow. After this check the sum for end stays within the stream.
    if (length < 0 || length > stream.Length() - stream.GetFilePos())
        return kErrFileReadWrite;
    end = stream.GetFilePos() + length;
    return kErrNone;
}

// A block longer than n integers is accepted and its remaining bytes stay unread; a shorter one is
// refused before anything is read.
int ReadInts(gCStream& stream, int64_t length, int32_t* v, int n)
{
    if (length < int64_t(4 * n))
        return kErrFileReadWrite;
    for (int i = 0; i < n; ++i)
        if (const int rc = stream.ReadInt32(v[i]))
            return rc;
    return kErrNone;
}

// The cast relies on ReadStickerMap making a CImage when asked for 32. The old thumbnail is
// replaced only after a successful read.
int ReadThumbnail(gCStream& stream, int64_t length, std::unique_ptr<CImage>& thumbnail)
{
    std::unique_ptr<CImageBase> image;
    if (const int rc = ReadStickerMap(stream, length, 32, image))
        return rc;
    thumbnail.reset(static_cast<CImage*>(image.release()));
    return kErrNone;
}

} // namespace

gCString CStickerSheet::HeaderText()
{
    gCString text = AppString(kHeaderTextID);
    if (IsMissingText(text))
        text.CopyString(kEnglishHeader);
    return text;
}

// LoadData raises m_fLoaded as its last step, so a sheet whose file failed to load is opened and
// read again on the next call.
int CStickerSheet::LoadSheet()
{
    // A sheet made in memory (from pictures, or by a dialog) has its stickers already.
    if (m_fLoaded || (!m_aStickers.empty() && m_File.Reference().Length() == 0))
        return kErrNone;
    gCFile file;
    if (const int rc = file.Open(&m_File, kOpenReadOnly))
        return rc;
    const int rc = LoadData(file);
    (void)file.Close();
    return rc;
}

// The size of the group is known only once its blocks are written, so WriteBlocks runs between
// BeginRecord and EndRecord, which share nPayload. The first error is returned and the steps after
// it are skipped.
int CStickerSheet::SaveData(gCStream& stream, int fWithHeader)
{
    if (fWithHeader) {
        const std::string header = HeaderText().Utf8();
        if (const int rc = stream.WriteBlock(header.c_str(), int64_t(header.size()) + 1))
            return rc;
    }
    long long nPayload = 0;
    int rc = PU::BeginRecord(stream, int(kTagSheet), nPayload);
    rc = rc ? rc : WriteBlocks(stream);
    return rc ? rc : PU::EndRecord(stream, nPayload);
}

// ReadDiskFileHeaderInfo looks for the leading blocks in exactly this order: ID, title, flag,
// grid, thumbnail, size. Moving one of them, or putting a sticker before them, would hide it from
// that reader, though LoadData would still find it.
int CStickerSheet::WriteBlocks(gCStream& stream)
{
    // Sixteen zero bytes count as no identifier. The new one is stored in the member, so saving
    // can change the sheet's ID in memory and later saves repeat it.
    if (std::all_of(m_ID.begin(), m_ID.end(), [](uint8_t b) { return b == 0; }))
        GenerateUUID(m_ID.data());
    int rc = PU::WritePersistencyBlock(&stream, int(kTagID), m_ID.data(), int(m_ID.size()));
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagTitle), m_sTitle);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagFlag), int(m_fSheetFlag));
    if (!rc && m_ptGrid.x > 0 && m_ptGrid.y > 0)
        rc = PU::WritePersistencyData(&stream, int(kTagGrid), m_ptGrid);
    if (rc)
        return rc;
    if (!m_pThumbnail)
        (void)GenerateThumbnail();
    // A thumbnail that cannot be encoded leaves an empty block, which
    // readers pass over; the sheet makes a new one when it is needed.
    if (m_pThumbnail)
        (void)WriteStickerPng(stream, kTagThumbnail, m_pThumbnail.get());
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagSize), m_szSize);
    // Each record is preceded by its index, which keeps gaps: stickers at 0 and 3 are written as
    // index 0, record, index 3, record. A sticker without a colour map is left out and its place
    // reads back as empty.
    for (int32_t i = 0; i < StickerCount() && !rc; ++i) {
        const CSticker* sticker = m_aStickers[size_t(i)].get();
        if (!sticker || !sticker->HasColourMap())
            continue;
        rc = PU::WritePersistencyData(&stream, int(kTagIndex), int(i));
        rc = rc ? rc : sticker->SaveData(stream);
    }
    return rc;
}

// Both forms of the file are accepted. Unless the header text matched, ReadHeader has put the
// position back, and the group tag then decides whether this is a sheet.
int CStickerSheet::LoadData(gCStream& stream)
{
    if (m_fLoaded)
        return kErrNone;
    EHeader header = EHeader::kNone;
    if (const int rc = ReadHeader(stream, header))
        return rc;
    m_ID = SheetID{};
    m_ptGrid = gCPoint{-1, -1};
    m_sTitle = gCString();
    int64_t end = 0;
    if (const int rc = ReadGroupHeader(stream, end))
        return rc;
    // With no index pending, a sticker record that comes before the first index block is passed
    // over.
    m_nCurrentIndex = -1;
    Reset();
    if (const int rc = WalkStickerBlocks(stream, end, [this](gCStream& s, uint32_t tag, int64_t n) {
            return ParseLoadBlock(s, tag, n);
        }))
        return rc;
    // Placing waits until the walk is over because it needs the grid, the sheet size and the
    // largest sticker, which come from different blocks. It may also supply a missing size, so the
    // size check has to follow it.
    PlaceOnGrid();
    if (m_szSize.x < 1 || m_szSize.y < 1)
        return kErrFileReadWrite;
    m_fLoaded = 1;
    return kErrNone;
}

void CStickerSheet::PlaceOnGrid()
{
    const int32_t columns = m_ptGrid.x, rows = m_ptGrid.y;
    if (columns <= 0 || rows <= 0)
        return;
    // Without a stored size the sheet is made just large enough for the largest sticker in every
    // cell: 4 by 3 cells with a largest sticker of 100 by 80 give 400 by 240.
    if (m_szSize.x < 1 || m_szSize.y < 1)
        m_szSize = gCPoint{columns * m_szLargest.x, rows * m_szLargest.y};
    if (m_szSize.x < 1 || m_szSize.y < 1)
        return;
    for (int32_t i = 0; i < StickerCount(); ++i) {
        CSticker* sticker = m_aStickers[size_t(i)].get();
        // A position of exactly (-1, -1) marks a sticker that has no place yet; stored places are
        // kept.
        if (!sticker || sticker->Position().x != -1.0f || sticker->Position().y != -1.0f)
            continue;
        const float w = float(m_szSize.x), h = float(m_szSize.y);
        // Positions are the sticker's centre as a fraction of the sheet, with the sticker set
        // against the top left of its cell. On a 400 by 240 sheet of 4 by 3 cells, a 100 by 80
        // sticker at index 5 is in column 1, row 1: x is (50 + 100) / 400 = 0.375 and y is (40 +
        // 80) / 240 = 0.5. An index beyond the last row is clamped to the bottom edge.
        const float x = (float(sticker->Size().x) * 0.5f + float(i % columns) * w / float(columns)) / w;
        const float y = (float(sticker->Size().y) * 0.5f + float(i / columns) * h / float(rows)) / h;
        sticker->SetPosition(gCRPoint{std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)});
    }
}

// Handles one block whose tag and length have already been read. Unknown tags succeed without
// reading their payload, so they do not fail a load.
int CStickerSheet::ParseLoadBlock(gCStream& stream, uint32_t tag, int64_t length)
{
    int32_t v[2] = {};
    switch (tag) {
    case kTagGrid:
        if (const int rc = ReadInts(stream, length, v, 2))
            return rc;
        // A grid out of range is pulled into it rather than refused: 0 by 80 becomes 1 by 50. This
        // also keeps PlaceOnGrid's divisors above zero.
        m_ptGrid = gCPoint{std::clamp(v[0], 1, kMaxGrid), std::clamp(v[1], 1, kMaxGrid)};
        return kErrNone;
    case kTagIndex:
        if (const int rc = ReadInts(stream, length, v, 1))
            return rc;
        // A refused index skips the sticker record that follows it.
        m_nCurrentIndex = v[0] >= 0 && v[0] <= kMaxIndex ? v[0] : -1;
        return m_nCurrentIndex < 0 ? int(kErrFileReadWrite) : int(kErrNone);
    case kTagThumbnail:
        return ReadThumbnail(stream, length, m_pThumbnail);
    case kTagID:
        return length == int64_t(m_ID.size()) ? stream.ReadBlock(m_ID.data(), length) : int(kErrBadParam);
    case kTagSize:
        if (const int rc = ReadInts(stream, length, v, 2))
            return rc;
        // Sizes beyond the limits are refused: they would size every drawing of the sheet.
        if (v[0] < 1 || v[1] < 1 || v[0] > kMaxSheetSide || v[1] > kMaxSheetSide)
            return kErrFileReadWrite;
        m_szSize = gCPoint{v[0], v[1]};
        return kErrNone;
    case kTagTitle: {
        // The title is parsed from a memory stream holding the block's payload, so the string's
        // own length is not read against the rest of the file.
        gCMemFile text;
        if (const int rc = ReadStickerPayload(stream, length, text))
            return rc;
        return text.ReadString(m_sTitle);
    }
    case kTagFlag:
        if (const int rc = ReadInts(stream, length, v, 1))
            return rc;
        m_fSheetFlag = v[0] != 0;
        return kErrNone;
    case CSticker::kTagRecord:
        return ReadSticker(stream, length);
    default:
        return kErrNone;
    }
}

// Takes the index left by the preceding index block and fills that sticker.
int CStickerSheet::ReadSticker(gCStream& stream, int64_t length)
{
    if (m_nCurrentIndex < 0)
        return kErrNone;
    const size_t index = size_t(m_nCurrentIndex);
    // An index serves one record only. Clearing it before the load means a second record without
    // its own index is skipped, even when this one fails.
    m_nCurrentIndex = -1;
    // Growing leaves the places in between null. The index was checked against kMaxIndex, which
    // limits the vector to 50001 entries.
    if (m_aStickers.size() <= index)
        m_aStickers.resize(index + 1);
    if (!m_aStickers[index])
        m_aStickers[index] = std::make_unique<CSticker>();
    // The sticker reads its own record from the tag on, so the stream goes back over the 4-byte
    // tag and 8-byte length, and the length passed below grows by the same 12.
    if (const int rc = stream.SetFilePos(stream.GetFilePos() - 12))
        return rc;
    CSticker& sticker = *m_aStickers[index];
    if (const int rc = sticker.LoadData(stream, length + 12))
        return rc;
    m_szLargest.x = std::max(m_szLargest.x, sticker.Size().x);
    m_szLargest.y = std::max(m_szLargest.y, sticker.Size().y);
    return kErrNone;
}

// Reads only the leading blocks, without creating stickers. Unlike LoadData it refuses kOther. The
// ID is cleared first, but m_szSize keeps the caller's value when no size block is found.
int CStickerSheet::ReadDiskFileHeaderInfo(gCStream& stream, CFileHeaderInfo& info)
{
    EHeader header = EHeader::kNone;
    if (const int rc = ReadHeader(stream, header))
        return rc;
    if (header == EHeader::kOther)
        return kErrFileReadWrite;
    int64_t end = 0;
    if (const int rc = ReadGroupHeader(stream, end))
        return rc;
    info.m_ID = SheetID{};
    // The blocks the writer puts first, each optional, in their order.
    const uint32_t expected[] = {kTagID, kTagTitle, kTagFlag, kTagGrid, kTagThumbnail, kTagSize};
    // A block that is not the wanted one is put back and tried against the next tag. In a sheet
    // without a grid, the grid step meets the thumbnail, rewinds, and the thumbnail step then
    // takes it. Once the first index block is reached, the remaining steps all rewind.
    for (const uint32_t want : expected) {
        const int64_t at = stream.GetFilePos();
        unsigned int tag = 0;
        long long length = 0;
        if (end - at < 12)
            break;
        if (int rc = stream.ReadUint32(tag); rc || (rc = stream.ReadInt64(length)))
            return rc;
        if (tag != want || length < 0 || length > end - stream.GetFilePos()) {
            if (const int rc = stream.SetFilePos(at))
                return rc;
            continue;
        }
        // The end of the block is fixed before its payload is read, so titles, flags and blocks of
        // an unexpected length are stepped over correctly.
        const int64_t next = stream.GetFilePos() + length;
        int rc = kErrNone;
        if (tag == kTagID && length == 16)
            rc = stream.ReadBlock(info.m_ID.data(), 16);
        else if (tag == kTagSize && length == 8)
            rc = stream.ReadPoint(info.m_szSize);
        else if (tag == kTagThumbnail) {
            std::unique_ptr<CImage> thumbnail;
            rc = ReadThumbnail(stream, length, thumbnail);
            // An image supplied by the caller receives a copy; otherwise ownership of the decoded
            // one passes to the caller through info.
            if (!rc && info.m_pThumbnail)
                rc = info.m_pThumbnail->Copy(thumbnail.get());
            else if (!rc)
                info.m_pThumbnail = thumbnail.release();
        }
        if (rc)
            return rc;
        if (const int rcMove = stream.SetFilePos(next))
            return rcMove;
    }
    return kErrNone;
}

int CStickerSheet::StartsWithHeader(gCStream& stream)
{
    EHeader header = EHeader::kNone;
    return !stream.SetFilePos(0) && !ReadHeader(stream, header) && header == EHeader::kMatch ? 1 : 0;
}

// Checks only the group's tag, after the header text if there is one, and not its length or
// content. The position is left wherever reading stopped, so a caller must seek before loading.
int CStickerSheet::IsStickerSheet(gCStream& stream)
{
    if (stream.SetFilePos(0))
        return 0;
    EHeader header = EHeader::kNone;
    unsigned int tag = 0;
    if (ReadHeader(stream, header) || stream.Length() - stream.GetFilePos() < 4 || stream.ReadUint32(tag))
        return 0;
    return tag == kTagSheet;
}
