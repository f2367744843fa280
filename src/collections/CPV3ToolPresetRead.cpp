// Reading a tool preset file: the header and version blocks, then the
// optional blocks in any order, each length checked against the file
// before anything is read or allocated for it.
#include "collections/CPV3ToolPreset.h"
#include "collections/ChildRecords.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "canvas/CColouredPaperInfo.h"
#include "raster/CImage.h"
#include "ui/cidPV3Commands.h"
#include <cmath>
#include <vector>

namespace {

// A block's length: never negative, never past the end of the stream.
int ReadLength(gCStream& stream, long long& nLength)
{
    const int rc = stream.ReadInt64(nLength);
    if (rc)
        return rc;
    return nLength < 0 || nLength > stream.Length() - stream.GetFilePos() ? kErrInvalidFile : kErrNone;
}

// The first two blocks: the header text and the version 2.
int ReadIntro(gCStream& stream)
{
    unsigned int nTag = 0;
    long long nLength = 0;
    gCString text;
    int rc = stream.ReadUint32(nTag);
    if (!rc && nTag != CPV3ToolPreset::kHeader)
        return kErrBadParam;
    if (!rc)
        rc = ReadLength(stream, nLength);
    if (!rc)
        rc = ReadChildText(stream, nLength, text);
    if (rc)
        return rc == kErrInvalidFile ? rc : kErrFileReadWrite;
    if (text != CPV3ToolPreset::HeaderText())
        return kErrBadParam;
    int nVersion = 0;
    rc = stream.ReadUint32(nTag);
    if (!rc && nTag != CPV3ToolPreset::kVersion)
        return kErrBadParam;
    if (!rc)
        rc = ReadLength(stream, nLength);
    if (!rc)
        rc = nLength < 4 ? kErrFileReadWrite : stream.ReadInt32(nVersion);
    if (!rc)
        rc = stream.SetFilePos(stream.GetFilePos() + nLength - 4);
    if (rc)
        return rc == kErrInvalidFile ? rc : kErrFileReadWrite;
    return nVersion == CPV3ToolPreset::kFormatVersion ? kErrNone : kErrBadParam;
}

// A value block's read: the end of the file moves on to the next block.
int ValueResult(int rc)
{
    return rc == kErrNone || rc == kErrHandled ? kErrNone : kErrFileReadWrite;
}

int ReadFloats(gCStream& stream, float* pValues, int nCount)
{
    float read[3] = {};
    for (int i = 0; i < nCount; ++i)
        if (const int rc = stream.ReadReal(read[i]))
            return rc;
    for (int i = 0; i < nCount; ++i)
        if (std::isfinite(read[i]))
            pValues[i] = read[i];
    return kErrNone;
}

} // namespace

int CPV3ToolPreset::ReadPreset(gCFRef* pRef, int fHeaderOnly)
{
    if (!pRef)
        return kErrBadParam;
    if (pRef != m_pFileRef.get())
        m_pFileRef = std::make_unique<gCFRef>(*pRef);
    gCFile file;
    if (const int rc = file.Open(m_pFileRef.get(), kOpenReadOnly))
        return rc;
    return ReadPreset(file, fHeaderOnly);
}

int CPV3ToolPreset::ReadPreset(gCStream& stream, int fHeaderOnly)
{
    int rc = stream.Rewind();
    if (!rc)
        rc = ReadIntro(stream);
    if (!rc)
        rc = ReadBlocks(stream, fHeaderOnly);
    if (!rc && !fHeaderOnly)
        m_fLoaded = 1;
    return rc;
}

int CPV3ToolPreset::ReadBlocks(gCStream& stream, int fHeaderOnly)
{
    m_fIncludeSize = 1;
    const long long nEnd = stream.Length();
    while (stream.GetFilePos() < nEnd) {
        unsigned int nTag = 0;
        long long nLength = 0;
        if (const int rc = stream.ReadUint32(nTag))
            return rc == kErrHandled ? kErrNone : kErrFileReadWrite;
        if (stream.GetFilePos() + 8 > nEnd)
            return kErrNone; // a tag without its length ends the file
        if (const int rc = ReadLength(stream, nLength))
            return rc;
        const long long nPayload = stream.GetFilePos();
        if (const int rc = ReadBlock(stream, nTag, nLength, fHeaderOnly))
            return rc;
        // The length is checked, so the reading always moves on.
        if (const int rc = stream.SetFilePos(nPayload + nLength))
            return rc;
    }
    return kErrNone;
}

int CPV3ToolPreset::ReadBlock(gCStream& stream, uint32_t nTag, long long nLength, int fHeaderOnly)
{
    switch (nTag) {
    case kIcon:
        // An icon that does not decode is left out; the preset stays usable.
        if (auto icon = ReadChildImage(stream, nLength))
            return SetIcon(icon.get());
        return kErrNone;
    case kCommand:
        return ReadCommand(stream, nLength);
    case kSettings: {
        if (fHeaderOnly)
            return kErrNone;
        std::vector<unsigned char> bytes(static_cast<size_t>(nLength));
        auto data = std::make_unique<gCMemFile>();
        if (nLength > 0 && (stream.ReadBlock(bytes.data(), nLength) || data->WriteBlock(bytes.data(), nLength)))
            return kErrFileReadWrite;
        m_pToolData = std::move(data);
        return m_pToolData->Rewind();
    }
    case kIncludeSize:
        return ValueResult(nLength < 4 ? kErrHandled : stream.ReadInt32(m_fIncludeSize));
    case kIncludeColour:
        return ValueResult(nLength < 4 ? kErrHandled : stream.ReadInt32(m_fIncludeColour));
    case kPrimary:
        return ValueResult(nLength < 12 ? kErrHandled : ReadFloats(stream, m_aPrimary, 3));
    case kSecondary:
        return ValueResult(nLength < 12 ? kErrHandled : ReadFloats(stream, m_aSecondary, 3));
    case kMetallic:
        return ValueResult(nLength < 4 ? kErrHandled : ReadFloats(stream, &m_rMetallic, 1));
    default:
        return kErrNone;
    }
}

int CPV3ToolPreset::ReadCommand(gCStream& stream, long long nLength)
{
    // A name that cannot be read leaves the tool as it was.
    gCString name;
    if (ReadChildText(stream, nLength, name) != kErrNone)
        return kErrNone;
    m_nToolCommand = cidPV3Commands::GetCommandIDForCommandString(name);
    if (m_nToolCommand == cidPV3Commands::kNoCommand)
        m_nToolCommand = cidPV3Commands::GetCommandIDForCommandString(CurrentToolName(name));
    return kErrNone;
}
