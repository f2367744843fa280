// The tool preset object: its icon, its file and the tests that tell a
// preset file from any other.
#include "collections/CPV3ToolPreset.h"
#include "collections/ChildRecords.h"

#include "app/AppStrings.h"
#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "raster/CImage.h"
#include "raster/CStretcher.h"

namespace {

// Recognises tool preset files, holds a preset's icon and file reference, and copies the undecoded
// icon bytes out of a file. The file test and the icon scan both rely on IsHeader, which reads the
// first block and leaves the stream just behind it. The test rewinds afterwards, while the scan
// carries on from that place.
constexpr long long kBlockHeader = 12;

// The next block's tag and length, the length checked against the stream.
int ReadBlockHeader(gCStream& stream, uint32_t& nTag, long long& nLength)
{
    unsigned int tag = 0;
    int rc = stream.ReadUint32(tag);
    if (!rc)
        rc = stream.ReadInt64(nLength);
    // Tag and length are behind the position by now, so only the payload must fit: in a 100-byte
    // file whose first header ends at 12, up to 88 bytes. Zero is allowed.
    if (!rc && (nLength < 0 || nLength > stream.Length() - stream.GetFilePos()))
        rc = kErrInvalidFile;
    nTag = tag;
    return rc;
}

bool IsHeader(gCStream& stream)
{
    uint32_t nTag = 0;
    long long nLength = 0;
    gCString text;
    // The order matters: each step reads on from the previous one, and nLength may be used only
    // after ReadBlockHeader has checked it.
    return ReadBlockHeader(stream, nTag, nLength) == kErrNone && nTag == CPV3ToolPreset::kHeader &&
           ReadChildText(stream, nLength, text) == kErrNone && text == CPV3ToolPreset::HeaderText();
}

} // namespace

CPV3ToolPreset::CPV3ToolPreset() = default;
// Defined here because the unique_ptr members need the full types to delete them, and the header
// only declares those types.
CPV3ToolPreset::~CPV3ToolPreset() = default;

const gCString& CPV3ToolPreset::HeaderText()
{
    static const gCString header = TextOf(u"Pictova3ToolPreset");
    return header;
}

gCString CurrentToolName(const gCString& stored)
{
    struct SOldName {
        const char16_t* stored;
        const char16_t* current;
    };
    static constexpr SOldName kOldNames[] = {{u"watercolour", u"Watercolor"},
                                             {u"fill tool", u"Fill"},
                                             {u"sticker gun", u"Sticker Spray"},
                                             {u"crayon", u"Pastel"},
                                             {u"bitmap brush", u"Custom Brush"}};
    // Case is ignored, so "Fill Tool" gives "Fill". ReadCommand comes here only after the stored
    // name was not found as a command.
    for (const SOldName& name : kOldNames)
        if (gCString::CompareStringsNoCase(stored, TextOf(name.stored)) == 0)
            return TextOf(name.current);
    return stored;
}

int CPV3ToolPreset::PreparePreset(gCFRef* pRef)
{
    // A null reference leaves the remembered file as it was.
    if (pRef)
        m_pFileRef = std::make_unique<gCFRef>(*pRef);
    return kErrNone;
}

int CPV3ToolPreset::SetIcon(CImage* pImage)
{
    // The old icon goes first, so an invalid image or a failed copy leaves the preset without one.
    m_pIcon.reset();
    if (!pImage || !pImage->IsValid())
        return kErrNone;
    auto icon = std::make_unique<CImage>(pImage->Width(), pImage->Height());
    if (!icon->IsValid() || CStretcher::StretchBlit(icon.get(), pImage, 1) != kErrNone)
        return kErrCreateObject;
    m_pIcon = std::move(icon);
    return kErrNone;
}

gCString CPV3ToolPreset::Name() const
{
    return m_pFileRef ? m_pFileRef->FileName() : gCString();
}

gCString CPV3ToolPreset::FilePath() const
{
    return m_pFileRef ? m_pFileRef->FileReference() : gCString();
}

int CPV3ToolPreset::IsPresetFile(gCFRef* pRef)
{
    gCFile file;
    if (!pRef || file.Open(pRef, kOpenReadOnly) != kErrNone)
        return 0;
    return IsPresetFile(&file);
}

int CPV3ToolPreset::IsPresetFile(gCStream* pStream)
{
    if (!pStream || pStream->Rewind() != kErrNone)
        return 0;
    const bool header = IsHeader(*pStream);
    pStream->Rewind();
    return header ? 1 : 0;
}

int CPV3ToolPreset::GetPresetIconDataBlock(CMemBlock* pBlock, gCFRef* pRef)
{
    if (!pBlock || !pRef)
        return kErrBadParam;
    gCFile file;
    if (file.Open(pRef, kOpenReadOnly) != kErrNone)
        return kErrFileReadWrite;
    // An empty file is no error; the caller's block is left untouched.
    if (file.Length() == 0)
        return kErrNone;
    if (!IsHeader(file))
        return kErrBadParam;
    // Another block needs at least 12 bytes, so 5 stray bytes at the end finish the scan normally.
    while (file.GetFilePos() + kBlockHeader <= file.Length()) {
        uint32_t nTag = 0;
        long long nLength = 0;
        if (ReadBlockHeader(file, nTag, nLength) != kErrNone)
            return kErrFileReadWrite;
        const long long nPayload = file.GetFilePos();
        // The scan does not stop at a match, so a later icon block replaces an earlier one.
        if (nTag == kIcon) {
            if (!pBlock->Resize(uint64_t(nLength), 0) ||
                (nLength > 0 && file.ReadBlock(pBlock->m_pData, nLength) != kErrNone))
                return kErrCreateObject;
        }
        // Computed from the payload's start, which steps over blocks of other kinds and lands in
        // the same place after an icon was read.
        if (file.SetFilePos(nPayload + nLength) != kErrNone)
            return kErrFileReadWrite;
    }
    return kErrNone;
}
