#pragma once
#include "support/ScratchFolder.h"
#include "support/ChildProcess.h"
#include <cstdint>
#include <string>

// A web server for tests (Debian's lighttpd with its TLS module), bound to
// 127.0.0.1 on a free port, serving the files of a folder over HTTPS with a
// certificate for the name "localhost" from a certificate authority made
// for the test (openssl). Stopped when the object ends.
class HttpsService {
public:
    HttpsService() = default;
    ~HttpsService() { Stop(); }
    HttpsService(const HttpsService&) = delete;
    HttpsService& operator=(const HttpsService&) = delete;

    // Makes the authority and the certificate and starts the server: false,
    // with the reason in Error(), when it could not.
    bool Start();
    void Stop() { m_cServer.Stop(); }
    // Puts a file into the served folder.
    void Serve(const std::string& name, const std::string& bytes) const;

    uint16_t Port() const { return m_nPort; }
    // localhost:port
    std::string HostAndPort() const { return "localhost:" + std::to_string(m_nPort); }
    // The authority's certificate, which clients are to trust.
    std::string CAFile() const { return m_cFolder / "ca.pem"; }
    std::string Folder() const { return m_cFolder / "www"; }
    const std::string& Error() const { return m_sError; }

private:
    bool MakeCertificates();
    bool Run(const std::vector<std::string>& args);
    bool StartOnce();

    ScratchFolder m_cFolder;
    ChildProcess m_cServer;
    uint16_t m_nPort = 0;
    std::string m_sError;
};

// A free TCP port on 127.0.0.1 now (the system's choice).
uint16_t FreeLoopbackPort();
// A socket listening on 127.0.0.1 at a free port (in port): its
// descriptor, or -1.
int ListenOnLoopback(uint16_t& port);
// Whether something accepts connections on 127.0.0.1:port.
bool LoopbackPortAccepts(uint16_t port);
