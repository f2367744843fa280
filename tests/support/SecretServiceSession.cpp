/*
 * Runs a private D-Bus daemon and a keyring daemon for a test, then points this process's bus
 * address at them. Start works in a fixed order: the bus, its socket, the keyring, the environment
 * variable, then a probe until the keyring answers. The two daemons meet through the address made
 * from the scratch folder's path.
 */
#include "support/SecretServiceSession.h"
#include "platform/PlatformKeyring.h"
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// A session bus with no service folders: a call to a name nobody holds
// fails instead of starting the system's own daemon.
std::string BusConfig(const std::string& address)
{
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>" + address + "</listen><auth>EXTERNAL</auth>"
           "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
}

} // namespace

SecretServiceSession::~SecretServiceSession()
{
    // The keyring is a client of the bus, so it goes first.
    m_Keyring.Stop();
    m_Bus.Stop();
    if (m_fHadAddress)
        setenv("DBUS_SESSION_BUS_ADDRESS", m_sOldAddress.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

bool SecretServiceSession::Start()
{
    const std::string socket = m_Folder / "bus";
    m_sAddress = "unix:path=" + socket;
    std::ofstream(m_Folder / "bus.conf") << BusConfig(m_sAddress);
    ChildProcess::Options bus;
    bus.outputPath = m_Folder / "bus.log";
    // --nofork keeps the daemon in the process started here, where Stop can reach it.
    if (!m_Bus.Start({"dbus-daemon", "--nofork", "--config-file=" + (m_Folder / "bus.conf")}, bus)) {
        m_sError = "dbus-daemon did not start";
        return false;
    }
    // The socket file appears when the daemon listens. The wait gives up after about 5 seconds
    // (500 times 10 ms); that is no error here, as the probe below needs the bus anyway.
    for (int i = 0; i < 500 && !std::filesystem::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The keyring daemon makes the user's keyring with the password it reads.
    std::ofstream(m_Folder / "password") << "test";
    ChildProcess::Options keyring;
    keyring.inputPath = m_Folder / "password";
    keyring.outputPath = m_Folder / "keyring.log";
    keyring.environment = ChangedEnvironment(
        {"DBUS_SESSION_BUS_ADDRESS", "HOME", "XDG_"},
        {"DBUS_SESSION_BUS_ADDRESS=" + m_sAddress, "HOME=" + m_Folder.Path(), "XDG_DATA_HOME=" + (m_Folder / "data"),
         "XDG_RUNTIME_DIR=" + m_Folder.Path()});
    if (!m_Keyring.Start({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, keyring)) {
        m_sError = "gnome-keyring-daemon did not start";
        return false;
    }
    const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    m_fHadAddress = old != nullptr;
    m_sOldAddress = old ? old : "";
    // Set before the probe is made, so that its calls go to the test's bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", m_sAddress.c_str(), 1);
    // The keyring answers once the daemon holds its name on the bus.
    const auto probe = platform::MakeSecretServiceKeyring();
    for (int i = 0; i < 500; ++i) {
        // An answer that no such secret exists is enough; kFailed alone means try again, for 500
        // rounds with 20 ms between them, so at least 10 seconds.
        if (probe->Has("probe", "probe") != platform::PlatformKeyring::EResult::kFailed)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_sError = "the keyring did not answer on the test's bus";
    return false;
}
