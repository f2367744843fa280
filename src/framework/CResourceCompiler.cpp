#include "framework/CResourceCompiler.h"

#include <algorithm>
#include <charconv>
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
    size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            return true;
        std::string word;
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
    return result.ec == std::errc() && result.ptr == pEnd && !word.empty();
}

// Four printable ASCII characters.
bool ParseType(const std::string& word, uint32_t& nType)
{
    if (word.size() != 4 || !std::all_of(word.begin(), word.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        return false;
    const char code[5] = {word[0], word[1], word[2], word[3], 0};
    nType = gFourCC(code);
    return true;
}

int ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    gCFile file;
    int rc = file.Open(Utf8Text(path), 1);
    if (rc)
        return rc;
    gCMemFile mem;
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
    const long long nLength = 4 + 2 * name.Length() + 4 + nBytes;
    if (nBytes < 0 || nLength > std::numeric_limits<int32_t>::max())
        return kErrBadParam;
    std::vector<unsigned char> head;
    PutLe32(head, nType);
    PutLe32(head, static_cast<uint32_t>(nLength));
    PutLe32(head, static_cast<uint32_t>(nID));
    const uint16_t* pUnits = name.Units();
    for (int64_t i = 0; i < name.Length(); ++i) {
        if (pUnits[i] == 0x0D || pUnits[i] == 0x0A)
            return kErrBadParam;
        head.push_back(static_cast<unsigned char>(pUnits[i] & 0xFF));
        head.push_back(static_cast<unsigned char>(pUnits[i] >> 8));
    }
    head.insert(head.end(), {0x0D, 0x00, 0x0A, 0x00});
    int rc = out.WriteBlock(head.data(), static_cast<long long>(head.size()));
    if (!rc && nBytes > 0)
        rc = out.WriteBlock(pData, nBytes);
    return rc;
}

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
    return bytes.size() > 8 && std::equal(kSignature, kSignature + 8, bytes.begin()) ? kErrNone : kErrInvalidFile;
}

// The loader's own header reader decides, so that the compiler accepts
// exactly the sounds that the program can load.
int CResourceCompiler::CheckWav(const std::vector<unsigned char>& bytes)
{
    gCMemFile file;
    CSound sound;
    uint32_t nDataBytes = 0;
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
    const size_t nSlash = sourcePath.find_last_of('/');
    rc = Compile(std::string_view(reinterpret_cast<const char*>(source.data()), source.size()),
                 nSlash == std::string::npos ? std::string() : sourcePath.substr(0, nSlash + 1));
    if (rc)
        return rc;
    m_nLine = 0;
    gCFile file;
    rc = file.Open(Utf8Text(outputPath), 2); // a temporary beside the target until Close
    if (!rc)
        rc = file.WriteBlock(m_out.Data(), m_out.Length());
    const int rcClose = file.Close();
    if (rc || rcClose)
        return Fail(kErrResourceWrite, "cannot write " + outputPath);
    return kErrNone;
}

int CResourceCompiler::Compile(std::string_view source, const std::string& baseFolder)
{
    m_out.SetLength(0);
    m_strBase = baseFolder;
    m_strError.clear();
    m_fVersion = false;
    m_keys.clear();
    m_nLine = 0;
    while (!source.empty()) {
        ++m_nLine;
        const size_t nEnd = source.find('\n');
        std::string_view line = source.substr(0, nEnd);
        source = nEnd == std::string_view::npos ? std::string_view() : source.substr(nEnd + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const int rc = CompileLine(line);
        if (rc)
            return rc;
    }
    return kErrNone;
}

int CResourceCompiler::CompileLine(std::string_view line)
{
    std::vector<std::string> words;
    m_quoted.clear();
    if (!SplitWords(line, words, m_quoted))
        return Fail(kErrTextResource, "unclosed quote");
    if (words.empty() || (!m_quoted[0] && words[0][0] == '#'))
        return kErrNone;
    if (words[0] == "vers") {
        int32_t nVersion = 0;
        if (words.size() != 2 || !ParseInt32(words[1], nVersion))
            return Fail(kErrTextResource, "expected: vers <number>");
        if (m_fVersion)
            return Fail(kErrTextResource, "a second vers line");
        m_fVersion = true;
        return WriteVersion(m_out, nVersion);
    }
    uint32_t nType = 0;
    if (words[0] == "raw") {
        if (words.size() < 2 || !ParseType(words[1], nType) || nType == kVers)
            return Fail(kErrTextResource, "expected a four-character type after raw");
        return CompileObject(nType, 1, words, 2);
    }
    if (words[0] == "imag" || words[0] == "audi") {
        ParseType(words[0], nType);
        return CompileObject(nType, 0, words, 1);
    }
    return Fail(kErrTextResource, "unknown statement '" + words[0] + "' (use vers, imag, audi or raw <type>)");
}

// <id> "<name>" file=<path>, from the word at nFirst.
int CResourceCompiler::CompileObject(uint32_t nType, int fRaw, const std::vector<std::string>& words, size_t nFirst)
{
    int32_t nID = 0;
    if (words.size() != nFirst + 3 || !ParseInt32(words[nFirst], nID) || !m_quoted[nFirst + 1] ||
        words[nFirst + 2].rfind("file=", 0) != 0 || words[nFirst + 2].size() == 5)
        return Fail(kErrTextResource, "expected: <id> \"<name>\" file=<path>");
    const std::string& nameText = words[nFirst + 1];
    gCString name;
    if (nameText.find_first_of("\r\n") != std::string::npos || name.CopyStringUtf8(nameText) != kErrNone)
        return Fail(kErrTextResource, "the name is not valid UTF-8 text on one line");
    for (const SRecordKey& key : m_keys)
        if (key.nType == nType && key.nID == nID)
            return Fail(kErrTextResource, "a second record of this type with id " + words[nFirst]);
    std::vector<unsigned char> payload;
    int rc = ReadPayload(nType, fRaw, words[nFirst + 2].substr(5), payload);
    if (rc)
        return rc;
    rc = WriteRecord(m_out, nType, nID, name, payload.data(), static_cast<long long>(payload.size()));
    if (rc)
        return Fail(rc, "the record is too large for its 32-bit length");
    m_keys.push_back({nType, nID});
    return kErrNone;
}

int CResourceCompiler::ReadPayload(uint32_t nType, int fRaw, const std::string& path,
                                   std::vector<unsigned char>& payload)
{
    const std::string full = path[0] == '/' ? path : m_strBase + path;
    std::vector<unsigned char> bytes;
    int rc = ReadWholeFile(full, bytes);
    if (rc)
        return Fail(rc, "cannot read " + full);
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
    PutLe32(payload, static_cast<uint32_t>(bytes.size()));
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    return kErrNone;
}

int CResourceCompiler::Fail(int nCode, const std::string& message)
{
    m_strError = m_nLine > 0 ? "line " + std::to_string(m_nLine) + ": " + message : message;
    return nCode;
}
