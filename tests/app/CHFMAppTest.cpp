#include "app/CHFMApp.h"
#include "base/gCImageCodec.h"
#include "formats/gCImageIO.h"
#include "framework/CWindowBase.h"
#include "framework/gCStringTable.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/BuildRoot.h"
#include "widgets/CBackdrop.h"
#include <gtest/gtest.h>

namespace {

// Records what reaches the backbone bus.
class Backbone : public gCCmdTarget {
public:
    int ProcessData(int id, const void*, int64_t, int set) override {
        m_aIds.push_back({uint32_t(id), set});
        return 0;
    }
    std::vector<std::pair<uint32_t, int>> m_aIds;
};

TEST(CHFMAppTest, StartsWithAMainWindowAndTellsTheBackbone) {
    auto backend = std::make_unique<platform::HeadlessBackend>();
    platform::HeadlessBackend& desktop = *backend;
    platform::PlatformBackend::Select(std::move(backend));
    Backbone backbone;
    gCCmdTarget::SetBackboneModule(&backbone);
    {
        CHFMApp app;
        app.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        EXPECT_EQ(app.MacType(), 0x50565447);
        EXPECT_EQ(gCImageCodec::Installed(), &gCImageIO::Codec()) << "images below the formats reach the codec";
        EXPECT_EQ(app.MacMain(gCString()), 0);
        EXPECT_EQ(app.StartState(), 2);
        EXPECT_TRUE(app.IsBeating());
        ASSERT_NE(CAppBase::m_pMainWnd, nullptr);
        ASSERT_NE(desktop.LastWindow(), nullptr);
        EXPECT_EQ(desktop.LastWindow()->Title(), "Pictova");
        EXPECT_TRUE(desktop.LastWindow()->IsVisible());
        EXPECT_EQ(backbone.m_aIds, (std::vector<std::pair<uint32_t, int>>{{kMsgStartupFinished, 1}}));
        // The compiled resources are loaded: the texts of failing commands are there.
        EXPECT_EQ(app.StringTable().GetString(1010000 + 5, 0).Utf8(), "Not enough memory to perform action.");
        ASSERT_NE(app.ImageHandlerForScale(2.0f), nullptr);
        app.DoSystemQuit();
        EXPECT_EQ(CAppBase::m_pMainWnd, nullptr);
        EXPECT_EQ(CAppBase::m_awndWindows.GetSize(), 0);
    }
    gCCmdTarget::SetBackboneModule(nullptr);
}

} // namespace
