/*
 * Runs an HTTP download on top of CTCPSocket. InitialiseNewSession builds the whole request in
 * m_mbSend and starts the connection, Process sends it once the socket is connected, and
 * ReadCallBackProc passes the arriving bytes to the header parser and then to the body. When the
 * connection closes, CloseCallBackProc decides whether the body came whole. m_fFinished marks the
 * end of the exchange, after which no request is sent and arriving data is dropped.
 */
#include "net/CHTTPSession.h"
#include "base/ErrorCodes.h"
#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr const char* kDefaultUserAgent = "Trevik HTTP";
constexpr uint16_t kPortHTTP = 80, kPortHTTPS = 443;

bool HasLineBreakOrControl(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

} // namespace

CHTTPSession::CHTTPSession() = default;

CHTTPSession::~CHTTPSession()
{
    CloseFile();
}

void CHTTPSession::CloseFile()
{
    if (m_pFile)
        std::fclose(m_pFile);
    m_pFile = nullptr;
}

int CHTTPSession::InitialiseNewSession(int32_t client, const gCString& hostAndPort, const gCString& path,
                                       const gCString& folder, const gCString& fileName, uint32_t offset,
                                       int32_t secure)
{
    m_fServer = client == 0;
    m_fClient = client;
    // A client value of 0 makes this a server session, which needs no host, request or connection.
    if (!client)
        return kErrNone;
    gCString host;
    uint16_t port = 0;
    SplitIPPort(hostAndPort, host, port);
    // A port of 0 stands for none given and takes the default: 443 when secure, else 80.
    if (port == 0)
        port = secure ? kPortHTTPS : kPortHTTP;
    m_sHost = host.Utf8();
    if (m_sHost.empty() || HasLineBreakOrControl(m_sHost))
        return kErrBadParam;
    if (secure)
        UseTLS(m_sHost);
    m_nSessionPort = port;
    // The request is ready before a dotted address connects, which happens at once.
    if (int r = InitialiseDownload(path, folder, fileName, offset))
        return r;
    return ConnectToSocket(host, port);
}

int64_t CHTTPSession::SetFileName(const gCString& name)
{
    std::string text = name.Utf8();
    int64_t colons = 0;
    for (char& c : text) {
        if (c == ':')
            ++colons;
        if (c == '*' || c == '?' || c == '\\' || c == '/' || c == ':')
            c = '_';
    }
    m_sFileName = text;
    return colons;
}

int CHTTPSession::GetHTTPClientHeaderInfo(CHeaderList& names, CHeaderList& values, uint64_t offset) const
{
    // The first entry is no header but the end of the request line that InitialiseDownload begins
    // with "GET <path> ". Its value is empty, so nothing follows the version. The other names
    // carry their own colon.
    names = {"HTTP/" + m_sHTTPVersion, "Host:", "User-Agent:", "Connection:", "Accept-Encoding:"};
    values = {"", m_sHost, m_sUserAgent, "close", ""};
    if (offset) {
        names.push_back("Range:");
        // Asks for the rest of the file: an offset of 500 gives "bytes=500-".
        values.push_back("bytes=" + std::to_string(offset) + "-");
    }
    return kErrNone;
}

int CHTTPSession::ConvertHTTPHeaderInfoToString(const CHeaderList& names, const CHeaderList& values,
                                                std::string& text)
{
    // Names and values are paired by index, so lists of different lengths are refused before any
    // text is added.
    if (names.size() != values.size())
        return kErrGeneric;
    for (size_t i = 0; i < names.size(); ++i) {
        text += names[i];
        if (!values[i].empty())
            text += ' ' + values[i];
        text += "\r\n";
    }
    // The empty line ends the request's head.
    text += "\r\n";
    return kErrNone;
}

int CHTTPSession::InitialiseDownload(const gCString& path, const gCString& folder, const gCString& fileName,
                                     uint32_t offset)
{
    SetFileName(fileName);
    m_sFolder = folder.Utf8();
    m_fDownloadComplete = 0;
    if (m_sUserAgent.empty())
        m_sUserAgent = kDefaultUserAgent;
    const std::string target = path.Utf8();
    // A line break in the path would let it add headers of its own.
    if (HasLineBreakOrControl(target))
        return kErrBadParam;
    std::string text = "GET " + target + " ";
    CHeaderList names, values;
    if (int r = GetHTTPClientHeaderInfo(names, values, offset))
        return r;
    if (int r = ConvertHTTPHeaderInfoToString(names, values, text))
        return r;
    // The request waits here until Process finds the socket connected.
    m_mbSend = text;
    m_fServer = 0;
    m_fClient = 1;
    return kErrNone;
}

int CHTTPSession::Process()
{
    if (int r = CTCPSocket::Process())
        return r;
    // The request is cleared once sent, so later calls do not send it again. After
    // kErrNetworkNonFatal it is kept and the next call tries again; other errors end the exchange,
    // though Process still returns kErrNone.
    if (m_fConnected && !m_fFinished && !m_mbSend.empty()) {
        const int r = SendData(uint32_t(m_mbSend.size()), m_mbSend.data());
        if (r == kErrNone)
            m_mbSend.clear();
        else if (r != kErrNetworkNonFatal)
            m_fFinished = 1;
    }
    return kErrNone;
}

void CHTTPSession::CleanUpAfterOldSession()
{
    CloseConnection();
    m_fFinished = 1;
}

int CHTTPSession::ConnectCallBackProc(uint32_t, int32_t)
{
    // Only a failure matters here, as a successful connection is picked up by Process.
    if (State() == eSocketFailed)
        m_fFinished = 1;
    return kErrNone;
}

int CHTTPSession::ReadCallBackProc(uint32_t)
{
    // Goes in as the most to read and comes back as the number of bytes that data points to.
    uint32_t count = uint32_t(kMaxChunk);
    const char* data = nullptr;
    if (int r = ReadData(count, data))
        return r;
    // Once the exchange is over, or its head asked for no body, nothing more is taken.
    if (m_fFinished || (m_fHeadersReceived && !m_fBodyMode))
        return kErrNone;
    // A plain body goes from the chunk straight to its file.
    if (m_fBodyMode && !m_fChunked && m_mfReceive.empty()) {
        // The chunk is lent to StreamDataReceived for this one call and the pointer is cleared
        // afterwards, since the data belongs to the socket. This path needs an empty m_mfReceive:
        // bytes left there came earlier and have to be written first.
        m_pChunkBody = data;
        m_nChunkBody = count;
        const int r = StreamDataReceived();
        m_pChunkBody = nullptr;
        m_nChunkBody = 0;
        return r;
    }
    m_mfReceive.append(data, count);
    if (m_fBodyMode)
        return StreamDataReceived();
    // The head may arrive in several pieces, so the parser runs on all that has been gathered so
    // far.
    const int r = ClientHTTPParser();
    if (r)
        m_fFinished = 1;
    return r;
}

int CHTTPSession::WriteReceivedDataToFile(const char* data, size_t count)
{
    if (m_pFile)
        return std::fwrite(data, 1, count, m_pFile) == count ? int(kErrNone) : int(kErrFileReadWrite);
    // Without an open file the body is kept in memory, and a piece that would pass kMaxMemoryBody
    // is refused whole.
    if (m_mfBody.size() + count > kMaxMemoryBody)
        return kErrOutOfRange;
    m_mfBody.append(data, count);
    return kErrNone;
}

std::string CHTTPSession::FilePath() const
{
    return m_sFolder.empty() ? m_sFileName : m_sFolder + "/" + m_sFileName;
}

int CHTTPSession::DownloadComplete()
{
    // Closing comes first, so the buffered data is written out before the flag reports the
    // download as complete.
    CloseFile();
    m_fFinished = 1;
    m_fDownloadComplete = 1;
    return kErrNone;
}

int CHTTPSession::CloseCallBackProc(uint32_t)
{
    m_fFinished = 1;
    // A close before the end of the headers counts as a failed connection, not as a broken
    // download.
    if (!m_fHeadersReceived) {
        ChangeState(eSocketFailed);
        return kErrNone;
    }
    CloseFile();
    // A body shorter than announced, or a chunked one without its last
    // chunk, broke off: never reported as complete.
    const bool cutShort = m_fChunked ? !m_fLastChunk : m_nBytesTransferred < m_nContentLength;
    // With 900 of 1000 announced bytes the state becomes eSocketError and DownloadComplete is not
    // called.
    if (cutShort) {
        ChangeState(eSocketError);
        return kErrNone;
    }
    // For such a body the close itself is the end mark, so completion is reported here.
    if (m_fReadUntilClose) {
        if (!m_fDownloadComplete)
            (void)DownloadComplete();
        ChangeState(eSocketComplete);
        return kErrNone;
    }
    ChangeState(eSocketComplete);
    // The flag keeps a download that was already reported from being completed twice.
    if (m_fClient && !m_fDownloadComplete)
        if (int r = DownloadComplete())
            std::fprintf(stderr, "Download finished callback failed. (%d)\n", r);
    return kErrNone;
}
