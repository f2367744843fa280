// The size preset file: its header line and its five blocks, each length
// checked against the bytes that remain before anything is read.
#include "collections/CPV3SizePreset.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "canvas/CCanvas.h"
#include "collections/StreamFields.h"
#include "framework/ErrorReport.h"
#include <cmath>

namespace {

// Reads and writes a canvas size as one header line followed by tagged blocks, and converts it to
// pixels. The overloads taking a file reference move the whole file through memory and leave the
// format to the stream overloads. Reading steps from block to block by the stored lengths while
// ReadBlock picks out the values it knows. Values go straight into the members, so a read that
// fails midway keeps those already taken.
constexpr int64_t kBlockHeader = 12;

gCString HeaderText()
{
    return AppString(CPV3SizePreset::kStrHeader);
}

// The first line, blanks at both ends removed, starts with the header text
// (a missing text, "%%…", never matches).
int ReadHeader(gCStream& stream, bool& matches)
{
    gCString line;
    const gCString header = HeaderText();
    int rc = stream.Rewind();
    if (!rc)
        rc = stream.ReadString(line);
    if (rc)
        return rc;
    TrimBlanks(line);
    // The version follows the text on the same line, so only the left part is compared; the
    // version itself is not looked at.
    matches = !IsMissingText(header) && line.Length() >= header.Length() && line.GetLeft(header.Length()) == header;
    return kErrNone;
}

} // namespace

int CPV3SizePreset::IsSizePreset(gCFile* file)
{
    bool matches = false;
    if (!file || !file->IsOpen() || ReadHeader(*file, matches) != kErrNone || !matches)
        return 0;
    (void)file->Rewind();
    return 1;
}

// Reads at most the value at the front of the block. An unknown tag reads nothing and succeeds,
// because ReadPreset moves to the next block by the length in either case.
int CPV3SizePreset::ReadBlock(gCStream& stream, uint32_t tag, int64_t length)
{
    switch (tag) {
    case kTagWidth:
    case kTagHeight:
    case kTagResolution:
    case kTagUnits:
    case kTagSizingType:
        // A value never reads into the block after it.
        if (length < 4)
            return kErrInvalidFile;
        break;
    default:
        return kErrNone;
    }
    if (tag == kTagWidth)
        return ReadFinite(stream, m_rWidth);
    if (tag == kTagHeight)
        return ReadFinite(stream, m_rHeight);
    if (tag == kTagResolution)
        return ReadFinite(stream, m_rResolution);
    int value = 0;
    const int rc = stream.ReadInt32(value);
    // A unit outside 0 to 3 is ignored without an error. In a fresh preset m_nUnits then stays -1
    // and Valid returns 0.
    if (!rc && tag == kTagUnits && value >= 0 && value <= 3)
        m_nUnits = value;
    if (!rc && tag == kTagSizingType)
        m_nSizingType = value;
    return rc;
}

int CPV3SizePreset::ReadPreset(gCStream& stream)
{
    bool matches = false;
    if (const int rc = ReadHeader(stream, matches))
        return rc;
    if (!matches)
        return kErrBadParam;
    const int64_t end = stream.Length();
    while (stream.GetFilePos() < end) {
        const int64_t start = stream.GetFilePos();
        unsigned int tag = 0;
        long long length = 0;
        if (const int rc = stream.ReadUint32(tag))
            return rc;
        if (const int rc = stream.ReadInt64(length))
            return rc;
        // The 12 bytes of tag and length are already read but still count from start. With end 100
        // and start 60 a block may hold at most 28 bytes. Subtracting from end, rather than adding
        // to length, keeps a huge length from overflowing.
        if (length < 1 || length > end - start - kBlockHeader)
            return kErrInvalidFile;
        if (const int rc = ReadBlock(stream, tag, length))
            return rc;
        // Counted from start, so it does not matter how much ReadBlock consumed. As length is at
        // least 1, each round advances by 13 bytes or more and the loop must end.
        if (const int rc = stream.SetFilePos(start + kBlockHeader + length))
            return rc;
    }
    return kErrNone;
}

int CPV3SizePreset::ReadPreset(gCFRef* ref)
{
    if (!ref)
        return kErrBadParam;
    gCFile file;
    int rc = file.Open(ref, kOpenReadOnly);
    // Checked before loading, so an oversized file is not taken into memory.
    if (!rc && file.Length() > kMaxFileBytes)
        rc = kErrInvalidFile;
    gCMemFile bytes;
    if (!rc)
        rc = gCFileIO::LoadMemFile(bytes, &file);
    if (rc)
        return rc;
    // Set once the bytes are loaded but before they are parsed, so the name changes even when the
    // parsing then fails.
    m_Name = ref->FileName();
    return ReadPreset(bytes);
}

int CPV3SizePreset::WritePreset(gCStream& stream) const
{
    const gCString header = HeaderText();
    // Refused before a byte is written: ReadHeader does not match a missing text, so such a file
    // could not be read back.
    if (IsMissingText(header))
        return kErrCreateObject;
    int rc = WriteUtf16Line(stream, header + int(kFormatVersion));
    using U = gCPersistencyUtils;
    const float reals[] = {m_rWidth, m_rHeight, m_rResolution};
    const uint32_t realTags[] = {kTagWidth, kTagHeight, kTagResolution};
    // Values and tags pair up by index, and the loop stops at the first failed write.
    for (int i = 0; i < 3 && !rc; ++i)
        rc = U::WritePersistencyBlock(&stream, int(realTags[i]), &reals[i], int(sizeof reals[i]));
    if (!rc)
        rc = U::WritePersistencyBlock(&stream, int(kTagUnits), &m_nUnits, int(sizeof m_nUnits));
    if (!rc)
        rc = U::WritePersistencyBlock(&stream, int(kTagSizingType), &m_nSizingType, int(sizeof m_nSizingType));
    return rc;
}

int CPV3SizePreset::WritePreset(gCFRef* ref)
{
    gCFRef chosen;
    if (!ref) {
        CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
        const int rc = locations ? locations->GetFileReferenceForID(kLocation, 0, &chosen, m_Name, 0)
                                 : int(kErrFileNotFound);
        // kErrHandled is the cancelled choice, which must be told apart from real errors before
        // anything is reported.
        if (rc == kErrHandled)
            return kErrNone;
        if (rc) {
            ReportError(rc, AppString(kStrNotSaved));
            return rc;
        }
        // Points to the local reference, which lives until the method returns.
        ref = &chosen;
    }
    gCMemFile bytes;
    int rc = WritePreset(bytes);
    if (!rc)
        rc = gCFileIO::SaveMemFile(&bytes, ref);
    if (rc)
        ReportError(rc, AppString(kStrNotSaved));
    return rc;
}

int CPV3SizePreset::Valid() const
{
    // -1 marks a value that was not set. The sizing type is not asked about, since it starts at 1
    // rather than -1.
    return m_rWidth != -1 && m_rHeight != -1 && m_rResolution != -1 && m_nUnits != -1 ? 1 : 0;
}

gCPoint CPV3SizePreset::SizeInPixels() const
{
    // Pixels round half away from zero; the other units through the canvas's conversion.
    const float resolution = m_nUnits == 0 ? 1.0f : m_rResolution;
    return gCPoint{CCanvas::GetPixelsFromOtherUnit(m_rWidth, resolution, m_nUnits),
                   CCanvas::GetPixelsFromOtherUnit(m_rHeight, resolution, m_nUnits)};
}
