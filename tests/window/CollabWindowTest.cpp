// Live painting as a user has it, from an empty home folder: live painting
// is on, Collaboration ▸ Log In… takes the account and the XMPP server
// (prosody on 127.0.0.1, with a certificate authority of the test's own)
// and logs in; the program keeps the account (its name and server in the
// settings, its password in the desktop keyring) and, with Auto Connect,
// logs in at the next start and says so in its session log; Collaboration
// ▸ Log Out ends it. Turned off in the preferences, live painting is out of
// reach after the next start.
#include "platform/PlatformKeyring.h"
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "support/SecretServiceSession.h"
#include "support/XmppService.h"
#include "window/ReferencePicture.h"
#include "window/StencilPicture.h"
#include "window/ScreenWatch.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <functional>
#include <thread>

namespace {

// Collaboration stands sixth right of File; Log Out is its first item.
// Logged in, Add Friend… is the fourth item, then the submenus of the
// friends to paint with and of the friends to remove.
// Logged out, Log In… is the first item and Log Out is passed over.
constexpr int kCollaborationMenu = 6, kLogOutItem = 0, kLogInItem = 0, kClearAccountItem = 2, kAddFriendItem = 3,
              kPaintWithItem = 4, kRemoveFriendItem = 5, kAccountItem = 6, kNotificationsItem = 7, kFriendsListItem = 8,
              kPaintSessionItem = 9;
// The friends list: the top friend's options button, right of its chat
// button, below the own entry and the three buttons.
constexpr int kOptionsX = 8 + 216 + 13, kOptionsY = 86 + 8 + 12;
// The paint session pane, invited: Accept is the first of its row of
// buttons, below the line that names the friend.
constexpr int kAcceptX = 10 + 44, kAcceptY = 10 + 20 + 8 + 12;
// The account pane: below its title bar, the picture button right of the
// picture's frame; OK at the pane's bottom right.
constexpr int kTitle = 30, kPictureButtonX = 12 + 64 + 10 + 50, kPictureButtonY = 12 + 64 - 12, kOKFromRight = 58,
              kOKFromBottom = 22;
// The Window menu stands third right of File; Collaboration is its last
// item. The collaboration pane: the page button, third of the top row, and
// the first friend's row in the list below.
constexpr int kWindowMenu = 3, kPageButtonX = 10 + 2 * 113 + 52, kPageButtonY = 10 + 11, kFirstRowX = 175,
              kFirstRowY = 68 + 15;
// View stands fifth right of File; Toggle Symmetry is its third item,
// Toggle Guides Panel its sixteenth. The guides pane's set menu button
// stands under its five rows, 160 wide and 24 high, 12 in.
constexpr int kViewMenu = 5, kSymmetryItem = 2, kGuidesPanelItem = 15, kSetMenuX = 12 + 80, kSetMenuY = 12 + 5 * 30 + 12;
// Edit Perspective is View's fifteenth item; its panel's set menu button
// stands last, below the Clear Walls row.
constexpr int kEditPerspectiveItem = 14, kPanelSetMenuX = 12 + 70, kPanelSetMenuY = 133 + 6 * 30 + 12;
// A pane's title-bar menu button, left of its close button.
constexpr int kMenuButtonInset = 39, kTitleMiddle = 15;

// Opens a pane's title-bar menu from its button: a new window as wide as a
// menu (a tooltip coming up meanwhile is not one). A press the pane did not
// take, as the focus moved on a busy machine, is made again.
bool OpenTitleMenu(const WindowSession& session, const WindowInfo& pane)
{
    constexpr int kTries = 3, kMenuLeast = 100;
    for (int i = 0; i < kTries; ++i) {
        const std::vector<WindowInfo> known = session.Windows();
        session.Click(pane.box.x + pane.box.width - kMenuButtonInset, pane.box.y + kTitleMiddle);
        const bool opened = session.WaitUntil([&] { return session.NewWindowAtLeast(known, kMenuLeast).has_value(); },
                                              std::chrono::seconds(15));
        if (opened)
            return true;
    }
    return false;
}
// File ▸ Close is the File menu's eighth item.
constexpr int kFileMenu = 0, kCloseItem = 7;
// Layer stands second right of File: Rename… first, then Delete Layer and,
// on the bottom layer, with Merge Layer Down passed over, Merge Visible
// Layers, Merge All Layers and Show Layer.
constexpr int kLayerMenu = 2, kRenameItem = 0, kShowLayerItem = 4;
// Logged in, Auto Connect is the menu's second item (Log In… is passed over).
constexpr int kAutoConnectItem = 1;
// The preferences' record of live painting.
constexpr uint32_t kPrefPaintLink = 0xFF004DFF;
// The account's address on the test's server, whose name the program is given.
std::string Account(const std::string& name)
{
    return name + "@" + XmppService::kDomain;
}

// The file's bytes with its UTF-16 narrowed to ASCII (other units as "?").
std::string NarrowFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string text;
    const std::string all = bytes.str();
    for (size_t at = 0; at + 1 < all.size(); at += 2)
        text += all[at + 1] == '\0' ? all[at] : '?';
    return text;
}

// Whether any file under the folder holds the text, in UTF-8 or UTF-16.
bool AnyFileHolds(const std::filesystem::path& folder, const std::string& text)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        if (bytes.str().find(text) != std::string::npos || NarrowFile(entry.path()).find(text) != std::string::npos)
            return true;
    }
    return false;
}

// The session log as text (its UTF-16 narrowed to ASCII); empty while there is none.
std::string SessionLog(const std::string& dataFolder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder, error)) {
        if (entry.path().filename() == "session.log")
            return NarrowFile(entry.path()).substr(1); // after the byte-order mark
    }
    return std::string();
}

// The program started from an empty home folder against a prosody of the
// test's own. The keyring serves the whole suite: this process's keyring
// client keeps the first session bus it reached.
class CollabWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pSecrets = std::make_unique<SecretServiceSession>();
        if (!s_pSecrets->Start())
            s_sSecretsError = s_pSecrets->Error();
    }
    static void TearDownTestSuite() { s_pSecrets.reset(); }

    // Ada, an account of the server, logged in through the log-in pane of
    // a program started from an empty home folder.
    void StartLoggedIn()
    {
        ASSERT_TRUE(m_Server.Start()) << m_Server.Error();
        ASSERT_TRUE(m_Server.AddAccount("ada", "s3cret")) << m_Server.Error();
        ASSERT_TRUE(s_sSecretsError.empty()) << s_sSecretsError;
        ASSERT_NO_FATAL_FAILURE(StartFromEmptyHome(m_Session));
        ASSERT_NO_FATAL_FAILURE(LogInThroughPane(m_Session, "ada", "s3cret", std::string(PICTOVA_BUILD_ROOT) +
                                                                                 "/window-shots-collab-start-"));
    }
    // The program of the session from an empty home folder (live painting
    // is on there). The test's certificate authority and the loopback-only
    // peer links are the tests' own settings of the environment.
    void StartFromEmptyHome(WindowSession& session)
    {
        m_Settings = std::filesystem::path(session.ConfigFolder()) / "pictova";
        ASSERT_FALSE(std::filesystem::exists(m_Settings)) << "the home folder is not empty";
        session.AddEnvironment("DBUS_SESSION_BUS_ADDRESS=" + s_pSecrets->Address());
        session.AddEnvironment("PICTOVA_TLS_CA_FILE=" + m_Server.CAFile());
        // Peer links offer loopback only and ask no outside server.
        for (const char* setting : {"PICTOVA_ICE_ADDRESSES=127.0.0.1", "PICTOVA_STUN_SERVER=", "PICTOVA_TURN_SERVER="})
            session.AddEnvironment(setting);
        ASSERT_TRUE(session.Start({}, "Untitled"));
    }
    std::string Log() const { return SessionLog(m_Session.DataFolder()); }

    // The friend "bob" logged in with a client of its own (asking `ask` for
    // friendship when given); waits until it is ready.
    void StartFriend(const std::string& ask = std::string())
    {
        ASSERT_TRUE(m_Server.AddAccount("bob", "b0b")) << m_Server.Error();
        ChildProcess::Options options;
        options.outputPath = m_Scratch / "friend.txt";
        // What the friend is to say in chat, once the test writes it.
        for (char** variable = environ; *variable; ++variable)
            options.environment.emplace_back(*variable);
        options.environment.push_back("WINDOW_FRIEND_SAY=" + std::string(m_Scratch / "say.txt"));
        std::vector<std::string> command{std::string(PICTOVA_BUILD_ROOT) + "/tests/window-xmpp-friend",
                                         XmppService::kDomain,
                                         XmppService::kDomain,
                                         std::to_string(m_Server.Port()),
                                         m_Server.CAFile(),
                                         "bob",
                                         "b0b"};
        if (!ask.empty())
            command.push_back(ask);
        ASSERT_TRUE(m_Friend.Start(command, options));
        ASSERT_TRUE(m_Session.WaitUntil([&] { return FriendSaid("ready"); }))
            << "the friend's client did not log in: " << FriendHeard();
    }
    // What the friend's client has written so far.
    std::string FriendHeard() const
    {
        std::ifstream in(m_Scratch / "friend.txt");
        std::stringstream lines;
        lines << in.rdbuf();
        return lines.str();
    }
    bool FriendSaid(const std::string& text) const { return FriendHeard().find(text) != std::string::npos; }
    // With a menu open whose last entry is Send to: bob chosen there.
    void SendToBob(const std::string& kind, const std::string& shots);
    // The same with bob in a program of his own: waits until his session
    // log tells of the asset of the name.
    void SendToBobsProgram(const WindowSession& bob, const Screenshot& quiet, const std::string& name,
                           const std::string& shot) const;
    // The notice over bob's window since the quiet shot of its corner was
    // taken: its box, once it showed.
    static void WaitForNotice(const WindowSession& bob, const Screenshot& quiet, const std::string& shot,
                              ScreenBox& notice);
    // The first item of the submenu at the Collaboration menu's item.
    void ChooseFirstInSubmenu(int item) const { ChooseFirstInSubmenu(m_Session, item); }
    static void ChooseFirstInSubmenu(const WindowSession& session, int item)
    {
        session.OpenMenu(kCollaborationMenu);
        session.MenuKey("Down", item + 1);
        session.MenuKey("Right");
        session.Key("Return");
    }
    // Collaboration ▸ Log In…: the account's address, its password and the
    // test's server (127.0.0.1 and its port) typed into the log-in pane,
    // whose Return logs in and, once connected, puts the pane away. The
    // pane typed and connected is kept as the shots' prefix and
    // "login-typed.png" and "login-connected.png".
    void LogInThroughPane(const WindowSession& session, const std::string& user, const std::string& password,
                          const std::string& shots) const
    {
        const std::vector<WindowInfo> known = session.Windows();
        session.ChooseMenuItem(kCollaborationMenu, kLogInItem);
        const std::optional<WindowInfo> found = session.WaitForNewWindow(known);
        ASSERT_TRUE(found) << "Log In… showed no pane";
        const std::optional<WindowInfo> pane = session.WaitForWindowSettled(found->id);
        ASSERT_TRUE(pane);
        ASSERT_TRUE(session.WaitForFocus(pane->id));
        const Screenshot empty = session.ShootWhenStill(pane->box);
        session.Type(Account(user));
        session.Key("Tab");
        session.Type(password);
        session.Key("Tab");
        session.Type("127.0.0.1");
        session.Key("Tab");
        session.Type(std::to_string(m_Server.Port()));
        ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(pane->box) != empty; })) << "the fields stayed empty";
        const Screenshot typed = session.ShootWhenStill(pane->box, 10);
        typed.Save(shots + "login-typed.png");
        // Return in a field is the pane's Log In.
        session.Key("Return");
        ASSERT_TRUE(session.WaitUntil([&] { return SessionLog(session.DataFolder()).find("Connected") != std::string::npos; }))
            << "the session log says: " << SessionLog(session.DataFolder());
        ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(pane->box) != typed; }));
        session.ShootWhenStill(pane->box, 10).Save(shots + "login-connected.png");
        // OK, once connected, puts the pane away.
        session.Key("Return");
        ASSERT_TRUE(session.WaitForWindowGone(pane->id)) << "OK left the pane up";
    }
    // The button at the point opens a menu whose first item asks for a file
    // (`item` names it): the chooser is answered with the path and goes.
    void ChooseFileThroughMenu(int x, int y, const std::string& path, const std::string& item)
    {
        const std::vector<WindowInfo> known = m_Session.Windows();
        m_Session.Click(x, y);
        ASSERT_TRUE(m_Session.WaitForNewWindow(known)) << "the button for " << item << " opened no menu";
        m_Session.MenuKey("Down");
        m_Session.Key("Return");
        const std::optional<WindowInfo> chooser = m_Session.WaitForWindow("Open");
        ASSERT_TRUE(chooser) << item << " asked for no file";
        ASSERT_TRUE(m_Session.WaitForFocus(chooser->id));
        ASSERT_TRUE(m_Session.ChooseInFileChooser(*chooser, path));
        ASSERT_TRUE(m_Session.WaitForWindowGone(chooser->id));
    }
    // Collaboration ▸ Add Friend…: the friend's name typed into its prompt
    // once the prompt has the keyboard and is drawn (keys that come before
    // its field is realised are lost).
    void AskToAddFriend(const std::string& name) const
    {
        const std::vector<WindowInfo> known = m_Session.Windows();
        m_Session.ChooseMenuItem(kCollaborationMenu, kAddFriendItem);
        const std::optional<WindowInfo> found = m_Session.WaitForNewWindow(known);
        ASSERT_TRUE(found) << "no prompt for the friend's name";
        const std::optional<WindowInfo> prompt = m_Session.WaitForWindowSettled(found->id);
        ASSERT_TRUE(prompt) << "the prompt went";
        ASSERT_TRUE(m_Session.WaitForFocus(prompt->id)) << "the prompt did not take the keyboard";
        (void)m_Session.ShootWhenStill(prompt->box);
        m_Session.TypeSteadily(name);
    }
    // Ada and bob, friends on the server, each in a program of their own,
    // log in through their log-in panes (shots prefixed "ada-" and "bob-");
    // waits until ada sees bob online.
    void StartAdaAndBob(WindowSession& bob, const std::string& shots)
    {
        ASSERT_TRUE(m_Server.Start()) << m_Server.Error();
        ASSERT_TRUE(m_Server.AddAccount("ada", "s3cret")) << m_Server.Error();
        ASSERT_TRUE(m_Server.AddAccount("bob", "b0b")) << m_Server.Error();
        ASSERT_TRUE(m_Server.AddFriends("ada", "bob")) << m_Server.Error();
        ASSERT_TRUE(s_sSecretsError.empty()) << s_sSecretsError;
        ASSERT_NO_FATAL_FAILURE(StartFromEmptyHome(m_Session));
        ASSERT_NO_FATAL_FAILURE(StartFromEmptyHome(bob));
        ASSERT_TRUE(m_Session.Activate());
        ASSERT_NO_FATAL_FAILURE(LogInThroughPane(m_Session, "ada", "s3cret", shots + "ada-"));
        ASSERT_TRUE(bob.Activate());
        ASSERT_NO_FATAL_FAILURE(LogInThroughPane(bob, "bob", "b0b", shots + "bob-"));
        ASSERT_TRUE(
            m_Session.WaitUntil([&] { return Log().find("presence received: bob@localhost -- 0") != std::string::npos; }))
            << "bob did not show online; the session log says: " << Log();
    }
    // The save prompt's Don't Save: the middle of its three buttons (Cancel,
    // Don't Save, Save), found by their top edges, a row that runs along
    // each button and breaks between them.
    static void ClickDontSave(const WindowSession& session, const WindowInfo& prompt, const Screenshot& shot)
    {
        const int y = prompt.box.y + prompt.box.height - kOKFromBottom;
        const uint32_t ground = shot.Pixel(prompt.box.x + 4, y);
        for (int row = y; row > y - 30; --row) {
            std::vector<std::pair<int, int>> edges;
            int from = -1;
            for (int x = prompt.box.x + 2; x < prompt.box.x + prompt.box.width - 2; ++x) {
                const bool drawn = ColourDistance(shot.Pixel(x, row), ground) >= 24;
                if (drawn && from < 0)
                    from = x;
                if (!drawn && from >= 0) {
                    if (x - from >= 50)
                        edges.emplace_back(from, x);
                    from = -1;
                }
            }
            if (edges.size() == 3) {
                session.Click((edges[1].first + edges[1].second) / 2, y);
                ASSERT_TRUE(session.WaitForWindowGone(prompt.id)) << "Don't Save left the prompt up";
                return;
            }
        }
        FAIL() << "the prompt shows no three buttons";
    }
    // Waits for the window to change from `before` and saves the shot.
    void ShotAfterChange(const Screenshot& before, const std::string& name)
    {
        ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(m_Session.Main().box) != before; }))
            << "nothing showed for " << name;
        m_Session.ShootWhenStill(m_Session.Main().box, 10)
            .Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-" + name + ".png");
    }

    // The side answers the notice of a friend's file, which shows over the
    // top right quarter of its painting (what changed there since `quiet`):
    // Accept, the left of its two buttons, or Decline. The notice's shot is
    // saved.
    static void AnswerFileNotice(const WindowSession& side, const Screenshot& quiet, const ScreenBox& corner,
                                 bool accept, const std::string& shot)
    {
        const auto changed = [&](const Screenshot& now) {
            int x0 = corner.x + corner.width, y0 = corner.y + corner.height, x1 = -1, y1 = -1;
            for (int y = corner.y; y < corner.y + corner.height; ++y)
                for (int x = corner.x; x < corner.x + corner.width; ++x)
                    if (now.Pixel(x, y) != quiet.Pixel(x, y))
                        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            return ScreenBox{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        };
        ASSERT_TRUE(side.Activate());
        // Something smaller can change there first (a fading tooltip, a
        // caret): the notice is what spans its message and two buttons.
        ASSERT_TRUE(side.WaitUntil([&] { return changed(side.Shoot(corner)).width > 200; })) << "no file was offered";
        const ScreenBox notice = changed(side.ShootWhenStill(corner, 10));
        side.Shoot(side.Main().box).Save(shot);
        ASSERT_GT(notice.width, 200) << "the notice's message and its two buttons";
        side.Click(notice.x + notice.width - 10 - 42 - (accept ? 90 : 0), notice.y + 20);
        side.ParkPointer();
    }
    // The files the side's file links received and keep until answered.
    static bool QuarantineHoldsFiles(const WindowSession& side)
    {
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(side.DataFolder() + "/pictova/Received Files", error))
            if (entry.is_regular_file())
                return true;
        return false;
    }

    // Logged in, bob asks ada for friendship and the user's Return accepts
    // it; waits until bob shows online. The question's shot is saved.
    void BecomeFriendsWithBob(const std::string& shot)
    {
        ASSERT_NO_FATAL_FAILURE(StartLoggedIn());
        const Screenshot before = m_Session.ShootWhenStill(m_Session.Main().box);
        ASSERT_NO_FATAL_FAILURE(StartFriend("ada@" + std::string(XmppService::kDomain)));
        ASSERT_NO_FATAL_FAILURE(ShotAfterChange(before, shot));
        m_Session.Key("Return");
        ASSERT_TRUE(m_Session.WaitUntil([&] { return FriendSaid("subscribed ada@localhost"); }))
            << "bob heard: " << FriendHeard();
        ASSERT_TRUE(m_Session.WaitUntil(
            [&] { return Log().find("presence received: bob@localhost -- 0") != std::string::npos; }))
            << "the session log says: " << Log();
    }

    static inline std::unique_ptr<SecretServiceSession> s_pSecrets;
    static inline std::string s_sSecretsError;
    XmppService m_Server;
    WindowSession m_Session;
    ScratchFolder m_Scratch;
    ChildProcess m_Friend;
    std::filesystem::path m_Settings;
};

// Logged in through the pane, the user turns Auto Connect on: the program
// keeps the account (name and server, never the password) and logs in by
// itself at the next start.
TEST_F(CollabWindowTest, AutoConnectLogsInAtStartAndLogOutEndsTheConnection)
{
    ASSERT_NO_FATAL_FAILURE(StartLoggedIn());
    WindowSession& session = m_Session;
    const std::filesystem::path& settings = m_Settings;
    session.ChooseMenuItem(kCollaborationMenu, kAutoConnectItem);
    ASSERT_TRUE(session.WaitForFocus(session.Main().id));
    session.Shortcut("ctrl+q");
    int exitCode = -1;
    ASSERT_TRUE(session.WaitForExit(&exitCode));
    const std::string login = NarrowFile(settings / "Collaboration Login.prs");
    EXPECT_NE(login.find("ada@localhost"), std::string::npos) << "the account's name is kept";
    EXPECT_NE(login.find("127.0.0.1"), std::string::npos) << "its server is kept with it";
    EXPECT_FALSE(AnyFileHolds(session.ConfigFolder(), "s3cret")) << "the password is in a file of the settings";

    ASSERT_TRUE(session.Start({}, "Untitled"));
    ASSERT_TRUE(session.WaitUntil([&] { return Log().find("Connected") != std::string::npos; }))
        << "no log-in at start; the session log says: " << Log();
    const std::string connected = Log();
    EXPECT_NE(connected.find("Connecting XMPP session."), std::string::npos);
    EXPECT_EQ(connected.find("s3cret"), std::string::npos) << "the password is never logged";
    EXPECT_EQ(connected.find("<"), std::string::npos) << "nor the stream's XML";

    session.ChooseMenuItem(kCollaborationMenu, kLogOutItem);
    ASSERT_TRUE(session.WaitUntil(
        [&] { return SessionLog(session.DataFolder()).find("disconnected: 17") != std::string::npos; }))
        << "the session log says: " << SessionLog(session.DataFolder());
    EXPECT_NE(SessionLog(session.DataFolder()).find("The user (or higher-level protocol) requested a disconnect."),
              std::string::npos);
    session.ShootWhenStill(session.Main().box, 10).Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab.png");

    // Logged out, Log Out is greyed and passed over: the second item to
    // take is Clear Account Details, which forgets the name and the password.
    session.ChooseMenuItem(kCollaborationMenu, kClearAccountItem);
    const auto keyring = platform::MakeSecretServiceKeyring();
    ASSERT_TRUE(session.WaitUntil([&] {
        return !std::filesystem::exists(settings / "Collaboration Login.prs") &&
               keyring->Has("Pictova live painting", Account("ada")) == platform::PlatformKeyring::EResult::kNotFound;
    })) << "the account was not cleared";
    session.ShootWhenStill(session.Main().box, 10).Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-cleared.png");
}

} // namespace

TEST_F(CollabWindowTest, AddFriendAsksForTheNameAndTheFriendGetsTheRequest)
{
    ASSERT_NO_FATAL_FAILURE(StartLoggedIn());
    ASSERT_NO_FATAL_FAILURE(StartFriend());
    ASSERT_NO_FATAL_FAILURE(AskToAddFriend("bob"));
    m_Session.ShootWhenStill(m_Session.Main().box, 10)
        .Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-add-friend.png");
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitUntil([&] { return FriendSaid("request from ada@localhost"); }))
        << "the friend got no request; the session log says: " << Log();
}

// Bob asks ada for friendship: the program asks the user, whose Accept makes
// them friends both ways; Collaboration ▸ Remove Friend ▸ bob, confirmed,
// ends the friendship, which bob's client hears.
TEST_F(CollabWindowTest, AFriendshipRequestIsAcceptedAndTheFriendRemovedFromTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(StartLoggedIn());
    const Screenshot before = m_Session.ShootWhenStill(m_Session.Main().box);
    ASSERT_NO_FATAL_FAILURE(StartFriend("ada@" + std::string(XmppService::kDomain)));
    ASSERT_NO_FATAL_FAILURE(ShotAfterChange(before, "friend-request"));
    EXPECT_NE(Log().find("Person wants to add us as buddy: bob@localhost"), std::string::npos) << Log();
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitUntil([&] { return FriendSaid("request from ada@localhost"); }))
        << "accepting asks bob in turn; bob heard: " << FriendHeard() << "; the session log says: " << Log();
    ASSERT_TRUE(m_Session.WaitUntil([&] { return FriendSaid("subscribed ada@localhost"); }))
        << "bob heard: " << FriendHeard();

    // Bob, online, is the one to paint with: the program makes the paint
    // link and offers bob its candidates, loopback only, over XMPP.
    const std::vector<WindowInfo> known = m_Session.Windows();
    ChooseFirstInSubmenu(kPaintWithItem);
    ASSERT_TRUE(m_Session.WaitUntil([&] { return Log().find("Started ICE/TURN negotiation with: bob") != std::string::npos; }))
        << "the session log says: " << Log();
    ASSERT_TRUE(m_Session.WaitUntil([&] { return FriendSaid("message SDP List(0)"); })) << "bob heard: " << FriendHeard();
    const std::string offer = FriendHeard().substr(FriendHeard().find("message SDP List(0)"));
    EXPECT_NE(offer.find("a=cand:"), std::string::npos) << offer;
    EXPECT_NE(offer.find(" 127.0.0.1 "), std::string::npos) << offer;
    EXPECT_EQ(offer.find("typ srflx"), std::string::npos) << offer;
    // Paint With shows the paint session pane, which tells that the link
    // is being made (bob's client never answers); its close box puts it away.
    const std::optional<WindowInfo> pane = m_Session.WaitForNewWindow(known);
    ASSERT_TRUE(pane) << "Paint With showed nothing";
    ASSERT_TRUE(m_Session.WaitForWindowSettled(pane->id));
    const Screenshot shown = m_Session.ShootWhenStill(pane->box);
    shown.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-paint-with.png");
    // Its close box sits at the right end of its title bar.
    m_Session.Click(pane->box.x + pane->box.width - 14, pane->box.y + 15);
    ASSERT_TRUE(m_Session.WaitForWindowGone(pane->id)) << "the close box left the pane up";

    const Screenshot friends = m_Session.ShootWhenStill(m_Session.Main().box);
    ChooseFirstInSubmenu(kRemoveFriendItem);
    ASSERT_NO_FATAL_FAILURE(ShotAfterChange(friends, "remove-friend"));
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitUntil([&] {
        return FriendSaid("unsubscription from ada@localhost") || FriendSaid("unsubscribed ada@localhost");
    })) << "bob heard: " << FriendHeard() << "; the session log says: " << Log();
}

// Live painting as a new user meets it, from an empty home folder:
// Collaboration ▸ Log In… shows the log-in pane, where the account's
// address, its password and the server (127.0.0.1 and the port of the
// test's prosody) are typed (the password goes to the keyring, never to a
// file or the log) and OK logs in; Add Friend… asks bob, whose client accepts, and bob shows online
// under Paint With. The friend is kept: after a restart, logged out,
// Remove Friend still offers bob.
TEST_F(CollabWindowTest, LogInAddAFriendAndSeeThemOnline)
{
    ASSERT_TRUE(m_Server.Start()) << m_Server.Error();
    ASSERT_TRUE(m_Server.AddAccount("ada", "s3cret")) << m_Server.Error();
    ASSERT_TRUE(s_sSecretsError.empty()) << s_sSecretsError;
    ASSERT_NO_FATAL_FAILURE(StartFromEmptyHome(m_Session));
    const std::string shots = std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-";

    ASSERT_NO_FATAL_FAILURE(LogInThroughPane(m_Session, "ada", "s3cret", shots));
    EXPECT_EQ(Log().find("s3cret"), std::string::npos) << "the password is never logged";
    EXPECT_EQ(platform::MakeSecretServiceKeyring()->Has("Pictova live painting", Account("ada")),
              platform::PlatformKeyring::EResult::kDone)
        << "the password is kept in the keyring";

    ASSERT_NO_FATAL_FAILURE(StartFriend());
    ASSERT_NO_FATAL_FAILURE(AskToAddFriend("bob"));
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitUntil([&] { return FriendSaid("request from ada@localhost"); }))
        << "the friend got no request; the session log says: " << Log();
    ASSERT_TRUE(m_Session.WaitUntil([&] { return Log().find("presence received: bob@localhost -- 0") != std::string::npos; }))
        << "bob's presence did not come; the session log says: " << Log() << "; bob heard: " << FriendHeard();

    // Bob, online, stands under Paint With: choosing him starts the paint link.
    m_Session.OpenMenu(kCollaborationMenu);
    m_Session.MenuKey("Down", kPaintWithItem + 1);
    m_Session.MenuKey("Right");
    m_Session.ShootWhenStill(m_Session.Main().box, 10).Save(shots + "friend-online.png");
    const std::vector<WindowInfo> withoutSession = m_Session.Windows();
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitUntil([&] { return Log().find("Started ICE/TURN negotiation with: bob") != std::string::npos; }))
        << "bob was not offered online; the session log says: " << Log();
    const std::optional<WindowInfo> session = m_Session.WaitForNewWindow(withoutSession);
    ASSERT_TRUE(session) << "Paint With showed nothing";
    ASSERT_TRUE(m_Session.WaitForWindowSettled(session->id));
    m_Session.Click(session->box.x + session->box.width - 14, session->box.y + 15);
    ASSERT_TRUE(m_Session.WaitForWindowGone(session->id)) << "the close box left the pane up";
    EXPECT_FALSE(AnyFileHolds(m_Session.ConfigFolder(), "s3cret")) << "the password is in a file of the settings";
    EXPECT_FALSE(AnyFileHolds(m_Session.DataFolder(), "s3cret")) << "the password is in a file of the data";

    ASSERT_TRUE(m_Session.WaitForFocus(m_Session.Main().id));
    m_Session.Shortcut("ctrl+q");
    int exitCode = -1;
    ASSERT_TRUE(m_Session.WaitForExit(&exitCode));
    EXPECT_TRUE(AnyFileHolds(m_Session.DataFolder(), "bob@localhost")) << "the friend was not stored";

    // Logged out after the restart, Remove Friend still offers bob: its
    // question shows, and Escape keeps the friend.
    ASSERT_TRUE(m_Session.Start({}, "Untitled"));
    const std::vector<WindowInfo> restarted = m_Session.Windows();
    ChooseFirstInSubmenu(kRemoveFriendItem);
    const std::optional<WindowInfo> question = m_Session.WaitForNewWindow(restarted);
    ASSERT_TRUE(question) << "Remove Friend offered nobody after the restart";
    ASSERT_TRUE(m_Session.WaitForWindowSettled(question->id));
    m_Session.ShootWhenStill(question->box, 10).Save(shots + "friend-kept.png");
    m_Session.Key("Escape");
    ASSERT_TRUE(m_Session.WaitForWindowGone(question->id));
}

// Coop Account Settings shows the own account: its picture button's menu
// chooses a picture file in the file chooser, and OK publishes it. Bob, a
// friend online, is told "Avatar Update" and finds the JPEG photo in ada's
// profile.
TEST_F(CollabWindowTest, APictureChosenOnTheAccountPaneReachesTheFriend)
{
    ASSERT_NO_FATAL_FAILURE(BecomeFriendsWithBob("account-friend-request"));
    const std::string picture = m_Scratch / "portrait.png";
    const ScreenBox main = m_Session.Main().box;
    m_Session.Shoot(ScreenBox{main.x + 40, main.y + 60, 120, 80}).Save(picture);

    std::vector<WindowInfo> known = m_Session.Windows();
    m_Session.ChooseMenuItem(kCollaborationMenu, kAccountItem);
    const std::optional<WindowInfo> shown = m_Session.WaitForNewWindow(known);
    ASSERT_TRUE(shown) << "Coop Account Settings showed no pane";
    const std::optional<WindowInfo> pane = m_Session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(pane);
    const Screenshot plain = m_Session.ShootWhenStill(pane->box);
    plain.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-account.png");

    ASSERT_NO_FATAL_FAILURE(ChooseFileThroughMenu(pane->box.x + kPictureButtonX,
                                                  pane->box.y + kTitle + kPictureButtonY, picture, "Choose Picture…"));
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(pane->box) != plain; })) << "the picture did not show";
    m_Session.ShootWhenStill(pane->box, 10).Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-account-picture.png");

    m_Session.Click(pane->box.x + pane->box.width - kOKFromRight, pane->box.y + pane->box.height - kOKFromBottom);
    ASSERT_TRUE(m_Session.WaitForWindowGone(pane->id)) << "OK left the pane up";
    ASSERT_TRUE(m_Session.WaitUntil([&] { return FriendSaid("message Avatar Update"); }))
        << "bob heard: " << FriendHeard() << "; the session log says: " << Log();
    ASSERT_TRUE(m_Session.WaitUntil([&] { return FriendSaid("vcard ada@localhost photo image/jpeg"); }))
        << "bob heard: " << FriendHeard();
    const std::string heard = FriendHeard();
    const size_t at = heard.find("photo image/jpeg ") + std::string("photo image/jpeg ").size();
    EXPECT_GT(std::stol(heard.substr(at)), 100) << heard;
    bool kept = false;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Session.DataFolder(), error))
        kept = kept || entry.path().filename() == "Avatar.png";
    EXPECT_TRUE(kept) << "the own picture is kept as Avatar.png";

    // Notifications List, the menu's eighth item, shows the notifications pane.
    known = m_Session.Windows();
    m_Session.ChooseMenuItem(kCollaborationMenu, kNotificationsItem);
    const std::optional<WindowInfo> notices = m_Session.WaitForNewWindow(known);
    ASSERT_TRUE(notices) << "Notifications List showed no pane";
    ASSERT_TRUE(m_Session.WaitForWindowSettled(notices->id));
    m_Session.ShootWhenStill(notices->box, 10).Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-notifications.png");
}

// Collaboration ▸ Friends List shows bob, a friend online; his options
// menu's Chat opens the chat window, where bob's line shows in a bubble and
// the user's reply, typed and sent with Return, reaches bob's client.
TEST_F(CollabWindowTest, AFriendsChatFromTheFriendsListGoesBothWays)
{
    ASSERT_NO_FATAL_FAILURE(BecomeFriendsWithBob("chat-friend-request"));
    const std::string shots = std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-";

    std::vector<WindowInfo> known = m_Session.Windows();
    m_Session.ChooseMenuItem(kCollaborationMenu, kFriendsListItem);
    const std::optional<WindowInfo> shown = m_Session.WaitForNewWindow(known);
    ASSERT_TRUE(shown) << "Friends List showed no pane";
    const std::optional<WindowInfo> friends = m_Session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(friends);
    m_Session.ShootWhenStill(friends->box, 10).Save(shots + "friends-list.png");

    known = m_Session.Windows();
    m_Session.Click(friends->box.x + kOptionsX, friends->box.y + kTitle + kOptionsY);
    ASSERT_TRUE(m_Session.WaitForNewWindow(known)) << "the options button opened no menu";
    m_Session.MenuKey("Down");
    m_Session.Key("Return");
    const std::optional<WindowInfo> opened = m_Session.WaitForNewWindow(known);
    ASSERT_TRUE(opened) << "Chat showed no chat window";
    const std::optional<WindowInfo> chat = m_Session.WaitForWindowSettled(opened->id);
    ASSERT_TRUE(chat);
    const Screenshot empty = m_Session.ShootWhenStill(chat->box);
    empty.Save(shots + "chat-empty.png");

    std::ofstream(m_Scratch / "say.txt") << "ada@localhost Hello from bob\n";
    ASSERT_TRUE(m_Session.WaitUntil([&] { return FriendSaid("said Hello from bob"); })) << "bob heard: " << FriendHeard();
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(chat->box) != empty; }))
        << "bob's line did not show; the session log says: " << Log();
    const Screenshot heard = m_Session.ShootWhenStill(chat->box, 10);
    heard.Save(shots + "chat-heard.png");

    ASSERT_TRUE(m_Session.WaitForFocus(chat->id));
    m_Session.Type("Hi bob");
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitUntil([&] { return FriendSaid("Hi bob"); }))
        << "bob heard: " << FriendHeard() << "; the session log says: " << Log();
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(chat->box) != heard; }));
    m_Session.ShootWhenStill(chat->box, 10).Save(shots + "chat-replied.png");
}

// Painting together as two users do it, each with a program of their own on
// one desktop: both log in, ada asks bob to paint with her (Collaboration ▸
// Paint With ▸ bob), bob opens Collaboration ▸ Paint Session Pane and
// accepts there. Ada's painting opens in bob's program; a stroke ada paints
// reaches bob, and both programs export it.
TEST_F(CollabWindowTest, TwoPaintersShareAPaintingAndAStrokeReachesTheOther)
{
    const std::string shots = std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-together-";
    WindowSession bob;
    ASSERT_NO_FATAL_FAILURE(StartAdaAndBob(bob, shots));
    const auto bobLog = [&] { return SessionLog(bob.DataFolder()); };

    // Ada invites: the link is made over loopback, then bob is asked.
    ASSERT_TRUE(m_Session.Activate());
    const std::vector<WindowInfo> adaWindows = m_Session.Windows();
    ChooseFirstInSubmenu(m_Session, kPaintWithItem);
    const std::optional<WindowInfo> adaPane = m_Session.WaitForNewWindow(adaWindows);
    ASSERT_TRUE(adaPane) << "Paint With showed no paint session pane";
    ASSERT_TRUE(bob.WaitUntil([&] { return bobLog().find("Press button 2 to accept") != std::string::npos; }))
        << "bob was not asked; his session log says: " << bobLog() << "; ada's says: " << Log();

    // Bob accepts in his paint session pane.
    ASSERT_TRUE(bob.Activate());
    const std::vector<WindowInfo> bobWindows = bob.Windows();
    bob.ChooseMenuItem(kCollaborationMenu, kPaintSessionItem);
    const std::optional<WindowInfo> shown = bob.WaitForNewWindow(bobWindows);
    ASSERT_TRUE(shown) << "Paint Session Pane showed nothing";
    const std::optional<WindowInfo> bobPane = bob.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(bobPane);
    const Screenshot invited = bob.ShootWhenStill(bobPane->box, 10);
    invited.Save(shots + "invited.png");
    bob.Click(bobPane->box.x + kAcceptX, bobPane->box.y + kTitle + kAcceptY);
    const auto shared = [](const std::string& log) {
        return log.find("Project successfully created.") != std::string::npos;
    };
    ASSERT_TRUE(bob.WaitUntil([&] { return shared(bobLog()) && shared(Log()); }))
        << "the painting was not shared; bob's session log says: " << bobLog() << "; ada's says: " << Log();
    ASSERT_TRUE(bob.WaitUntil([&] { return bob.Shoot(bobPane->box) != invited; })) << "bob's pane stayed as it was";
    // The pane grows for the friend's entry.
    const std::optional<WindowInfo> grown = bob.WaitForWindowSettled(bobPane->id);
    ASSERT_TRUE(grown);
    bob.ShootWhenStill(grown->box, 10).Save(shots + "bob-pane-shared.png");

    // Ada paints, above the paint session pane in the window's middle; the
    // stroke's blocks reach bob.
    ASSERT_TRUE(m_Session.Activate());
    const size_t before = bobLog().size();
    const ScreenBox canvas = m_Session.Painting();
    m_Session.Drag(canvas.x + 200, canvas.y + 100, canvas.x + 500, canvas.y + 160);
    m_Session.ParkPointer();
    const auto blocksArrived = [&] {
        const std::string log = bobLog();
        const std::string since = log.size() > before ? log.substr(before) : std::string();
        return since.find("Net Message ID: lyb") != std::string::npos ||
               since.find("Net Message ID: lyr") != std::string::npos;
    };
    ASSERT_TRUE(bob.WaitUntil(blocksArrived)) << "no block of the stroke reached bob: " << bobLog();
    // The hash comparison settles whatever still differs.
    std::string settled;
    ASSERT_TRUE(bob.WaitUntil([&] {
        const std::string now = bobLog() + Log();
        const bool same = now == settled;
        settled = now;
        if (!same)
            std::this_thread::sleep_for(std::chrono::seconds(3));
        return same;
    }));
    m_Session.ShootWhenStill(m_Session.Main().box, 10).Save(shots + "ada.png");
    ASSERT_TRUE(m_Session.ExportedSize("ada.png")) << "ada's export failed";
    ASSERT_TRUE(bob.Activate());
    bob.ShootWhenStill(bob.Main().box, 10).Save(shots + "bob.png");
    ASSERT_TRUE(bob.ExportedSize("bob.png")) << "bob's export failed";
    Screenshot adaPicture, bobPicture;
    ASSERT_TRUE(adaPicture.Load(m_Session.HomeFolder() + "/ada.png"));
    ASSERT_TRUE(bobPicture.Load(bob.HomeFolder() + "/bob.png"));
    ASSERT_EQ(adaPicture.Box(), bobPicture.Box());
    // The stroke in the default yellow-green, where the paper is grey and
    // white: in both paintings, lit alike pixel for pixel but for a shade.
    const auto stroke = [](uint32_t pixel) {
        const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        return r > 120 && g > 160 && b < 90;
    };
    const int adaStroke = adaPicture.CountWhere(adaPicture.Box(), stroke);
    const int bobStroke = bobPicture.CountWhere(bobPicture.Box(), stroke);
    EXPECT_GT(adaStroke, 500) << "ada's stroke is not in her painting";
    EXPECT_NEAR(bobStroke, adaStroke, adaStroke / 10) << "the stroke did not reach bob's painting whole";
    constexpr int kShade = 12;
    int painted = 0, unlike = 0;
    const ScreenBox box = adaPicture.Box();
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) {
            const uint32_t a = adaPicture.Pixel(x, y), b = bobPicture.Pixel(x, y);
            if (!stroke(a) && !stroke(b))
                continue;
            ++painted;
            unlike += ColourDistance(a, b) > kShade;
        }
    EXPECT_LT(unlike, painted / 50) << "bob's stroke is lit otherwise than ada's: " << unlike << " of " << painted
                                    << " pixels differ";

    // Ada renames her layer (Layer ▸ Rename…): the name reaches bob.
    ASSERT_TRUE(m_Session.Activate());
    const auto receivedSince = [&](size_t from, const std::string& type) {
        const std::string log = bobLog();
        return log.size() > from && log.find("Net Message ID: " + type, from) != std::string::npos;
    };
    size_t mark = bobLog().size();
    std::vector<WindowInfo> known = m_Session.Windows();
    m_Session.ChooseMenuItem(kLayerMenu, kRenameItem);
    const std::optional<WindowInfo> prompt = m_Session.WaitForNewWindow(known);
    ASSERT_TRUE(prompt && m_Session.WaitForFocus(prompt->id)) << "Layer Rename showed no prompt";
    m_Session.Type("Sky");
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitForWindowGone(prompt->id));
    ASSERT_TRUE(bob.WaitUntil([&] { return receivedSince(mark, "lynm"); }))
        << "the new name did not reach bob: " << bobLog();

    // Both programs share the screen: each is looked at in front.
    const auto strokeOn = [&](const WindowSession& side) {
        // Counted around the stroke: the colour well shows the same colour.
        const ScreenBox painting = side.Painting();
        const Screenshot shot = side.Shoot(ScreenBox{painting.x + 150, painting.y + 50, 420, 170});
        return shot.CountWhere(shot.Box(), stroke);
    };
    const auto bobSees = [&](const std::function<bool(int)>& wanted, const std::string& name) {
        if (!bob.Activate())
            return false;
        const bool seen = bob.WaitUntil([&] { return wanted(strokeOn(bob)); });
        bob.ShootWhenStill(bob.Main().box, 10).Save(shots + name);
        return seen && m_Session.Activate();
    };
    // Ada's steps by a shortcut, one at a time, until her painting shows what is wanted.
    const auto stepUntil = [&](const std::string& keys, const std::function<bool(int)>& wanted) {
        for (int step = 0; step < 6 && !wanted(strokeOn(m_Session)); ++step) {
            const Screenshot before = m_Session.Shoot(m_Session.Main().box);
            m_Session.Key(keys);
            (void)m_Session.WaitUntil([&] { return m_Session.Shoot(m_Session.Main().box) != before; });
        }
        return wanted(strokeOn(m_Session));
    };
    const int adaShown = strokeOn(m_Session);
    ASSERT_GT(adaShown, 300) << "ada's window does not show the stroke";
    const auto gone = [&](int seen) { return seen < adaShown / 20; };
    const auto back = [&](int seen) { return seen > adaShown * 8 / 10; };

    // Ada undoes her steps back to before the stroke (Edit ▸ Undo, ctrl+z):
    // the stroke leaves bob's painting too; redone (ctrl+shift+z), it comes back.
    ASSERT_TRUE(stepUntil("ctrl+z", gone)) << "Undo did not take ada's stroke back";
    m_Session.ShootWhenStill(m_Session.Main().box, 10).Save(shots + "ada-undone.png");
    ASSERT_TRUE(bobSees(gone, "bob-undone.png")) << "ada's undo did not reach bob; his session log says: " << bobLog();
    ASSERT_TRUE(stepUntil("ctrl+shift+z", back)) << "Redo did not bring ada's stroke back";
    ASSERT_TRUE(bobSees(back, "bob-redone.png")) << "ada's redo did not reach bob; his session log says: " << bobLog();

    // Ada hides her layer (Layer ▸ Show Layer): the stroke leaves bob's painting.
    m_Session.ChooseMenuItem(kLayerMenu, kShowLayerItem);
    ASSERT_TRUE(m_Session.WaitUntil([&] { return gone(strokeOn(m_Session)); })) << "Show Layer did not hide ada's layer";
    m_Session.ShootWhenStill(m_Session.Main().box, 10).Save(shots + "ada-hidden.png");
    ASSERT_TRUE(bobSees(gone, "bob-hidden.png"))
        << "the hidden layer still shows in bob's painting; his session log says: " << bobLog();

    // Ada sends bob her tool's settings from the tool settings pane: over a
    // file link of their own, announced before the file, they reach bob's
    // chat named after the tool once bob accepts them from his notice.
    ASSERT_TRUE(bob.Activate());
    const ScreenBox bobWindow = bob.Main().box;
    const ScreenBox bobCorner{bobWindow.x + bobWindow.width / 2, bobWindow.y, bobWindow.width / 2,
                              bobWindow.height / 4};
    const Screenshot bobQuiet = bob.ShootWhenStill(bobCorner, 10);
    ASSERT_TRUE(m_Session.Activate());
    m_Session.OpenMenu(kWindowMenu);
    m_Session.MenuKey("Up", 3);
    known = m_Session.Windows();
    m_Session.Key("Return");
    const std::optional<WindowInfo> settings = m_Session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(settings) << "Window ▸ Toggle Settings Panel showed no pane";
    ASSERT_TRUE(OpenTitleMenu(m_Session, *settings)) << "the title-bar button opened no menu";
    m_Session.MenuKey("Up");
    m_Session.MenuKey("Right");
    m_Session.Key("Return");
    ASSERT_NO_FATAL_FAILURE(AnswerFileNotice(bob, bobQuiet, bobCorner, true, shots + "bob-tool-offer.png"));
    ASSERT_TRUE(bob.WaitUntil([&] {
        const std::string log = bobLog();
        return log.find("Net Message ID: ASpv") != std::string::npos &&
               log.find("Asset received from ada@localhost: Tool Settings - ") != std::string::npos;
    })) << "the tool's settings did not reach bob; his session log says: " << bobLog();
    // The announcement's picture of the tool stands beside them in bob's chat files.
    const auto pictured = [&] {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(bob.DataFolder(), error)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().parent_path().filename() == "tool" && name.size() > 10 &&
                name.substr(name.size() - 10) == ".thumb.jpg")
                return true;
        }
        return false;
    };
    EXPECT_TRUE(bob.WaitUntil(pictured)) << "bob's copy of the tool's settings has no picture";

    // Bob closes his copy of the shared painting (File ▸ Close, Don't Save
    // when asked): the session ends on his side and ada is told.
    ASSERT_TRUE(bob.Activate());
    const std::vector<WindowInfo> beforeClose = bob.Windows();
    bob.ChooseMenuItem(kFileMenu, kCloseItem);
    const auto ended = [](const std::string& log) {
        return log.find("The shared painting was closed: the paint session ends.") != std::string::npos;
    };
    if (const std::optional<WindowInfo> prompt = bob.WaitForNewSettledWindow(beforeClose); prompt && !ended(bobLog())) {
        const Screenshot asked = bob.ShootWhenStill(prompt->box, 10);
        asked.Save(shots + "bob-close-asked.png");
        ASSERT_NO_FATAL_FAILURE(ClickDontSave(bob, *prompt, asked));
    }
    ASSERT_TRUE(bob.WaitUntil([&] { return ended(bobLog()); })) << "bob's session log says: " << bobLog();
    ASSERT_TRUE(m_Session.WaitUntil([&] {
        const std::string log = Log();
        return log.rfind("Net Message ID: xpnt") != std::string::npos &&
               log.rfind("Net Message ID: xpnt") > log.rfind("Project successfully created.");
    })) << "ada was not told; her session log says: " << Log();
    bob.ShootWhenStill(bob.Main().box, 10).Save(shots + "bob-closed.png");
    ASSERT_TRUE(m_Session.Activate());
    m_Session.ShootWhenStill(m_Session.Main().box, 10).Save(shots + "ada-ended.png");
}

// Window ▸ Collaboration: the page button leads from the log to the
// friends, a double click on bob opens his chat page. Bob's line shows
// there and, over the painting, in a popup; the user's reply typed in the
// page reaches bob, and the popup's Show Chat opens the chat window.
TEST_F(CollabWindowTest, AFriendsChatPageInTheCollaborationPaneAndTheNoticePopup)
{
    ASSERT_NO_FATAL_FAILURE(BecomeFriendsWithBob("pane-friend-request"));
    const std::string shots = std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-pane-";
    m_Session.OpenMenu(kWindowMenu);
    m_Session.MenuKey("Up");
    std::vector<WindowInfo> known = m_Session.Windows();
    m_Session.Key("Return");
    const std::optional<WindowInfo> shown = m_Session.WaitForNewWindow(known);
    ASSERT_TRUE(shown) << "Window ▸ Collaboration showed no pane";
    const std::optional<WindowInfo> pane = m_Session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(pane);
    const Screenshot log = m_Session.ShootWhenStill(pane->box);
    log.Save(shots + "log.png");
    const int left = pane->box.x, top = pane->box.y + kTitle;
    m_Session.Click(left + kPageButtonX, top + kPageButtonY);
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(pane->box) != log; })) << "the friends did not show";
    const Screenshot friends = m_Session.ShootWhenStill(pane->box, 10);
    friends.Save(shots + "friends.png");
    m_Session.DoubleClick(left + kFirstRowX, top + kFirstRowY);
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(pane->box) != friends; })) << "no chat page";
    const Screenshot page = m_Session.ShootWhenStill(pane->box, 10);
    page.Save(shots + "chat-page.png");

    const ScreenBox window = m_Session.Main().box;
    const ScreenBox corner{window.x + window.width / 2, window.y, window.width / 2, window.height / 4};
    const Screenshot quiet = m_Session.ShootWhenStill(corner);
    std::ofstream(m_Scratch / "say.txt") << "ada@localhost Hello from bob\n";
    ASSERT_TRUE(m_Session.WaitUntil([&] { return FriendSaid("said Hello from bob"); })) << "bob heard: " << FriendHeard();
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(pane->box) != page; }))
        << "bob's line did not show in his page; the session log says: " << Log();
    // The popup and the Notices button below it, at the painting area's top
    // right: what changed in the window's top right outside the pane.
    const auto changed = [&](const Screenshot& now) {
        int x0 = corner.x + corner.width, y0 = corner.y + corner.height, x1 = -1, y1 = -1;
        for (int y = corner.y; y < corner.y + corner.height; ++y)
            for (int x = corner.x; x < corner.x + corner.width; ++x)
                if (!pane->box.Contains(x, y) && now.Pixel(x, y) != quiet.Pixel(x, y))
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        return ScreenBox{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    };
    ASSERT_TRUE(m_Session.WaitUntil([&] { return !changed(m_Session.Shoot(corner)).Empty(); }))
        << "no popup showed over the painting";
    const ScreenBox popup = changed(m_Session.ShootWhenStill(corner, 10));
    m_Session.Shoot(window).Save(shots + "popup.png");
    m_Session.Shoot(pane->box).Save(shots + "chat-heard.png");
    EXPECT_GT(popup.width, 100) << "the popup's message and button";
    EXPECT_LT(popup.height, 80);
    // The popup's middle, 20 pixels below its top.
    const int popupY = popup.y + 20;

    ASSERT_TRUE(m_Session.WaitForFocus(pane->id));
    m_Session.Type("Hi bob");
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitUntil([&] { return FriendSaid("Hi bob"); }))
        << "bob heard: " << FriendHeard() << "; the session log says: " << Log();

    // Show Chat, the popup's button at its right end, opens the chat window.
    known = m_Session.Windows();
    m_Session.Click(popup.x + popup.width - 10 - 42, popupY);
    const std::optional<WindowInfo> chat = m_Session.WaitForNewWindow(known);
    ASSERT_TRUE(chat) << "Show Chat opened no chat window";
    ASSERT_TRUE(m_Session.WaitForWindowSettled(chat->id));
    m_Session.Shoot(m_Session.Main().box).Save(shots + "show-chat.png");
}

namespace {

// In the open menu, its last entry, Send to, and there its first friend.
void ChooseSendToBob(const WindowSession& session, const std::string& shot)
{
    session.MenuKey("Up");
    session.MenuKey("Right");
    session.ShootWhenStill(session.Main().box, 10).Save(shot);
    session.Key("Return");
}

} // namespace

void CollabWindowTest::SendToBobsProgram(const WindowSession& bob, const Screenshot& quiet, const std::string& name,
                                         const std::string& shot) const
{
    ChooseSendToBob(m_Session, shot);
    // Bob is asked first; nothing comes before he accepts.
    const std::string offer = shot.substr(0, shot.size() - 4) + "-bob-offer.png";
    ASSERT_NO_FATAL_FAILURE(AnswerFileNotice(bob, quiet, quiet.Box(), true, offer));
    const std::string heard = "Asset received from ada@localhost: " + name;
    ASSERT_TRUE(bob.WaitUntil([&] { return SessionLog(bob.DataFolder()).find(heard) != std::string::npos; }))
        << "the " << name << " did not reach bob; his session log says: " << SessionLog(bob.DataFolder())
        << "; ada's says: " << Log();
}

void CollabWindowTest::WaitForNotice(const WindowSession& bob, const Screenshot& quiet, const std::string& shot,
                                     ScreenBox& notice)
{
    ASSERT_TRUE(bob.Activate());
    ASSERT_TRUE(bob.WaitUntil([&] { return quiet.Difference(bob.Shoot(quiet.Box())).width > 200; }))
        << "no notice showed for bob";
    notice = quiet.Difference(bob.ShootWhenStill(quiet.Box(), 10));
    bob.Shoot(bob.Main().box).Save(shot);
    ASSERT_GT(notice.width, 200) << "the notice's message and its two buttons";
}

// A menu's last entry, Send to, lists bob, a friend online: chosen, the
// painting's asset of the kind is kept in his chat's files (a folder named
// by the kind) and bob is offered the file link it goes over.
void CollabWindowTest::SendToBob(const std::string& kind, const std::string& shots)
{
    ChooseSendToBob(m_Session, shots + "menu.png");
    ASSERT_TRUE(m_Session.WaitUntil([&] { return FriendSaid("message SDP List(1)"); }))
        << "bob was offered no file link; he heard: " << FriendHeard() << "; the session log says: " << Log();
    // A file is written beside itself under a hidden name and takes its own
    // only when complete: the hidden one is not yet kept.
    const auto kept = [&] {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Session.DataFolder(), error))
            if (entry.is_regular_file() && entry.path().parent_path().filename() == kind
                && entry.path().filename().string().front() != '.')
                return true;
        return false;
    };
    EXPECT_TRUE(m_Session.WaitUntil(kept)) << "the sent " << kind << " is not among bob's chat files";
}

// The symmetry puck's menu sends the painting's symmetry.
TEST_F(CollabWindowTest, ThePucksMenuSendsTheSymmetryToAFriend)
{
    ASSERT_NO_FATAL_FAILURE(BecomeFriendsWithBob("symmetry-friend-request"));
    const ScreenBox painting = m_Session.Painting();
    const Screenshot plain = m_Session.ShootWhenStill(painting);
    m_Session.ChooseMenuItem(kViewMenu, kSymmetryItem);
    m_Session.ParkPointer();
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(painting) != plain; })) << "no symmetry showed";
    (void)m_Session.ShootWhenStill(painting);
    const std::vector<WindowInfo> known = m_Session.Windows();
    m_Session.ClickForMenu(painting.CentreX(), painting.CentreY());
    ASSERT_TRUE(m_Session.WaitForNewWindow(known)) << "a click on the puck opened no menu";
    SendToBob("symy", std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-symmetry-");
}

// The perspective tool panel's set menu sends the painting's perspective.
TEST_F(CollabWindowTest, TheToolPanelsSetMenuSendsThePerspectiveToAFriend)
{
    ASSERT_NO_FATAL_FAILURE(BecomeFriendsWithBob("perspective-friend-request"));
    std::vector<WindowInfo> known = m_Session.Windows();
    m_Session.ChooseMenuItem(kViewMenu, kEditPerspectiveItem);
    const std::optional<WindowInfo> panel = m_Session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(panel) << "View ▸ Edit Perspective showed no panel";
    known = m_Session.Windows();
    m_Session.ClickForMenu(panel->box.x + kPanelSetMenuX, panel->box.y + kTitle + kPanelSetMenuY);
    ASSERT_TRUE(m_Session.WaitForNewWindow(known)) << "the set menu button opened no menu";
    SendToBob("prsp", std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-perspective-");
}

// The guides pane's set menu sends the page's aid: the grid.
TEST_F(CollabWindowTest, TheGuidesPanesSetMenuSendsTheGridToAFriend)
{
    ASSERT_NO_FATAL_FAILURE(BecomeFriendsWithBob("grid-friend-request"));
    std::vector<WindowInfo> known = m_Session.Windows();
    m_Session.ChooseMenuItem(kViewMenu, kGuidesPanelItem);
    const std::optional<WindowInfo> pane = m_Session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(pane) << "View ▸ Toggle Guides Panel showed no pane";
    known = m_Session.Windows();
    m_Session.ClickForMenu(pane->box.x + kSetMenuX, pane->box.y + kTitle + kSetMenuY);
    ASSERT_TRUE(m_Session.WaitForNewWindow(known)) << "the set menu button opened no menu";
    SendToBob("grid", std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-grid-");
}

// The tool settings pane's title-bar menu sends the current tool's settings.
TEST_F(CollabWindowTest, TheToolSettingsPanesMenuSendsTheToolToAFriend)
{
    ASSERT_NO_FATAL_FAILURE(BecomeFriendsWithBob("tool-friend-request"));
    m_Session.OpenMenu(kWindowMenu);
    m_Session.MenuKey("Up", 3); // past the collaboration pane's and the layer panel's: Toggle Settings Panel
    std::vector<WindowInfo> known = m_Session.Windows();
    m_Session.Key("Return");
    const std::optional<WindowInfo> pane = m_Session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(pane) << "Window ▸ Toggle Settings Panel showed no pane";
    ASSERT_TRUE(OpenTitleMenu(m_Session, *pane)) << "the title-bar button opened no menu";
    SendToBob("tool", std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-tool-");
    bool named = false;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Session.DataFolder(), error))
        if (entry.is_regular_file() && entry.path().parent_path().filename() == "tool")
            named = named || entry.path().filename().string().rfind("Tool Settings - ", 0) == 0;
    EXPECT_TRUE(named) << "the sent settings are not named after their tool";
}

namespace {

// The notice of an asset a friend sent shows over the top right of the
// window: its Use button lies left of Show Chat on its first row.
constexpr int kUseFromRight = 10 + 42 + 90, kNoticeRowY = 20;
ScreenBox NoticeCorner(const WindowSession& session)
{
    const ScreenBox window = session.Main().box;
    return {window.x + window.width / 2, window.y, window.width / 2, window.height / 4};
}

} // namespace

// Ada and bob, friends, each in a program of their own. A right click on
// ada's reference window opens its menu, whose last entry, Send to, lists
// bob: chosen, the window reaches bob's chat over a file link of their own.
// Bob takes it from the notice over his painting (Use, left of Show Chat),
// and its picture opens in a reference window of his painting. Ada's
// tracing image goes the same way from the tracing pane's menu, and bob's
// painting shows it veiled.
TEST_F(CollabWindowTest, AReferenceWindowAndTheTracingImageSentFromTheirMenusReachTheFriendsPainting)
{
    const std::string shots = std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-reference-";
    WindowSession bob;
    ASSERT_NO_FATAL_FAILURE(StartAdaAndBob(bob, shots));
    const auto bobLog = [&] { return SessionLog(bob.DataFolder()); };
    const ScreenBox bobWindow = bob.Main().box, corner = NoticeCorner(bob);
    const Screenshot quiet = bob.ShootWhenStill(corner);

    // Window ▸ Load Reference Image… and the chooser bring ada's picture up.
    ASSERT_TRUE(m_Session.Activate());
    ASSERT_TRUE(WriteHalvesPicture(m_Session.HomeFolder() + "/halves.png", refpicture::kWidth, refpicture::kHeight));
    m_Session.ChooseMenuItem(kWindowMenu, refpicture::kReferencesItem + 1);
    const std::optional<WindowInfo> chooser = m_Session.WaitForWindow("Open");
    ASSERT_TRUE(chooser) << "Load Reference Image… asked for no file";
    ASSERT_TRUE(m_Session.WaitForFocus(chooser->id));
    ASSERT_TRUE(m_Session.ChooseInFileChooser(*chooser, "~/halves.png"));
    std::optional<WindowInfo> reference;
    ASSERT_TRUE(m_Session.WaitUntil([&] { return (reference = refpicture::ReferenceWindow(m_Session)).has_value(); }))
        << "no window shows ada's picture";
    reference = m_Session.WaitForWindowSettled(reference->id);
    ASSERT_TRUE(reference);
    m_Session.ShootWhenStill(reference->box).Save(shots + "ada-window.png");

    const std::vector<WindowInfo> known = m_Session.Windows();
    m_Session.ClickForMenu(reference->box.CentreX(), reference->box.CentreY(), 3);
    ASSERT_TRUE(m_Session.WaitForNewWindow(known)) << "a right click on the window opened no menu";
    ASSERT_NO_FATAL_FAILURE(SendToBobsProgram(bob, quiet, "Reference Image", shots + "ada-menu.png"));

    // The notice at the top right of bob's painting: what changed there.
    ScreenBox popup;
    ASSERT_NO_FATAL_FAILURE(WaitForNotice(bob, quiet, shots + "bob-notice.png", popup));
    EXPECT_FALSE(refpicture::ReferenceWindow(bob)) << "the window opened before bob took it";
    bob.Click(popup.x + popup.width - kUseFromRight, popup.y + kNoticeRowY);
    std::optional<WindowInfo> received;
    ASSERT_TRUE(bob.WaitUntil([&] { return (received = refpicture::ReferenceWindow(bob)).has_value(); }))
        << "Use opened no reference window for bob; his session log says: " << bobLog();
    received = bob.WaitForWindowSettled(received->id);
    ASSERT_TRUE(received);
    const Screenshot shown = bob.ShootWhenStill(received->box);
    shown.Save(shots + "bob-window.png");
    bob.ShootWhenStill(bobWindow, 10).Save(shots + "bob.png");
    EXPECT_GT(refpicture::Count(shown, &refpicture::IsRed), refpicture::kWidth * refpicture::kHeight / 3);
    EXPECT_GT(refpicture::Count(shown, &refpicture::IsBlue), refpicture::kWidth * refpicture::kHeight / 3);

    // View ▸ Load Tracing Image (View's twenty-first item) lays the picture
    // over ada's painting; View ▸ Toggle Trace Panel shows the pane, whose
    // title-bar menu ends in Send to.
    constexpr int kLoadTracingItem = 20, kTracePanelItem = 21;
    const Screenshot bobQuiet = bob.ShootWhenStill(corner, 10);
    const auto veiledRed = [](uint32_t p) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        return r > 235 && g > 90 && g < 235 && std::abs(g - b) < 12;
    };
    ASSERT_FALSE(bob.Shoot(bob.Painting()).CountWhere(bob.Painting(), veiledRed) > 2000);
    ASSERT_TRUE(m_Session.Activate());
    m_Session.ChooseMenuItem(kViewMenu, kLoadTracingItem);
    const std::optional<WindowInfo> tracingChooser = m_Session.WaitForWindow("Open");
    ASSERT_TRUE(tracingChooser) << "View ▸ Load Tracing Image showed no chooser";
    ASSERT_TRUE(m_Session.WaitForFocus(tracingChooser->id));
    ASSERT_TRUE(m_Session.ChooseInFileChooser(*tracingChooser, "~/halves.png"));
    // The pointer rests where the chooser's button was, over the toolbar,
    // whose tooltip could come up over the pane and take the click.
    m_Session.ParkPointer();
    std::vector<WindowInfo> windows = m_Session.Windows();
    m_Session.ChooseMenuItem(kViewMenu, kTracePanelItem);
    const std::optional<WindowInfo> tracingPane = m_Session.WaitForNewSettledWindow(windows);
    ASSERT_TRUE(tracingPane) << "View ▸ Toggle Trace Panel showed no pane";
    // Off the toolbar again, where choosing from the View menu left it.
    m_Session.ParkPointer();
    ASSERT_TRUE(OpenTitleMenu(m_Session, *tracingPane)) << "the tracing pane's menu button opened no menu";
    ASSERT_NO_FATAL_FAILURE(SendToBobsProgram(bob, bobQuiet, "Tracing Image", shots + "ada-tracing-menu.png"));
    ScreenBox tracingNotice;
    ASSERT_NO_FATAL_FAILURE(WaitForNotice(bob, bobQuiet, shots + "bob-tracing-notice.png", tracingNotice));
    bob.Click(tracingNotice.x + tracingNotice.width - kUseFromRight, tracingNotice.y + kNoticeRowY);
    bob.ParkPointer();
    ASSERT_TRUE(bob.WaitUntil([&] { return bob.Shoot(bob.Painting()).CountWhere(bob.Painting(), veiledRed) > 2000; }))
        << "Use laid no tracing image over bob's painting; his session log says: " << bobLog();
    bob.ShootWhenStill(bobWindow, 10).Save(shots + "bob-traced.png");
}

// Ada's stencil goes to bob the same way from its right-click menu, whose
// last entry, Send to, lists bob. Bob's notice offers it; Use makes the
// stencil on his painting, where ada's lay on hers.
TEST_F(CollabWindowTest, AStencilSentFromItsMenuReachesTheFriendsPainting)
{
    const std::string shots = std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-stencil-";
    WindowSession bob;
    ASSERT_NO_FATAL_FAILURE(StartAdaAndBob(bob, shots));
    const auto bobLog = [&] { return SessionLog(bob.DataFolder()); };
    const ScreenBox bobWindow = bob.Main().box, corner = NoticeCorner(bob);
    const Screenshot quiet = bob.ShootWhenStill(corner);
    const Screenshot bobPlain = bob.ShootWhenStill(bob.Painting());

    ASSERT_TRUE(m_Session.Activate());
    Screenshot plain, withStencil;
    ScreenBox stencil;
    ASSERT_NO_FATAL_FAILURE(stencilpicture::LoadSquare(m_Session, plain, withStencil, stencil));
    withStencil.Save(shots + "ada-stencil.png");
    const std::vector<WindowInfo> known = m_Session.Windows();
    m_Session.ClickForMenu(stencil.CentreX(), stencil.CentreY(), 3);
    ASSERT_TRUE(m_Session.WaitForNewWindow(known)) << "a right click on the stencil opened no menu";
    ASSERT_NO_FATAL_FAILURE(SendToBobsProgram(bob, quiet, "Stencil", shots + "ada-menu.png"));
    ScreenBox notice;
    ASSERT_NO_FATAL_FAILURE(WaitForNotice(bob, quiet, shots + "bob-notice.png", notice));
    // Where ada's stencil lies on her painting, on his (inset from its edges).
    const ScreenBox adaPainting = m_Session.Painting(), bobPainting = bob.Painting();
    const ScreenBox there{bobPainting.x + stencil.x - adaPainting.x + 6, bobPainting.y + stencil.y - adaPainting.y + 6,
                          stencil.width - 12, stencil.height - 12};
    const auto covered = [&](const Screenshot& now) {
        int n = 0;
        for (int y = there.y; y < there.y + there.height; ++y)
            for (int x = there.x; x < there.x + there.width; ++x)
                n += ColourDistance(now.Pixel(x, y), bobPlain.Pixel(x, y)) > stencilpicture::kShownDistance ? 1 : 0;
        return n > there.width * there.height * 9 / 10;
    };
    EXPECT_FALSE(covered(bob.Shoot(bobPainting))) << "the stencil came before bob took it";
    bob.Click(notice.x + notice.width - kUseFromRight, notice.y + kNoticeRowY);
    bob.ParkPointer();
    ASSERT_TRUE(bob.WaitUntil([&] { return covered(bob.Shoot(bobPainting)); }))
        << "Use made no stencil on bob's painting; his session log says: " << bobLog();
    bob.ShootWhenStill(bobWindow, 10).Save(shots + "bob.png");
}

namespace {

// The chat window: its attach button left of Send, below the list.
constexpr int kAttachX = 340 - 10 - 64 - 30 - 6 + 15, kAttachY = 40 + 300 + 8 + 14;

// A picture in shades of red with noise in every pixel, which no packer
// makes small: a file that takes a while to go over.
bool WriteNoisyRedPicture(const std::string& path, int side)
{
    std::vector<uint32_t> pixels(size_t(side) * size_t(side));
    uint32_t seed = 12345;
    for (uint32_t& pixel : pixels) {
        seed = seed * 1664525u + 1013904223u;
        pixel = (200 + (seed >> 26)) << 16 | ((seed >> 20) & 0x1F) << 8 | ((seed >> 12) & 0x1F);
    }
    return Screenshot(ScreenBox{0, 0, side, side}, std::move(pixels)).Save(path);
}

// The red picture's preview under the ring's dark disc, and bare.
bool UnderRing(uint32_t p)
{
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r > 90 && r < 150 && g < 40 && b < 40;
}
bool BareRed(uint32_t p)
{
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r > 190 && g < 50 && b < 50;
}
// The user's own bubbles.
bool OwnBubble(uint32_t p)
{
    return p == 0xDDEEFF;
}

// The box of the picture's pixels that match.
ScreenBox Where(const Screenshot& shot, bool (*match)(uint32_t))
{
    const ScreenBox box = shot.Box();
    int x0 = box.x + box.width, y0 = box.y + box.height, x1 = -1, y1 = -1;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (match(shot.Pixel(x, y)))
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    return ScreenBox{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The rightmost pixel of the row that matches; -1 for none.
int RightmostIn(const Screenshot& shot, int y, bool (*match)(uint32_t))
{
    const ScreenBox box = shot.Box();
    for (int x = box.x + box.width - 1; x >= box.x; --x)
        if (match(shot.Pixel(x, y)))
            return x;
    return -1;
}

// Collaboration ▸ Friends List, the friend's options menu, Chat: the chat
// window, settled, its shot saved.
std::optional<WindowInfo> OpenChatWithFriend(const WindowSession& side, const std::string& shot)
{
    std::vector<WindowInfo> known = side.Windows();
    side.ChooseMenuItem(kCollaborationMenu, kFriendsListItem);
    const std::optional<WindowInfo> shown = side.WaitForNewWindow(known);
    const std::optional<WindowInfo> friends = shown ? side.WaitForWindowSettled(shown->id) : std::nullopt;
    if (!friends)
        return std::nullopt;
    side.ShootWhenStill(friends->box, 10);
    known = side.Windows();
    side.Click(friends->box.x + kOptionsX, friends->box.y + kTitle + kOptionsY);
    if (!side.WaitForNewWindow(known))
        return std::nullopt;
    side.MenuKey("Down");
    side.Key("Return");
    const std::optional<WindowInfo> opened = side.WaitForNewWindow(known);
    const std::optional<WindowInfo> chat = opened ? side.WaitForWindowSettled(opened->id) : std::nullopt;
    if (chat)
        side.ShootWhenStill(chat->box, 10).Save(shot);
    return chat;
}

} // namespace

// Ada sends bob a picture from her chat window's attach menu: while it goes
// over, a dark ring stands over its preview in her bubble, whose tail juts
// out at its bottom right; once it is over, the ring is gone. Bob is asked
// by a notice over his painting and accepts. In bob's chat a press on the
// picture opens its menu, whose Save a Copy… writes the picture where bob
// chooses, byte for byte.
TEST_F(CollabWindowTest, APictureSentInChatShowsItsRingAndTheFriendSavesItFromItsMenu)
{
    const std::string shots = std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-chat-picture-";
    WindowSession bob;
    // Bob's pictures folder, which the desktop names.
    std::filesystem::create_directories(bob.ConfigFolder());
    std::filesystem::create_directories(bob.HomeFolder() + "/Pictures");
    std::ofstream(bob.ConfigFolder() + "/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
    ASSERT_NO_FATAL_FAILURE(StartAdaAndBob(bob, shots));
    const auto bobLog = [&] { return SessionLog(bob.DataFolder()); };
    const ScreenBox bobWindow = bob.Main().box;
    const ScreenBox corner{bobWindow.x + bobWindow.width / 2, bobWindow.y, bobWindow.width / 2, bobWindow.height / 4};
    const Screenshot quiet = bob.ShootWhenStill(corner);

    const auto openChat = [&](const WindowSession& side, const std::string& name) {
        return OpenChatWithFriend(side, shots + name);
    };
    ASSERT_TRUE(m_Session.Activate());
    const std::optional<WindowInfo> chat = openChat(m_Session, "ada-chat.png");
    ASSERT_TRUE(chat) << "ada's friends list opened no chat window";

    // The attach button's Send Picture… and the chooser send the picture.
    const std::string picture = m_Session.HomeFolder() + "/roses.png";
    ASSERT_TRUE(WriteNoisyRedPicture(picture, 1800));
    // While the file goes over, the ring darkens the middle of the preview:
    // watched for from before the chooser, as the file may take no longer
    // than the chooser takes to go.
    const ScreenWatch ringed(m_Session, chat->box, [](const Screenshot& shot) {
        return shot.CountWhere(shot.Box(), &UnderRing) > 100;
    });
    ASSERT_NO_FATAL_FAILURE(ChooseFileThroughMenu(chat->box.x + kAttachX, chat->box.y + kTitle + kAttachY,
                                                  "~/roses.png", "Send Picture…"));
    ASSERT_TRUE(m_Session.WaitUntil([&] { return ringed.Seen().has_value(); }))
        << "no ring showed over the picture; the session log says: " << Log();
    const Screenshot sending = *ringed.Seen();
    sending.Save(shots + "ada-sending.png");
    const ScreenBox ring = Where(sending, &UnderRing);
    const ScreenBox preview = Where(sending, &BareRed);
    EXPECT_NEAR(ring.width, 32, 3) << "the ring's dark disc";
    EXPECT_NEAR(ring.CentreX(), preview.CentreX(), 2) << "the ring stands over the preview's middle";
    EXPECT_NEAR(ring.CentreY(), preview.CentreY(), 2);
    // The user's bubble: its bottom row runs on past its body, into the tail.
    const ScreenBox bubble = Where(sending, &OwnBubble);
    ASSERT_FALSE(bubble.Empty());
    const int bottom = bubble.y + bubble.height - 1;
    EXPECT_GE(RightmostIn(sending, bottom, &OwnBubble), RightmostIn(sending, bottom - 20, &OwnBubble) + 4)
        << "no tail at the bubble's bottom right";
    EXPECT_LT(RightmostIn(sending, bubble.y, &OwnBubble), RightmostIn(sending, bottom - 20, &OwnBubble))
        << "the bubble's top right corner is round";
    // The band grows round the disc as the file goes over (looked at, for
    // a file that may also go over at once).
    const ScreenBox disc = ring.Inset(-2, -2, -2, -2);
    const auto banded = [&] {
        const Screenshot now = m_Session.Shoot(disc);
        return now.CountWhere(disc, &UnderRing) < 10 || now.CountWhere(disc, [](uint32_t p) {
            return (p >> 16 & 0xFF) > 170 && (p >> 8 & 0xFF) > 120 && (p & 0xFF) > 120;
        }) > 20;
    };
    if (m_Session.WaitUntil(banded))
        m_Session.Shoot(chat->box).Save(shots + "ada-sending-band.png");

    // It is over: ada's ring is gone.
    ASSERT_TRUE(m_Session.WaitUntil([&] {
        const Screenshot now = m_Session.Shoot(chat->box);
        return now.CountWhere(now.Box(), &UnderRing) < 10;
    })) << "the ring stayed once the picture was sent";
    m_Session.ShootWhenStill(chat->box, 10).Save(shots + "ada-sent.png");

    // Bob is asked, and has it only once he accepts.
    EXPECT_EQ(bobLog().find("Asset received"), std::string::npos) << "bob received the picture unasked";
    ASSERT_NO_FATAL_FAILURE(AnswerFileNotice(bob, quiet, corner, true, shots + "bob-offer.png"));
    ASSERT_TRUE(bob.WaitUntil([&] {
        return bobLog().find("Asset received from ada@localhost: roses") != std::string::npos;
    })) << "the picture did not reach bob; his session log says: " << bobLog() << "; ada's says: " << Log();

    // Bob's chat: a press on the picture opens its menu; Save a Copy… and
    // the chooser write it to bob's pictures.
    ASSERT_TRUE(bob.Activate());
    const std::optional<WindowInfo> bobChat = openChat(bob, "bob-chat.png");
    ASSERT_TRUE(bobChat) << "bob's friends list opened no chat window";
    const Screenshot received = bob.ShootWhenStill(bobChat->box, 10);
    const ScreenBox shown = Where(received, &BareRed);
    ASSERT_GT(shown.width, 40) << "bob's chat shows no picture";
    const std::vector<WindowInfo> known = bob.Windows();
    bob.Click(shown.CentreX(), shown.CentreY());
    ASSERT_TRUE(bob.WaitForNewWindow(known)) << "a press on the picture opened no menu";
    bob.ShootWhenStill(bob.Main().box, 10).Save(shots + "bob-menu.png");
    bob.MenuKey("Down", 2);
    bob.Key("Return");
    const std::string copy = bob.HomeFolder() + "/Pictures/roses-copy.png";
    ASSERT_TRUE(bob.SaveInChooser(copy)) << "Save a Copy… showed no chooser";
    ASSERT_TRUE(bob.WaitUntil([&] { return std::filesystem::exists(copy); })) << "no copy was written";
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    };
    ASSERT_TRUE(bob.WaitUntil([&] { return bytes(copy) == bytes(picture); })) << "the copy differs from ada's picture";
    bob.ShootWhenStill(bob.Main().box, 10).Save(shots + "bob-saved.png");
}

// Ada sends bob a picture and bob declines it from the notice over his
// painting: the transfer stops (ada hears of it when it was still under
// way), nothing of the picture stays among bob's received files and
// nothing is received.
TEST_F(CollabWindowTest, APictureTheFriendDeclinesIsStoppedAndLeavesNothing)
{
    const std::string shots = std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-chat-declined-";
    WindowSession bob;
    ASSERT_NO_FATAL_FAILURE(StartAdaAndBob(bob, shots));
    const auto bobLog = [&] { return SessionLog(bob.DataFolder()); };
    const ScreenBox bobWindow = bob.Main().box;
    const ScreenBox corner{bobWindow.x + bobWindow.width / 2, bobWindow.y, bobWindow.width / 2, bobWindow.height / 4};
    const Screenshot quiet = bob.ShootWhenStill(corner);
    ASSERT_TRUE(m_Session.Activate());
    const std::optional<WindowInfo> chat = OpenChatWithFriend(m_Session, shots + "ada-chat.png");
    ASSERT_TRUE(chat) << "ada's friends list opened no chat window";
    ASSERT_TRUE(WriteNoisyRedPicture(m_Session.HomeFolder() + "/roses.png", 2400));
    ASSERT_NO_FATAL_FAILURE(ChooseFileThroughMenu(chat->box.x + kAttachX, chat->box.y + kTitle + kAttachY,
                                                  "~/roses.png", "Send Picture…"));
    ASSERT_NO_FATAL_FAILURE(AnswerFileNotice(bob, quiet, corner, false, shots + "bob-offer.png"));
    ASSERT_TRUE(bob.WaitUntil([&] { return bobLog().find("Asset declined from ada@localhost") != std::string::npos; }))
        << "bob's decline did nothing; his session log says: " << bobLog();
    ASSERT_TRUE(bob.WaitUntil([&] { return !QuarantineHoldsFiles(bob); }))
        << "the declined picture stayed among bob's received files";
    bob.ShootWhenStill(bobWindow, 10).Save(shots + "bob-declined.png");
    if (bobLog().find("Asset declined from ada@localhost; its transfer stopped") != std::string::npos) {
        EXPECT_TRUE(m_Session.WaitUntil([&] { return Log().find("Asset transfer stopped by bob@localhost") != std::string::npos; }))
            << "ada was not told; her session log says: " << Log();
    }
    // Whatever of it was still on the way is not taken.
    ASSERT_TRUE(m_Session.WaitUntil([&] {
        const Screenshot now = m_Session.Shoot(chat->box);
        return now.CountWhere(now.Box(), &UnderRing) < 10;
    })) << "ada's transfer went on";
    EXPECT_FALSE(QuarantineHoldsFiles(bob));
    EXPECT_EQ(bobLog().find("Asset received"), std::string::npos) << "the declined picture was received";
}

namespace {

// The preferences: under their 30 high title bar the sections' headers are
// 28 high, one unit apart, Advanced the second; a click on a header's middle
// unfolds it. Scrolled to the list's end, the live painting box, the
// section's last row but one, stands above the turn key's row and the four
// folded sections after it.
constexpr int kPrefsTitle = 30, kPrefsHeader = 28, kPrefsHeaderX = 200, kPrefsScrollY = 200, kPrefsNotches = 20;
constexpr int kAdvancedHeaderY = kPrefsTitle + (kPrefsHeader + 1) + kPrefsHeader / 2;
constexpr int kLiveBoxX = 14 + 9, kLiveBoxY = 157;
// The Window menu's Docking Trays; the tray bar 10 in from the canvas's
// edges, 34 high, its friends button the first of the panel buttons, after
// the colour, tool, size and settings buttons.
constexpr int kTraysItem = 18, kBarTop = 10, kBarHeight = 34, kFriendsButtonX = 205;

// Whether the preferences file holds the record as the int32.
bool PreferencesHold(const std::filesystem::path& file, uint32_t tag, int32_t value)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const int64_t length = 4;
    std::string record(reinterpret_cast<const char*>(&tag), 4);
    record.append(reinterpret_cast<const char*>(&length), 8);
    record.append(reinterpret_cast<const char*>(&value), 4);
    return bytes.str().find(record) != std::string::npos;
}

} // namespace

// Live painting, on in a new home, is turned off in Edit ▸ Preferences…
// (Advanced): the program says the change waits for the next start and
// keeps it in its preferences; after the restart the Collaboration menu
// shows greyed.
TEST_F(CollabWindowTest, LivePaintingTurnedOffInThePreferencesIsGreyedAfterARestart)
{
    ASSERT_TRUE(s_sSecretsError.empty()) << s_sSecretsError;
    ASSERT_NO_FATAL_FAILURE(StartFromEmptyHome(m_Session));
    const std::string shots = std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-off-";
    ASSERT_TRUE(m_Session.OpenMenu(kCollaborationMenu));
    const std::vector<Screenshot> on = m_Session.MenusNow();
    ASSERT_EQ(on.size(), 1u) << "the Collaboration menu";
    on[0].Save(shots + "menu-on.png");
    m_Session.Key("Escape");

    // Edit ▸ Preferences… (up from the menu's top: Painting Size…, then
    // Preferences…), its Advanced section unfolded.
    std::vector<WindowInfo> known = m_Session.Windows();
    m_Session.OpenMenu(1);
    m_Session.MenuKey("Up", 2);
    m_Session.Key("Return");
    const std::optional<WindowInfo> shown = m_Session.WaitForNewWindow(known);
    ASSERT_TRUE(shown) << "Preferences… showed no pane";
    ASSERT_TRUE(m_Session.WaitForFocus(shown->id));
    const std::optional<WindowInfo> prefs = m_Session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(prefs);
    const Screenshot folded = m_Session.ShootWhenStill(prefs->box);
    m_Session.Click(prefs->box.x + kPrefsHeaderX, prefs->box.y + kAdvancedHeaderY);
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(prefs->box) != folded; }))
        << "the Advanced section did not unfold";
    m_Session.Wheel(prefs->box.x + kPrefsHeaderX, prefs->box.y + kPrefsScrollY, kPrefsNotches);
    m_Session.ShootWhenStill(prefs->box, 4).Save(shots + "preferences.png");
    m_Session.Click(prefs->box.x + kLiveBoxX, prefs->box.y + kLiveBoxY);
    (void)m_Session.ShootWhenStill(prefs->box);
    known = m_Session.Windows();
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitForWindowGone(prefs->id)) << "Return did not confirm the preferences";
    const std::optional<WindowInfo> notice = m_Session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(notice) << "no word that the change waits for the next start";
    m_Session.ShootWhenStill(notice->box, 4).Save(shots + "restart-notice.png");
    ASSERT_TRUE(m_Session.WaitForFocus(notice->id));
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitForWindowGone(notice->id));

    ASSERT_TRUE(m_Session.WaitForFocus(m_Session.Main().id));
    m_Session.Shortcut("ctrl+q");
    int exitCode = -1;
    ASSERT_TRUE(m_Session.WaitForExit(&exitCode));
    EXPECT_TRUE(PreferencesHold(m_Settings / "Pictova0Studio.prs", kPrefPaintLink, 0))
        << "the preferences do not keep live painting off";

    ASSERT_TRUE(m_Session.Start({}, "Untitled"));
    ASSERT_TRUE(m_Session.OpenMenu(kCollaborationMenu));
    const std::vector<Screenshot> off = m_Session.MenusNow();
    ASSERT_EQ(off.size(), 1u) << "the Collaboration menu";
    off[0].Save(shots + "menu-off.png");
    EXPECT_FALSE(off[0].SamePixels(on[0])) << "the menu looks as it did with live painting on";
    m_Session.Key("Escape");
}

// Window ▸ Docking Trays in a new home: the bar over the canvas starts with
// the friends button, whose click shows the friends list.
TEST_F(CollabWindowTest, TheTrayBarsFriendsButtonShowsTheFriendsList)
{
    ASSERT_TRUE(s_sSecretsError.empty()) << s_sSecretsError;
    ASSERT_NO_FATAL_FAILURE(StartFromEmptyHome(m_Session));
    const std::string shots = std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-tray-";
    const ScreenBox canvas = m_Session.Canvas();
    const ScreenBox bar{canvas.x, canvas.y + kBarTop, canvas.width, kBarHeight};
    const Screenshot pods = m_Session.ShootWhenStill(bar);
    m_Session.ChooseMenuItem(kWindowMenu, kTraysItem);
    m_Session.ParkPointer();
    ASSERT_TRUE(m_Session.WaitUntil([&] { return !m_Session.Shoot(bar).SamePixels(pods); })) << "no tray bar showed";
    m_Session.ShootWhenStill(bar, 4).Save(shots + "bar.png");

    const std::vector<WindowInfo> known = m_Session.Windows();
    m_Session.Click(canvas.x + kFriendsButtonX, canvas.y + kBarTop + kBarHeight / 2);
    const std::optional<WindowInfo> friends = m_Session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(friends) << "the friends button showed no friends list";
    m_Session.ShootWhenStill(friends->box, 4).Save(shots + "friends-list.png");
}

// A port typed out of range in the log-in pane: the pane says what a server
// and port are and stays up, and no connection is tried.
TEST_F(CollabWindowTest, APortOutOfRangeInTheLogInPaneIsRefusedBeforeAnyConnection)
{
    ASSERT_TRUE(m_Server.Start()) << m_Server.Error();
    ASSERT_TRUE(s_sSecretsError.empty()) << s_sSecretsError;
    ASSERT_NO_FATAL_FAILURE(StartFromEmptyHome(m_Session));
    std::vector<WindowInfo> known = m_Session.Windows();
    m_Session.ChooseMenuItem(kCollaborationMenu, kLogInItem);
    const std::optional<WindowInfo> found = m_Session.WaitForNewWindow(known);
    ASSERT_TRUE(found) << "Log In… showed no pane";
    const std::optional<WindowInfo> pane = m_Session.WaitForWindowSettled(found->id);
    ASSERT_TRUE(pane);
    ASSERT_TRUE(m_Session.WaitForFocus(pane->id));
    const Screenshot empty = m_Session.ShootWhenStill(pane->box);
    m_Session.Type(Account("ada"));
    m_Session.Key("Tab");
    m_Session.Type("s3cret");
    m_Session.Key("Tab");
    m_Session.Type("127.0.0.1");
    m_Session.Key("Tab");
    m_Session.Type("99999");
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(pane->box) != empty; })) << "the fields stayed empty";
    (void)m_Session.ShootWhenStill(pane->box);
    known = m_Session.Windows();
    m_Session.Key("Return");
    const std::optional<WindowInfo> message = m_Session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(message) << "the pane took the port without a word";
    m_Session.ShootWhenStill(message->box, 4).Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-bad-port.png");
    EXPECT_EQ(Log().find("Connecting XMPP session."), std::string::npos) << "a connection was tried: " << Log();
    ASSERT_TRUE(m_Session.WaitForFocus(message->id));
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitForWindowGone(message->id));
    m_Session.ShootWhenStill(pane->box, 4).Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-collab-bad-port-pane.png");
    EXPECT_TRUE(m_Session.WaitForFocus(pane->id)) << "the log-in pane went";
}
