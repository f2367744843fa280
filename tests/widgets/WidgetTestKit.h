#pragma once
#include "support/ScratchFolder.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/gCFile.h"
#include "base/gFourCC.h"
#include "base/gRound.h"
#include "framework/CAppMac.h"
#include "framework/CMacWindow.h"
#include "platform/PlatformBackend.h"
#include "platform/PlatformInput.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "support/TestStrings.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidget.h"

// What the tests of the toolkit share: a headless desktop, an application
// that logs the messages it is passed, widgets that log what reaches them,
// and resource files compiled from source text.

using Log = std::vector<std::string>;

inline std::string RectText(const gCRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

inline std::string PointText(const gCPoint& p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// A main window that logs the rectangles it is asked to show.
class ShowingWindow : public CAppWindow {
public:
    explicit ShowingWindow(Log& log) : m_Log(log) {}
    void PresentBackBuffer(const gCRect& pixels) override
    {
        m_Log.push_back("show " + RectText(pixels));
        CAppWindow::PresentBackBuffer(pixels);
    }

private:
    Log& m_Log;
};

// The application: logs the messages passed to it (focus changes) and
// makes windows that log what they show.
class WidgetApp : public CApp {
public:
    int Message(uint32_t id, void* data, uint64_t) override
    {
        m_aMessages.push_back({id, data});
        return 0;
    }
    CWindowBase* NewWindow() override { return new ShowingWindow(m_aShown); }

    std::vector<std::pair<uint32_t, void*>> m_aMessages;
    Log m_aShown;
};

// Records what the toolkit does with it; answers events with m_nAnswer and
// names itself taker when m_fTake is set. A container ('wdgt') unless told
// otherwise; as any other type it has opaque pixels of m_px.
class LogWidget : public CWidget {
public:
    LogWidget(std::string name, Log* log, uint32_t type = gFourCC("wdgt")) : m_sName(std::move(name)), m_pLog(log), m_nType(type)
    {
        SetResourceName(S(std::u16string(m_sName.begin(), m_sName.end()).c_str()));
    }
    uint32_t TypeID() const override { return m_nType; }

    int KeyDown(CWidget*& taker, uint32_t key) override { return Note("key", taker); }
    int Timer(CWidget*& taker, uint32_t) override { return Note("timer", taker); }
    int Heartbeat() override
    {
        CWidget* none = nullptr;
        return Note("beat", none);
    }
    int MouseMove(CWidget*& taker, gCPoint& p) override { return Note("move " + PointText(p), taker); }
    int ButtonDownL(CWidget*& taker, gCPoint& p) override { return Note("down " + PointText(p), taker); }
    int ButtonUpL(CWidget*& taker, gCPoint& p) override { return Note("up " + PointText(p), taker); }
    int ButtonDownR(CWidget*& taker, gCPoint& p) override { return Note("rdown " + PointText(p), taker); }
    int MouseWheel(CWidget*& taker, gCPoint& p, gCPoint d) override
    {
        return Note("wheel " + PointText(p) + " by " + PointText(d), taker);
    }
    int Message(uint32_t id, void*, uint64_t) override
    {
        CWidget* none = nullptr;
        return Note("message " + std::to_string(id), none);
    }
    // A container has no pixels of its own.
    int RenderArea(const gCRect& r, CImage* image, uint32_t opacity) override
    {
        if (m_nType == gFourCC("wdgt"))
            return 0;
        if (m_pLog)
            m_pLog->push_back(m_sName + " render " + RectText(r) + " at " + std::to_string(opacity));
        CImNav nav(image, &r);
        nav.Fill(m_px);
        return 0;
    }

    std::string m_sName;
    Log* m_pLog;
    uint32_t m_nType;
    int m_nAnswer = 0;
    bool m_fTake = false;
    CPixel m_px{0xFF000000};

private:
    int Note(const std::string& what, CWidget*& taker)
    {
        if (m_pLog)
            m_pLog->push_back(m_sName + " " + what);
        if (m_fTake)
            taker = this;
        return m_nAnswer;
    }
};

// A widget placed in code at (x, y) with a size, visible.
template <class TWidget = CWidget>
TWidget* Place(TWidget* w, int x, int y, int width, int height)
{
    w->Positioner().m_rX = float(x);
    w->Positioner().m_rY = float(y);
    w->Positioner().m_rWidth = float(width);
    w->Positioner().m_rHeight = float(height);
    w->SetVisibility(1, 0);
    return w;
}

// Each test runs on a headless desktop with a fresh application; nothing
// of the toolkit's program-wide state survives it.
class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<platform::HeadlessBackend>();
        m_pDesktop = backend.get();
        platform::PlatformBackend::Select(std::move(backend));
        m_pApp = std::make_unique<WidgetApp>();
    }
    void TearDown() override
    {
        while (CAppBase::m_awndWindows.GetSize() > 0)
            CAppBase::m_awndWindows[CAppBase::m_awndWindows.GetSize() - 1]->DestroyWindow();
        m_pApp.reset();
        CBackdrop::m_aModality.RemoveAll();
    }

    // The detail lines of the reports shown so far.
    std::vector<std::string> Reports() const
    {
        std::vector<std::string> details;
        for (const auto& alert : m_pDesktop->Alerts()) {
            const size_t cut = alert.message.find('\n');
            details.push_back(cut == std::string::npos ? "" : alert.message.substr(cut + 1));
        }
        return details;
    }

    // A backdrop of w x h UI units open for redraws, without a window.
    static std::unique_ptr<CBackdrop> OpenBackdrop(int w, int h, float scale = 1.0f)
    {
        auto backdrop = std::make_unique<CBackdrop>();
        backdrop->SetUIScale(scale);
        backdrop->SetSize(w, h, 0);
        backdrop->CreationComplete();
        return backdrop;
    }

    // The main window around the backdrop: 320 x 200 at (100, 50) on the desktop.
    CMacWindow* MakeMain(CBackdrop* backdrop)
    {
        EXPECT_EQ(m_pApp->MakeWindow(backdrop, 0, 0x20, gCRPoint{320, 200}, gCRPoint{100, 50}, "main", 1), 0);
        m_pApp->m_aShown.clear();
        return static_cast<CMacWindow*>(CAppBase::m_pMainWnd);
    }

    platform::HeadlessBackend* m_pDesktop = nullptr;
    std::unique_ptr<WidgetApp> m_pApp;
};

// Writes the bytes to a new file in the folder and returns its full path.
std::string WriteScratchFile(const ScratchFolder& folder, const std::string& bytes);

// A resource file compiled from source text, open for reading.
class CompiledResources {
public:
    explicit CompiledResources(const std::string& source);
    ~CompiledResources() { (void)m_File.Close(); }
    gCFile* File() { return &m_File; }
    bool Ok() const { return m_fOk; }

private:
    ScratchFolder m_Folder;
    gCFile m_File;
    bool m_fOk = false;
};
