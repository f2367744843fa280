/*
 * Compiles a line-based text source into binary records, gathered in m_out. Compile cuts the
 * source into lines and CompileLine chooses the statement: most statements write their record at
 * once, while record and text-list statements open m_record, which collects the following lines
 * until end. WriteRecord frames every record but the version, and m_keys remembers the type and id
 * of those written so that none comes twice. The first error stops the run with a message from
 * Fail, and CompileFile opens the output only after the whole source has compiled.
 */
#include "framework/CResourceCompiler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCStream.h"
#include "base/gFourCC.h"
#include "framework/CSound.h"
#include "framework/CSoundIO.h"

namespace {

constexpr uint32_t kVers = gFourCC("vers");
constexpr uint32_t kImag = gFourCC("imag");
constexpr uint32_t kAudi = gFourCC("audi");
constexpr uint32_t kFont = gFourCC("font");
constexpr uint32_t kTextList = gFourCC("txlt");
// Text lists are written in the form the files of this version hold them.
constexpr int32_t kListVersion = 2;

// Low byte first, whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
void PutLe32(std::vector<unsigned char>& b, uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(n >> (8 * i)));
}

gCString Utf8Text(const std::string& s)
{
    gCString text;
    text.CopyStringUtf8(s);
    return text;
}

// Splits a line into words; false for an unclosed quote.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::vector<bool>& quoted)
{
    // The two lists grow together, so an index means the same word in both. An empty pair of
    // quotes gives an empty word marked as quoted; an unquoted word has at least one character.
    size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            return true;
        std::string word;
        // Only a quote at the start of the word marks it as quoted. So file="my pic.png" is one
        // word, file=my pic.png, and counts as unquoted, which is what CompileObject expects of
        // its path.
        const bool fQuoted = line[i] == '"';
        bool fInQuotes = false;
        for (; i < line.size() && (fInQuotes || (line[i] != ' ' && line[i] != '\t')); ++i) {
            if (line[i] == '"') {
                fInQuotes = !fInQuotes;
            } else if (fInQuotes && line[i] == '\\' && i + 1 < line.size()) {
                word.push_back(line[++i]);
            } else {
                word.push_back(line[i]);
            }
        }
        if (fInQuotes)
            return false;
        words.push_back(word);
        quoted.push_back(fQuoted);
    }
}

bool ParseInt32(const std::string& word, int32_t& n)
{
    const char* pEnd = word.data() + word.size();
    const auto result = std::from_chars(word.data(), pEnd, n);
    // The number must use up the whole word, so 12x and an empty word fail, as do values outside
    // 32 bits. A leading plus sign is not accepted.
    return result.ec == std::errc() && result.ptr == pEnd && !word.empty();
}

// An entry's id: a signed or an unsigned decimal 32-bit number (string
// ids run past the signed range).
bool ParseEntryID(const std::string& word, uint32_t& n)
{
    int64_t v = 0;
    const char* pEnd = word.data() + word.size();
    const auto result = std::from_chars(word.data(), pEnd, v);
    // Read in 64 bits so that both ranges fit before the check. -1 and 4294967295 are both
    // accepted and give the same 32 bits.
    if (result.ec != std::errc() || result.ptr != pEnd || word.empty() || v < INT32_MIN || v > int64_t(UINT32_MAX))
        return false;
    n = static_cast<uint32_t>(v);
    return true;
}

// Four printable ASCII characters.
bool ParseType(const std::string& word, uint32_t& nType)
{
    // A space counts as printable, so a code that contains one can be given in quotes.
    if (word.size() != 4 || !std::all_of(word.begin(), word.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        return false;
    const char code[5] = {word[0], word[1], word[2], word[3], 0};
    nType = gFourCC(code);
    return true;
}

// A 32-bit value: decimal (signed), or 0x and one to eight hex digits.
bool ParseInt32Value(const std::string& word, uint32_t& n)
{
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        const char* pEnd = word.data() + word.size();
        const auto result = std::from_chars(word.data() + 2, pEnd, n, 16);
        // The length test refuses surplus leading zeros, which the parser itself would accept:
        // 0x00000001 passes and 0x000000001 does not. A decimal value above 2147483647 fails
        // further down, so 4294967295 has to be written as 0xFFFFFFFF.
        return result.ec == std::errc() && result.ptr == pEnd && word.size() <= 10;
    }
    int32_t v = 0;
    if (!ParseInt32(word, v))
        return false;
    n = static_cast<uint32_t>(v);
    return true;
}

// A finite decimal number, the same in every locale.
bool ParseReal(const std::string& word, float& r)
{
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over here.
    const char* pFirst = word.data() + (!word.empty() && word[0] == '+' ? 1 : 0);
    const char* pEnd = word.data() + word.size();
    const auto result = std::from_chars(pFirst, pEnd, r);
    // from_chars also reads words such as inf and nan, which the last test turns away.
    return result.ec == std::errc() && result.ptr == pEnd && pFirst != pEnd && std::isfinite(r);
}

// The text's UTF-16 units followed by the ending units. False for text
// that is not UTF-8 or holds a 0 or a line end.
bool PutUnits(std::vector<unsigned char>& b, const std::string& utf8, std::initializer_list<uint16_t> ending)
{
    gCString text;
    // The search string is given its length of 3, because otherwise it would end at its own 0 and
    // that character would not be looked for. The checks come before the first unit is written, so
    // a refused text adds nothing to b.
    if (utf8.find_first_of(std::string("\r\n\0", 3)) != std::string::npos || text.CopyStringUtf8(utf8) != kErrNone)
        return false;
    const uint16_t* pUnits = text.Units();
    const auto put = [&b](uint16_t u) {
        b.push_back(static_cast<unsigned char>(u & 0xFF));
        b.push_back(static_cast<unsigned char>(u >> 8));
    };
    for (int64_t i = 0; i < text.Length(); ++i)
        put(pUnits[i]);
    for (uint16_t u : ending)
        put(u);
    return true;
}

// A record text: one extra final unit that readers drop, and a 0 unit.
bool PutText(std::vector<unsigned char>& b, const std::string& utf8)
{
    // For example, ab becomes 61 00 62 00 20 00 00 00.
    return PutUnits(b, utf8, {u' ', 0});
}

// A text-list entry's text: a CR LF line end.
bool PutLineText(std::vector<unsigned char>& b, const std::string& utf8)
{
    return PutUnits(b, utf8, {u'\r', u'\n'});
}

int ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    gCFile file;
    int rc = file.Open(Utf8Text(path), kOpenReadOnly);
    if (rc)
        return rc;
    gCMemFile mem;
    // The file is loaded through a memory file, and bytes is replaced only when all of that
    // succeeded.
    rc = gCFileIO::LoadMemFile(mem, &file);
    if (!rc)
        bytes.assign(mem.Data(), mem.Data() + mem.Length());
    return rc;
}

} // namespace

// --- The record frame ---

int CResourceCompiler::WriteRecord(gCStream& out, uint32_t nType, int32_t nID, const gCString& name,
                                   const unsigned char* pData, long long nBytes)
{
    // The length counts what follows the length field: the id, two bytes for each unit of the
    // name, the four bytes that end the name, and the payload. A name of two units and a payload
    // of 4 bytes give 4 + 4 + 4 + 4 = 16, and the record takes 24 bytes with its type and length.
    const long long nLength = 4 + 2 * name.Length() + 4 + nBytes;
    if (nBytes < 0 || nLength > std::numeric_limits<int32_t>::max())
        return kErrBadParam;
    std::vector<unsigned char> head;
    PutLe32(head, nType);
    PutLe32(head, static_cast<uint32_t>(nLength));
    PutLe32(head, static_cast<uint32_t>(nID));
    const uint16_t* pUnits = name.Units();
    for (int64_t i = 0; i < name.Length(); ++i) {
        // A CR LF pair ends the name in the record, so the name may not hold either unit itself.
        if (pUnits[i] == 0x0D || pUnits[i] == 0x0A)
            return kErrBadParam;
        head.push_back(static_cast<unsigned char>(pUnits[i] & 0xFF));
        head.push_back(static_cast<unsigned char>(pUnits[i] >> 8));
    }
    head.insert(head.end(), {0x0D, 0x00, 0x0A, 0x00});
    // All checks are done by now, so a refused record leaves no bytes in the stream. The payload
    // follows separately, and pData is not used when nBytes is 0.
    int rc = out.WriteBlock(head.data(), static_cast<long long>(head.size()));
    if (!rc && nBytes > 0)
        rc = out.WriteBlock(pData, nBytes);
    return rc;
}

// A version record has a frame of its own: type, length 4 and the number, 12 bytes in all, with no
// id and no name. That is why it does not go through WriteRecord.
int CResourceCompiler::WriteVersion(gCStream& out, int32_t nVersion)
{
    std::vector<unsigned char> record;
    PutLe32(record, kVers);
    PutLe32(record, 4);
    PutLe32(record, static_cast<uint32_t>(nVersion));
    return out.WriteBlock(record.data(), static_cast<long long>(record.size()));
}

// --- Payload checks ---

int CResourceCompiler::CheckPng(const std::vector<unsigned char>& bytes)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Only the signature is compared, and at least one byte must follow it; the image itself is
    // not decoded.
    return bytes.size() > 8 && std::equal(kSignature, kSignature + 8, bytes.begin()) ? kErrNone : kErrInvalidFile;
}

// The loader's own header reader decides, so that the compiler accepts
// exactly the sounds that the program can load.
int CResourceCompiler::CheckWav(const std::vector<unsigned char>& bytes)
{
    gCMemFile file;
    CSound sound;
    uint32_t nDataBytes = 0;
    // The header reader works on a stream, so the bytes are copied into a memory file, which has
    // to be rewound after the write. The sound and the data size it fills in are thrown away; only
    // the result counts.
    int rc = file.WriteBlock(bytes.data(), static_cast<long long>(bytes.size()));
    if (!rc)
        rc = file.Rewind();
    if (!rc)
        rc = CSoundIO::ReadWAVHeader(&file, &sound, nDataBytes);
    return rc ? kErrInvalidFile : kErrNone;
}

// --- Compiling ---

int CResourceCompiler::CompileFile(const std::string& sourcePath, const std::string& outputPath)
{
    m_nLine = 0;
    std::vector<unsigned char> source;
    int rc = ReadWholeFile(sourcePath, source);
    if (rc)
        return Fail(rc, "cannot read " + sourcePath);
    // The folder keeps its slash, so a path can simply be appended: data/ui/main.txt gives
    // data/ui/, and a bare file name gives an empty base.
    const size_t nSlash = sourcePath.find_last_of('/');
    rc = Compile(std::string_view(reinterpret_cast<const char*>(source.data()), source.size()),
                 nSlash == std::string::npos ? std::string() : sourcePath.substr(0, nSlash + 1));
    if (rc)
        return rc;
    // Compile left the number of the last line here, which would be misleading in a message about
    // the output file.
    m_nLine = 0;
    gCFile file;
    rc = file.Open(Utf8Text(outputPath), kOpenWriteNew); // a temporary beside the target until Close
    if (!rc)
        rc = file.WriteBlock(m_out.Data(), m_out.Length());
    // Close is called after a failed open or write too, and its own result counts as well, because
    // the file only takes its final place there.
    const int rcClose = file.Close();
    if (rc || rcClose)
        return Fail(kErrResourceWrite, "cannot write " + outputPath);
    return kErrNone;
}

// Sets back everything an earlier run left behind, so one compiler can take several sources in
// turn. After an error m_out still holds the records written before the failing line, so the
// result has to be checked before the output is used.
int CResourceCompiler::Compile(std::string_view source, const std::string& baseFolder)
{
    m_out.SetLength(0);
    m_strBase = baseFolder;
    m_strError.clear();
    m_fVersion = false;
    m_nVersion = 0;
    m_keys.clear();
    m_record = SChunkedRecord();
    m_nLine = 0;
    while (!source.empty()) {
        ++m_nLine;
        const size_t nEnd = source.find('\n');
        // Without a line feed, nEnd is npos and the rest of the source is the last line.
        std::string_view line = source.substr(0, nEnd);
        source = nEnd == std::string_view::npos ? std::string_view() : source.substr(nEnd + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const int rc = CompileLine(line);
        if (rc)
            return rc;
    }
    if (m_record.fOpen) {
        // The message names the line that opened the record, which is more use than the last line
        // of the source.
        m_nLine = m_record.nLine;
        return Fail(kErrTextResource, "the record is not closed by end");
    }
    return kErrNone;
}

int CResourceCompiler::CompileLine(std::string_view line)
{
    std::vector<std::string> words;
    // The quote marks are kept in a member because the statement methods test them under the same
    // index as the words.
    m_quoted.clear();
    if (!SplitWords(line, words, m_quoted))
        return Fail(kErrTextResource, "unclosed quote");
    // Comments and blank lines are dropped before the test for an open record, so they may also
    // stand inside one. A first word in quotes does not start a comment.
    if (words.empty() || (!m_quoted[0] && words[0][0] == '#'))
        return kErrNone;
    // An open record takes every line, so statement words have no special meaning inside it: there
    // vers or imag would be read as a chunk code.
    if (m_record.fOpen)
        return CompileRecordLine(words);
    if (words[0] == "record")
        return BeginRecord(words);
    // Two statements share this word. An unquoted imlt or iml8 after it means an image list on one
    // line; anything else opens a text list that runs to its end line.
    if (words[0] == "list")
        return words.size() > 1 && !m_quoted[1] && (words[1] == "imlt" || words[1] == "iml8") ? CompileImageList(words)
                                                                                          : BeginList(words);
    if (words[0] == "vers") {
        int32_t nVersion = 0;
        if (words.size() != 2 || !ParseInt32(words[1], nVersion))
            return Fail(kErrTextResource, "expected: vers <number>");
        if (m_fVersion)
            return Fail(kErrTextResource, "a second vers line");
        // The version record is written where its line stands, and the number is kept because
        // BeginList asks for it.
        m_fVersion = true;
        m_nVersion = nVersion;
        return WriteVersion(m_out, nVersion);
    }
    uint32_t nType = 0;
    if (words[0] == "raw") {
        // A raw record may not have the version's type, which would get past the test for a second
        // vers line and carry the wrong frame.
        if (words.size() < 2 || !ParseType(words[1], nType) || nType == kVers)
            return Fail(kErrTextResource, "expected a four-character type after raw");
        return CompileObject(nType, 1, words, 2);
    }
    if (words[0] == "imag" || words[0] == "audi") {
        // The result needs no check, because both words are valid four-character codes.
        ParseType(words[0], nType);
        return CompileObject(nType, 0, words, 1);
    }
    if (words[0] == "face")
        return CompileFace(words);
    return Fail(kErrTextResource,
                "unknown statement '" + words[0] + "' (use vers, imag, audi, face, raw <type>, record or list)");
}

// face <id> "<family>": a font record without font bytes, which names a
// face the desktop has.
int CResourceCompiler::CompileFace(const std::vector<std::string>& words)
{
    int32_t nID = 0;
    if (words.size() != 3 || !ParseInt32(words[1], nID) || !m_quoted[2] || words[2].empty())
        return Fail(kErrTextResource, "expected: face <id> \"<family>\"");
    gCString name;
    if (const int rc = CheckKey(kFont, nID, words[1], words[2], name))
        return rc;
    std::vector<unsigned char> payload;
    // This zero stands where ReadPayload puts the byte count of an image or a sound, and nothing
    // follows it.
    PutLe32(payload, 0);
    if (const int rc = WriteRecord(m_out, kFont, nID, name, payload.data(), static_cast<long long>(payload.size())))
        return Fail(rc, "the record is too large for its 32-bit length");
    m_keys.push_back({kFont, nID});
    return kErrNone;
}

// list <imlt|iml8> <id> "<name>" "<image name>"...: a shared image list.
int CResourceCompiler::CompileImageList(const std::vector<std::string>& words)
{
    uint32_t nType = 0;
    int32_t nID = 0;
    if (words.size() < 4 || !ParseType(words[1], nType) || (nType != gFourCC("imlt") && nType != gFourCC("iml8")) ||
        !ParseInt32(words[2], nID) || !m_quoted[3])
        return Fail(kErrTextResource, "expected: list <imlt|iml8> <id> \"<name>\" \"<image name>\"...");
    gCString name;
    if (const int rc = CheckKey(nType, nID, words[2], words[3], name))
        return rc;
    std::vector<unsigned char> payload;
    PutLe32(payload, 0);
    // The first four words are the statement, type, id and name, and the rest are images: list
    // imlt 5 "icons" "a" "b" has six words and a count of 2. A list without images is valid and
    // has a count of 0.
    PutLe32(payload, static_cast<uint32_t>(words.size() - 4));
    for (size_t i = 4; i < words.size(); ++i)
        if (!m_quoted[i] || !PutLineText(payload, words[i]))
            return Fail(kErrTextResource, "an image name must be quoted text on one line");
    if (const int rc = WriteRecord(m_out, nType, nID, name, payload.data(), static_cast<long long>(payload.size())))
        return Fail(rc, "the record is too large for its 32-bit length");
    m_keys.push_back({nType, nID});
    return kErrNone;
}

// <id> "<name>" file=<path>, from the word at nFirst.
int CResourceCompiler::CompileObject(uint32_t nType, int fRaw, const std::vector<std::string>& words, size_t nFirst)
{
    int32_t nID = 0;
    // nFirst is 1 after imag or audi and 2 after raw and its type. A path must follow file=, since
    // ReadPayload looks at its first character without a test.
    if (words.size() != nFirst + 3 || !ParseInt32(words[nFirst], nID) || !m_quoted[nFirst + 1] ||
        words[nFirst + 2].rfind("file=", 0) != 0 || words[nFirst + 2].size() == 5)
        return Fail(kErrTextResource, "expected: <id> \"<name>\" file=<path>");
    gCString name;
    // The key is checked before the file is read, so a duplicate is reported without touching the
    // file.
    int rc = CheckKey(nType, nID, words[nFirst], words[nFirst + 1], name);
    if (rc)
        return rc;
    std::vector<unsigned char> payload;
    rc = ReadPayload(nType, fRaw, words[nFirst + 2].substr(5), payload);
    if (rc)
        return rc;
    rc = WriteRecord(m_out, nType, nID, name, payload.data(), static_cast<long long>(payload.size()));
    if (rc)
        return Fail(rc, "the record is too large for its 32-bit length");
    // Remembered only once the record is written, for CheckKey to compare with later ones.
    m_keys.push_back({nType, nID});
    return kErrNone;
}

// Turns the name into UTF-16 for the caller and refuses a type and id already written. The same id
// under another type is allowed, and names are not compared. idText is the id as the source spells
// it, for the message.
int CResourceCompiler::CheckKey(uint32_t nType, int32_t nID, const std::string& idText, const std::string& nameText,
                                gCString& name)
{
    if (nameText.find_first_of("\r\n") != std::string::npos || name.CopyStringUtf8(nameText) != kErrNone)
        return Fail(kErrTextResource, "the name is not valid UTF-8 text on one line");
    for (const SRecordKey& key : m_keys)
        if (key.nType == nType && key.nID == nID)
            return Fail(kErrTextResource, "a second record of this type with id " + idText);
    return kErrNone;
}

int CResourceCompiler::ReadPayload(uint32_t nType, int fRaw, const std::string& path,
                                   std::vector<unsigned char>& payload)
{
    // A relative path starts from the folder of the source, not from the program's working folder.
    const std::string full = path[0] == '/' ? path : m_strBase + path;
    std::vector<unsigned char> bytes;
    int rc = ReadWholeFile(full, bytes);
    if (rc)
        return Fail(rc, "cannot read " + full);
    // A raw file becomes the payload byte for byte, with no check and no length in front.
    if (fRaw) {
        payload.swap(bytes);
        return kErrNone;
    }
    if (nType == kImag && CheckPng(bytes) != kErrNone)
        return Fail(kErrInvalidFile, full + " is not a PNG file");
    if (nType == kAudi && CheckWav(bytes) != kErrNone)
        return Fail(kErrInvalidFile, full + " is not a PCM WAV file (8 or 16 bits, mono or stereo)");
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return Fail(kErrBadParam, full + " is too large");
    // Images and sounds carry their byte count ahead of the bytes, so a file of 1000 bytes makes a
    // payload of 1004.
    PutLe32(payload, static_cast<uint32_t>(bytes.size()));
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    return kErrNone;
}

int CResourceCompiler::Fail(int nCode, const std::string& message)
{
    m_strError = m_nLine > 0 ? "line " + std::to_string(m_nLine) + ": " + message : message;
    return nCode;
}

// --- Records of chunks ---

// record <type> <id> "<name>"
int CResourceCompiler::BeginRecord(const std::vector<std::string>& words)
{
    // Filled in a local record, so m_record stays closed until all the checks have passed.
    SChunkedRecord record;
    if (words.size() != 4 || !ParseType(words[1], record.nType) || record.nType == kVers ||
        !ParseInt32(words[2], record.nID) || !m_quoted[3])
        return Fail(kErrTextResource, "expected: record <type> <id> \"<name>\"");
    return OpenRecord(record, words[2], words[3]);
}

int CResourceCompiler::OpenRecord(SChunkedRecord& record, const std::string& idText, const std::string& nameText)
{
    // The key is checked at the opening line but stored only by WriteFinishedRecord. No other
    // record can be written in between, because an open record takes all the lines.
    if (const int rc = CheckKey(record.nType, record.nID, idText, nameText, record.name))
        return rc;
    record.fOpen = true;
    record.nLine = m_nLine;
    m_record = std::move(record);
    return kErrNone;
}

// list <id> "<name>"
int CResourceCompiler::BeginList(const std::vector<std::string>& words)
{
    // The entries are written in the form of that one version, so the vers line has to come
    // earlier in the source.
    if (m_nVersion != kListVersion)
        return Fail(kErrTextResource, "a list needs vers 2 before it");
    SChunkedRecord record;
    record.nType = kTextList;
    // Makes CompileRecordLine accept only items and makes EndRecord use the list's layout.
    record.fList = true;
    // A menu's list may take its command group's id, past the signed range.
    uint32_t nID = 0;
    if (words.size() != 3 || !ParseEntryID(words[1], nID) || !m_quoted[2])
        return Fail(kErrTextResource, "expected: list <id> \"<name>\"");
    // The cast keeps the bits: 4294967295 is held as -1 and written as FF FF FF FF. For CheckKey
    // the two spellings are therefore the same id.
    record.nID = static_cast<int32_t>(nID);
    return OpenRecord(record, words[1], words[2]);
}

// item <id> "<text>"
int CResourceCompiler::CompileListItem(const std::vector<std::string>& words)
{
    uint32_t nID = 0;
    if (words.size() != 3 || words[0] != "item" || !ParseEntryID(words[1], nID) || !m_quoted[2])
        return Fail(kErrTextResource, "expected: item <id> \"<text>\"");
    // The text comes first and its id after it: item 7 "ab" gives 61 00 62 00 0D 00 0A 00 07 00 00
    // 00.
    if (!PutLineText(m_record.chunks, words[2]))
        return Fail(kErrTextResource, "the item's text is not valid UTF-8 text on one line");
    PutLe32(m_record.chunks, nID);
    // EndRecord writes this count ahead of the entries.
    ++m_record.nItems;
    return kErrNone;
}

int CResourceCompiler::CompileRecordLine(const std::vector<std::string>& words)
{
    // This word and child cannot hide a chunk, because a chunk code has exactly four characters.
    if (words[0] == "end") {
        if (words.size() != 1)
            return Fail(kErrTextResource, "expected: end");
        return EndRecord();
    }
    if (m_record.fList)
        return CompileListItem(words);
    if (words[0] == "child") {
        uint32_t nType = 0;
        if (words.size() != 3 || !m_quoted[1] || words[1].empty() || !ParseType(words[2], nType))
            return Fail(kErrTextResource, "expected: child \"<name>\" <type>");
        // Children are gathered apart from the chunks, so their lines may stand anywhere in the
        // record; EndRecord puts them behind the last chunk in the order they were given.
        if (!PutText(m_record.children, words[1]))
            return Fail(kErrTextResource, "the child's name is not valid UTF-8 text on one line");
        PutLe32(m_record.children, nType);
        ++m_record.nChildren;
        return kErrNone;
    }
    // Built in a buffer of its own, so a line that fails halfway leaves no part of a chunk in the
    // record.
    std::vector<unsigned char> chunk;
    if (const int rc = CompileChunk(words, chunk))
        return rc;
    m_record.chunks.insert(m_record.chunks.end(), chunk.begin(), chunk.end());
    return kErrNone;
}

// <code> then pairs of <form> <value>.
int CResourceCompiler::CompileChunk(const std::vector<std::string>& words, std::vector<unsigned char>& chunk)
{
    uint32_t nCode = 0;
    // The code and its pairs always make an odd number of words: abcd int 5 text "x" has five. A
    // code with no pairs is valid and writes only its four bytes.
    if (!ParseType(words[0], nCode) || words.size() % 2 != 1)
        return Fail(kErrTextResource, "expected: <code> followed by pairs of int, real or text and a value");
    PutLe32(chunk, nCode);
    // The values are written back to back, without their forms or a count, so whoever reads the
    // chunk has to know the layout that belongs to its code.
    for (size_t i = 1; i < words.size(); i += 2) {
        const std::string& form = words[i];
        const std::string& value = words[i + 1];
        uint32_t n = 0;
        float r = 0;
        // A number that does not parse falls through to the last branch, which reports it. Text is
        // written by that branch's own condition and fails only when PutText refuses it.
        if (form == "int" && ParseInt32Value(value, n)) {
            PutLe32(chunk, n);
        } else if (form == "real" && ParseReal(value, r)) {
            uint32_t bits = 0;
            // The float's bits are copied unchanged and then written low byte first: 1.0 is
            // 0x3F800000 and becomes 00 00 80 3F.
            std::memcpy(&bits, &r, sizeof bits);
            PutLe32(chunk, bits);
        } else if (form != "text" || !PutText(chunk, value)) {
            return Fail(kErrTextResource, "'" + value + "' is not a value of the form '" + form +
                                              "' (int, real or text on one line)");
        }
    }
    return kErrNone;
}

int CResourceCompiler::EndRecord()
{
    std::vector<unsigned char> data = m_record.chunks;
    if (m_record.fList) {
        // Not exclusive, the entry count, the entries.
        std::vector<unsigned char> list;
        PutLe32(list, 0);
        PutLe32(list, static_cast<uint32_t>(m_record.nItems));
        // The head goes in front only now, because the number of items is not known before the end
        // line. A list gets no length of its own, unlike the records below.
        data.insert(data.begin(), list.begin(), list.end());
        return WriteFinishedRecord(data);
    }
    // The children form one last chunk: its code, their count, then a name and a type for each. A
    // record without children has no such chunk.
    if (m_record.nChildren > 0) {
        PutLe32(data, gFourCC("hier"));
        PutLe32(data, static_cast<uint32_t>(m_record.nChildren));
        data.insert(data.end(), m_record.children.begin(), m_record.children.end());
    }
    // The 4 leaves room for the length that is put in front of the data.
    if (data.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) - 4)
        return Fail(kErrBadParam, "the record is too large for its 32-bit length");
    std::vector<unsigned char> payload;
    // The length does not count itself: 20 bytes of data give a payload of 24 that starts with 20.
    PutLe32(payload, static_cast<uint32_t>(data.size()));
    payload.insert(payload.end(), data.begin(), data.end());
    return WriteFinishedRecord(payload);
}

int CResourceCompiler::WriteFinishedRecord(const std::vector<unsigned char>& payload)
{
    const int rc = WriteRecord(m_out, m_record.nType, m_record.nID, m_record.name, payload.data(),
                               static_cast<long long>(payload.size()));
    if (rc)
        return Fail(rc, "the record is too large for its 32-bit length");
    m_keys.push_back({m_record.nType, m_record.nID});
    // Closes the record, so the next line is read as a statement again. Its type and id were
    // stored just before, while m_record still held them.
    m_record = SChunkedRecord();
    return kErrNone;
}
