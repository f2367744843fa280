// The serving side of the HTTP session: one GET request per accepted
// connection, answered from the body in memory or a file under one folder.
#include "net/CHTTPSession.h"
#include "net/NetText.h"
#include "base/ErrorCodes.h"
#include "base/HexDigit.h"
#include <algorithm>
#include <charconv>
#include <sys/stat.h>

using nettext::SplitAt;
using nettext::Trimmed;
using nettext::Upper;

namespace {

constexpr const char* kServerName = "Trevik HTTP";

// A position of a range: its digits, or missing (false) when empty or no number.
bool RangeNumber(const std::string& text, uint64_t& value)
{
    const std::string trimmed = Trimmed(text);
    const char* end = trimmed.data() + trimmed.size();
    const auto [last, ec] = std::from_chars(trimmed.data(), end, value);
    return ec == std::errc() && last == end && !trimmed.empty();
}

// A relative path that stays under the folder it is taken from: no empty,
// "." or ".." part, no NUL, not absolute.
bool StaysUnderRoot(const std::string& name)
{
    if (name.empty() || name.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == name.size())
            return true;
        start = end + 1;
    }
}

} // namespace

int CHTTPSession::Serve(uint16_t port, int fAllInterfaces)
{
    m_fServer = 1;
    m_fClient = 0;
    return ListenOn(port, fAllInterfaces);
}

void CHTTPSession::BecomeServer()
{
    m_fHeadersReceived = 0;
    m_fServer = 1;
    m_fClient = 0;
}

std::unique_ptr<CTCPSocket> CHTTPSession::NewInstance()
{
    return std::make_unique<CHTTPSession>();
}

int CHTTPSession::AcceptCallBackProc(std::unique_ptr<CTCPSocket> socket)
{
    std::unique_ptr<CHTTPSession> session(dynamic_cast<CHTTPSession*>(socket.get()));
    if (!session)
        return kErrNone;
    socket.release();
    session->BecomeServer();
    session->m_sServedRoot = m_sServedRoot;
    session->m_mfBody = m_mfBody;
    m_aServed.push_back(std::move(session));
    return kErrNone;
}

void CHTTPSession::ProcessServed()
{
    for (auto& session : m_aServed)
        session->Process();
    m_aServed.erase(std::remove_if(m_aServed.begin(), m_aServed.end(), [](const auto& s) { return !s->IsOpen(); }),
                    m_aServed.end());
}

// The head first, then one piece of content at a time, each once the peer
// has taken the one before; the connection ends with the answer.
void CHTTPSession::ServerProcess()
{
    if (!m_fConnected || !IsOpen() || !m_fBodyMode || PendingOutput() > 0)
        return;
    if (m_mbSend.empty() && m_fFinished) {
        CloseConnection();
        return;
    }
    if (!m_mbSend.empty()) {
        if (SendData(uint32_t(m_mbSend.size()), m_mbSend.data()) != kErrNone)
            return;
        m_mbSend.clear();
    }
    if (!m_fFinished && ServerSendData() != kErrNone)
        CloseConnection();
}

int CHTTPSession::ServerRequestReceived(const char* data, size_t count)
{
    if (m_fHeadersReceived)
        return kErrNone;
    m_mfReceive.append(data, count);
    return ServerHTTPParser();
}

int CHTTPSession::ServerHTTPParser()
{
    const std::string text = m_mfReceive.substr(0, m_mfReceive.find('\0'));
    if (text.find("\r\n\r\n") == std::string::npos && text.find("\n\n") == std::string::npos)
        return m_mfReceive.size() > kMaxHead ? kErrOutOfRange : kErrNone;
    if (text.size() > kMaxHead)
        return kErrOutOfRange;
    m_fHeadersReceived = 1;
    m_mfReceive.clear();
    std::string line;
    CHeaderList names, values;
    if (int r = HTTPHeaderConverter(text, line, names, values))
        return r;
    if (line.compare(0, 4, "GET ") != 0)
        return kErrGeneric;
    // The request line: GET, the path, and the version behind the last blank.
    const std::string rest = line.substr(4);
    const size_t version = rest.rfind(" HTTP/");
    if (version == std::string::npos)
        return kErrGeneric;
    m_sFileName = rest.compare(0, 1, "/") == 0 ? rest.substr(1, version - 1) : rest.substr(0, version);
    ServerConvertHTTPStringToPath(m_sFileName);
    for (size_t i = 0; i < names.size(); ++i)
        ServerHTTPLineParser(names[i], values[i]);
    return ServerInitiateDataSend();
}

int CHTTPSession::ServerHTTPLineParser(const std::string& name, const std::string& value)
{
    if (name == "RANGE") {
        std::string unit, rest, first, last;
        SplitAt(value, '=', unit, rest);
        if (Upper(Trimmed(unit)) != "BYTES")
            return kErrNone;
        SplitAt(rest, '-', first, last);
        // One range of first-last, first- (to the end) or -count (the last
        // count bytes); anything else (several ranges) is answered whole.
        const bool hasFirst = RangeNumber(first, m_nRangeFirst);
        const bool hasLast = RangeNumber(last, m_nRangeLast);
        const bool valid = (hasFirst || Trimmed(first).empty()) && (hasLast || Trimmed(last).empty());
        m_fRange = valid && (hasFirst || hasLast);
        m_fRangeToEnd = !hasLast;
        m_fRangeSuffix = !hasFirst;
    } else if (name == "USER-AGENT") {
        m_sUserAgent = value;
    }
    return kErrNone;
}

void CHTTPSession::ServerConvertHTTPStringToPath(std::string& path)
{
    std::string out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size();) {
        const int high = i + 2 < path.size() && path[i] == '%' ? HexDigitValue((unsigned char)path[i + 1]) : -1;
        const int low = high >= 0 ? HexDigitValue((unsigned char)path[i + 2]) : -1;
        if (low >= 0) {
            // The decoded byte stands where the escape ended and is looked at
            // again, so that a decoded '%' may start a further escape.
            path[i + 2] = char(high * 16 + low);
            i += 2;
            continue;
        }
        out.push_back(path[i++]);
    }
    path = out;
}

bool CHTTPSession::IsText(const std::string& name)
{
    if (name.empty())
        return true;
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size())
        return false;
    const std::string extension = Upper(name.substr(dot + 1));
    return extension == "HTML" || extension == "HTM" || extension == "TXT";
}

int CHTTPSession::OpenServedFile(uint64_t& size)
{
    CloseFile();
    if (!StaysUnderRoot(m_sFileName))
        return kErrInvalidFile;
    m_pFile = std::fopen((m_sServedRoot + "/" + m_sFileName).c_str(), "rb");
    struct stat info;
    if (!m_pFile || fstat(fileno(m_pFile), &info) != 0 || !S_ISREG(info.st_mode)) {
        CloseFile();
        return kErrInvalidFile;
    }
    size = uint64_t(info.st_size);
    return kErrNone;
}

int CHTTPSession::ServerInitiateDataSend()
{
    uint64_t size = m_mfBody.size();
    if (!m_sServedRoot.empty()) {
        if (int r = OpenServedFile(size))
            return r;
    } else if (m_mfBody.empty()) {
        return kErrInvalidFile;
    }
    m_fBodyMode = 1;
    m_nContentLength = size;
    m_nStatus = 200;
    m_nServeEnd = size;
    if (m_fRange && m_fRangeSuffix) {
        m_nRangeFirst = size - std::min(m_nRangeLast, size);
        m_fRangeToEnd = 1;
        m_fRange = m_nRangeLast > 0;
    }
    if (m_fRange) {
        const uint64_t last = m_fRangeToEnd ? size - 1 : std::min(m_nRangeLast, size - 1);
        if (m_nRangeFirst >= size || m_nRangeFirst > last) {
            m_nStatus = 416;
            m_nServeEnd = m_nRangeFirst = 0;
        } else {
            m_nStatus = 206;
            m_nRangeLast = last;
            m_nServeEnd = last + 1;
        }
    } else {
        m_nRangeFirst = 0;
    }
    m_nBytesTransferred = m_nRangeFirst;
    CHeaderList names, values;
    std::string head;
    if (int r = GetHTTPServerHeaderInfo(names, values, IsText(m_sFileName), size))
        return r;
    if (int r = ConvertHTTPHeaderInfoToString(names, values, head))
        return r;
    m_mbSend = head;
    m_fFinished = m_nBytesTransferred >= m_nServeEnd;
    return kErrNone;
}

int CHTTPSession::GetHTTPServerHeaderInfo(CHeaderList& names, CHeaderList& values, bool text, uint64_t total) const
{
    const char* status = m_nStatus == 206 ? " 206 Partial Content"
                         : m_nStatus == 416 ? " 416 Range Not Satisfiable"
                                            : " 200 OK";
    names = {"HTTP/" + m_sHTTPVersion + status, "Server:", "Content-Type:", "Content-Length:"};
    values = {"", kServerName, text ? "text/html" : "application/binary",
              std::to_string(m_nServeEnd - m_nRangeFirst)};
    if (m_nStatus == 206) {
        names.push_back("Content-Range:");
        values.push_back("bytes " + std::to_string(m_nRangeFirst) + "-" + std::to_string(m_nRangeLast) + "/" +
                         std::to_string(total));
    } else if (m_nStatus == 416) {
        names.push_back("Content-Range:");
        values.push_back("bytes */" + std::to_string(total));
    }
    return kErrNone;
}

int CHTTPSession::ServerSendData()
{
    const uint64_t piece = std::min<uint64_t>(m_nServeEnd - m_nBytesTransferred, kMaxChunk);
    if (m_pFile) {
        m_mbSend.resize(size_t(piece));
        if (fseeko(m_pFile, off_t(m_nBytesTransferred), SEEK_SET) != 0 ||
            std::fread(m_mbSend.data(), 1, size_t(piece), m_pFile) != piece)
            return kErrFileReadWrite;
    } else {
        if (m_nServeEnd > m_mfBody.size())
            return kErrInvalidFile;
        m_mbSend.assign(m_mfBody, size_t(m_nBytesTransferred), size_t(piece));
    }
    m_nBytesTransferred += piece;
    if (m_nBytesTransferred >= m_nServeEnd) {
        m_fFinished = 1;
        CloseFile();
    }
    return kErrNone;
}
