// The layer clipboard on a real desktop (an X server of the test's own and
// the GTK backend): another program (xclip) reads a copied layer as PNG,
// and a PNG that it offers pastes as a new layer. GTK starts once per
// process, so this is the one test of this program that opens a display.
#include "LayerFixture.h"
#include "base/gCImageCodec.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerClipboard.h"
#include "canvas/CLayerManager.h"
#include "canvas/NewPainting.h"
#include "cells/CPV3Renderer.h"
#include "framework/CAppMac.h"
#include "formats/gCImageIO.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "support/ChildProcess.h"
#include "support/ProgramOnPath.h"
#include "support/ScratchFolder.h"
#include "support/SingleThreaded.h"
#include "support/Xvfb.h"
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <gtk/gtk.h>
#include <algorithm>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace {

using layertest::Cell;
using layertest::CellAt;

constexpr uint32_t kGreen = 0xFF20C040u;

// Hands the canvas the layer image request, as the document chain does.
class CExportBus : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        return uint32_t(id) == 0xff001019 && m_pCanvas ? m_pCanvas->ProcessData(id, data, size, set) : kErrNone;
    }
    CCanvas* m_pCanvas = nullptr;
};

void PumpPending()
{
    for (int i = 0; i < 100 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

// Starts xclip with the arguments, its output into the file (when given),
// serving the clipboard meanwhile; false when it did not start.
bool StartXclip(ChildProcess& xclip, std::vector<std::string> args, const std::string& output)
{
    args.insert(args.begin(), "xclip");
    const int fd = output.empty() ? -1 : open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ChildProcess::Options options;
    options.outputFd = fd;
    const bool started = xclip.Start(args, options);
    if (fd >= 0)
        close(fd);
    return started;
}

// Serves the clipboard until xclip ends (boundedly): its wait status, -1
// when it did not end by itself.
int Finish(ChildProcess& xclip)
{
    int status = -1;
    for (int i = 0; i < 1000; ++i) {
        PumpPending();
        if (xclip.WaitExit(std::chrono::milliseconds(10), &status))
            return status;
    }
    return -1;
}

// Runs xclip to its end, its output into the file: its wait status.
int RunXclip(const std::vector<std::string>& args, const std::string& output)
{
    ChildProcess xclip;
    return StartXclip(xclip, args, output) ? Finish(xclip) : -1;
}

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

} // namespace

class LayerClipboardDesktop : public layertest::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        ASSERT_TRUE(OnPath("xclip")) << "no xclip on PATH (scripts/setup installs it)";
        m_pServer = std::make_unique<Xvfb>();
        ASSERT_TRUE(m_pServer->WaitReady()) << "no X server (Xvfb, installed by scripts/setup)";
        setenv("DISPLAY", m_pServer->Display().c_str(), 1);
        setenv("GDK_BACKEND", "x11", 1);
        std::unique_ptr<platform::PlatformBackend> backend = platform::MakeGtkBackend();
        ASSERT_NE(backend, nullptr);
        platform::PlatformBackend::Select(std::move(backend));
        m_pApp = std::make_unique<CApp>();
        gCImageCodec::Install(&gCImageIO::Codec());
        ASSERT_EQ(NewPainting(m_Canvas, 40, 30), kErrNone);
        ASSERT_EQ(m_Renderer.SetupRenderer(), kErrNone);
        m_Canvas.SetRenderer(&m_Renderer);
        m_Bus.m_pCanvas = &m_Canvas;
        gCCmdTarget::SetBackboneModule(&m_Bus);
    }
    void TearDown() override
    {
        gCImageCodec::Install(nullptr);
        m_Canvas.SetRenderer(nullptr);
        m_pApp.reset();
        if (m_pServer) {
            // The display goes while the backend that handles its events is there.
            PumpPending();
            if (GdkDisplay* display = gdk_display_get_default())
                gdk_display_close(display);
            platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
            unsetenv("DISPLAY");
        }
        LayerTest::TearDown();
    }
    CLayer& Layer(int32_t index) { return *dynamic_cast<CLayer*>(m_Canvas.LayerManager().Layer(index)); }

    std::unique_ptr<Xvfb> m_pServer;
    std::unique_ptr<CApp> m_pApp;
    CExportBus m_Bus;
    SingleThreaded m_SingleThreaded;
    CPV3Renderer m_Renderer;
    CCanvas m_Canvas;
    ScratchFolder m_Folder;
};

TEST_F(LayerClipboardDesktop, CopiedLayerGoesOutAsPngAndAnOfferedPngComesInAsALayer)
{
    for (int32_t x = 5; x < 15; ++x)
        CellAt(Layer(0), x, 7) = Cell(kGreen, 30);
    ASSERT_EQ(m_Canvas.LayerManager().CopyLayerToClipboard(0), kErrNone);

    const std::string targets = m_Folder / "targets";
    ASSERT_EQ(RunXclip({"-selection", "clipboard", "-t", "TARGETS", "-o"}, targets), 0);
    const std::vector<uint8_t> listed = FileBytes(targets);
    const std::string text(listed.begin(), listed.end());
    for (const char* type : {"application/x-pictova-layer", "image/png", "application/pdf"})
        EXPECT_NE(text.find(type), std::string::npos) << type;

    const std::string copied = m_Folder / "copied.png";
    ASSERT_EQ(RunXclip({"-selection", "clipboard", "-t", "image/png", "-o"}, copied), 0);
    const std::vector<uint8_t> bytes = FileBytes(copied);
    CImage image;
    ASSERT_EQ(gCImageCodec::Installed()->ReadImageBytes(bytes.data(), bytes.size(), image), kErrNone);
    ASSERT_EQ(image.Width(), 40);
    ASSERT_EQ(image.Height(), 30);
    CImNav nav(&image);
    EXPECT_EQ(nav.Row(7)[5].m_nValue >> 24, 0xFFu);
    EXPECT_EQ(nav.Row(20)[30].m_nValue >> 24, 0u);

    // A PNG that xclip offers pastes as a new layer.
    platform::ClipboardImage picture;
    picture.width = 8;
    picture.height = 6;
    picture.pixels.assign(48, kGreen);
    const std::vector<uint8_t> png = platform::EncodePng(picture);
    const std::string path = m_Folder / "offered.png";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // xclip serves the clipboard in the foreground until it is stopped; the
    // copy is no longer offered once it has taken the clipboard.
    ChildProcess xclip;
    ASSERT_TRUE(StartXclip(xclip, {"-quiet", "-selection", "clipboard", "-t", "image/png", "-i", path}, ""));
    bool offered = false;
    for (int i = 0; i < 500 && !offered; ++i) {
        std::vector<std::string> types;
        PumpPending();
        offered = platform::PlatformBackend::Get().Clipboard().GetOffered(types) == 0 &&
                  std::find(types.begin(), types.end(), "image/png") != types.end() &&
                  std::find(types.begin(), types.end(), CLayerClipboard::kLayerType) == types.end();
        if (!offered)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    CLayerManager& layers = m_Canvas.LayerManager();
    const int can = offered ? layers.CanPasteFromClipboard() : -1;
    const int rc = offered ? layers.ImportFromClipboardToNewLayer() : -1;
    xclip.Stop();
    ASSERT_TRUE(offered);
    EXPECT_EQ(can, 1);
    ASSERT_EQ(rc, kErrNone);
    ASSERT_EQ(layers.LayerCount(), 2);
    EXPECT_EQ(Layer(1).Width(), 8);
    EXPECT_EQ(Layer(1).Height(), 6);
    EXPECT_EQ(CellAt(Layer(1), 4, 3).Alpha(), 255u);
}
