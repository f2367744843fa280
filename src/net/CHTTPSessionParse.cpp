// Reading the reply: its head, its headers and its body (plain or chunked).
#include "net/CHTTPSession.h"
#include "net/NetText.h"
#include "base/ErrorCodes.h"
#include <algorithm>
#include <cctype>
#include <charconv>

using nettext::Trimmed;
using nettext::Upper;
using nettext::SplitAt;

namespace {

// A chunk-size line longer than this is not one.
constexpr size_t kMaxChunkSizeLine = 1024;

// The leading integer of a text, as the string type reads it (0 without digits).
uint64_t NumberOf(const std::string& text)
{
    const std::string trimmed = Trimmed(text);
    uint64_t value = 0;
    std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    return value;
}

// Splits at the first separator; without one, all is left.

} // namespace

int CHTTPSession::HTTPHeaderConverter(const std::string& text, std::string& firstLine, CHeaderList& names,
                                      CHeaderList& values)
{
    size_t end = text.find("\r\n");
    if (end == std::string::npos)
        return kErrGeneric;
    firstLine = text.substr(0, end);
    for (;;) {
        const size_t next = text.find("\r\n", end + 2);
        if (next == std::string::npos)
            return kErrGeneric;
        if (next == end + 2)
            return kErrNone;
        std::string name, value;
        SplitAt(text.substr(end + 2, next - end - 2), ':', name, value);
        names.push_back(Upper(Trimmed(name)));
        values.push_back(Trimmed(value));
        end = next;
    }
}

int CHTTPSession::ClientHTTPLineParser(const std::string& name, const std::string& value)
{
    if (name == "CONTENT-TYPE") {
        m_sContentType = value;
    } else if (name == "CONTENT-LENGTH") {
        if (m_nContentLength == 0)
            m_nContentLength = NumberOf(value);
    } else if (name == "CONTENT-RANGE") {
        std::string unit, rest;
        SplitAt(value, ' ', unit, rest);
        if (Upper(unit) != "BYTES")
            SplitAt(value, '=', unit, rest);
        std::string range, total, first, last;
        if (Upper(unit) == "BYTES") {
            SplitAt(rest, '/', range, total);
            SplitAt(range, '-', first, last);
        }
        m_nRangeFirst = NumberOf(first);
        m_nRangeLast = NumberOf(last);
        m_nContentLength = NumberOf(total);
    } else if (name == "TRANSFER-ENCODING") {
        if (Upper(value) == "CHUNKED")
            m_fChunked = 1;
    }
    return kErrNone;
}

int CHTTPSession::ClientHTTPParser()
{
    const size_t headEnd = m_mfReceive.find("\r\n\r\n");
    if (headEnd == std::string::npos || headEnd == 0) {
        if (m_mfReceive.size() <= kMaxHead)
            return kErrNone;
        // A head that never ends is not waited for without limit.
        ChangeState(eSocketError);
        m_fFinished = 1;
        CloseConnection();
        return kErrNone;
    }
    if (headEnd + 4 > kMaxHead) {
        ChangeState(eSocketError);
        m_fFinished = 1;
        CloseConnection();
        return kErrNone;
    }
    std::string firstLine;
    CHeaderList names, values;
    if (int r = HTTPHeaderConverter(m_mfReceive.substr(0, headEnd + 4), firstLine, names, values))
        return r;
    if (firstLine.compare(0, 4, "HTTP") != 0)
        return kErrGeneric;
    std::string version, rest, code, reason;
    SplitAt(firstLine, ' ', version, rest);
    SplitAt(rest, ' ', code, reason);
    const uint64_t status = NumberOf(code);
    if (code.empty() || (status != 200 && status != 206)) {
        ChangeState(eSocketError);
        m_fFinished = 1;
    }
    for (size_t i = 0; i < names.size(); ++i)
        ClientHTTPLineParser(names[i], values[i]);
    if (State() == eSocketError)
        return kErrNone;
    m_fHeadersReceived = 1;
    if (HeaderCallback(names, values)) {
        m_fFinished = 1;
        return kErrNone;
    }
    if (!m_fReadUntilClose && m_nContentLength == 0 && !m_fChunked)
        return kErrNone;
    if (!m_sFileName.empty() && !m_pFile) {
        m_pFile = std::fopen(FilePath().c_str(), "wb");
        if (!m_pFile)
            return kErrFileReadWrite;
    }
    m_fBodyMode = 1;
    m_mfReceive.erase(0, headEnd + 4);
    return m_mfReceive.empty() ? int(kErrNone) : StreamDataReceived();
}

int CHTTPSession::StreamDataReceived()
{
    if (m_nChunkBody) {
        const size_t count = m_nChunkBody;
        m_nChunkBody = 0;
        return StreamPlainBody(m_pChunkBody, count);
    }
    if (m_mfReceive.empty())
        return kErrNone;
    return m_fChunked ? StreamChunkedBody() : StreamPlainBody();
}

int CHTTPSession::StreamPlainBody()
{
    const std::string pending = std::move(m_mfReceive);
    m_mfReceive.clear();
    return StreamPlainBody(pending.data(), pending.size());
}

int CHTTPSession::StreamPlainBody(const char* data, size_t count)
{
    if (int r = WriteReceivedDataToFile(data, count)) {
        ChangeState(eSocketError);
        CleanUpAfterOldSession();
        return r;
    }
    m_nBytesTransferred += count;
    if (m_nBytesTransferred >= m_nContentLength && !m_fReadUntilClose && !m_fDownloadComplete)
        return DownloadComplete();
    return kErrNone;
}

int CHTTPSession::StreamChunkedBody()
{
    size_t at = 0;
    while (!m_fLastChunk && at < m_mfReceive.size()) {
        const size_t lineEnd = m_mfReceive.find("\r\n", at);
        if (lineEnd == std::string::npos) {
            if (m_mfReceive.size() - at <= kMaxChunkSizeLine)
                break;
            ChangeState(eSocketError);
            CleanUpAfterOldSession();
            return kErrFileReadWrite;
        }
        const std::string line = Trimmed(m_mfReceive.substr(at, lineEnd - at));
        size_t digits = 0;
        while (digits < line.size() && digits < 8 && std::isxdigit((unsigned char)line[digits]))
            ++digits;
        uint64_t size = 0;
        std::from_chars(line.data(), line.data() + digits, size, 16);
        const size_t dataStart = lineEnd + 2;
        if (m_mfReceive.size() - dataStart < size + 2)
            break;
        if (int r = WriteReceivedDataToFile(m_mfReceive.data() + dataStart, size_t(size))) {
            ChangeState(eSocketError);
            CleanUpAfterOldSession();
            return r;
        }
        m_nBytesTransferred += size + 2;
        at = dataStart + size_t(size) + 2;
        m_fLastChunk = size == 0;
    }
    m_mfReceive.erase(0, at);
    if (m_fLastChunk) {
        // The last chunk ends the body; trailers that follow are not read.
        m_mfReceive.clear();
        if (!m_fDownloadComplete)
            return DownloadComplete();
    }
    return kErrNone;
}
