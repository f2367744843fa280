// The swatch block and the swatch file: a header line, then one block of
// count, colours, version marker and names. Every count and string is
// bounded by the bytes that remain.
#include "gradients/CPV3SwatchManager.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "collections/StreamFields.h"
#include <algorithm>
#include <cstdint>

namespace {

// Reads and writes swatch sets as a single block, or as a file made of a header line and that
// block. ReadSwatchFile checks the header and tag, then leaves the stream at the payload for
// ReadSwatchBlock, while WriteSwatchFile puts the header before what WriteSwatchBlock builds. The
// version marker stands after the colours, so reading first jumps ahead to learn the version, then
// returns for the colours. Swatches gather in a scratch set and reach the caller's set only on
// success.
constexpr uint16_t kByteOrderMark = 0xFEFF;

// The version marker's text, followed by the block version's digits. It is
// part of the format, the same in every language.
gCString MarkerText()
{
    return TextOf(u"PVSWATCHES");
}

gCString HeaderText()
{
    return AppString(CPV3SwatchManager::kStrFileHeader);
}

// The first line without a byte-order mark and blanks.
int ReadHeaderLine(gCStream& stream, gCString& line)
{
    int rc = stream.Rewind();
    if (!rc)
        rc = stream.ReadString(line);
    if (rc)
        return rc;
    // A mark left at the front of the text would keep the line from equalling the header.
    if (line.Length() > 0 && line.Units()[0] == kByteOrderMark)
        line.RemoveChar(0, 1);
    TrimBlanks(line);
    return kErrNone;
}

int64_t BytesLeft(gCStream& stream)
{
    // A position past the end counts as nothing left, so callers can divide the result or compare
    // it with 0.
    return std::max<int64_t>(0, stream.Length() - stream.GetFilePos());
}

// The block version: what follows the marker text after the colours, else 1.
int32_t BlockVersion(gCStream& stream, int64_t start, int32_t count)
{
    // With start 100 and 3 colours, the count takes bytes 100 to 103 and the colours 104 to 115,
    // so the marker is at 116. Reading it moves the stream, and ReadSwatchBlock seeks back
    // afterwards.
    const int64_t marker = start + 4 + 4 * int64_t(count);
    gCString text;
    if (stream.Length() - start <= 4 + 4 * int64_t(count) || stream.SetFilePos(marker) != kErrNone ||
        stream.ReadString(text) != kErrNone)
        return 1;
    TrimBlanks(text);
    const gCString prefix = MarkerText();
    // The marker text with no digits after it also counts as version 1; "PVSWATCHES3" gives 3.
    if (text.Length() <= prefix.Length() || text.GetLeft(prefix.Length()) != prefix)
        return 1;
    return text.GetRight(text.Length() - prefix.Length()).Int32();
}

} // namespace

int CPV3SwatchManager::IsSwatchStream(gCStream& stream)
{
    gCString line;
    const gCString header = HeaderText();
    const bool matches = !IsMissingText(header) && ReadHeaderLine(stream, line) == kErrNone && line == header;
    (void)stream.Rewind();
    return matches ? 1 : 0;
}

int CPV3SwatchManager::IsObjectValid(gCFile* pFile, gCFRef*)
{
    return pFile ? IsSwatchStream(*pFile) : 0;
}

int CPV3SwatchManager::ReadSwatchBlock(gCStream& stream, int location, SwatchSet& out, int32_t* version)
{
    const int64_t start = stream.GetFilePos();
    // An empty payload is an empty set, and version is left as it was.
    if (BytesLeft(stream) == 0)
        return kErrNone;
    int count = 0;
    if (const int rc = stream.ReadInt32(count))
        return rc;
    // A count past the colours the bytes can hold is as far as they go.
    if (count < 0)
        return kErrInvalidFile;
    // With 22 bytes left, a stored count of 10 becomes 5, so the colour loop stays within the
    // stream.
    count = int(std::min<int64_t>({int64_t(count), BytesLeft(stream) / 4, int64_t(kMaxSwatches)}));
    const int32_t found = BlockVersion(stream, start, count);
    if (version)
        *version = found;
    if (const int rc = stream.SetFilePos(start + 4))
        return rc;
    SwatchSet scratch;
    for (int i = 0; i < count; ++i) {
        uint32_t colour = 0;
        if (const int rc = stream.ReadUint32(colour))
            return rc;
        // The block holds no UIDs, so -1 gives each swatch the next one of the counter.
        CPV3SwatchInfo swatch(location, -1);
        swatch.m_Colour = CPixel(colour);
        if (const int rc = scratch.Add(swatch))
            return rc;
    }
    // The marker must be read past to reach the names. Where the stream ends early, the remaining
    // swatches keep the "%%" they were made with.
    if (found >= 2) {
        gCString text;
        if (const int rc = stream.ReadString(text))
            return rc;
        for (int i = 0; i < scratch.GetSize() && BytesLeft(stream) > 0; ++i)
            if (const int rc = stream.ReadString(scratch[i].m_Name))
                return rc;
    }
    return out.Append(scratch);
}

int CPV3SwatchManager::ReadSwatchFile(gCStream& stream, int location, SwatchSet& out, int32_t* version)
{
    gCString line;
    if (const int rc = ReadHeaderLine(stream, line))
        return rc;
    const gCString header = HeaderText();
    if (IsMissingText(header) || line != header)
        return kErrInvalidFile;
    uint32_t tag = 0;
    long long length = 0;
    if (stream.ReadUint32(tag) != kErrNone || tag != kTagBlock)
        return kErrInvalidFile;
    if (const int rc = stream.ReadInt64(length))
        return rc;
    return ReadSwatchBlock(stream, location, out, version);
}

int CPV3SwatchManager::WriteSwatchBlock(gCStream& stream, const SwatchSet& swatches)
{
    if (swatches.GetSize() == 0)
        return kErrNone;
    if (swatches.GetSize() > kMaxSwatches)
        return kErrInvalidFile;
    // Built in memory first, because the block record needs the payload's length, and a failure up
    // to then leaves the stream untouched.
    gCMemFile payload;
    int rc = payload.WriteInt32(swatches.GetSize());
    for (int i = 0; i < swatches.GetSize() && !rc; ++i)
        rc = payload.WriteUint32(swatches[i].m_Colour.m_nValue);
    if (!rc)
        rc = WriteUtf16Text(payload, MarkerText() + int(kBlockVersion));
    for (int i = 0; i < swatches.GetSize() && !rc; ++i) {
        const gCString& name = swatches[i].m_Name;
        // An empty name is written as "%%", so each colour has its string and the names stay in
        // step.
        rc = WriteUtf16Text(payload, name.Length() ? name : CPV3SwatchInfo::Unnamed());
    }
    if (!rc && payload.Length() > INT32_MAX)
        rc = kErrInvalidFile;
    if (rc)
        return rc;
    return gCPersistencyUtils::WritePersistencyBlock(&stream, int(kTagBlock), payload.Data(), int(payload.Length()));
}

int CPV3SwatchManager::WriteSwatchFile(gCStream& stream, const SwatchSet& swatches)
{
    const gCString header = HeaderText();
    if (IsMissingText(header))
        return kErrCreateObject;
    const int rc = WriteUtf16Line(stream, header);
    return rc ? rc : WriteSwatchBlock(stream, swatches);
}
