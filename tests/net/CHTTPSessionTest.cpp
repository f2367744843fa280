// The HTTP client session: its request, its reading of replies fed to it
// chunk by chunk, and whole exchanges with a scripted server and with
// lighttpd over TLS, on this machine only.
#include "base/ErrorCodes.h"
#include "net/CHTTPSession.h"
#include "net/NetPump.h"
#include "support/HttpsService.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// A session that counts its completions.
class CountingSession : public CHTTPSession {
public:
    // Counts the call and then hands on to the base, whose result is returned, so the session
    // under test goes through its own completion and the counter only watches.
    int DownloadComplete() override
    {
        ++completions;
        return CHTTPSession::DownloadComplete();
    }
    int completions = 0;
};

// Feeds the pieces, then the end of data, and delivers the close.
void Feed(CHTTPSession& session, const std::vector<std::string>& pieces, bool close = true)
{
    // Each piece is a call of its own, so where a test cuts a reply is where the session sees one
    // read end and the next begin.
    for (const std::string& piece : pieces)
        session.ReceiveChunk(piece.data(), piece.size());
    if (close) {
        // A null pointer with length 0 stands for the end of data. A test that passes close as
        // false sees the state before this point, and a later Feed(session, {}) supplies the end
        // alone.
        session.ReceiveChunk(nullptr, 0);
        session.Process();
    }
}

std::string FileText(const std::string& path)
{
    // Opened as binary so the bytes compare exactly. A file that cannot be opened gives an empty
    // string, so a missing file looks the same as an empty one here.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A server on 127.0.0.1 that answers one connection with the given pieces
// (after one read of the request) and then closes it.
class ScriptedServer {
public:
    explicit ScriptedServer(std::vector<std::string> pieces)
    {
        // The port is settled before the thread starts, so Port() can be used as soon as the
        // constructor returns.
        m_fd = ListenOnLoopback(m_nPort);
        EXPECT_GE(m_fd, 0);
        // The thread owns the pieces but reaches the sockets and the request through this, so the
        // object must not go away before the thread ends. The destructor's join sees to that.
        m_Thread = std::thread([this, pieces = std::move(pieces)] {
            const int peer = accept(m_fd, nullptr, nullptr);
            // This is the way out when no client ever connected: the destructor shuts the
            // listening socket down, accept fails and the thread ends.
            if (peer < 0)
                return;
            // One read takes the request (or a TLS client's first message).
            char buffer[4096];
            const ssize_t got = read(peer, buffer, sizeof buffer);
            // A failed read or an immediate close gives an empty request rather than a negative
            // length.
            m_sRequest.assign(buffer, got > 0 ? size_t(got) : 0);
            for (const std::string& piece : pieces) {
                (void)!write(peer, piece.data(), piece.size());
                // The pause makes it likely, though not certain, that the pieces reach the client
                // as separate reads.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // The close is the client's end of data. With no pieces at all it comes straight after
            // the request, which gives the case of a server that says nothing.
            close(peer);
        });
    }
    ~ScriptedServer()
    {
        // The order matters: the shutdown wakes a thread still blocked in accept, the join waits
        // until it has stopped using the descriptor, and only then is the descriptor closed.
        shutdown(m_fd, SHUT_RDWR);
        m_Thread.join();
        close(m_fd);
    }
    uint16_t Port() const { return m_nPort; }
    const std::string& Request() const { return m_sRequest; }

private:
    int m_fd = -1;
    uint16_t m_nPort = 0;
    std::string m_sRequest;
    std::thread m_Thread;
};

// The length of 5 fits "hello"; a test that sends "hel" after this head stops 2 bytes short.
const std::string kOkHead = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n";

} // namespace

TEST(CHTTPSessionTest, TheRequestAsksForThePathOnceAndClosesTheConnection)
{
    CHTTPSession session;
    // InitialiseDownload is given no server, hence the bare Host header, and an offset of 0 adds
    // no Range header.
    ASSERT_EQ(session.InitialiseDownload(S(u"/news?lang=EN"), gCString(), gCString(), 0), kErrNone);
    EXPECT_EQ(session.Request(), "GET /news?lang=EN HTTP/1.1\r\nHost:\r\nUser-Agent: Trevik HTTP\r\n"
                                 "Connection: close\r\nAccept-Encoding:\r\n\r\n");
    // An offset of 4096 asks for everything from that byte on: the range has no end, and it is the
    // last header before the blank line.
    ASSERT_EQ(session.InitialiseDownload(gCString(), gCString(), gCString(), 4096), kErrNone);
    EXPECT_EQ(session.Request().substr(0, 14), "GET  HTTP/1.1\r") << "an empty path leaves two blanks";
    EXPECT_NE(session.Request().find("\r\nRange: bytes=4096-\r\n\r\n"), std::string::npos);
    EXPECT_EQ(session.InitialiseDownload(S(u"/a\r\nX-Evil: 1"), gCString(), gCString(), 0), kErrBadParam)
        << "a line break in the path cannot add a header";
}

TEST(CHTTPSessionTest, FileNamesLoseTheCharactersThatWouldLeaveTheFolder)
{
    CHTTPSession session;
    // The result does not say whether the name was altered: the backslash below is replaced too,
    // yet that call answers 0. The two dots may stay, since without a separator behind them they
    // are only part of a name.
    EXPECT_EQ(session.SetFileName(S(u"a*b?c/d:e")), 1);
    EXPECT_EQ(session.FileName(), "a_b_c_d_e");
    EXPECT_EQ(session.SetFileName(S(u"..\\x")), 0);
    EXPECT_EQ(session.FileName(), ".._x");
}

TEST(CHTTPSessionTest, ABodyOfAnnouncedLengthCompletesOnceWhicheverWayItArrives)
{
    // The same reply comes as one piece, cut between head and body, and cut inside both the head
    // and the body. The last one also spells the header name in lower case, so the name must match
    // in any case.
    const std::vector<std::vector<std::string>> arrivals = {
        {kOkHead + "hello"},
        {kOkHead, "hello"},
        {"HTTP/1.1 200 OK\r\ncontent-length: 5\r\n", "\r\nhel", "lo"},
    };
    for (const auto& pieces : arrivals) {
        // Each arrival gets a folder of its own, so the file read at the end cannot be left over
        // from the arrival before.
        ScratchFolder folder;
        CountingSession session;
        ASSERT_EQ(session.InitialiseDownload(S(u"/f"), Text(folder.Path()), S(u"got.bin"), 0), kErrNone);
        Feed(session, pieces, false);
        EXPECT_EQ(session.completions, 1) << "complete as soon as the length is reached";
        // The end of data now reaches a session that is already complete; it must neither count a
        // second completion nor turn the state into an error.
        Feed(session, {});
        EXPECT_EQ(session.completions, 1);
        EXPECT_EQ(session.State(), CTCPSocket::eSocketComplete);
        EXPECT_EQ(FileText(folder / "got.bin"), "hello");
    }
}

TEST(CHTTPSessionTest, RepliesThatAreNotWholeOrNotGoodAreNeverComplete)
{
    // Two kinds of ending are kept apart. Replies with a refused status or without a usable head
    // end in eSocketFailed, while a good head whose body breaks off ends in eSocketError. The 404
    // announces 3 bytes and delivers all 3, so its status alone makes it fail.
    struct Case {
        const char* name;
        std::string reply;
        CTCPSocket::ESocketState state;
    } cases[] = {
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno!", CTCPSocket::eSocketFailed},
        {"cut short", kOkHead + "hel", CTCPSocket::eSocketError},
        {"no head", "HTTP/1.1 200 OK\r\nContent-Le", CTCPSocket::eSocketFailed},
        {"not HTTP", "SMTP ready\r\n\r\n", CTCPSocket::eSocketFailed},
        {"chunked, no last chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n",
         CTCPSocket::eSocketError},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        CountingSession session;
        ASSERT_EQ(session.InitialiseDownload(S(u"/f"), Text(folder.Path()), S(u"got.bin"), 0), kErrNone);
        Feed(session, {c.reply});
        EXPECT_EQ(session.State(), c.state) << c.name;
        EXPECT_EQ(session.completions, 0) << c.name;
        EXPECT_TRUE(session.Finished()) << c.name;
    }
    CHTTPSession notFound;
    ScratchFolder folder;
    notFound.InitialiseDownload(S(u"/f"), Text(folder.Path()), S(u"got.bin"), 0);
    // No close is fed here. A 404 reads eSocketError as soon as its head is in, and eSocketFailed
    // once the close has been delivered, as in the table above.
    Feed(notFound, {"HTTP/1.1 404 Not Found\r\n\r\n"}, false);
    EXPECT_EQ(notFound.State(), CTCPSocket::eSocketError) << "at once";
    EXPECT_NE(access((folder / "got.bin").c_str(), F_OK), 0) << "no file for an error";
}

TEST(CHTTPSessionTest, APartialReplyKeepsItsRangeAndItsTotal)
{
    CHTTPSession session;
    session.InitialiseDownload(S(u"/f"), gCString(), gCString(), 100);
    // The part is whole, since 100-199 is 100 bytes and 100 bytes follow. ContentLength is the
    // figure after the slash, 1000, and completion is measured against that, so the session still
    // ends in an error.
    Feed(session, {"HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 100-199/1000\r\n\r\n" + std::string(100, 'r')});
    EXPECT_EQ(session.RangeFirst(), 100u);
    EXPECT_EQ(session.RangeLast(), 199u);
    EXPECT_EQ(session.ContentLength(), 1000u);
    EXPECT_EQ(session.State(), CTCPSocket::eSocketError) << "100 of 1000 bytes";
}

TEST(CHTTPSessionTest, AChunkedBodySplitAnywhereEndsAtItsLastChunk)
{
    // The text after the semicolon is a chunk extension, which must be skipped without spoiling
    // the size of 5.
    const std::string reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;ext=1\r\nhello\r\n0\r\n\r\n";
    // Both settings of SetReadUntilClose must give the same result: the last chunk ends the body
    // even when the session was told to read until the close.
    for (int untilClose = 0; untilClose < 2; ++untilClose)
        for (size_t split = 1; split < reply.size(); ++split) {
            // The split runs from 1 to one less than the length, so neither piece is empty. Every
            // cut is tried, including those inside a size line and between a carriage return and
            // its line feed.
            CountingSession session;
            session.InitialiseDownload(S(u"/f"), gCString(), gCString(), 0);
            session.SetReadUntilClose(untilClose);
            Feed(session, {reply.substr(0, split), reply.substr(split)}, false);
            EXPECT_EQ(session.completions, 1) << "split at " << split;
            Feed(session, {});
            EXPECT_EQ(session.Body(), "hello") << "split at " << split;
            // The count takes in the line break after each chunk's data but not the size lines, so
            // it is larger than the 5 bytes of the body.
            EXPECT_EQ(session.BytesTransferred(), 9u) << "5 + 2, then 0 + 2";
            EXPECT_EQ(session.State(), CTCPSocket::eSocketComplete);
            EXPECT_EQ(session.completions, 1);
        }
}

TEST(CHTTPSessionTest, AHeadThatNeverEndsIsRefused)
{
    CHTTPSession session;
    session.InitialiseDownload(S(u"/f"), gCString(), gCString(), 0);
    // The loop adds whole header lines until the limit is passed and never a blank line, so
    // nothing in this text can end the head.
    std::string head = "HTTP/1.1 200 OK\r\n";
    while (head.size() <= CHTTPSession::kMaxHead)
        head += "X-Filler: " + std::string(100, 'f') + "\r\n";
    std::vector<std::string> pieces;
    for (size_t at = 0; at < head.size(); at += 1000)
        pieces.push_back(head.substr(at, 1000));
    // The head arrives 1000 bytes at a time, so the limit has to hold for the sum of the pieces.
    // No end of data follows: the session must give up by itself.
    Feed(session, pieces, false);
    EXPECT_EQ(session.State(), CTCPSocket::eSocketError);
    EXPECT_TRUE(session.Finished());
}

TEST(CHTTPSessionTest, AScriptedServersChunkedAndBrokenRepliesOverARealConnection)
{
    // The first reply is cut between a chunk's data and its line break. The second delivers 3 of
    // 10 bytes, which stay readable in Body() although the state is an error.
    struct Case {
        std::vector<std::string> pieces;
        CTCPSocket::ESocketState state;
        std::string body;
    } cases[] = {
        {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc", "\r\n4\r\ndefg\r\n", "0\r\n\r\n"},
         CTCPSocket::eSocketComplete, "abcdefg"},
        {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"}, CTCPSocket::eSocketError, "abc"},
        {{"HTTP/1.1 500 Oops\r\n\r\n"}, CTCPSocket::eSocketFailed, ""},
        {{}, CTCPSocket::eSocketFailed, ""},
    };
    for (const Case& c : cases) {
        // Declared before the session, the server is destroyed after it.
        ScriptedServer server(c.pieces);
        CHTTPSession session;
        ASSERT_EQ(session.InitialiseNewSession(1, Text("127.0.0.1:" + std::to_string(server.Port())), S(u"/file"),
                                               gCString(), gCString(), 0),
                  kErrNone);
        // Being finished is not enough to stop: a refused status reads eSocketError until the
        // close is delivered and eSocketFailed afterwards, so the wait also asks for the socket to
        // be closed.
        ASSERT_TRUE(PumpUntil([&] { session.Process(); },
                              [&] { return session.State() != CTCPSocket::eSocketConnecting && session.Finished() &&
                                           !session.IsOpen(); }));
        EXPECT_EQ(session.State(), c.state);
        EXPECT_EQ(session.Body(), c.body);
    }
}

class HttpsSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Service.Start()) << m_Service.Error();
        // The session takes its trusted authority from this variable, so it has to be set before a
        // test fetches anything.
        setenv("PICTOVA_TLS_CA_FILE", m_Service.CAFile().c_str(), 1);
    }
    void TearDown() override { unsetenv("PICTOVA_TLS_CA_FILE"); }
    // Fetches the path from host (with the service's port) over TLS.
    CTCPSocket::ESocketState Fetch(const std::string& host, const std::string& path, std::string& body)
    {
        // The final argument, 1, asks for TLS. Body and state are copied out because the session
        // ends with this call, and body is overwritten even when the fetch fails.
        CHTTPSession session;
        EXPECT_EQ(session.InitialiseNewSession(1, Text(host + ":" + std::to_string(m_Service.Port())), Text(path),
                                               gCString(), gCString(), 0, 1),
                  kErrNone);
        EXPECT_TRUE(PumpUntil([&] { session.Process(); }, [&] { return session.Finished() && !session.IsOpen(); }));
        body = session.Body();
        return session.State();
    }
    HttpsService m_Service;
};

TEST_F(HttpsSessionTest, AFileComesOverTLSFromATrustedServerNamedInItsCertificate)
{
    // The pattern shows lost or swapped blocks. i * 7 alone repeats every 256 bytes, and i >> 9
    // shifts it by one every 512: byte 0 is 0, while byte 512 is 3584 + 1, which is 1 in its low
    // eight bits.
    std::string bytes(300000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + (i >> 9));
    m_Service.Serve("big.bin", bytes);
    std::string body;
    EXPECT_EQ(Fetch("localhost", "/big.bin", body), CTCPSocket::eSocketComplete);
    // Compared inside EXPECT_TRUE so that a mismatch prints the size and not 300000 bytes of
    // binary data.
    EXPECT_TRUE(body == bytes) << body.size() << " bytes";
    EXPECT_EQ(Fetch("localhost", "/missing", body), CTCPSocket::eSocketFailed) << "404";
}

TEST_F(HttpsSessionTest, AServerIsNotBelievedUnderAnotherNameOrWithoutTrust)
{
    m_Service.Serve("f", "secret");
    std::string body;
    // The authority is trusted and the server is the same one, so only the name asked for can make
    // this fetch fail.
    EXPECT_EQ(Fetch("127.0.0.1", "/f", body), CTCPSocket::eSocketFailed) << "the certificate names localhost only";
    EXPECT_TRUE(body.empty());
    // Now the name is right and only the trust is missing. TearDown removes this value as well.
    setenv("PICTOVA_TLS_CA_FILE", "/nonexistent/ca.pem", 1);
    EXPECT_EQ(Fetch("localhost", "/f", body), CTCPSocket::eSocketFailed);
    EXPECT_TRUE(body.empty());
}

TEST(CHTTPSessionPlainTest, APlainServerIsNotBelievedWhenTLSIsAskedFor)
{
    // The server reads the client's first TLS message and answers it in plain HTTP, which is no
    // TLS reply. None of that text may turn up as a body.
    ScriptedServer plain({"HTTP/1.0 200 OK\r\n\r\nnewer"});
    CHTTPSession session;
    ASSERT_EQ(session.InitialiseNewSession(1, Text("localhost:" + std::to_string(plain.Port())), S(u"/"), gCString(),
                                           gCString(), 0, 1),
              kErrNone);
    ASSERT_TRUE(PumpUntil([&] { session.Process(); }, [&] { return session.Finished() && !session.IsOpen(); }));
    EXPECT_EQ(session.State(), CTCPSocket::eSocketFailed);
    EXPECT_TRUE(session.Body().empty());
}
