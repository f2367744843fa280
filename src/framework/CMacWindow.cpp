#include "framework/CMacWindow.h"
#include "framework/CAppBase.h"
#include "platform/PlatformBackend.h"
#include "widgets/CBackdrop.h"

CMacWindow::~CMacWindow() {
    // Release the backdrop while the platform window it draws into still exists.
    ReleaseSystem();
}

int CMacWindow::MakeWindow(int, int, gCString, int) {
    return 1;
}

// Window flag 0x20 makes the window resizable; the other placement flags are
// the desktop's business on Linux, which places top-level windows itself.
int CMacWindow::MakeWindow(int flags, gCRPoint size, gCRPoint position, gCString title, int) {
    platform::WindowSpec spec;
    spec.title = title.Utf8();
    spec.width = size.x > 0 ? int(size.x) : 640;
    spec.height = size.y > 0 ? int(size.y) : 480;
    spec.x = int(position.x);
    spec.y = int(position.y);
    spec.resizable = (flags & 0x20) != 0;
    spec.borderless = (flags & 0x01) != 0;
    m_fFullScreen = flags & 0x01;
    m_pPlatform = platform::PlatformBackend::Get().CreateWindow(spec, this);
    if (!m_pPlatform)
        return 0;
    m_fMade = 1;
    SetViewBackbufferSize(spec.width, spec.height);
    return 1;
}

int CMacWindow::ShowWindow(int show) {
    if (m_pPlatform) {
        m_pPlatform->Show(show != 0);
        if (show)
            m_pPlatform->Raise();
    }
    return 0;
}

int CMacWindow::IsWindowVisible() {
    return m_pPlatform && m_pPlatform->IsVisible();
}

void CMacWindow::DestroyWindow() {
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->ShowSystemCursor();
    delete this;
}

int CMacWindow::SetWindowTitle(gCString title) {
    if (m_pPlatform)
        m_pPlatform->SetTitle(title.Utf8());
    return 0;
}

gCString CMacWindow::WindowTitle() {
    return gCString();
}

void CMacWindow::SetViewBackbufferSize(int width, int height) {
    m_nClientWidth = width;
    m_nClientHeight = height;
    OnSize(width, height);
}

void CMacWindow::PresentBackBuffer(const gCRect& r) {
    const CBackdrop* backdrop = Backdrop();
    if (!m_pPlatform || !backdrop || !backdrop->BackBuffer())
        return;
    platform::PixelRect rect{r.left, r.top, r.right, r.bottom};
    m_pPlatform->Present(backdrop->BackBuffer(), backdrop->BufferWidth(), backdrop->BufferHeight(),
                         backdrop->BufferWidth(), &rect, 1, backdrop->UIScale());
}

// Closing the main window quits the application, through the quit request
// so that unsaved paintings are asked about first.
void CMacWindow::OnPlatformClose() {
    if (this == CWindowBase::AppWindow()) {
        platform::PlatformBackend::Get().RequestQuit();
        return;
    }
    ShowWindow(0);
}

void CMacWindow::OnPlatformResize(int width, int height) {
    SetViewBackbufferSize(width, height);
}
