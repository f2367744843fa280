#pragma once
#include "framework/CWindowBase.h"
#include "framework/MainView.h"
#include "platform/PlatformWindow.h"
#include <memory>

// A framework window shown by the desktop through the platform layer. It is
// the platform window's controller: window notifications (close, iconify,
// full screen) go to the application, input goes through its view.
class CMacWindow : public CWindowBase, private platform::WindowEvents {
public:
    CMacWindow() = default;
    ~CMacWindow() override;

    using CWindowBase::SetPosition;
    using CWindowBase::SetSize;

    int MakeWindow(int width, int height, gCString title, int extra) override;
    int MakeWindow(int flags, gCRPoint size, gCRPoint position, gCString title, int extra) override;
    int SetDisplayMode(int width, int height, int) override;
    int SetDisplayModeR(float fx, float fy, int flag) override;
    int ShowWindow(int show) override;
    int IsWindowVisible() override;
    void DestroyWindow() override;
    int SetWindowTitle(gCString title) override;
    gCString WindowTitle() override;
    int SetPosition(int x, int y, int) override;
    int SetPosition(float fx, float fy, int flag) override;
    gCPoint Position() override;
    gCPoint WindowSize() const override;
    gCRect ClientArea() override;
    void CentreWindow(int flag) override;
    int SetSizeAndPosition(int x, int y, int width, int height, int) override;
    int SetSize(int width, int height, int) override;
    int SetWindowSizeAndPosition(int flags, gCRPoint size, gCRPoint* position, int) override;
    // The desktop's panels are not the program's to hide: full screen covers them.
    void PlatformSetOSMenuHidden(int hidden, int) override {}
    void BringToFront() override;
    // Asks for the user's attention until the window is next activated.
    void FlashWindow() override;
    void SetOpacity(float opacity) override;
    float Opacity() override;
    // Whether the desktop shows a window's opacity below 1 (a compositor draws windows).
    int OpacityShown() const;
    int IsMouseInWindow() override;
    void PresentBackBuffer(const gCRect& pixels) override;
    virtual void SendToBack();
    virtual void PostNcDestroy() { delete this; }
    // The desktop asks to close this window (not the main one): it hides.
    virtual void CloseRequested() { ShowWindow(0); }
    virtual void OnGetFocus() {}

    // The message that hands the application a menu bar item's command (the size).
    static constexpr uint32_t kMsgMenuCommand = 0xF1000305;

    // Called whenever the view's size changes.
    void SetViewBackbufferSize(int width, int height);
    platform::PlatformWindow* PlatformWindow() const { return m_pPlatform.get(); }

protected:
    // Replaces the platform window with a new one made from the options
    // (content rectangle in desktop coordinates); false when the desktop refuses.
    bool CreatePlatformWindow(const platform::WindowOptions& options);

private:
    void OnPlatformClose() override;
    void OnPlatformResize(int width, int height) override;
    void OnPlatformButton(const platform::ButtonEvent& event) override { m_View.Button(event); }
    void OnPlatformMotion(const platform::MotionEvent& event) override { m_View.Motion(event); }
    void OnPlatformScroll(const platform::ScrollEvent& event) override { m_View.Scroll(event); }
    void OnPlatformProximity(const platform::ProximityEvent& event) override { m_View.Proximity(event); }
    void OnPlatformKey(const platform::KeyEvent& event) override { m_View.Key(event); }
    void OnPlatformCommit(const std::string& text) override { m_View.Commit(text); }
    void OnPlatformGesture(const platform::GestureEvent& event) override { m_View.Gesture(event); }
    void OnPlatformDrop(const std::vector<std::string>& paths) override { m_View.FilesDropped(paths); }
    void OnPlatformIconify(bool iconified) override;
    void OnPlatformFullscreen(bool fullscreen) override;
    void OnPlatformActivate() override;
    // A menu bar item's choice goes to the menu bar's handler, else its
    // command to the application as kMsgMenuCommand.
    void OnPlatformMenuCommand(uint32_t menuID, uint32_t command) override;
    platform::MenuItemState OnPlatformMenuItemState(uint32_t menuID, uint32_t command) override;
    bool OnPlatformMenuRefill(uint32_t menuID, std::vector<platform::MenuBarItem>& items) override;
    // Moves and sizes the content to the rectangle (desktop coordinates).
    void PlaceContent(const gCRect& content);

    std::unique_ptr<platform::PlatformWindow> m_pPlatform;
    MainView m_View{this};
};

// The class of every top-level window the application object makes.
class CAppWindow : public CMacWindow {};
