// The text tool's local data: tagged records of its properties, written in a
// fixed order and read back tag by tag, each bounded by its block.
#include "tools/CTextTool.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "canvas/CLayerLoadContext.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using PU = gCPersistencyUtils;

// Bytes of a record's head: the tag and the payload's length.
constexpr int64_t kHeadBytes = 12;

int Tag(uint32_t tag) { return int(tag); }

// The stored font name: its first units, and the units a padding record adds to fill the field.
gCString StoredName(const gCString& name)
{
    // Saving and loading both cut the name here, so the two sides keep the same limit.
    return name.GetLeft(std::min(name.Length(), CTextTool::kMaxFontNameUnits));
}

// A value of the record's payload, refused when the payload is shorter.
template <class T, class F> int ReadValue(int64_t length, T& value, F read)
{
    // A payload shorter than T is refused before anything is read, so the read cannot run into the
    // next record. A longer one passes, and LoadLocalToolData skips the rest of it.
    return length < int64_t(sizeof(T)) ? kErrFileReadWrite : read(value);
}

// The font name record: the payload as a stream of its own, read as a
// string, cut to the stored length, trailing blanks and line ends taken off.
int ReadFontName(gCStream& stream, int64_t length, gCString& name)
{
    // The length sizes the buffer below, so it is checked against what the stream still holds
    // before memory is taken.
    if (length < 0 || length > stream.Length() - stream.GetFilePos())
        return kErrFileReadWrite;
    std::vector<uint8_t> bytes(size_t(length) + 1);
    gCMemFile text;
    int rc = length ? stream.ReadBlock(bytes.data(), length) : kErrNone;
    rc = rc ? rc : text.WriteBlock(bytes.data(), length);
    rc = rc ? rc : text.Rewind();
    gCString read;
    if (!rc && length > 0)
        rc = text.ReadString(read);
    if (rc)
        return rc;
    gCString blanks;
    blanks = u"\t \n\r";
    // Cutting comes before trimming, so blanks that the cut leaves at the end go too.
    read = StoredName(read);
    read.TrimRight(blanks);
    name = read;
    return kErrNone;
}

} // namespace

// Each write runs only while rc is still 0, so the first error stops the rest and is the one
// returned.
int CTextTool::SaveLocalToolData(gCStream& stream)
{
    const CCurrentTextProperties& p = m_Properties;
    const gCString name = StoredName(p.m_sFontName);
    int rc = kErrNone;
    for (const auto& [tag, flag] : {std::pair{kTagBold, p.m_fBold}, {kTagUnderline, p.m_fUnderline}, {kTagItalic, p.m_fItalic}})
        rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(tag), int(flag));
    rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(kTagSize), p.m_rSize);
    rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(kTagFontName), name);
    if (!rc) {
        // Two zero bytes stand for each unit the name leaves unused: a name 10 units short of
        // kFontNameField gets 20. The vector holds one byte more, which is not written, so data()
        // has an element to point at when nothing is left to fill.
        const std::vector<uint8_t> zeros(size_t(2 * (kFontNameField - name.Length())) + 1, 0);
        rc = PU::WritePersistencyBlock(&stream, Tag(kTagPadding), zeros.data(), int(zeros.size() - 1));
    }
    rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(kTagFontID), static_cast<unsigned long long>(p.m_nFontID));
    return rc ? rc : PU::WritePersistencyData(&stream, Tag(kTagAlignment), int(p.m_nAlignment));
}

int CTextTool::LoadLocalToolData(gCStream& stream, int64_t length)
{
    const long long start = stream.GetFilePos();
    if (length < 0 || length > stream.Length() - start)
        return kErrFileReadWrite;
    const long long end = start + length;
    // An error while a record is read still moves the stream to the block's end, and that error is
    // returned ahead of one from the seek.
    const auto fail = [&](int rc) {
        const int seek = stream.SetFilePos(end);
        return rc ? rc : seek;
    };
    for (long long at = start; at < end;) {
        unsigned int tag = 0;
        long long payload = 0;
        if (end - at < kHeadBytes)
            return fail(kErrFileReadWrite);
        int rc = stream.ReadUint32(tag);
        rc = rc ? rc : stream.ReadInt64(payload);
        if (rc)
            return fail(rc);
        // Subtracting from the room left keeps a huge payload from overflowing a sum. With 20
        // bytes left the head takes 12, so a payload of up to 8 passes.
        if (payload < 0 || payload > end - at - kHeadBytes)
            return fail(kErrFileReadWrite);
        if ((rc = ParseLoadBlock(stream, tag, payload)))
            return fail(rc);
        at += kHeadBytes + payload;
        // The next record is found from the stated length, not from where the parser stopped, so
        // unknown tags, padding and unread bytes are passed over.
        if ((rc = stream.SetFilePos(at)))
            return rc;
    }
    if (int rc = stream.SetFilePos(end))
        return rc;
    // The record is sent once, after the whole block was read. A block that fails midway sends
    // nothing, though fields already read keep their new values.
    SetBackboneData(CCurrentTextProperties::kIdRecord, &m_Properties, sizeof m_Properties);
    return kErrNone;
}

int CTextTool::ParseLoadBlock(gCStream& stream, uint32_t tag, int64_t length)
{
    CCurrentTextProperties& p = m_Properties;
    const auto readInt = [&](int& v) { return stream.ReadInt32(v); };
    const auto flag = [&](int32_t& stored) {
        int v = 0;
        const int rc = ReadValue(length, v, readInt);
        if (!rc)
            stored = v != 0 ? 1 : 0;
        return rc;
    };
    switch (tag) {
    case kTagBold: return flag(p.m_fBold);
    case kTagUnderline: return flag(p.m_fUnderline);
    case kTagItalic: return flag(p.m_fItalic);
    case kTagSize: {
        float size = 0;
        const int rc = ReadValue(length, size, [&](float& v) { return stream.ReadReal(v); });
        // The scale is applied before the clamp, so the size kept is within the limits. An
        // infinite or NaN size is skipped without an error and the earlier size stays.
        if (!rc && std::isfinite(size))
            p.m_rSize = std::clamp(size * CLayerLoadContext::m_rScriptLoadScale, kMinTextSize, kMaxTextSize);
        return rc;
    }
    case kTagFontName: return ReadFontName(stream, length, p.m_sFontName);
    case kTagFontID: {
        unsigned long long id = 0;
        const int rc = ReadValue(length, id, [&](unsigned long long& v) { return stream.ReadUint64(v); });
        if (!rc)
            p.m_nFontID = static_cast<int64_t>(id);
        return rc;
    }
    case kTagAlignment: {
        int alignment = 0;
        const int rc = ReadValue(length, alignment, readInt);
        if (!rc)
            p.m_nAlignment = std::clamp(alignment, 0, kAlignments - 1);
        return rc;
    }
    default: return kErrNone;
    }
}

int CTextTool::ApplyPreset(gCStream& stream, int length)
{
    // Defaults come first, so a setting the preset does not carry ends at its default instead of
    // the last value used. A refused length therefore still leaves the tool reset.
    CToolBase::ResetTool();
    SetTextDefaults();
    if (length < 0 || length > stream.Length() - stream.GetFilePos())
        return kErrFileReadWrite;
    return LoadToolData(stream, 1);
}
