#include "window/WindowDesktop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// An X tool that runs longer than this is hung.
constexpr auto kToolLimit = 20s;
// How long the window manager may take to take over the screen.
constexpr auto kWindowManagerLimit = 20s;
constexpr int kWindowManagerAttempts = 3;

// The colour channel that the mask selects, as 0..255.
uint32_t Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const int shift = __builtin_ctzl(mask);
    const unsigned long top = mask >> shift;
    return uint32_t(((pixel & mask) >> shift) * 255 / top);
}

// Whether the image holds its pixels as 0x??RRGGBB words in the machine's
// own byte order, as a 24-bit Xvfb screen does: rows are then copied whole.
bool HoldsWords(const XImage* image)
{
    const bool littleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    return image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
           image->blue_mask == 0xFF && (image->byte_order == LSBFirst) == littleEndian;
}

// The pixels of the image as 0xRRGGBB words, row by row. A wait polls the
// screen many times a second, so the common layout is read a row at a time.
std::vector<uint32_t> ImageWords(XImage* image)
{
    std::vector<uint32_t> words;
    words.reserve(size_t(image->width) * size_t(image->height));
    if (HoldsWords(image)) {
        for (int y = 0; y < image->height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(image->data + size_t(y) * size_t(image->bytes_per_line));
            for (int x = 0; x < image->width; ++x)
                words.push_back(row[x] & 0xFFFFFF);
        }
        return words;
    }
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            words.push_back(Channel(pixel, image->red_mask) << 16 | Channel(pixel, image->green_mask) << 8 |
                            Channel(pixel, image->blue_mask));
        }
    return words;
}

// The window manager's own configuration, as the openbox package installs it.
constexpr const char* kSystemConfig = "/etc/xdg/openbox/rc.xml";

// The system's openbox configuration without its mouse bindings that hold
// Alt (moving, resizing and lowering windows, changing desktops): those
// grab every Alt-click and Alt-drag on a window, so that the program's own
// (a clone source picked on a reference window) would never reach it.
// False when there is no configuration to start from or it cannot be written.
bool WriteConfigWithoutAltMouse(const std::string& path)
{
    std::ifstream in(kSystemConfig);
    if (!in)
        return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string open = "<mousebind button=\"", close = "</mousebind>";
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        const size_t quote = text.find('"', at + open.size()), end = text.find(close, at);
        if (quote == std::string::npos || end == std::string::npos)
            return false;
        if (text.substr(at + open.size(), quote - at - open.size()).find("A-") != std::string::npos)
            text.erase(at, end + close.size() - at);
        else
            at = end;
    }
    std::ofstream out(path);
    out << text;
    return bool(out);
}

std::string& FailureText()
{
    static std::string text;
    return text;
}

} // namespace

WindowDesktop* WindowDesktop::Shared()
{
    static std::unique_ptr<WindowDesktop> desktop = [] {
        std::unique_ptr<WindowDesktop> made(new WindowDesktop);
        if (!made->Start(FailureText()))
            made.reset();
        return made;
    }();
    return desktop.get();
}

const std::string& WindowDesktop::Failure()
{
    Shared();
    return FailureText();
}

bool WindowDesktop::Start(std::string& failure)
{
    if (!m_Server.WaitReady()) {
        failure = "the X server did not start (Xvfb, installed by scripts/setup)";
        return false;
    }
    m_sDisplay = m_Server.Display();
    setenv("DISPLAY", m_sDisplay.c_str(), 1);
    m_pConnection = XOpenDisplay(m_sDisplay.c_str());
    if (!m_pConnection) {
        failure = "the X server took no connection";
        return false;
    }
    // A window manager that quits at once (it lost a race for the screen
    // while the machine was busy) is started again.
    for (int attempt = 0; attempt < kWindowManagerAttempts; ++attempt)
        if (StartWindowManager(failure))
            return true;
    return false;
}

bool WindowDesktop::StartWindowManager(std::string& failure)
{
    ChildProcess::Options options;
    options.environment = ChangedEnvironment({"XDG_", "WAYLAND_DISPLAY="}, {"HOME=" + m_Home.Path()});
    options.folder = m_Home.Path();
    options.outputPath = m_Home / "openbox.log";
    const std::string config = m_Home / "rc.xml";
    std::vector<std::string> command{"openbox"};
    if (WriteConfigWithoutAltMouse(config))
        command.insert(command.end(), {"--config-file", config});
    if (!m_WindowManager.Start(command, options)) {
        failure = "the window manager did not start (openbox, installed by scripts/setup)";
        return false;
    }
    // The window manager is there once it answers for the screen.
    const auto end = std::chrono::steady_clock::now() + kWindowManagerLimit;
    while (Tool({"wmctrl", "-m"}) != 0) {
        if (!m_WindowManager.Running() || std::chrono::steady_clock::now() >= end) {
            failure = "the window manager (openbox) did not take over the screen";
            m_WindowManager.Stop();
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

int WindowDesktop::Tool(const std::vector<std::string>& args, std::string* output) const
{
    return RunProgram(args, output, kToolLimit);
}

WindowDesktop::~WindowDesktop()
{
    if (m_pConnection)
        XCloseDisplay(m_pConnection);
}

Screenshot WindowDesktop::Shoot(const ScreenBox& box) const
{
    const int left = std::max(box.x, 0), top = std::max(box.y, 0);
    const int right = std::min(box.x + box.width, kWidth), bottom = std::min(box.y + box.height, kHeight);
    if (right <= left || bottom <= top)
        return Screenshot();
    std::lock_guard<std::mutex> hold(m_ConnectionLock);
    XImage* image = XGetImage(m_pConnection, DefaultRootWindow(m_pConnection), left, top, unsigned(right - left),
                              unsigned(bottom - top), AllPlanes, ZPixmap);
    if (!image)
        return Screenshot();
    Screenshot shot({left, top, right - left, bottom - top}, ImageWords(image));
    XDestroyImage(image);
    return shot;
}

WindowDesktop::Pointer WindowDesktop::PointerNow() const
{
    // The window manager's frames hold the programs' windows: the pointer's
    // path down from the root ends at the first window that the manager
    // marked as a client of its own (WM_STATE).
    constexpr int kDepth = 8;
    Pointer pointer;
    std::lock_guard<std::mutex> hold(m_ConnectionLock);
    const Atom state = XInternAtom(m_pConnection, "WM_STATE", True);
    Window at = DefaultRootWindow(m_pConnection), root = 0, child = 0;
    int x = 0, y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(m_pConnection, at, &root, &child, &pointer.x, &pointer.y, &x, &y, &mask))
        return pointer;
    for (int depth = 0; child != 0 && depth < kDepth; ++depth) {
        at = child;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        if (state != 0 && XGetWindowProperty(m_pConnection, at, state, 0, 0, False, AnyPropertyType, &type, &format,
                                             &items, &left, &data) == Success) {
            if (data)
                XFree(data);
            if (type != 0) {
                pointer.window = at;
                return pointer;
            }
        }
        child = 0;
        XQueryPointer(m_pConnection, at, &root, &child, &x, &y, &x, &y, &mask);
    }
    return pointer;
}
