#pragma once
#include "platform/PlatformWindow.h"
#include "platform/gtk/GtkEventAdapter.h"
#include <gtk/gtk.h>

namespace platform {

// A GtkWindow holding a menu bar above a drawing area that shows the
// framework's back buffer. The drawing area's events reach the framework as plain records.
class GtkPlatformWindow : public PlatformWindow {
public:
    GtkPlatformWindow(const WindowOptions& options, WindowEvents* events);
    ~GtkPlatformWindow() override;
    // The program's visible window that was active last, or null: a popup
    // menu or a window on its way out can leave none active while its
    // command asks for a dialog.
    static GtkWindow* LastActive();
    void SetTitle(const std::string& title) override;
    std::string Title() const override;
    void Show(bool show) override;
    bool IsVisible() const override;
    void Raise() override;
    void Lower() override;
    void RequestAttention(bool urgent) override;
    void SetMenuBar(const std::vector<MenuBarMenu>& menus) override;
    void SetMenuBarEnabled(bool enabled) override;
    void Iconify(bool iconify) override;
    void SetContentRect(int x, int y, int width, int height) override;
    PixelRect ContentRect() const override;
    void WindowSize(int& width, int& height) const override;
    // Where the drawing area lies in the window, and how much more the window is than it.
    void AreaInset(int& dx, int& dy, int& extraWidth, int& extraHeight) const;
    PixelRect FrameRect() const override;
    void SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override { return m_fFullscreen; }
    void SetOpacity(float opacity) override;
    float Opacity() const override;
    bool OpacityShown() const override;
    bool PointerInside() const override { return m_fPointerInside; }
    void SetPassThrough(bool passThrough) override;
    bool PassThrough() const override { return m_fPassThrough; }
    bool BeginMoveDrag() override;
    void Present(const uint32_t* pixels, int width, int height, int stridePixels,
                 const PixelRect* rects, int rectCount, float scale) override;

    // The window's own drawable, for reading back what it shows.
    GdkWindow* NativeWindow() const { return gtk_widget_get_window(m_pWindow); }

private:
    friend class GtkBackend;
    void ConnectSignals();
    void MakePalette(const WindowOptions& options);
    void MakeSplash();
    void ApplyInputShape();
    static void FollowActivation();
    static gboolean HideIfStillInactive(gpointer);
    static void HidePalettes();
    static void ShowPalettesAgain();
    void PassKeyboardOn(bool forget);
    void RememberOpener();
    void ForgetOpener();
    static gboolean OnMapped(GtkWidget* widget, GdkEvent* event, gpointer self);
    // Whether a new, blank surface had to be made for the size.
    bool EnsureSurface(int width, int height);
    void ShowArea(const cairo_region_t* region);
    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
    static void OnMenuItemActivated(GtkMenuItem* item, gpointer self);
    static void OnMenuShow(GtkWidget* menu, gpointer self);
    GtkWidget* BuildMenu(uint32_t menuID, const std::vector<MenuBarItem>& items);
    GtkWidget* BuildMenuItem(const MenuBarItem& entry, uint32_t menuID);
    void ValidateMenu(GtkWidget* menu, bool deep);
    void RefillMenu(GtkWidget* menu);
    bool OpenMenuBarFromKeyboard(const GdkEventKey* event);
    static void OnMenuItemsChanged(GtkContainer* bar, GtkWidget* item, gpointer self);
    static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer self);
    static void OnSizeAllocate(GtkWidget* widget, GdkRectangle* allocation, gpointer self);
    static void OnRealize(GtkWidget* widget, gpointer self);
    static gboolean OnButton(GtkWidget* widget, GdkEventButton* event, gpointer self);
    static gboolean OnMotion(GtkWidget* widget, GdkEventMotion* event, gpointer self);
    static gboolean OnScroll(GtkWidget* widget, GdkEventScroll* event, gpointer self);
    static gboolean OnProximity(GtkWidget* widget, GdkEventProximity* event, gpointer self);
    static gboolean OnCrossing(GtkWidget* widget, GdkEventCrossing* event, gpointer self);
    static gboolean OnAnyEvent(GtkWidget* widget, GdkEvent* event, gpointer self);
    static gboolean OnKey(GtkWidget* widget, GdkEventKey* event, gpointer self);
    static void OnCommit(GtkIMContext* context, const gchar* text, gpointer self);
    static gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* event, gpointer self);
    static void OnActiveChanged(GObject* window, GParamSpec* property, gpointer self);
    static void OnDropReceived(GtkWidget* widget, GdkDragContext* context, gint x, gint y, GtkSelectionData* data,
                               guint info, guint time, gpointer self);

    GtkWidget* m_pWindow = nullptr;
    GtkWidget* m_pArea = nullptr;
    GtkWidget* m_pMenuBar = nullptr; // shown once menus are put in it
    GtkAccelGroup* m_pAccelGroup = nullptr; // the menu bar's shortcuts; owned by the window
    WindowEvents* m_pEvents;
    cairo_surface_t* m_pSurface = nullptr; // premultiplied copy of the back buffer
    float m_rScale = 1.0f;
    int m_nWidth = 0, m_nHeight = 0;
    bool m_fFullscreen = false;
    bool m_fPointerInside = false;
    bool m_fPalette = false;
    bool m_fPassThrough = false;
    bool m_fHiddenWhileInactive = false; // a palette the program's deactivation hid
    GtkWidget* m_pOpener = nullptr; // weak: the window active when this one was shown
    double m_rPinchScale = 1.0;
    // The fractions of smooth scrolling not yet passed on.
    gtk_events::ScrollRemainder m_ScrollRest;
    // Dead keys, compose sequences and input methods: key presses go
    // through it first, and what it composes reaches the framework as text.
    GtkIMContext* m_pInputMethod = nullptr;
    // While a key press is in the input method: its character, and whether
    // the input method committed just that character.
    gunichar m_nKeyCharacter = 0;
    bool m_fInKey = false;
    bool m_fKeyCommittedAsIs = false;
};

} // namespace platform
