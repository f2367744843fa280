#pragma once
#include "net/CTCPSocket.h"
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One HTTP/1.x GET over one connection of the socket: the request is sent
// once the connection stands; the reply's head is read, then its body by
// announced length, by the total of a Content-Range, in chunked coding or
// until the server closes. The body goes to a file in the session's folder
// or stays in memory. The owner calls Process from its heartbeat and reads
// the outcome from the state; subclasses hear of the head, every piece of
// body and the end through HeaderCallback, StreamDataReceived and
// DownloadComplete.
class CHTTPSession : public CTCPSocket {
public:
    using CHeaderList = std::vector<std::string>;
    // A reply head larger than this is refused, as is a body kept in memory
    // larger than kMaxMemoryBody.
    static constexpr size_t kMaxHead = 64 * 1024;
    static constexpr uint64_t kMaxMemoryBody = uint64_t(64) << 20;

    CHTTPSession();
    ~CHTTPSession() override;

    // host[:port] (port 80 when missing, 443 with secure), the path exactly
    // as sent, and where the body goes (an empty file name keeps it in
    // memory). Answers the first failing code of the connection's start.
    int InitialiseNewSession(int32_t client, const gCString& hostAndPort, const gCString& path,
                             const gCString& folder, const gCString& fileName, uint32_t offset, int32_t secure = 0);
    // Builds the request into the send block.
    int InitialiseDownload(const gCString& path, const gCString& folder, const gCString& fileName, uint32_t offset);
    // The name with every '*', '?', '\', '/' and ':' made '_'; answers how many ':' there were.
    int64_t SetFileName(const gCString& name);
    // The request head as two lists, and as text appended to text.
    int GetHTTPClientHeaderInfo(CHeaderList& names, CHeaderList& values, uint64_t offset) const;
    static int ConvertHTTPHeaderInfoToString(const CHeaderList& names, const CHeaderList& values, std::string& text);
    // Splits a message head into its first line and its headers (names in
    // upper case, both trimmed): 0, or 1 when a line end is missing.
    static int HTTPHeaderConverter(const std::string& text, std::string& firstLine, CHeaderList& names,
                                   CHeaderList& values);

    int Process() override;
    int ConnectCallBackProc(uint32_t code, int32_t connected) override;
    int ReadCallBackProc(uint32_t code) override;
    int CloseCallBackProc(uint32_t code) override;

    virtual int HeaderCallback(const CHeaderList& names, const CHeaderList& values) { return 0; }
    virtual int StreamDataReceived();
    virtual int DownloadComplete();

    int WriteReceivedDataToFile(const char* data, size_t count);
    void CleanUpAfterOldSession();

    void SetReadUntilClose(int32_t untilClose) { m_fReadUntilClose = untilClose; }
    const std::string& Body() const { return m_mfBody; }
    const std::string& FileName() const { return m_sFileName; }
    const std::string& ContentType() const { return m_sContentType; }
    uint64_t BytesTransferred() const { return m_nBytesTransferred; }
    uint64_t ContentLength() const { return m_nContentLength; }
    uint64_t RangeFirst() const { return m_nRangeFirst; }
    uint64_t RangeLast() const { return m_nRangeLast; }
    int32_t Finished() const { return m_fFinished; }
    int32_t HeadersReceived() const { return m_fHeadersReceived; }
    int32_t IsDownloadComplete() const { return m_fDownloadComplete; }
    const std::string& Request() const { return m_mbSend; }

protected:
    int ClientHTTPParser();
    int ClientHTTPLineParser(const std::string& name, const std::string& value);
    // The path of the download file.
    std::string FilePath() const;

    std::string m_mfReceive;
    std::string m_mbSend;
    int32_t m_fFinished = 0;
    int32_t m_fServer = 0;
    int32_t m_fClient = 0;
    int32_t m_fReadUntilClose = 0;
    uint16_t m_nSessionPort = 0;
    std::string m_sFolder;
    std::string m_sHost;
    std::string m_sContentType;
    std::FILE* m_pFile = nullptr;
    uint64_t m_nRangeFirst = 0;
    uint64_t m_nRangeLast = 0;
    uint64_t m_nBytesTransferred = 0;
    uint64_t m_nContentLength = 0;
    int32_t m_fBodyMode = 0;
    std::string m_mfBody;
    std::string m_sHTTPVersion = "1.1";
    std::string m_sUserAgent;
    int32_t m_fHeadersReceived = 0;
    int32_t m_fDownloadComplete = 0;
    int32_t m_fChunked = 0;
    int32_t m_fLastChunk = 0;
    std::string m_sFileName;

private:
    int StreamPlainBody();
    int StreamPlainBody(const char* data, size_t count);

    // Body bytes of the chunk in hand, taken by StreamDataReceived without
    // passing through m_mfReceive.
    const char* m_pChunkBody = nullptr;
    size_t m_nChunkBody = 0;
    int StreamChunkedBody();
    void CloseFile();
};
