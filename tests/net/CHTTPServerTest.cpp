// The HTTP session serving: requests from curl on 127.0.0.1 answered from a
// body in memory or from files under one folder.
#include "net/CHTTPSession.h"
#include "net/NetPump.h"
#include "support/ChildProcess.h"
#include "support/ProgramOnPath.h"
#include "support/ScratchFolder.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace std::chrono_literals;

// A missing file gives an empty string, which is what a refused request leaves behind when curl
// has written nothing.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// With i * 31 alone the bytes would repeat every 256, and a range sent from the wrong offset could
// look right. The term i / 251 shifts them: byte 0 is 0, but byte 256 is 7936 + 1, which is 1
// modulo 256.
std::string Content(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char(i * 31 + i / 251);
    return bytes;
}

// An exit code of -1 means that curl did not start or did not end by itself.
struct SAnswer {
    int curlExit = -1;
    std::string head, body;
};

class HTTPServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OnPath("curl")) << "curl is missing: run scripts/setup";
        // Port 0 lets the system choose a free port, so the tests need no fixed one; Port() tells
        // which it was.
        ASSERT_EQ(m_Server.Serve(0), 0);
        ASSERT_NE(m_Server.Port(), 0);
    }
    // Asks with curl (its extra arguments, then the path as is), serving
    // until it ends.
    SAnswer Ask(const std::string& path, const std::vector<std::string>& extra = {})
    {
        // By default curl folds "/../" out of a path before sending it, so --path-as-is is needed
        // for the server to see it. The time limit ends a request that the server never answers.
        std::vector<std::string> args = {"curl", "-s", "--path-as-is", "--max-time", "30", "-D", m_Folder / "head",
                                         "-o", m_Folder / "body"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("http://127.0.0.1:" + std::to_string(m_Server.Port()) + path);
        // Files from the request before must go, or a refused request would seem to have that
        // answer.
        std::remove((m_Folder / "head").c_str());
        std::remove((m_Folder / "body").c_str());
        ChildProcess curl;
        SAnswer answer;
        int status = 0;
        if (!curl.Start(args))
            return answer;
        // The server runs on this thread and moves only when Process() is called. Waiting for curl
        // without a time limit would stop both, so its exit is polled with a wait of zero.
        PumpUntil([&] { m_Server.Process(); }, [&] { return curl.WaitExit(0ms, &status); });
        answer.curlExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        answer.head = ReadFile(m_Folder / "head");
        answer.body = ReadFile(m_Folder / "body");
        return answer;
    }

    // Declared before the server and so destroyed after it: the folder is still there as long as
    // the server is.
    ScratchFolder m_Folder;
    CHTTPSession m_Server;
};

TEST_F(HTTPServerTest, BodyInMemoryWholeAndInRanges)
{
    const std::string content = Content(1000);
    // This body answers whatever path is asked for; the path only decides the content type.
    m_Server.SetServedBody(content);
    struct SCase {
        const char* path;
        std::vector<std::string> extra;
        std::string statusLine, contentType, length, range, body;
    };
    // An end past the content is cut back: 990-5000 gives the 10 bytes 990 to 999. "-300" asks for
    // the last 300, from 1000 - 300 = 700. A start at 1000 is already past the last byte and gives
    // 416, and a list of two ranges gets the whole body with 200.
    const SCase cases[] = {
        {"/docs/read%20me.txt", {}, "HTTP/1.1 200 OK", "text/html", "1000", "", content},
        {"/picture.png", {}, "HTTP/1.1 200 OK", "application/binary", "1000", "", content},
        {"/", {}, "HTTP/1.1 200 OK", "text/html", "1000", "", content},
        {"/a", {"-r", "100-"}, "HTTP/1.1 206 Partial Content", "application/binary", "900", "bytes 100-999/1000",
         content.substr(100)},
        {"/a", {"-r", "0-99"}, "HTTP/1.1 206 Partial Content", "application/binary", "100", "bytes 0-99/1000",
         content.substr(0, 100)},
        {"/a", {"-r", "990-5000"}, "HTTP/1.1 206 Partial Content", "application/binary", "10", "bytes 990-999/1000",
         content.substr(990)},
        {"/a", {"-r", "1000-"}, "HTTP/1.1 416 Range Not Satisfiable", "application/binary", "0", "bytes */1000", ""},
        {"/a", {"-r", "-300"}, "HTTP/1.1 206 Partial Content", "application/binary", "300", "bytes 700-999/1000",
         content.substr(700)},
        {"/a", {"-r", "0-9,20-29"}, "HTTP/1.1 200 OK", "application/binary", "1000", "", content},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.path + (c.extra.empty() ? std::string() : " " + c.extra[1]));
        const SAnswer answer = Ask(c.path, c.extra);
        EXPECT_EQ(answer.head.substr(0, answer.head.find("\r\n")), c.statusLine);
        EXPECT_NE(answer.head.find("Server: Trevik HTTP\r\n"), std::string::npos) << answer.head;
        EXPECT_NE(answer.head.find("Content-Type: " + c.contentType + "\r\n"), std::string::npos) << answer.head;
        EXPECT_NE(answer.head.find("Content-Length: " + c.length + "\r\n"), std::string::npos) << answer.head;
        EXPECT_EQ(answer.head.find("Content-Range:") != std::string::npos, !c.range.empty());
        if (!c.range.empty()) {
            EXPECT_NE(answer.head.find("Content-Range: " + c.range + "\r\n"), std::string::npos) << answer.head;
        }
        // Compared inside EXPECT_TRUE so that a failure does not print the binary content.
        EXPECT_TRUE(answer.body == c.body);
    }
    // curl can end before the server has let go of the connection, so the server is run on until
    // it holds none.
    EXPECT_TRUE(PumpUntil([&] { m_Server.Process(); }, [&] { return m_Server.ServedCount() == 0; }));
}

// Large content leaves in pieces, each once the peer took the one before.
TEST_F(HTTPServerTest, LargeFilesUnderTheRootAreServedWhole)
{
    const std::string content = Content(150000);
    ASSERT_EQ(mkdir((m_Folder / "root").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((m_Folder / "root/docs").c_str(), 0700), 0);
    std::ofstream(m_Folder / "root/docs/big file.bin", std::ios::binary) << content;
    std::ofstream(m_Folder / "secret.txt") << "not to be served";
    m_Server.SetServedRoot(m_Folder / "root");
    const SAnswer whole = Ask("/docs/big%20file.bin");
    EXPECT_NE(whole.head.find("Content-Length: 150000\r\n"), std::string::npos) << whole.head;
    EXPECT_TRUE(whole.body == content);
    // Both ends of a range are included, so this one is 140000 - 70000 + 1 = 70001 bytes long.
    const SAnswer part = Ask("/docs/big%20file.bin", {"-r", "70000-140000"});
    EXPECT_NE(part.head.find("Content-Range: bytes 70000-140000/150000\r\n"), std::string::npos) << part.head;
    EXPECT_TRUE(part.body == content.substr(70000, 70001));
}

// Requests that are not answered: the connection ends without a reply.
TEST_F(HTTPServerTest, RefusedRequestsGetNoAnswer)
{
    ASSERT_EQ(mkdir((m_Folder / "root").c_str(), 0700), 0);
    std::ofstream(m_Folder / "root/page.html") << "<p>page</p>";
    std::ofstream(m_Folder / "secret.txt") << "not to be served";
    m_Server.SetServedRoot(m_Folder / "root");
    struct SCase {
        const char* path;
        std::vector<std::string> extra;
    };
    // The first four paths lead outside the root: as they stand, escaped once, escaped twice
    // (%252e becomes %2e and then a dot), and by a second slash that makes the rest an absolute
    // path. After them come a missing file, the root folder itself, a method other than GET and a
    // header of 70 KB.
    const SCase cases[] = {
        {"/../secret.txt", {}},
        {"/%2e%2e/secret.txt", {}},
        {"/%252e%252e/secret.txt", {}},
        {"//etc/passwd", {}},
        {"/missing.html", {}},
        {"/", {}},
        {"/page.html", {"-X", "POST"}},
        {"/page.html", {"-H", "X-Filler: " + std::string(70 * 1024, 'f')}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.path);
        const SAnswer answer = Ask(c.path, c.extra);
        EXPECT_EQ(answer.curlExit, 52) << answer.head;  // an empty reply
        EXPECT_EQ(answer.body, "");
    }
    // A plain request still works after the refusals, so the POST and the long header were refused
    // for what they are, not for the page.
    EXPECT_EQ(Ask("/page.html").body, "<p>page</p>");
}

TEST(HTTPServerText, PercentEscapesAreDecodedAgainAfterADecodedPercent)
{
    // A percent sign that comes out of an escape may start a new one: %2541 becomes %41 and then
    // A. One that was no escape stays: in %2%41 only the end is decoded, and the %2A this forms is
    // not read again.
    const std::pair<std::string, std::string> cases[] = {
        {"%41%42", "AB"}, {"read%20me.txt", "read me.txt"}, {"%2541", "A"}, {"%252541", "A"}, {"%4", "%4"},
        {"%GZ", "%GZ"},   {"%%41", "%A"},                   {"a+b", "a+b"}, {"%e9t%C3%A9", "\xe9t\xc3\xa9"},
        {"100%", "100%"}, {"%25", "%"},                     {"%2%41", "%2A"},
    };
    for (const auto& [escaped, decoded] : cases) {
        // The conversion works in place, so it gets a copy of the constant case.
        std::string path = escaped;
        CHTTPSession::ServerConvertHTTPStringToPath(path);
        EXPECT_EQ(path, decoded) << escaped;
    }
}

TEST(HTTPServerText, TextNames)
{
    // Only the last extension counts, in either case, so a.txt.png is not text. The empty name,
    // which a request for "/" leaves, is text, but a name without an extension is not.
    const std::pair<const char*, bool> cases[] = {{"", true},          {"index.html", true}, {"a.HTM", true},
                                                  {"notes.Txt", true}, {"README", false},    {"name.", false},
                                                  {"a.txt.png", false}};
    for (const auto& [name, text] : cases)
        EXPECT_EQ(CHTTPSession::IsText(name), text) << name;
}

} // namespace
