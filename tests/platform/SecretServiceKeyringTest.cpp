// The desktop keyring through a secret service of the test's own: a D-Bus
// session daemon and the keyring daemon, both started here on a socket in a
// scratch folder and ended with the test.
#include "platform/PlatformKeyring.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using platform::PlatformKeyring;
using EResult = PlatformKeyring::EResult;

// The unique id of the bus at the other end of a connection.
std::string BusID(GDBusConnection* connection)
{
    GVariant* reply = g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "GetId", nullptr, G_VARIANT_TYPE("(s)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (!reply)
        return std::string();
    const gchar* id = nullptr;
    g_variant_get(reply, "(&s)", &id);
    std::string result = id ? id : "";
    g_variant_unref(reply);
    return result;
}

// Whether a name on the bus has an owner within ten seconds.
bool WaitForOwner(GDBusConnection* connection, const char* name)
{
    for (int i = 0; i < 500; ++i) {
        GVariant* reply = g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                                      G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
                                                      nullptr);
        gboolean owned = FALSE;
        if (reply) {
            g_variant_get(reply, "(b)", &owned);
            g_variant_unref(reply);
        }
        if (owned)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class SecretServiceKeyringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string socket = m_Folder / "bus";
        m_sAddress = "unix:path=" + socket;
        ASSERT_TRUE(m_Bus.Start({"dbus-daemon", "--session", "--nofork", "--address=" + m_sAddress}));
        for (int i = 0; i < 500 && !std::filesystem::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(std::filesystem::exists(socket));
        // The keyring daemon makes the user's keyring with the password it reads.
        std::ofstream(m_Folder / "password") << "test";
        ChildProcess::Options keyring;
        keyring.inputPath = m_Folder / "password";
        keyring.environment = ChangedEnvironment(
            {"DBUS_SESSION_BUS_ADDRESS", "HOME", "XDG_"},
            {"DBUS_SESSION_BUS_ADDRESS=" + m_sAddress, "HOME=" + m_Folder.Path(),
             "XDG_DATA_HOME=" + (m_Folder / "data"), "XDG_RUNTIME_DIR=" + m_Folder.Path()});
        ASSERT_TRUE(m_Keyring.Start({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, keyring));
        // This process's session bus must be the test's own, so that nothing
        // reaches the user's real keyring.
        setenv("DBUS_SESSION_BUS_ADDRESS", m_sAddress.c_str(), 1);
        GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        GDBusConnection* own = g_dbus_connection_new_for_address_sync(
            m_sAddress.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        ASSERT_NE(session, nullptr);
        ASSERT_NE(own, nullptr);
        const std::string sessionID = BusID(session), ownID = BusID(own);
        g_object_unref(session);
        ASSERT_FALSE(ownID.empty());
        ASSERT_EQ(sessionID, ownID) << "this process was on another session bus already";
        // Until the keyring daemon holds its name, a call to it would have the
        // bus start the system's own daemon, which knows nothing of this test.
        ASSERT_TRUE(WaitForOwner(own, "org.freedesktop.secrets"));
        g_object_unref(own);
        m_pKeyring = platform::MakeSecretServiceKeyring();
        // The keyring daemon answers once it has taken its name on the bus.
        EResult ready = EResult::kFailed;
        for (int i = 0; i < 500 && (ready = m_pKeyring->Has("probe", "probe")) == EResult::kFailed; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(ready, EResult::kNotFound);
    }
    void TearDown() override
    {
        m_pKeyring.reset();
        m_Keyring.Stop();
        m_Bus.Stop();
    }

    ScratchFolder m_Folder;
    std::string m_sAddress;
    ChildProcess m_Bus;
    ChildProcess m_Keyring;
    std::unique_ptr<PlatformKeyring> m_pKeyring;
};

TEST_F(SecretServiceKeyringTest, APasswordIsKeptPerAccountReplacedAndTakenOut)
{
    PlatformKeyring& keyring = *m_pKeyring;
    EXPECT_EQ(keyring.Store("Pictova live painting", "ada", "first"), EResult::kDone);
    EXPECT_EQ(keyring.Store("Pictova live painting", "ada", "second"), EResult::kDone);
    EXPECT_EQ(keyring.Has("Pictova live painting", "ada"), EResult::kDone);
    EXPECT_EQ(keyring.Has("Pictova live painting", "grace"), EResult::kNotFound);
    EXPECT_EQ(keyring.Has("Another service", "ada"), EResult::kNotFound);
    EXPECT_EQ(keyring.Clear("Pictova live painting", "ada"), EResult::kDone);
    EXPECT_EQ(keyring.Has("Pictova live painting", "ada"), EResult::kNotFound);
    EXPECT_EQ(keyring.Clear("Pictova live painting", "ada"), EResult::kNotFound);
}

} // namespace
