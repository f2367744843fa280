/*
 * Runs a local lighttpd over HTTPS with certificates made by the openssl program, and offers small
 * helpers for loopback ports. Start makes the folder and the certificates once, then tries
 * StartOnce up to three times, each with a newly chosen port and a rewritten configuration. The
 * keys, configuration and logs lie in the scratch folder beside the served one, so they are not
 * served. A step that fails leaves its reason in m_sError.
 */
#include "support/HttpsService.h"
#include <arpa/inet.h>
#include <chrono>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kServer = "/usr/sbin/lighttpd";
constexpr auto kProgramLimit = std::chrono::seconds(60);

// The stream is a temporary, closed at the end of the statement, so the bytes are written out
// before a program started next reads the file.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Address and port go in network byte order. Port 0 lets the system choose a free one when
// binding.
sockaddr_in Loopback(uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

} // namespace

uint16_t FreeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    uint16_t port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    // Closing gives the port up again, so it is free but not reserved for the caller. A port of 0
    // reports failure.
    if (fd >= 0)
        close(fd);
    return port;
}

// Keeps the socket open, unlike FreeLoopbackPort, so the port stays taken until the caller closes
// the descriptor. The port is written only on success.
int ListenOnLoopback(uint16_t& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd, 4) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

bool LoopbackPortAccepts(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const sockaddr_in address = Loopback(port);
    // The connection is closed at once without sending anything, so the listener sees a client
    // that comes and goes.
    const bool accepted = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return accepted;
}

bool HttpsService::Run(const std::vector<std::string>& args)
{
    std::string output;
    if (RunProgram(args, &output, kProgramLimit) == 0)
        return true;
    m_sError = args[0] + " failed: " + output;
    return false;
}

bool HttpsService::MakeCertificates()
{
    const std::string key = "ec", curve = "ec_paramgen_curve:prime256v1";
    // Clients look for the host name in subjectAltName, and the signing step below copies it from
    // this file into the certificate.
    WriteFile(m_cFolder / "server.ext", "subjectAltName=DNS:localhost\n");
    // The order matters: the authority signs itself, the server's key and request follow, and the
    // authority then signs the request. The first failure skips the rest. With -nodes the keys are
    // stored without a passphrase, so nothing has to be typed when they are used.
    return Run({"openssl", "req", "-x509", "-newkey", key, "-pkeyopt", curve, "-nodes", "-keyout",
                m_cFolder / "ca.key", "-out", CAFile(), "-days", "2", "-subj", "/CN=Pictova Test Authority"}) &&
           Run({"openssl", "req", "-newkey", key, "-pkeyopt", curve, "-nodes", "-keyout", m_cFolder / "server.key",
                "-out", m_cFolder / "server.csr", "-subj", "/CN=localhost"}) &&
           Run({"openssl", "x509", "-req", "-in", m_cFolder / "server.csr", "-CA", CAFile(), "-CAkey",
                m_cFolder / "ca.key", "-CAcreateserial", "-out", m_cFolder / "server.pem", "-days", "2", "-extfile",
                m_cFolder / "server.ext"});
}

bool HttpsService::StartOnce()
{
    m_nPort = FreeLoopbackPort();
    if (!m_nPort) {
        m_sError = "no free port";
        return false;
    }
    const std::string config = m_cFolder / "lighttpd.conf";
    WriteFile(config, "server.document-root = \"" + Folder() + "\"\n" +
                          "server.bind = \"127.0.0.1\"\n"
                          "server.port = " + std::to_string(m_nPort) + "\n" +
                          "server.modules = (\"mod_openssl\")\n"
                          "server.errorlog = \"" + (m_cFolder / "error.log") + "\"\n" +
                          "ssl.engine = \"enable\"\n"
                          "ssl.pemfile = \"" + (m_cFolder / "server.pem") + "\"\n" +
                          "ssl.privkey = \"" + (m_cFolder / "server.key") + "\"\n" +
                          "mimetype.assign = (\"\" => \"application/octet-stream\")\n");
    ChildProcess::Options options;
    options.outputPath = m_cFolder / "output.log";
    // -D keeps lighttpd in the foreground, so the child held by m_cServer is the server itself and
    // Stop reaches it.
    if (!m_cServer.Start({kServer, "-D", "-f", config}, options)) {
        m_sError = "lighttpd did not start";
        return false;
    }
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // A started process may not be listening yet, so the port is probed every 20 ms. The loop ends
    // early when the server exits, for example because its port was taken.
    while (std::chrono::steady_clock::now() < limit && m_cServer.Running()) {
        if (LoopbackPortAccepts(m_nPort))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_sError = "lighttpd did not listen (see " + (m_cFolder / "error.log") + ")";
    // Ends a server that runs but never listened, before another attempt begins.
    m_cServer.Stop();
    return false;
}

bool HttpsService::Start()
{
    if (access(kServer, X_OK) != 0) {
        m_sError = "lighttpd is missing: run scripts/setup";
        return false;
    }
    // The result is ignored, as the folder may already be there from an earlier start.
    mkdir(Folder().c_str(), 0700);
    if (!MakeCertificates())
        return false;
    // Another program may take the port between its choice and the start.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (StartOnce())
            return true;
    // The error kept is that of the last attempt.
    return false;
}

void HttpsService::Serve(const std::string& name, const std::string& bytes) const
{
    // The folder is the document root, so the file is found at "/" + name. It may be added before
    // or after the start.
    WriteFile(Folder() + "/" + name, bytes);
}
