#pragma once
#include "framework/CWindowBase.h"
#include "platform/PlatformWindow.h"
#include <memory>

// A framework window shown by the desktop through the platform layer.
class CMacWindow : public CWindowBase, private platform::WindowEvents {
public:
    CMacWindow() = default;
    ~CMacWindow() override;

    int MakeWindow(int width, int height, gCString title, int extra) override;
    int MakeWindow(int flags, gCRPoint size, gCRPoint position, gCString title, int extra) override;
    int ShowWindow(int show) override;
    int IsWindowVisible() override;
    void DestroyWindow() override;
    int SetWindowTitle(gCString title) override;
    gCString WindowTitle() override;
    int IsMouseInWindow() override { return 0; }
    void PresentBackBuffer(const gCRect& pixels) override;

    // Called whenever the view's size changes.
    void SetViewBackbufferSize(int width, int height);
    platform::PlatformWindow* PlatformWindow() const { return m_pPlatform.get(); }

private:
    void OnPlatformClose() override;
    void OnPlatformResize(int width, int height) override;

    std::unique_ptr<platform::PlatformWindow> m_pPlatform;
};

// The class of every top-level window the application object makes.
class CAppWindow : public CMacWindow {};
