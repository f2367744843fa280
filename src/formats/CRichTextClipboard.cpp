// The rich text's exchange with the desktop's clipboard: RTF with a plain
// text beside it out; RTF, then Unicode text, then 8-bit text in.
#include <algorithm>
#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "formats/CRTFParser.h"
#include "formats/CRichText.h"
#include "platform/PlatformBackend.h"
#include "platform/PlatformCodePages.h"

namespace {

const char* const kRtfTypes[] = {"text/rtf", "application/rtf"};
const char* const kUnicodeTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING"};
const char* const kByteTypes[] = {"text/plain", "STRING"};

platform::PlatformClipboard& Clipboard() { return platform::PlatformBackend::Get().Clipboard(); }

// The first offered type of the list: 0 with its bytes, 1 none, 2 no clipboard.
template <size_t N> int Fetch(const char* const (&types)[N], std::vector<uint8_t>& bytes)
{
    // A 1 moves on to the next name, while 0 and 2 end the loop, so the order of each list is the
    // order of preference.
    int result = 1;
    for (const char* type : types) {
        result = Clipboard().GetFlavour(type, bytes);
        if (result != 1)
            return result;
    }
    return result;
}

// Pasted plain text: CR LF and LF CR become CR, white space is trimmed from both ends.
gCString Tidy(gCString text)
{
    // A lone LF matches neither pair, so inside the text it stays; only at the ends does the trim
    // take it.
    gCString crlf, lfcr, cr, space;
    crlf = u"\r\n";
    lfcr = u"\n\r";
    cr = u"\r";
    space = u"\t \n\r";
    text.Replace(crlf, cr);
    text.Replace(lfcr, cr);
    text.Trim(space);
    return text;
}

// Cuts at the first zero byte. Without one, find returns the end, the erased range is empty and
// the bytes stay whole.
std::vector<uint8_t> UpToNul(std::vector<uint8_t> bytes)
{
    bytes.erase(std::find(bytes.begin(), bytes.end(), uint8_t(0)), bytes.end());
    return bytes;
}

} // namespace

int CRichText::DoCopy(int first, int last)
{
    const int length = Length();
    // Must come before the clamps: with length 0 the upper bound would be -1, below the lower one,
    // which std::clamp does not allow.
    if (length == 0)
        return kErrNone;
    // last is settled first because it is the upper bound for first. In a text of length 10, the
    // range 12 to 20 becomes 9 to 9.
    last = std::clamp(last, 0, length - 1);
    first = std::clamp(first, 0, last);
    gCMemFile rtf;
    CRTFParser writer;
    const int err = writer.WriteRTF(rtf, *this, first, last);
    if (err != kErrNone)
        return err;
    std::vector<uint8_t> rtfBytes(size_t(rtf.Length()));
    rtf.Rewind();
    if (!rtfBytes.empty() && rtf.ReadBlock(rtfBytes.data(), (long long)rtfBytes.size()) != kErrNone)
        return kErrFileReadWrite;
    const std::string plain = m_sText.GetSubString(first, last).Utf8();
    const std::vector<uint8_t> plainBytes(plain.begin(), plain.end());
    // RTF is offered under its first name only, the plain text under both UTF-8 names; the 8-bit
    // names are read by DoPaste but not offered here.
    std::vector<platform::ClipboardFlavour> flavours{{kRtfTypes[0], UpToNul(rtfBytes)}};
    for (const char* type : kUnicodeTypes)
        flavours.push_back({type, plainBytes});
    // A clipboard that cannot be taken is a failure the user must hear of.
    return Clipboard().SetFlavours(flavours) ? kErrNone : kErrBusy;
}

int CRichText::DoPaste(int position)
{
    position = std::clamp(position, 0, Length());
    std::vector<uint8_t> bytes;
    int found = Fetch(kRtfTypes, bytes);
    if (found == 2)
        return kErrHandled;
    // Holds what the caller gets when no plain text can be inserted: kErrHandled, or the RTF
    // reader's error once RTF was found and failed.
    int result = kErrHandled;
    if (found == 0) {
        gCMemFile in;
        in.WriteBlock(bytes.data(), (long long)bytes.size());
        in.Rewind();
        in.SetReadWriteTextAsAscii(1);
        CRTFParser reader;
        result = reader.InsertRTF(in, *this, 0, position);
        if (result == kErrNone)
            return kErrNone;
    }
    gCString text;
    if (Fetch(kUnicodeTypes, bytes) == 0) {
        // UpToNul works on a copy and serves only to measure; the view itself points into bytes,
        // which outlives the call.
        text.CopyStringUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), UpToNul(bytes).size()));
    } else if (Fetch(kByteTypes, bytes) == 0) {
        std::vector<uint16_t> units;
        const std::vector<uint8_t> eight = UpToNul(bytes);
        platform::DecodeCodePage(1252, eight.data(), eight.size(), units);
        // The assignment below gets a bare pointer without a length, so the units need a closing
        // zero.
        units.push_back(0);
        text = units.data();
    } else {
        return result;
    }
    text = Tidy(text);
    // Text of nothing but white space is empty by now and counts as no text.
    return text.IsEmpty() ? result : Insert(text.Units(), position);
}

// Asks in DoPaste's order and stops at the first answer other than "none". Only the presence of a
// type is tested: RTF that DoPaste later fails to read still gives 1.
int CRichText::CanPaste()
{
    std::vector<uint8_t> bytes;
    int found = Fetch(kRtfTypes, bytes);
    if (found == 1)
        found = Fetch(kUnicodeTypes, bytes);
    if (found == 1)
        found = Fetch(kByteTypes, bytes);
    return found == 0 ? 1 : (found == 2 ? 2 : 0);
}
