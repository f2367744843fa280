/*
 * Configures and runs a prosody server on loopback and registers accounts with its control
 * program. Start checks the programs, makes the data folder and certificates once, then lets
 * StartOnce choose a port, write the configuration and launch the server. Both programs read that
 * same configuration file, so AddAccount needs Start to have written it and stores into the
 * scratch folder's data.
 */
#include "support/XmppService.h"
#include "support/HttpsService.h"
#include <chrono>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kServer = "/usr/bin/prosody";
constexpr const char* kControl = "/usr/bin/prosodyctl";
constexpr auto kProgramLimit = std::chrono::seconds(60);

std::string UserName()
{
    const passwd* user = getpwuid(getuid());
    // A user id without an entry in the password database gives an empty name.
    return user ? user->pw_name : "";
}

// The configuration: only client connections, on loopback, encrypted.
std::string ConfigText(const ScratchFolder& folder, uint16_t port)
{
    // Holds the opening quote but not the closing one, which the text after it adds: the folder
    // /tmp/a gives "/tmp/a/data" for data_path.
    const std::string quoted = "\"" + folder.Path();
    return "run_as_root = true\n"
           "prosody_user = \"" + UserName() + "\"\n" +
           "pidfile = " + quoted + "/prosody.pid\"\n" +
           "data_path = " + quoted + "/data\"\n" +
           "certificates = " + quoted + "\"\n" +
           "interfaces = { \"127.0.0.1\" }\n"
           "c2s_interfaces = { \"127.0.0.1\" }\n"
           "c2s_ports = { " + std::to_string(port) + " }\n" +
           "c2s_direct_tls_ports = { }\n"
           "s2s_ports = { }\n"
           "http_ports = { }\n"
           "https_ports = { }\n"
           "modules_enabled = { \"roster\"; \"saslauth\"; \"tls\"; \"disco\"; \"ping\"; \"posix\"; \"vcard\" }\n"
           "modules_disabled = { \"s2s\" }\n"
           "authentication = \"internal_hashed\"\n"
           "c2s_require_encryption = true\n"
           "log = { { levels = { min = \"info\" }, to = \"file\", filename = " + quoted + "/prosody.log\" } }\n" +
           "VirtualHost \"" + XmppService::kDomain + "\"\n" +
           "  ssl = { certificate = " + quoted + "/server.pem\"; key = " + quoted + "/server.key\" }\n";
}

} // namespace

bool XmppService::Start(const std::string& certificateName)
{
    // Checked before anything is made, so that a missing package gives a message that says what to
    // do.
    if (access(kServer, X_OK) != 0 || access(kControl, X_OK) != 0) {
        m_sError = "prosody is missing: run scripts/setup";
        return false;
    }
    mkdir((m_cFolder / "data").c_str(), 0700);
    if (!MakeTestCertificates(m_cFolder, certificateName, m_sError))
        return false;
    // Another program may take the port between its choice and the start.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (StartOnce())
            return true;
    return false;
}

bool XmppService::StartOnce()
{
    // Chosen anew on each attempt, with the configuration rewritten below, so a retry is not tied
    // to a port that was lost.
    m_nPort = FreeLoopbackPort();
    if (!m_nPort) {
        m_sError = "no free port";
        return false;
    }
    std::ofstream(Config()) << ConfigText(m_cFolder, m_nPort);
    // -F keeps prosody in the foreground, so the child process is the server itself and Stop ends
    // it.
    return StartServer(m_cServer, {kServer, "--config", Config(), "-F"}, m_cFolder / "output.log", m_nPort,
                       m_cFolder / "prosody.log", m_sError);
}

bool XmppService::AddAccount(const std::string& user, const std::string& password)
{
    std::string output;
    // An exit status other than 0 is a failure, and the program's own output then goes into the
    // message.
    if (RunProgram({kControl, "--config", Config(), "register", user, kDomain, password}, &output, kProgramLimit) == 0)
        return true;
    m_sError = "prosodyctl register failed: " + output;
    return false;
}
