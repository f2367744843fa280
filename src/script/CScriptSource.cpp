/*
 * Loads a script into one vector of UTF-16 units and finds lines in it by unit position. Load
 * reads the file and LoadBytes chooses the decoding; ReadLine and WholeLine then return views into
 * the vector, which a later load invalidates. Lines, statements and numbers already worked out are
 * kept in mutable maps keyed by position, so const methods can fill them. These maps hold for the
 * present text alone, which is why LoadBytes empties them first.
 */
#include "script/CScriptSource.h"
#include "base/ErrorCodes.h"
#include "platform/PlatformFiles.h"
#include <algorithm>
#include <cstring>
#include <fstream>

int CScriptSource::Load(const gCString& path)
{
    const std::string utf8 = path.Utf8();
    // One check refuses missing, unreadable and oversized files; the second test then picks out
    // the oversized ones, which get an error of their own.
    if (!platform::IsReadableRegularFile(utf8, kMaxBytes))
        return platform::PathExists(utf8) && platform::FileSize(utf8) > kMaxBytes ? kErrInvalidFile : kErrFileOpen;
    std::ifstream in(utf8, std::ios::binary);
    if (!in)
        return kErrFileOpen;
    std::vector<uint8_t> bytes(size_t(platform::FileSize(utf8)));
    // Reaching the end early is accepted, as the file may have shrunk since its size was taken;
    // gcount then gives the length really read.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())) && !in.eof())
        return kErrFileReadWrite;
    bytes.resize(size_t(in.gcount()));
    m_sPath = path;
    return LoadBytes(bytes.data(), bytes.size());
}

int CScriptSource::LoadBytes(const uint8_t* bytes, size_t count)
{
    DropParsed();
    m_aUnits.clear();
    if (count > kMaxBytes)
        return kErrInvalidFile;
    // The UTF-8 mark is not stored, so position 0 is the first unit after it.
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return DecodeUtf8(bytes + 3, count - 3);
    const bool utf16Mark = count >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF));
    // A 0 byte points to UTF-16, where plain Latin letters have a zero half. Bytes that fail as
    // UTF-8 are not refused here but fall through to the UTF-16 reading.
    if (!utf16Mark && count > 0 && !std::memchr(bytes, 0, count) && DecodeUtf8(bytes, count) == kErrNone)
        return kErrNone;
    // Halving drops an odd last byte: 7 bytes give 3 units. Whatever a failed UTF-8 attempt left
    // behind is overwritten below.
    m_aUnits.resize(count / 2);
    bool swap = false;
    for (size_t i = 0; i < m_aUnits.size(); ++i) {
        // Units are read low byte first. The bytes FE FF 00 41 give 0xFFFE, which turns swapping
        // on, then 0x4100, which is swapped to 0x0041.
        char16_t unit = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (swap)
            unit = char16_t((unit >> 8) | (unit << 8));
        // A mark read as U+FFFE turns swapping on; one read as U+FEFF keeps the order.
        if (unit == 0xFFFE) {
            // Swapping is toggled rather than set, so a mark further on can change the order back,
            // as where scripts of both orders were joined.
            swap = !swap;
            unit = 0xFEFF;
        }
        m_aUnits[i] = unit;
    }
    return kErrNone;
}

int CScriptSource::DecodeUtf8(const uint8_t* bytes, size_t count)
{
    m_aUnits.clear();
    m_aUnits.reserve(count);
    for (size_t i = 0; i < count;) {
        const uint8_t lead = bytes[i];
        // The number of continuation bytes the lead byte calls for, or -1 for a byte that cannot
        // begin a character.
        const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= count)
            return kErrInvalidFile;
        // The mask leaves the lead's own data bits: 0x1F, 0x0F or 0x07 for one, two or three
        // further bytes.
        uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if ((bytes[i + size_t(k)] & 0xC0) != 0x80)
                return kErrInvalidFile;
            code = (code << 6) | (bytes[i + size_t(k)] & 0x3F);
        }
        static constexpr uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // Refuses characters written longer than needed, values past Unicode's end and lone
        // surrogates. C0 AF decodes to 0x2F, below the two-byte minimum of 0x80.
        if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return kErrInvalidFile;
        // Text editors end UTF-8 lines with a LF alone; scripts end lines at a CR.
        if (code == u'\n' && (m_aUnits.empty() || m_aUnits.back() != u'\r'))
            m_aUnits.push_back(u'\r');
        // Characters past 0xFFFF take two units: U+1F600 leaves 0xF600, which splits into D83D and
        // DE00.
        if (code >= 0x10000) {
            m_aUnits.push_back(char16_t(0xD800 + ((code - 0x10000) >> 10)));
            m_aUnits.push_back(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            m_aUnits.push_back(char16_t(code));
        }
        i += size_t(extra) + 1;
    }
    return kErrNone;
}

void CScriptSource::DropParsed()
{
    m_Lines.clear();
    m_WholeLines.clear();
    m_Statements.clear();
    m_Numbers.clear();
}

bool CScriptSource::ReadLine(int64_t pos, std::u16string_view& line, int64_t& textPos, int64_t& next) const
{
    const int64_t length = Length();
    // Length is signed, so for a text of one unit or none the limit is negative and every position
    // is refused.
    if (pos < 0 || pos > length - 2)
        return false;
    if (const auto kept = m_Lines.find(pos); kept != m_Lines.end()) {
        textPos = kept->second.nTextPos;
        next = kept->second.nNext;
        line = std::u16string_view(m_aUnits.data() + textPos, size_t(kept->second.nEnd - textPos));
        return true;
    }
    int64_t at = pos;
    // Lines end at the CR, so the LF of a CR LF pair is left at the front of the next read. In
    // "ab", CR, LF, "cd", CR the first read returns next as 3, and the second starts its text at
    // 4.
    if (m_aUnits[size_t(at)] == u'\n' || m_aUnits[size_t(at)] == 0xFEFF)
        ++at;
    textPos = at;
    while (at < length && m_aUnits[size_t(at)] != u'\r' && m_aUnits[size_t(at)] != 0)
        ++at;
    line = std::u16string_view(m_aUnits.data() + textPos, size_t(at - textPos));
    next = at < length ? at + 1 : at;
    if (s_fKeepParsed)
        m_Lines.emplace(pos, SLine{textPos, at, next});
    return true;
}

// A line looked up from its start (after the line feed or byte-order mark
// that ReadLine passes over) is found as fast as it would be looked up
// again, so only lines entered part way along are kept.
std::u16string_view CScriptSource::WholeLine(int64_t pos) const
{
    const int64_t length = Length();
    // Positions outside the text are brought to its nearest end, so a message can be made for any
    // position.
    int64_t first = std::clamp<int64_t>(pos, 0, length);
    int64_t start = first;
    while (start > 0 && (m_aUnits[size_t(start - 1)] == u'\n' || m_aUnits[size_t(start - 1)] == 0xFEFF))
        --start;
    const bool fromStart = start == 0 || m_aUnits[size_t(start - 1)] == u'\r' || m_aUnits[size_t(start - 1)] == 0;
    if (!fromStart) {
        if (const auto kept = m_WholeLines.find(pos); kept != m_WholeLines.end())
            return std::u16string_view(m_aUnits.data() + kept->second.first,
                                       size_t(kept->second.second - kept->second.first));
    }
    while (first > 0 && m_aUnits[size_t(first - 1)] != u'\r' && m_aUnits[size_t(first - 1)] != 0)
        --first;
    while (first < length && (m_aUnits[size_t(first)] == u'\n' || m_aUnits[size_t(first)] == 0xFEFF))
        ++first;
    // The scan for the end starts at pos, as the units before it are already known to hold no line
    // end. It starts at first if pos lay on a skipped line feed.
    int64_t end = std::max(first, std::min(pos, length));
    while (end < length && m_aUnits[size_t(end)] != u'\r' && m_aUnits[size_t(end)] != 0)
        ++end;
    if (s_fKeepParsed && !fromStart)
        m_WholeLines.emplace(pos, std::pair(first, end));
    return std::u16string_view(m_aUnits.data() + first, size_t(end - first));
}

namespace {

// Returns a pointer into the map. Later insertions do not move the elements of an unordered_map,
// so it stays good until DropParsed clears them.
template <typename Reading>
const Reading* Find(const std::unordered_map<int64_t, Reading>& kept, int64_t pos)
{
    const auto found = kept.find(pos);
    return found == kept.end() ? nullptr : &found->second;
}

} // namespace

const CScriptSource::SStatement* CScriptSource::Statement(int64_t pos) const
{
    return Find(m_Statements, pos);
}

void CScriptSource::KeepStatement(int64_t pos, const SStatement& statement) const
{
    // emplace leaves an existing entry alone, so the first reading kept for a position stands
    // until the next load.
    if (s_fKeepParsed && pos >= 0)
        m_Statements.emplace(pos, statement);
}

const CScriptSource::SNumber* CScriptSource::Number(int64_t pos) const
{
    return Find(m_Numbers, pos);
}

void CScriptSource::KeepNumber(int64_t pos, const SNumber& number) const
{
    if (s_fKeepParsed && pos >= 0)
        m_Numbers.emplace(pos, number);
}
