#pragma once
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "base/CPixel.h"

class CImage;

// The platform layer of the application object: start-up, the event pump,
// button, key and cursor state, the clipboard, the menu bar, the user's
// language and quitting, on the desktop of this machine.
class CAppMac : public CAppBase {
public:
    CAppMac() = default;

    void DoSystemQuit() override;
    void Hide() override;
    void Show() override;
    int LButtonDown() const override { return LButtonStillDown(); }
    int RButtonDown() const override { return RButtonStillDown(); }
    int MButtonDown() const override { return MButtonStillDown(); }
    int LButtonStillDown() const override;
    int RButtonStillDown() const override;
    int MButtonStillDown() const override;
    int AnyButtonDown() const override { return AnyButtonStillDown(); }
    int AnyButtonStillDown() const override;
    uint32_t ButtonReleases() const override;
    uint32_t PressTime() const override;
    int ButtonDownsInQueue() const override { return 0; }
    // Key numbers: see platform::InputState; 129 Shift, 130 the key
    // that makes a click a right click (none here), 131 and 132 Alt, 133 the
    // command key (Ctrl), 134 Caps Lock, 137 Return. Any number without a key
    // of its own tests the A key.
    int IsKeyDown(uint32_t key) const override;
    int IsShiftKeyDown() const override { return IsKeyDown(129); }
    int IsCtrlKeyDown() const override { return IsKeyDown(133); }
    int IsAltKeyDown() const override { return IsKeyDown(131); }
    int IsMenuKeyDown() const override { return IsKeyDown(130); }
    gCPoint CursorLoc() const override;
    gCPoint EventCursorLoc() const override;
    void HideSystemCursor() override { LowLevelCursorVisible(0); }
    void ShowSystemCursor() override;
    // Moves the pointer where the desktop allows it; always 0.
    virtual int SetCursorLoc(gCPoint point);
    // The platform cursor's shape by type (platform::ECursorShape); a
    // picture shown by the platform reads as kCursorPicture.
    virtual uint32_t GetSystemCursorType();
    virtual void SetSystemCursorType(uint32_t type);
    int PumpMessage() override;
    int AppHeartbeat() override;
    gCString GetCurrentUserName() override;
    void FlushKeyboard() override;
    int Run() override;
    int CalculateProcessorCount() override;

    // The clipboard: kErrNone success, kErrHandled failure.
    virtual int ClearClipboard();
    virtual int OSCopy(gCString text);
    // Leaves the text unchanged when the clipboard holds none; kErrHandled only when it cannot be read.
    virtual int OSPaste(gCString& text);
    virtual int OSCopy(CImage* image);
    virtual int OSPaste(CImage* image);
    // The colour on the screen at a desktop point, 0 when it cannot be read.
    virtual CPixel GetScreenPixelAtPoint(int x, int y);

    // Settings live in the application's own preferences file: each returns kErrNotImplemented.
    virtual int LocalMachineString(gCString key, gCString name, gCString& value) { return kErrNotImplemented; }
    virtual int LocalMachineUint32(gCString key, gCString name, uint32_t& value) { return kErrNotImplemented; }
    virtual int SetLocalMachineString(gCString key, gCString name, gCString value) { return kErrNotImplemented; }
    virtual int SetLocalMachineUint32(gCString key, gCString name, uint32_t value) { return kErrNotImplemented; }
    virtual int CurrentUserString(gCString key, gCString name, gCString& value) { return kErrNotImplemented; }
    virtual int CurrentUserUint32(gCString key, gCString name, uint32_t& value) { return kErrNotImplemented; }
    virtual int SetCurrentUserString(gCString key, gCString name, gCString value) { return kErrNotImplemented; }
    virtual int SetCurrentUserUint32(gCString key, gCString name, uint32_t value) { return kErrNotImplemented; }

    // --- The operations this layer adds.
    // show non-zero: undoes every counted hide and sets the arrow; 0: hides once more.
    virtual void LowLevelCursorVisible(int show);
    virtual int HideMBar();
    virtual int ShowMBar();
    virtual int ToggleMBar();
    virtual int MBarHidden() { return m_fMBarHidden; }
    virtual int MBarWasHidden() { return m_fMBarWasHidden; }
    virtual void SetMBarWasHidden(int hidden) { m_fMBarWasHidden = hidden; }
    virtual int IsFrontProcess();
    // The user's preferred language: 0 English, 1 French, 2 German, 3 Italian,
    // 4 Spanish, 5 Dutch, 6 Russian, 7 simplified and 8 traditional Chinese,
    // 9 Japanese, 15 Korean, -1 any other or none.
    using CAppBase::GetOSLanguageID;
    virtual int GetOSLanguageID();
    virtual int PlatformMessage() { return kErrNone; }

    // The start-up sequence: resources, services, then Initialize.
    int MacMain(gCString commandLine);

    // The id of GetOSLanguageID for a locale identifier: the part before the
    // first "_", in lower case, looked up whole.
    static int LanguageIDForLocale(const std::string& identifier);

    // The view sets this for the key event being handled: the event came with the command key.
    void SetCommandKey(int down) { m_fCommandKey = down; }
    int TimerOn() const { return m_fTimerOn; }
    void SetTimerOn(int on) { m_fTimerOn = on; }
    int InTick() const { return m_fInTick; }
    void SetInTick(int inTick) { m_fInTick = inTick; }
    // How many menus are open (the delegate) or modal pieces of work of the
    // application's own are running; never below 0.
    int MenuTrackingCount() const { return m_nMenuTracking; }
    void SetMenuTrackingCount(int count) { m_nMenuTracking = count < 0 ? 0 : count; }

protected:
    int32_t m_fCommandKey = 0;
    int32_t m_fMBarHidden = 0;
    int32_t m_fMBarWasHidden = 0;
    int32_t m_fTimerOn = 0;
    int32_t m_fInTick = 0;
    int32_t m_nMenuTracking = 0;
};

// The class an application derives from.
class CApp : public CAppMac {
public:
    void AppClosing() override {}
};
