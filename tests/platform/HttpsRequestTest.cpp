// The address and reply checks of the HTTPS request.
#include "platform/PlatformHttps.h"
#include <gtest/gtest.h>
#include <cerrno>

using platform::HttpsRequest;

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
        if (!c.fTaken)
            continue;
        EXPECT_EQ(address.host, c.host);
        EXPECT_EQ(address.port, c.port);
        EXPECT_EQ(address.path, c.path);
    }
}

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
        if (c.result == 0) {
            EXPECT_EQ(body, c.body);
        }
    }
}

TEST(HttpsRequestTest, AnAddressThatIsNotHttpsIsRefusedAtTheStart) {
    HttpsRequest request;
    EXPECT_EQ(request.Start("http://127.0.0.1:1/"), EINVAL);
    EXPECT_FALSE(request.Running());
}
