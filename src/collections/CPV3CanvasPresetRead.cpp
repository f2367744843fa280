// Reading the canvas preset file: the header line, then tagged records
// whose lengths are checked against the stream before anything is read.
#include "collections/CPV3CanvasPreset.h"
#include "collections/CPV3CanvasPresetManager.h"
#include "collections/StreamFields.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include <cmath>
#include <vector>

namespace {

// A record starts with a 4-byte tag and an 8-byte length, and the length counts the value alone.
constexpr long long kRecordHeader = 12;

// The bytes a record's value needs; 0 for records of any length.
long long ValueSize(int nTag)
{
    switch (nTag) {
    case CPV3CanvasPreset::kName:
    case CPV3CanvasPreset::kGrainName:
    case CPV3CanvasPreset::kGrain:
    case CPV3CanvasPreset::kPattern:
    case CPV3CanvasPreset::kPresetPath:
        return 0;
    default:
        // The other known tags hold one 32-bit value. A tag outside the known range needs no
        // minimum, so it passes the size test and is skipped.
        return nTag >= 0 && nTag <= int(CPV3CanvasPreset::kLightAngle) ? 4 : 0;
    }
}


// In any case: a preset the library lists is one that can be read.
bool IsHeader(const gCString& line)
{
    // While the header text is missing no line is accepted, and no file counts as a preset.
    return !CPV3CanvasPreset::HeaderMissing() && gCString::CompareStringsNoCase(line, CPV3CanvasPreset::HeaderText()) == 0;
}

} // namespace

// On success the stream stands just behind the header line, where the first record begins.
int CPV3CanvasPreset::ReadHeaderLine(gCStream* pStream, gCString& line)
{
    if (!pStream)
        return kErrBadParam;
    int rc = pStream->Rewind();
    if (!rc)
        rc = pStream->ReadString(line);
    if (!rc)
        TrimBlanks(line);
    return rc;
}

int CPV3CanvasPreset::FileIsCanvasPreset(gCStream* pStream)
{
    if (!pStream)
        return 0;
    gCString line;
    const bool matches = ReadHeaderLine(pStream, line) == kErrNone && IsHeader(line);
    // The stream is rewound whatever the result, so the caller can read the file from its start.
    pStream->Rewind();
    return matches ? 1 : 0;
}

int CPV3CanvasPreset::ReadHeader(gCStream& stream)
{
    gCString line;
    const int rc = ReadHeaderLine(&stream, line);
    if (rc)
        return rc;
    return IsHeader(line) ? kErrNone : kErrBadParam;
}

// Everything read before is dropped first, then each record goes through ParseBlock until the
// stream ends or one fails. Values read before a failure stay in the members.
int CPV3CanvasPreset::ReadPersistencyData(gCStream* pStream)
{
    if (!pStream)
        return kErrBadParam;
    // The canvas info is replaced before the grain is freed, because its paper texture may point
    // at that grain.
    m_CanvasInfo = CCanvasInfo();
    m_pGrainImage.reset();
    ResetPaper();
    int rc = ReadHeader(*pStream);
    const long long nEnd = pStream->Length();
    while (!rc && pStream->GetFilePos() < nEnd) {
        const long long nStart = pStream->GetFilePos();
        unsigned int nTag = 0;
        long long nLength = 0;
        rc = pStream->ReadUint32(nTag);
        if (!rc)
            rc = pStream->ReadInt64(nLength);
        // The room left is worked out by subtraction, so a huge length cannot overflow a sum. With
        // a record at 100 and the end at 150, the value may take 150 - 100 - 12 = 38 bytes, and 39
        // is refused.
        if (!rc && (nLength <= 0 || nLength > nEnd - nStart - kRecordHeader))
            rc = kErrInvalidFile;
        if (!rc)
            rc = ParseBlock(pStream, int(nTag), nLength);
        // The next record is found from the stored length, not from what the parser consumed, so
        // unknown records and values with extra bytes are stepped over. For a record at 100 with
        // 38 bytes the next position is 150.
        if (!rc)
            rc = pStream->SetFilePos(nStart + kRecordHeader + nLength);
    }
    if (rc)
        return rc;
    // A file whose records all read well still fails when neither a record nor a grain name
    // supplied a grain.
    return m_pGrainImage ? kErrNone : kErrCreateObject;
}

// The length sizes the buffer directly, so it must have been checked against the stream before, as
// ParseBlock does.
int CPV3CanvasPreset::ReadString(gCStream& stream, long long nLength, gCString& text)
{
    // The text is read from a copy of the record alone, so that a line
    // without its end cannot run into the next record.
    std::vector<unsigned char> bytes(static_cast<size_t>(nLength));
    gCMemFile record;
    int rc = stream.ReadBlock(bytes.data(), nLength);
    if (!rc)
        rc = record.WriteBlock(bytes.data(), nLength);
    if (!rc)
        rc = record.Rewind();
    if (!rc)
        rc = record.ReadString(text);
    if (!rc)
        TrimBlanks(text);
    return rc;
}

// The preset owns the decoded images, while the canvas and paper info hold plain pointers to them.
// An image and its pointer therefore have to be changed together.
int CPV3CanvasPreset::ReadImageBlock(gCStream& stream, int nTag, long long nLength)
{
    // An image that does not decode is left out: the reading goes on.
    if (nTag == kGrain) {
        // A grain that fails to decode leaves one found earlier, for example by name, in place.
        if (auto grain = ReadChildImage8(stream, nLength))
            m_pGrainImage = std::move(grain);
        m_CanvasInfo.m_pPaperTexture = m_pGrainImage.get();
    } else if (auto pattern = ReadChildImage(stream, nLength)) {
        m_pPatternImage = std::move(pattern);
        m_PaperInfo.m_pImage = m_pPatternImage.get();
    }
    return kErrNone;
}

int CPV3CanvasPreset::ParseBlock(gCStream* pStream, int nTag, long long nLength)
{
    if (!pStream)
        return kErrBadParam;
    // A fixed value may be longer than needed but not shorter: an opacity record of 3 bytes is
    // invalid, while in one of 8 bytes the first 4 are read and the reading loop skips the rest.
    if (nLength <= 0 || nLength < ValueSize(nTag))
        return kErrInvalidFile;
    // Nothing is read or allocated for more bytes than the stream holds.
    if (nLength > pStream->Length() - pStream->GetFilePos())
        return kErrFileReadWrite;
    gCStream& stream = *pStream;
    gCString text;
    switch (nTag) {
    case kVersion:
        return stream.ReadInt32(m_nVersion);
    case kName:
        return ReadString(stream, nLength, text);
    // The order of records matters little here: a grain image that comes later replaces the one
    // found by name, and a name that comes after an image is ignored.
    case kGrainName: {
        const int rc = ReadString(stream, nLength, text);
        return rc ? rc : InitialiseGrainImageByName(text);
    }
    case kColour: {
        unsigned int colour = 0;
        const int rc = stream.ReadUint32(colour);
        if (!rc)
            m_CanvasInfo.m_pxPaperColour = CPixel(colour);
        return rc;
    }
    case kOpacity:
        return stream.ReadInt32Clamp(m_CanvasInfo.m_nPaperOpacity, 0, 255);
    case kGrainScale:
        return ReadFinite(stream, m_CanvasInfo.m_rGrainScale);
    case kDepth:
        return stream.ReadRealClamp(m_CanvasInfo.m_rGrainDepth, -1.0f, 1.0f);
    case kShine:
        return stream.ReadRealClampTo1(m_CanvasInfo.m_rShine);
    case kReflect:
        return stream.ReadRealClampTo1(m_CanvasInfo.m_rReflect);
    case kGrain:
    case kPattern:
        return ReadImageBlock(stream, nTag, nLength);
    case kPaperScale:
        return ReadFinite(stream, m_PaperInfo.m_rScale);
    case kPaperAmount:
        return stream.ReadRealClampTo1(m_PaperInfo.m_rStrength);
    case kLighting:
        return stream.ReadFlagClamp(m_CanvasInfo.m_fLighting);
    case kPresetPath:
        return ReadString(stream, nLength, m_CanvasInfo.m_sPresetPath);
    case kLightParameter:
        return stream.ReadRealClampTo1(m_CanvasInfo.m_rLightParameter);
    case kLightAngle:
        return stream.ReadRealClampTo1(m_CanvasInfo.m_rLightAngle);
    default:
        // Succeeding without reading lets a file with unknown tags load, since the caller moves
        // past the record.
        return kErrNone;
    }
}

// A resource is tried first, then the grain files of the library. A name that is found nowhere is
// no error, because a grain record may still follow; a file that is found but cannot be loaded
// ends the reading.
int CPV3CanvasPreset::InitialiseGrainImageByName(gCString name)
{
    if (m_pGrainImage)
        return kErrNone;
    // Only a name is taken: presets arrive from peers and packages, and a
    // path would let one read any image on the disk into a preset that is
    // later saved or sent.
    const gCFRef named(name);
    if (std::unique_ptr<CImage8> resource{CImage8::CreateFromRes(named.FullName())}) {
        m_pGrainImage = std::move(resource);
        m_CanvasInfo.m_pPaperTexture = m_pGrainImage.get();
        return kErrNone;
    }
    gCFRef grainFile;
    CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
    if (manager && manager->FindGrainFile(named.FileName(), grainFile) == kErrNone &&
        SetGrainImage(&grainFile) != kErrNone)
        return kErrCreateObject;
    return kErrNone;
}

int CPV3CanvasPreset::LoadPreset(gCStream* pStream)
{
    return ReadPersistencyData(pStream);
}

int CPV3CanvasPreset::LoadPreset(gCFRef* pRef)
{
    if (!pRef)
        return kErrBadParam;
    gCFile file;
    const int rc = file.Open(pRef, kOpenReadOnly);
    // The cast selects the stream overload.
    return rc ? rc : LoadPreset(static_cast<gCStream*>(&file));
}

int CPV3CanvasPreset::InitialiseFromPresetFile(gCFRef* pRef)
{
    // A reference that is null or names no existing file is refused here, before an open is tried.
    if (!pRef || !pRef->Exists())
        return kErrBadParam;
    gCFile file;
    if (file.Open(pRef, kOpenReadOnly) != kErrNone)
        return kErrFileReadWrite;
    return InitialiseFromPresetFile(&file, pRef->FileReference());
}

// Unlike LoadPreset, this answers kErrNone for any stream with the right header, even if its
// records break off. A caller that needs the grain has to look for it.
int CPV3CanvasPreset::InitialiseFromPresetFile(gCStream* pStream, const gCString& reference)
{
    if (!pStream)
        return kErrBadParam;
    if (!FileIsCanvasPreset(pStream))
        return kErrFileReadWrite;
    // Lenient: what was read stays, whatever the result.
    (void)ReadPersistencyData(pStream);
    // This comes after the reading, which resets the canvas info and may set the path stored in
    // the file. The place the preset was really loaded from then replaces that path.
    if (!reference.IsEmpty())
        m_CanvasInfo.m_sPresetPath = reference;
    return kErrNone;
}
