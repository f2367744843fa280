#pragma once
#include <cstddef>
#include <string>

// A TLS client over a connected non-blocking socket (GnuTLS): the server's
// certificate must chain to the system's trust or to the CA file named by
// the environment variable PICTOVA_TLS_CA_FILE, and must name the host.
// Every call returns at once; kAgain means "call again later".
class CTLSChannel {
public:
    enum EResult : int { kDone = 0, kAgain = 1, kFailed = 2, kClosed = 3 };

    CTLSChannel() = default;
    CTLSChannel(const CTLSChannel&) = delete;
    CTLSChannel& operator=(const CTLSChannel&) = delete;
    ~CTLSChannel();

    // kDone, or kFailed when the session cannot be set up.
    int Start(int fd, const std::string& hostName);
    int Handshake();
    // got > 0 with kDone; kClosed at the server's end of data.
    int Receive(char* data, size_t size, size_t& got);
    int Send(const char* data, size_t size, size_t& sent);

private:
    void* m_pSession = nullptr;     // gnutls_session_t
    void* m_pCredentials = nullptr; // gnutls_certificate_credentials_t
};
