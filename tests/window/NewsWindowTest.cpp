// Help ▸ News as a user reaches it: the pane asks the version and news
// service (a local HTTPS server with a certificate authority of the test's
// own) and shows its items; a click on an item with a link hands the link to
// the system's opener, which here records it instead of starting a browser.
#include "support/BuildRoot.h"
#include "support/HttpsService.h"
#include "support/ScratchFolder.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

// Help stands fifth right of File; News is its first item.
constexpr int kHelpMenu = 5, kNewsItem = 0;
// The linked item's background, and the plain one's.
constexpr uint32_t kLinkedBack = 0xFFE696, kPlainBack = 0x96C8FF;
const std::string kLink = "https://news.example/first";

// Sets environment variables for what the test starts, and puts them back.
class ScopedEnvironment {
public:
    void Set(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        m_aSaved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(name.c_str(), value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        for (auto it = m_aSaved.rbegin(); it != m_aSaved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_aSaved;
};

std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The centre of the box that holds every pixel of the colour; none when
// fewer than a few hundred show it.
std::optional<std::pair<int, int>> Find(const Screenshot& shot, uint32_t colour)
{
    const ScreenBox box = shot.Box();
    int left = box.x + box.width, right = box.x, top = box.y + box.height, bottom = box.y, count = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (shot.Pixel(x, y) == colour) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                ++count;
            }
    if (count < 300)
        return std::nullopt;
    return std::make_pair((left + right) / 2, (top + bottom) / 2);
}

TEST(NewsWindow, HelpNewsShowsTheServicesItemsAndALinkReachesTheOpener)
{
    HttpsService service;
    ASSERT_TRUE(service.Start()) << service.Error();
    service.Serve("versioncheck", "Results:[UPTODATE:no,LATESTVER:9.9%%]News:["
                                  "{URL=" + kLink + ";BACKCOL=RGB-255,230,150}A linked news item_"
                                  "{BACKCOL=RGB-150,200,255}A plain news item%%]");
    // The opener on the program's path writes each address it is given to a file.
    ScratchFolder tools;
    const std::string opened = tools / "opened.txt";
    const std::string opener = tools / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << opened << "'\n";
    chmod(opener.c_str(), 0755);
    ScopedEnvironment environment;
    environment.Set("PICTOVA_SERVICE_HOST", service.HostAndPort());
    environment.Set("PICTOVA_TLS_CA_FILE", service.CAFile());
    environment.Set("PATH", tools.Path() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : ""));

    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kHelpMenu, kNewsItem);
    const std::optional<WindowInfo> pane = session.WaitForNewWindow(known);
    ASSERT_TRUE(pane) << "Help ▸ News showed no pane";
    const std::optional<WindowInfo> settled = session.WaitForWindowSettled(pane->id);
    ASSERT_TRUE(settled);

    Screenshot shown;
    ASSERT_TRUE(session.WaitUntil([&] {
        shown = session.Shoot(settled->box);
        return Find(shown, kLinkedBack) && Find(shown, kPlainBack);
    })) << "the news items did not appear";
    shown.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-news.png");

    const auto linked = Find(shown, kLinkedBack);
    session.Click(linked->first, linked->second);
    ASSERT_TRUE(session.WaitUntil([&] { return FileText(opened).find(kLink) != std::string::npos; }))
        << "the link did not reach the opener; it got: " << FileText(opened);
    EXPECT_EQ(FileText(opened), kLink + "\n") << "only the item's https link is opened";
}

} // namespace
