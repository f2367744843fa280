// The address and reply checks of the HTTPS request.
#include "platform/PlatformHttps.h"
#include "support/ProgramOnPath.h"
#include "support/ScratchFolder.h"
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::HttpsRequest;

// A missing port becomes 443 and a missing path "/", and an IPv6 host keeps its brackets. The
// scheme must be in lower case, the port a plain number that is neither 0 nor above 65535, and a
// user name before the host is refused. A blank or line break in the path is refused as well,
// since either would break up an HTTP request line.
TEST(HttpsRequestTest, OnlyHttpsAddressesWithAPlainHostAreTaken) {
    const struct {
        const char* url;
        bool fTaken;
        const char* host;
        unsigned port;
        const char* path;
    } cases[] = {
        {"https://update.example/check?lang=EN", true, "update.example", 443, "/check?lang=EN"},
        {"https://update.example", true, "update.example", 443, "/"},
        {"https://127.0.0.1:8443/v", true, "127.0.0.1", 8443, "/v"},
        {"https://[::1]:9/x", true, "[::1]", 9, "/x"},
        {"http://update.example/", false, "", 0, ""},
        {"HTTPS://update.example/", false, "", 0, ""},
        {"https://", false, "", 0, ""},
        {"https://a.example:0/", false, "", 0, ""},
        {"https://a.example:70000/", false, "", 0, ""},
        {"https://a.example:12x/", false, "", 0, ""},
        {"https://user@a.example/", false, "", 0, ""},
        {"https://a.example/a b", false, "", 0, ""},
        {"https://a.example/a\r\nHost: b", false, "", 0, ""},
        {"https://[zz]/", false, "", 0, ""},
    };
    for (const auto& c : cases) {
        HttpsRequest::SAddress address;
        ASSERT_EQ(HttpsRequest::ParseAddress(c.url, address), c.fTaken) << c.url;
        // A refused address has no parts to compare; what ParseAddress leaves in them is not
        // checked.
        if (!c.fTaken)
            continue;
        EXPECT_EQ(address.host, c.host);
        EXPECT_EQ(address.port, c.port);
        EXPECT_EQ(address.path, c.path);
    }
}

// Without a Content-Length, everything after the blank line is the body. With one, the length must
// match: "newer" has 5 bytes, so 5 is taken and 9 gives EPROTO. The header name may be in any case
// and the reason phrase may be missing, but a status of 2000 does not pass for 200.
TEST(HttpsRequestTest, OnlyAWholeTwoHundredReplyGivesItsBody) {
    const struct {
        const char* reply;
        int result;
        const char* body;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\nServer: x\r\n\r\nnewer", 0, "newer"},
        {"HTTP/1.1 200\r\n\r\n", 0, ""},
        {"HTTP/1.1 200 OK\r\ncontent-length: 5\r\n\r\nnewer", 0, "newer"},
        {"HTTP/1.1 200 OK\r\nContent-Length:  9 \r\n\r\nnewer", EPROTO, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", EPROTO, ""},
        {"HTTP/1.1 404 Not Found\r\n\r\nno", EPROTO, ""},
        {"HTTP/1.1 2000 OK\r\n\r\n", EPROTO, ""},
        {"HTTP/1.1 200 OK\r\nServer: x\r\n", EPROTO, ""},
        {"ICY 200 OK\r\n\r\n", EPROTO, ""},
        {"", EPROTO, ""},
    };
    for (const auto& c : cases) {
        std::string body = "untouched";
        EXPECT_EQ(HttpsRequest::ParseReply(c.reply, body), c.result) << c.reply;
        // The body is compared for accepted replies only, so the table's empty body beside EPROTO
        // promises nothing about a refused one.
        if (c.result == 0) {
            EXPECT_EQ(body, c.body);
        }
    }
}

// The refusal comes from Start itself and not later through Result, so nothing is left running to
// wait for.
TEST(HttpsRequestTest, AnAddressThatIsNotHttpsIsRefusedAtTheStart) {
    HttpsRequest request;
    EXPECT_EQ(request.Start("http://127.0.0.1:1/"), EINVAL);
    EXPECT_FALSE(request.Running());
}

namespace {

// A TLS server on 127.0.0.1 whose certificate no authority signed
// (openssl's test server answering every GET with its status page).
class SelfSignedServer {
public:
    SelfSignedServer() {
        const std::string key = m_folder / "key.pem", cert = m_folder / "cert.pem";
        // The key is written without a passphrase (-nodes), so the server can start with no one
        // there to type it.
        const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" +
                                 key + "' -out '" + cert + "' >/dev/null 2>&1";
        // When no certificate could be made, m_pid stays -1, which makes Ready return false at
        // once and the destructor do nothing.
        if (std::system(make.c_str()) != 0)
            return;
        m_nPort = FreePort();
        m_pid = fork();
        if (m_pid == 0) {
            const std::string port = std::to_string(m_nPort);
            execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", port.c_str(), "-cert", cert.c_str(),
                   "-key", key.c_str(), static_cast<char*>(nullptr));
            // Reached only when execlp fails. The child must end here, or it would go on running
            // the tests as a second process; _exit also keeps it from flushing the output buffers
            // it copied from its parent.
            _exit(127);
        }
    }
    ~SelfSignedServer() {
        // The check matters because kill with -1 would signal every process the user may signal.
        // Waiting for the child reaps it, and the folder with its key and certificate goes only
        // afterwards, as members are destroyed after this body.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // Waits until the server takes connections: false when it never does.
    bool Ready() const {
        // At most 500 attempts with 10 ms between them, so about five seconds. Each attempt takes
        // a new socket, since one whose connect failed can't be relied on for another.
        for (int attempt = 0; m_pid > 0 && attempt < 500; ++attempt) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address = Loopback(m_nPort);
            const bool fUp = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            close(fd);
            if (fUp)
                return true;
            usleep(10000);
        }
        return false;
    }
    std::string Address() const { return "https://127.0.0.1:" + std::to_string(m_nPort) + "/check?lang=EN"; }

private:
    static sockaddr_in Loopback(uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return address;
    }
    // Binding to port 0 lets the kernel choose a free port, which getsockname then reads back. The
    // socket is closed so that the server can bind the same number.
    static uint16_t FreePort() {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = Loopback(0);
        socklen_t size = sizeof address;
        bind(fd, reinterpret_cast<sockaddr*>(&address), size);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        close(fd);
        return ntohs(address.sin_port);
    }

    ScratchFolder m_folder;
    uint16_t m_nPort = 0;
    pid_t m_pid = -1;
};

} // namespace

TEST(HttpsRequestTest, AServerWhoseCertificateNoAuthoritySignedIsRefused) {
    ASSERT_TRUE(OnPath("openssl")) << "no openssl to play the server (scripts/setup installs it)";
    SelfSignedServer server;
    ASSERT_TRUE(server.Ready());
    HttpsRequest request;
    ASSERT_EQ(request.Start(server.Address()), 0);
    // Start has only set the request going; the certificate is judged while it runs. The wait ends
    // after 6000 steps of 10 ms, about a minute, so a request that hangs fails the test and does
    // not block it.
    for (int wait = 0; request.Running() && wait < 6000; ++wait)
        usleep(10000);
    ASSERT_FALSE(request.Running());
    EXPECT_EQ(request.Result(), EPROTO);
    EXPECT_TRUE(request.Body().empty());
}
