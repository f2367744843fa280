#include "window/DesktopConnection.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/shm.h>

#include <algorithm>

namespace {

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

// The rows of such an image into `words`, which holds width * height. Left
// out of the address checks: the bounds are the image's own, and a wait
// copies millions of pixels a second.
__attribute__((no_sanitize("address"))) void CopyWords(const XImage* image, uint32_t* words)
{
    for (int y = 0; y < image->height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image->data + size_t(y) * size_t(image->bytes_per_line));
        for (int x = 0; x < image->width; ++x)
            *words++ = row[x] & 0xFFFFFF;
    }
}

// The pixels of the image as 0xRRGGBB words, row by row.
std::vector<uint32_t> ImageWords(const XImage* image)
{
    std::vector<uint32_t> words(size_t(image->width) * size_t(image->height));
    if (HoldsWords(image)) {
        CopyWords(image, words.data());
        return words;
    }
    size_t at = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(const_cast<XImage*>(image), x, y);
            words[at++] = Channel(pixel, image->red_mask) << 16 | Channel(pixel, image->green_mask) << 8 |
                          Channel(pixel, image->blue_mask);
        }
    return words;
}

// The property as 32-bit items (CARDINAL or WINDOW), empty when it is not set.
std::vector<unsigned long> LongProperty(Display* connection, Window window, const char* name)
{
    std::vector<unsigned long> items;
    const Atom property = XInternAtom(connection, name, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(connection, window, property, 0, 64, False, AnyPropertyType, &type, &format, &count, &left,
                           &data) == Success &&
        data && format == 32)
        items.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
    if (data)
        XFree(data);
    return items;
}

// The window's title as the window manager shows it: _NET_WM_NAME, else WM_NAME.
std::string WindowTitle(Display* connection, Window window)
{
    for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
        const Atom property = XInternAtom(connection, name, False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(connection, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                               &left, &data) == Success &&
            data && format == 8)
            title.assign(reinterpret_cast<const char*>(data), count);
        if (data)
            XFree(data);
        if (!title.empty())
            return title;
    }
    return std::string();
}

// Whether the window is shown and made by the process: where its content
// lies on the screen then, and whether it is a popup, in *info.
bool ShownWindowOf(Display* connection, Window window, unsigned long pid, WindowInfo* info)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(connection, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    const std::vector<unsigned long> owner = LongProperty(connection, window, "_NET_WM_PID");
    if (owner.empty() || owner[0] != pid)
        return false;
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(connection, window, DefaultRootWindow(connection), 0, 0, &x, &y, &child))
        return false;
    info->box = {x, y, attributes.width, attributes.height};
    info->popup = attributes.override_redirect;
    return true;
}

// Each level's windows before those below them, as xdotool's search lists them.
void FindProcessWindows(Display* connection, Window parent, unsigned long pid, int depth,
                        std::vector<WindowInfo>& found)
{
    // Programs' windows lie under the root or in the window manager's frames.
    constexpr int kDepth = 3;
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (depth > kDepth || !XQueryTree(connection, parent, &root, &up, &children, &count))
        return;
    const std::vector<Window> level(children, children + count);
    if (children)
        XFree(children);
    for (Window window : level) {
        WindowInfo info;
        info.id = window;
        if (ShownWindowOf(connection, window, pid, &info)) {
            info.title = WindowTitle(connection, window);
            found.push_back(info);
        }
    }
    for (Window window : level)
        FindProcessWindows(connection, window, pid, depth + 1, found);
}

} // namespace

// A screen-sized image in memory that the server writes into.
struct DesktopConnection::SharedImage {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
};

DesktopConnection::~DesktopConnection()
{
    if (m_pShared) {
        XShmDetach(m_pConnection, &m_pShared->segment);
        XDestroyImage(m_pShared->image);
        shmdt(m_pShared->segment.shmaddr);
        delete m_pShared;
    }
    if (m_pConnection)
        XCloseDisplay(m_pConnection);
}

bool DesktopConnection::Open(const std::string& display, int width, int height)
{
    m_pConnection = XOpenDisplay(display.c_str());
    if (!m_pConnection)
        return false;
    m_nWidth = width;
    m_nHeight = height;
    // A window that goes while it is read is an X error, which must not end
    // the case: its reads come back empty instead.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    ShareScreenImage();
    return true;
}

bool DesktopConnection::ShareScreenImage()
{
    if (!XShmQueryExtension(m_pConnection))
        return false;
    const int screen = DefaultScreen(m_pConnection);
    auto shared = new SharedImage;
    shared->image = XShmCreateImage(m_pConnection, DefaultVisual(m_pConnection, screen),
                                    unsigned(DefaultDepth(m_pConnection, screen)), ZPixmap, nullptr, &shared->segment,
                                    unsigned(m_nWidth), unsigned(m_nHeight));
    if (shared->image) {
        // Gone from the system once both ends have let it go, whatever ends the case.
        shared->segment.shmid = shmget(IPC_PRIVATE, size_t(shared->image->bytes_per_line) * size_t(m_nHeight),
                                       IPC_CREAT | 0600);
        void* memory = shared->segment.shmid >= 0 ? shmat(shared->segment.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
        const bool attached = memory != reinterpret_cast<void*>(-1);
        if (attached) {
            shared->segment.shmaddr = shared->image->data = static_cast<char*>(memory);
            shared->segment.readOnly = False;
        }
        const bool served = attached && XShmAttach(m_pConnection, &shared->segment) && XSync(m_pConnection, False);
        if (shared->segment.shmid >= 0)
            shmctl(shared->segment.shmid, IPC_RMID, nullptr);
        if (served) {
            m_pShared = shared;
            return true;
        }
        if (attached)
            shmdt(memory);
        shared->image->data = nullptr;
        XDestroyImage(shared->image);
    }
    delete shared;
    return false;
}

Screenshot DesktopConnection::Shoot(const ScreenBox& box) const
{
    const int left = std::max(box.x, 0), top = std::max(box.y, 0);
    const int right = std::min(box.x + box.width, m_nWidth), bottom = std::min(box.y + box.height, m_nHeight);
    if (right <= left || bottom <= top)
        return Screenshot();
    const ScreenBox shot{left, top, right - left, bottom - top};
    std::lock_guard<std::mutex> hold(m_Lock);
    const Window root = DefaultRootWindow(m_pConnection);
    if (m_pShared) {
        // The shared image read as one of the box's size: the server lays
        // its rows out for that width.
        XImage& image = *m_pShared->image;
        image.width = shot.width;
        image.height = shot.height;
        image.bytes_per_line = shot.width * (image.bits_per_pixel / 8);
        if (!XShmGetImage(m_pConnection, root, &image, shot.x, shot.y, AllPlanes))
            return Screenshot();
        return Screenshot(shot, ImageWords(&image));
    }
    XImage* image = XGetImage(m_pConnection, root, shot.x, shot.y, unsigned(shot.width), unsigned(shot.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return Screenshot();
    Screenshot taken(shot, ImageWords(image));
    XDestroyImage(image);
    return taken;
}

std::vector<WindowInfo> DesktopConnection::ProcessWindows(int pid) const
{
    std::vector<WindowInfo> found;
    std::lock_guard<std::mutex> hold(m_Lock);
    FindProcessWindows(m_pConnection, DefaultRootWindow(m_pConnection), static_cast<unsigned long>(pid), 1, found);
    return found;
}

unsigned long DesktopConnection::ActiveWindow() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    const std::vector<unsigned long> active =
        LongProperty(m_pConnection, DefaultRootWindow(m_pConnection), "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active[0];
}

std::string DesktopConnection::Title(unsigned long id) const
{
    if (id == 0)
        return std::string();
    std::lock_guard<std::mutex> hold(m_Lock);
    return WindowTitle(m_pConnection, id);
}

DesktopConnection::Pointer DesktopConnection::PointerNow() const
{
    // The window manager's frames hold the programs' windows: the pointer's
    // path down from the root ends at the first window that the manager
    // marked as a client of its own (WM_STATE).
    constexpr int kDepth = 8;
    Pointer pointer;
    std::lock_guard<std::mutex> hold(m_Lock);
    const Atom state = XInternAtom(m_pConnection, "WM_STATE", True);
    Window at = DefaultRootWindow(m_pConnection), root = 0, child = 0;
    int x = 0, y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(m_pConnection, at, &root, &child, &pointer.x, &pointer.y, &x, &y, &mask))
        return pointer;
    for (int depth = 0; child != 0 && depth < kDepth; ++depth) {
        at = child;
        if (state != 0 && !LongProperty(m_pConnection, at, "WM_STATE").empty()) {
            pointer.window = at;
            return pointer;
        }
        child = 0;
        XQueryPointer(m_pConnection, at, &root, &child, &x, &y, &x, &y, &mask);
    }
    return pointer;
}
