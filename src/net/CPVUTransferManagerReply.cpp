// Reading the version and news check's reply: "Results:[key:value,…%%]"
// and "News:[" followed by news blocks, each 8-bit text or 16-bit text
// behind a byte-order mark, each ended by "%%", the last followed by ']'.
#include "net/CPVUTransferManager.h"
#include "net/NetText.h"
#include "base/ErrorCodes.h"
#include "base/MacRoman.h"
#include <algorithm>
#include <cctype>
#include <string>

using nettext::Upper;

namespace {

constexpr int kUnreadable = kErrFileReadWrite;

// The reply's bytes with a read position, read as the stream would be.
struct SReader {
    const std::string& bytes;
    size_t position = 0;

    bool ReadByte(uint8_t& byte)
    {
        if (position >= bytes.size())
            return false;
        byte = uint8_t(bytes[position++]);
        return true;
    }
    bool ReadUnit(uint16_t& unit)
    {
        if (bytes.size() - std::min(position, bytes.size()) < 2)
            return false;
        unit = uint16_t(uint8_t(bytes[position]) | uint8_t(bytes[position + 1]) << 8);
        position += 2;
        return true;
    }
    bool AtEnd() const { return position >= bytes.size(); }
};

bool EqualNoCase(const std::string& a, const char* b)
{
    return Upper(a) == Upper(b);
}

struct SResults {
    std::string upToDate, latest, updateURL;
};

// The results' items; false when there are none.
bool ReadResults(const std::string& text, SResults& results)
{
    const size_t start = text.find("Results:[");
    if (start == std::string::npos)
        return false;
    const size_t from = start + 9;
    const size_t end = text.find("%%]", from);
    if (end == std::string::npos || end == from)
        return false;
    const std::string items = text.substr(from, end - from);
    size_t at = 0;
    while (at <= items.size()) {
        const size_t comma = std::min(items.find(',', at), items.size());
        const std::string item = items.substr(at, comma - at);
        const size_t colon = item.find(':');
        const std::string key = Upper(item.substr(0, colon));
        const std::string value = colon == std::string::npos ? std::string() : item.substr(colon + 1);
        if (key == "UPTODATE")
            results.upToDate = value;
        else if (key == "LATESTVER")
            results.latest = value;
        else if (key == "UPDATEURL")
            results.updateURL = value;
        at = comma + 1;
    }
    return true;
}

// One 16-bit block behind its mark, up to the end or the unit "%%".
std::u16string ReadWideBlock(SReader& reader, bool swapped)
{
    std::u16string block;
    uint16_t unit = 0;
    while (reader.ReadUnit(unit)) {
        if (swapped)
            unit = uint16_t(unit << 8 | unit >> 8);
        if (unit == 0x2525)
            break;
        block += char16_t(unit);
    }
    return block;
}

// One 8-bit block up to the end or its "%%", which is dropped.
std::u16string ReadNarrowBlock(SReader& reader)
{
    std::u16string block;
    uint8_t byte = 0;
    while (reader.ReadByte(byte)) {
        block += char16_t(MacRoman::Decode(byte));
        const size_t n = block.size();
        if (n >= 2 && block[n - 1] == u'%' && block[n - 2] == u'%') {
            block.resize(n - 2);
            break;
        }
    }
    return block;
}

// The text of the last news block; kUnreadable when a read fails.
int ReadNews(const std::string& bytes, size_t start, std::u16string& news)
{
    SReader reader{bytes, start};
    for (;;) {
        const size_t blockStart = reader.position;
        uint16_t mark = 0;
        if (!reader.ReadUnit(mark))
            return kUnreadable;
        if (mark == 0xFEFF || mark == 0xFFFE) {
            news = ReadWideBlock(reader, mark == 0xFFFE);
        } else {
            reader.position = blockStart;
            news = ReadNarrowBlock(reader);
        }
        uint8_t next = 0;
        const size_t noted = reader.position;
        if (!reader.ReadByte(next))
            return kUnreadable;
        // A single byte behind a block that is not ']' ends the news too.
        if (next == ']' || reader.AtEnd())
            return kErrNone;
        reader.position = noted;
    }
}

} // namespace

int CPVUTransferManager::ParseVersionAndNews(const std::string& reply, CPV3NewsBundle& bundle)
{
    if (reply.size() > kMaxReply)
        return kUnreadable;
    // The text runs to the first zero byte; one byte is one character, so
    // a position in it is a position in the reply.
    const std::string text = reply.substr(0, reply.find('\0'));
    SResults results;
    if (!ReadResults(text, results) || results.upToDate.empty())
        return kUnreadable;
    const size_t news = text.find("News:[");
    if (news == std::string::npos)
        return kUnreadable;
    std::u16string newsText;
    if (int r = ReadNews(reply, news + 6, newsText))
        return r;
    bundle.m_nNewVersion = EqualNoCase(results.upToDate, "no") ? 1 : 0;
    std::u16string latest;
    for (unsigned char c : results.latest)
        latest += char16_t(MacRoman::Decode(c));
    bundle.m_sLatestVersion = latest.c_str();
    bundle.m_sNews = newsText.c_str();
    return kErrNone;
}
