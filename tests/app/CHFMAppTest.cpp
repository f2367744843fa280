/*
 * Starts the application against a backbone that only records, then checks what start-up sends,
 * shows and loads and how the main backdrop reacts to messages and keys. Both tests keep one
 * order: select the headless desktop, install the recording backbone, create the application, set
 * its folders and call MacMain. The application sits in an inner block so that it is gone before
 * the module pointer is cleared and the backbone leaves scope. What the backdrop asks of the
 * backbone shows up as ids in the record.
 */
#include "app/CHFMApp.h"
#include "app/CHFMBackdrop.h"
#include "base/gCMemFile.h"
#include "raster/CImage.h"
#include "text/CText.h"
#include "text/CTxWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CMaskWidget.h"
#include "base/gCImageCodec.h"
#include "formats/gCImageIO.h"
#include "framework/CWindowBase.h"
#include "framework/gCStringTable.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/BuildRoot.h"
#include "support/ScratchFolder.h"
#include "widgets/CBackdrop.h"
#include <gtest/gtest.h>

namespace {

// Records what reaches the backbone bus.
class Backbone : public gCCmdTarget {
public:
    // Keeps the id together with the set flag, so that a query (0) and a command (1) with the same
    // id differ, and keeps the order of arrival. The data is left untouched, so whoever asks gets
    // its own starting value back along with a success code.
    int ProcessData(int id, const void*, int64_t, int set) override {
        m_aIds.push_back({uint32_t(id), set});
        return 0;
    }
    std::vector<std::pair<uint32_t, int>> m_aIds;
};

// The application with the test's recording backbone in place of its own.
class RecordedApp : public CHFMApp {
protected:
    // Reporting success without creating anything lets start-up go on while the module set by the
    // test stays installed.
    int InitBackbone() override { return kErrNone; }
};

TEST(CHFMAppTest, StartsWithAMainWindowAndTellsTheBackbone) {
    ScratchUserFolders folders;
    auto backend = std::make_unique<platform::HeadlessBackend>();
    platform::HeadlessBackend& desktop = *backend;
    platform::PlatformBackend::Select(std::move(backend));
    Backbone backbone;
    gCCmdTarget::SetBackboneModule(&backbone);
    {
        RecordedApp app;
        app.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        EXPECT_EQ(app.MacType(), 0x50565447);
        // Checked ahead of MacMain: the codec has to be in place before start-up begins.
        EXPECT_EQ(gCImageCodec::Installed(), &gCImageIO::Codec()) << "images below the formats reach the codec";
        EXPECT_EQ(app.MacMain(gCString()), 0);
        EXPECT_EQ(app.StartState(), 2);
        EXPECT_TRUE(app.IsBeating());
        ASSERT_NE(CAppBase::m_pMainWnd, nullptr);
        ASSERT_NE(desktop.LastWindow(), nullptr);
        // Without a painting the main backdrop titles the window with the
        // application's name and the build type from the language's strings.
        EXPECT_EQ(desktop.LastWindow()->Title(),
                  app.StringTable().GetString(150167, 0).Utf8() + " " + app.StringTable().GetString(100, 0).Utf8());
        EXPECT_TRUE(desktop.LastWindow()->IsVisible());
        // The first painting is started before the window exists; the main
        // backdrop starts the interface and asks for the painting's name;
        // start-up then finishes.
        EXPECT_EQ(backbone.m_aIds, (std::vector<std::pair<uint32_t, int>>{
                                       {0xFF000002, 1}, {0xFF000001, 1}, {0xFF000005, 0}, {kMsgStartupFinished, 1}}));
        EXPECT_EQ(app.LanguageCode().Utf8(), "EN");
        // The compiled resources are loaded: the texts of failing commands are there.
        EXPECT_EQ(app.StringTable().GetString(1010000 + 5, 0).Utf8(), "Not enough memory to perform action.");
        ASSERT_NE(app.ImageHandlerForScale(2.0f), nullptr);
        // The main window pointer and the window list are static, so a window left behind here
        // would carry over into the next test.
        app.DoSystemQuit();
        EXPECT_EQ(CAppBase::m_pMainWnd, nullptr);
        EXPECT_EQ(CAppBase::m_awndWindows.GetSize(), 0);
    }
    // The backbone is a local variable, so the static pointer to it must be cleared before the
    // function ends.
    gCCmdTarget::SetBackboneModule(nullptr);
}

// One running application serves all the checks, so their order counts: the notice has to be up
// before the second refusal, and the quit comes last because it takes the window away.
TEST(CHFMAppTest, NoticesMenuBarPreferenceAndTheF4KeysOnTheMainBackdrop) {
    ScratchUserFolders folders;
    platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
    Backbone backbone;
    gCCmdTarget::SetBackboneModule(&backbone);
    {
        RecordedApp app;
        app.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        ASSERT_EQ(app.MacMain(gCString()), 0);
        auto* backdrop = dynamic_cast<CHFMBackdrop*>(CAppBase::m_pMainWnd->Backdrop());
        ASSERT_NE(backdrop, nullptr);

        // The canvas area fills the backdrop, and follows it; the guides'
        // mask lies directly above the mask base.
        CWidget* area = backdrop->FindByID(5);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->Width(), backdrop->Width());
        EXPECT_EQ(area->Height(), backdrop->Height());
        // Resizing the backdrop alone must carry the canvas area along; the area is never sized
        // directly.
        ASSERT_EQ(backdrop->SetSize(700, 500, 0), kErrNone);
        EXPECT_EQ(area->Width(), 700);
        EXPECT_EQ(area->Height(), 500);
        CWidget* maskBase = backdrop->FindByID(100913);
        ASSERT_NE(maskBase, nullptr);
        // A widget that lies above another has the lower child index, so the mask is looked for
        // one place before the mask base. An index of 0 would mean that nothing lies above it.
        const int below = backdrop->GetChildIndex(maskBase);
        ASSERT_GT(below, 0);
        EXPECT_NE(dynamic_cast<CMaskWidget*>(backdrop->Child(below - 1)), nullptr);

        // The message ids do not fit a signed 32-bit integer as positive numbers, hence the casts
        // here and below.
        ASSERT_EQ(backdrop->ShowNoPaintIcon(int32_t(0xFF0010DD)), kErrNone);
        CWidget* notice = backdrop->NoticeWidget();
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->Visible());
        EXPECT_EQ(notice->Opacity(), 255u);
        auto* icon = dynamic_cast<CImWidget*>(notice->FindByID(151302));
        auto* message = dynamic_cast<CTxWidget*>(notice->FindByID(151303));
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(message, nullptr);
        EXPECT_NE(icon->Image(), nullptr) << "the locked icon";
        ASSERT_NE(message->Text(), nullptr);
        EXPECT_EQ(message->Text()->m_csText.Utf8(), app.StringTable().GetString(151303, 4).Utf8());
        EXPECT_FALSE(message->Text()->m_csText.IsEmpty());
        // The message starts 20 after the icon's width and the notice ends 10 after the message.
        // With an icon 32 wide and a message 100 wide, the message would start at 52 and the
        // notice would be 162 wide.
        EXPECT_EQ(message->Positioner().m_rX, float(icon->UIWidth() + 20));
        EXPECT_EQ(notice->UIWidth(), int(message->Positioner().m_rX) + message->UIWidth() + 10);
        // While it shows, another refusal leaves it as it is.
        const int width = notice->UIWidth();
        // A different refusal still returns success, but the width and the text of the first
        // notice must stay.
        ASSERT_EQ(backdrop->ShowNoPaintIcon(int32_t(0xFF0010D7)), kErrNone);
        EXPECT_EQ(notice->UIWidth(), width);
        EXPECT_EQ(message->Text()->m_csText.Utf8(), app.StringTable().GetString(151303, 4).Utf8());

        gCMemFile prefs;
        ASSERT_EQ(prefs.WriteInt32(1), kErrNone);
        // Writing moved the position past the value, so it goes back to the start for
        // ReadPersistency to find the 1.
        prefs.SetFilePos(0);
        backdrop->ReadPersistency(int32_t(0xFF003022), &prefs);
        EXPECT_EQ(CAppBase::m_pMainWnd->MenuBarCondition(), 1);

        // The footprints walk into the back buffer, one every 50 pixels.
        backdrop->ProcessData(int32_t(0xFF001091), nullptr, 0, 1);
        EXPECT_EQ(backdrop->FeetState(), 1);
        // The walk goes from state 1, switched on, to state 2, walking. The picture is checked
        // against a range of five ids, 54302 to 54306, and not against one exact id.
        backdrop->SeedFeet(4, 5);
        backdrop->StartFeetWalk();
        EXPECT_EQ(backdrop->FeetState(), 2);
        EXPECT_GE(backdrop->FeetImageID(), 54302);
        EXPECT_LE(backdrop->FeetImageID(), 54306);
        const CImage* buffer = backdrop->BackBufferImage();
        ASSERT_NE(buffer, nullptr);
        // The pixels are copied because the steps draw into the same buffer; comparing through the
        // pointer would compare the buffer with itself.
        const std::vector<uint32_t> before(backdrop->BackBuffer(), backdrop->BackBuffer() + buffer->Width() * buffer->Height());
        ASSERT_EQ(backdrop->FeetStep(), kErrNone);
        const float first = backdrop->FeetProgress();
        ASSERT_EQ(backdrop->FeetStep(), kErrNone);
        EXPECT_GT(backdrop->FeetProgress(), first);
        EXPECT_NE(std::vector<uint32_t>(backdrop->BackBuffer(), backdrop->BackBuffer() + buffer->Width() * buffer->Height()),
                  before);
        // The same message that switched the feet on switches them off again, even in the middle
        // of the walk.
        backdrop->ProcessData(int32_t(0xFF001091), nullptr, 0, 1);
        EXPECT_EQ(backdrop->FeetState(), 0);

        // Ctrl+F4 closes the active painting; Alt+F4 quits.
        platform::InputState& input = platform::PlatformBackend::Get().Input();
        // Starts as null so that the check after the key shows that KeyDown itself named the
        // backdrop as the taker.
        CWidget* taker = nullptr;
        input.SetModifiers(platform::kInputCommand);
        backdrop->KeyDown(taker, uint32_t(CHFMBackdrop::kKeyF4));
        EXPECT_EQ(taker, backdrop);
        // The close is only a request on the bus, and it must be the last message recorded. The
        // recording backbone does not act on it, so the main window is still there for the next
        // key.
        EXPECT_EQ(backbone.m_aIds.back().first, 0xFF001219u);
        ASSERT_NE(CAppBase::m_pMainWnd, nullptr);
        input.SetModifiers(platform::kInputAlt);
        // This quit removes the main window, so the backdrop pointer is not used after this line.
        backdrop->KeyDown(taker, uint32_t(CHFMBackdrop::kKeyF4));
        EXPECT_EQ(CAppBase::m_pMainWnd, nullptr);
        // The input state belongs to the platform backend, which outlives this block, so the held
        // key is released again.
        input.SetModifiers(0);
    }
    gCCmdTarget::SetBackboneModule(nullptr);
}

} // namespace
