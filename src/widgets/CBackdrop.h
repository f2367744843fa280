#pragma once
#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "base/gCString.h"
#include "widgets/CWidget.h"
#include <cstdint>
#include <vector>

class CWindowBase;

// The root widget of a window: it owns the window's back buffer and its dirty
// area, receives the window's events and draws the framework's own cursor.
class CBackdrop : public CWidget {
public:
    CBackdrop() = default;
    ~CBackdrop() override = default;

    // Makes or resizes the back buffer to (width x scale) by (height x scale).
    virtual int SetSize(int width, int height, int);
    virtual int SetupInterface() { return kErrNone; }
    virtual void CreationComplete() {}
    virtual void BackdropClosing() {}
    virtual int PassMessage(uint32_t id, void* data, uint64_t size) { return kErrNone; }
    // Composites what changed into the back buffer and shows it.
    virtual int PassHeartbeat();
    virtual void PassRolloverTest() {}
    void ClearRollover() { m_pRollover = nullptr; m_pPaletteRollover = nullptr; }

    // Routing of the window's input into the widget tree. Points arrive in
    // view points and leave scaled to back-buffer pixels; the widget pointer
    // receives the widget that took the event. Without child widgets nothing
    // takes them yet.
    virtual int PassKeyDown(CWidget*& widget, unsigned key) { return kErrNone; }
    virtual int PassKeyUp(CWidget*& widget, unsigned key) { return kErrNone; }
    virtual int PassTimer(CWidget*& widget, unsigned id) { return kErrNone; }
    virtual int PassMouseMove(CWidget*& widget, gCPoint& point) { return ScaleToBuffer(point); }
    virtual int PassButtonDownL(CWidget*& widget, gCPoint& point) { return ScaleToBuffer(point); }
    virtual int PassButtonUpL(CWidget*& widget, gCPoint& point) { return ScaleToBuffer(point); }
    virtual int PassButtonDownM(CWidget*& widget, gCPoint& point) { return ScaleToBuffer(point); }
    virtual int PassButtonUpM(CWidget*& widget, gCPoint& point) { return ScaleToBuffer(point); }
    virtual int PassButtonDownR(CWidget*& widget, gCPoint& point) { return ScaleToBuffer(point); }
    virtual int PassButtonUpR(CWidget*& widget, gCPoint& point) { return ScaleToBuffer(point); }
    virtual int PassMouseWheel(CWidget*& widget, gCPoint delta, gCPoint& point) { return ScaleToBuffer(point); }
    virtual int PassGesture(CWidget*& widget, const gCPoint& point, const CGestureData& data, EGestureState state) {
        return kErrNone;
    }
    void InvalidateClient(int) override { InvalidateAll(); }
    // Converts a point of the backdrop (back-buffer pixels) to desktop
    // coordinates, through the window's content rectangle.
    void LocalToDesktop(gCPoint& point) const;

    void HideCursor() { m_fCursorVisible = 0; }
    void ShowCursor() { m_fCursorVisible = 1; }
    int IsCursorVisible() const { return m_fCursorVisible; }
    // The widget that draws the current cursor, or null; cursor widgets set it.
    CWidget* CurrentCursor() const { return m_pCurrentCursor; }
    void SetCurrentCursor(CWidget* cursor) { m_pCurrentCursor = cursor; }
    void UpdateCursorPos() {}

    void InvalidateAll();
    void SetWindow(CWindowBase* window) { m_pWindow = window; }
    CWindowBase* Window() const { return m_pWindow; }
    float UIScale() const { return m_rUIScale; }
    void SetUIScale(float scale) { m_rUIScale = scale; }
    const gCString& Name() const { return m_sName; }
    void SetName(const gCString& name) { m_sName = name; }
    CWidget* Rollover() const { return m_pRollover; }
    CWidget* PaletteRollover() const { return m_pPaletteRollover; }
    void SetRollover(CWidget* widget) { m_pRollover = widget; }
    void SetPaletteRollover(CWidget* widget) { m_pPaletteRollover = widget; }
    gCArray<CWidget*>& GuardedWidgets() { return m_aGuarded; }

    const uint32_t* BackBuffer() const { return m_aBuffer.empty() ? nullptr : m_aBuffer.data(); }
    int BufferWidth() const { return m_nBufferWidth; }
    int BufferHeight() const { return m_nBufferHeight; }

    // The stack of modal widgets shared by all backdrops; the top is the last element.
    static gCArray<CWidget*> m_aModality;

    // The colour of the empty backdrop.
    static constexpr uint32_t kBackground = 0xFF3A3A3A;

protected:
    // Scales a view point by the interface scale, halves away from zero; 0.
    int ScaleToBuffer(gCPoint& point) const;

private:
    CWindowBase* m_pWindow = nullptr;
    float m_rUIScale = 1.0f;
    std::vector<uint32_t> m_aBuffer;
    int m_nBufferWidth = 0, m_nBufferHeight = 0;
    bool m_fDirty = false;
    CWidget* m_pRollover = nullptr;
    CWidget* m_pPaletteRollover = nullptr;
    gCArray<CWidget*> m_aGuarded;
    gCString m_sName;
    int m_fCursorVisible = 0;
    CWidget* m_pCurrentCursor = nullptr;
};
