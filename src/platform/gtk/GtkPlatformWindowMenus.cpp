// The window's menu bar: menus built from the framework's description, each
// item asked for its state as its menu opens and before a shortcut runs.
#include "platform/gtk/GtkPlatformWindow.h"

namespace platform {

namespace {

// Both keys store small integers directly in the widget's data pointer, so nothing is allocated or
// freed for them. Commands carry both, and menus carry only the menu ID.
constexpr const char* kCommandKey = "pictova-command";
constexpr const char* kMenuKey = "pictova-menu";

// An object without the key gives a null pointer and so 0, which is why 0 means "no command" and
// "no refillable menu" in the code below.
uint32_t Tag(gpointer object, const char* key) {
    return uint32_t(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(object), key)));
}

} // namespace

GtkWidget* GtkPlatformWindow::BuildMenuItem(const MenuBarItem& entry, uint32_t menuID) {
    if (entry.separator)
        return gtk_separator_menu_item_new();
    // A submenu ID with no items still gets a menu, empty at first, so that RefillMenu can fill it
    // when it opens. The title itself gets no command tag or handler.
    if (!entry.submenu.empty() || entry.submenuID) {
        GtkWidget* title = gtk_menu_item_new_with_label(entry.label.c_str());
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), BuildMenu(entry.submenuID, entry.submenu));
        return title;
    }
    GtkWidget* item = entry.checkable ? gtk_check_menu_item_new_with_label(entry.label.c_str())
                                      : gtk_menu_item_new_with_label(entry.label.c_str());
    g_object_set_data(G_OBJECT(item), kCommandKey, GUINT_TO_POINTER(entry.command));
    g_object_set_data(G_OBJECT(item), kMenuKey, GUINT_TO_POINTER(menuID));
    g_signal_connect(item, "activate", G_CALLBACK(OnMenuItemActivated), this);
    // Control is part of every shortcut: 'S' with shift set becomes Ctrl+Shift+S. The accelerator
    // group must exist by now, which SetMenuBar ensures before it builds a menu.
    if (entry.shortcut) {
        const auto modifiers = GdkModifierType(GDK_CONTROL_MASK | (entry.shift ? GDK_SHIFT_MASK : 0) |
                                               (entry.alt ? GDK_MOD1_MASK : 0));
        gtk_widget_add_accelerator(item, "activate", m_pAccelGroup, gdk_unicode_to_keyval(guint32(entry.shortcut)),
                                   modifiers, GTK_ACCEL_VISIBLE);
    }
    return item;
}

// Recurses through BuildMenuItem for nested submenus. Each level has its own ID and "show"
// handler, so each is refilled and validated as it opens.
GtkWidget* GtkPlatformWindow::BuildMenu(uint32_t menuID, const std::vector<MenuBarItem>& items) {
    GtkWidget* menu = gtk_menu_new();
    g_object_set_data(G_OBJECT(menu), kMenuKey, GUINT_TO_POINTER(menuID));
    g_signal_connect(menu, "show", G_CALLBACK(OnMenuShow), this);
    for (const MenuBarItem& entry : items)
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), BuildMenuItem(entry, menuID));
    return menu;
}

void GtkPlatformWindow::SetMenuBar(const std::vector<MenuBarMenu>& menus) {
    GList* old = gtk_container_get_children(GTK_CONTAINER(m_pMenuBar));
    // The list is a copy of the container's, so destroying items while walking it is fine. Only
    // the list is freed afterwards.
    for (GList* item = old; item; item = item->next)
        gtk_widget_destroy(GTK_WIDGET(item->data));
    g_list_free(old);
    if (!m_pAccelGroup && !menus.empty()) {
        m_pAccelGroup = gtk_accel_group_new();
        gtk_window_add_accel_group(GTK_WINDOW(m_pWindow), m_pAccelGroup);
    }
    for (const MenuBarMenu& menu : menus) {
        GtkWidget* title = gtk_menu_item_new_with_label(menu.title.c_str());
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), BuildMenu(menu.menuID, menu.items));
        gtk_menu_shell_append(GTK_MENU_SHELL(m_pMenuBar), title);
    }
    gtk_widget_show_all(m_pMenuBar);
    // Must follow show_all, which shows the bar too: with no menus, the bar is hidden again here.
    gtk_widget_set_visible(m_pMenuBar, !menus.empty());
}

// Sets each item of the menu (and, when deep, of its submenus) as the
// framework has it now. Setting a tick would activate the item: the
// choice handler is held back meanwhile.
void GtkPlatformWindow::ValidateMenu(GtkWidget* menu, bool deep) {
    if (!m_pEvents)
        return;
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* child = children; child; child = child->next) {
        GtkWidget* item = GTK_WIDGET(child->data);
        if (GtkWidget* submenu = GTK_IS_MENU_ITEM(item) ? gtk_menu_item_get_submenu(GTK_MENU_ITEM(item)) : nullptr) {
            if (deep)
                ValidateMenu(submenu, true);
            continue;
        }
        // Separators have no command and are passed over here, as is an item whose command is 0.
        if (!Tag(item, kCommandKey))
            continue;
        const MenuItemState state = m_pEvents->OnPlatformMenuItemState(Tag(item, kMenuKey), Tag(item, kCommandKey));
        gtk_widget_set_sensitive(item, state.enabled);
        if (!GTK_IS_CHECK_MENU_ITEM(item))
            continue;
        g_signal_handlers_block_by_func(item, gpointer(OnMenuItemActivated), this);
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), state.ticked);
        g_signal_handlers_unblock_by_func(item, gpointer(OnMenuItemActivated), this);
    }
    g_list_free(children);
}

// A menu whose items change (recent files) is made anew as it opens.
void GtkPlatformWindow::RefillMenu(GtkWidget* menu) {
    const uint32_t menuID = Tag(menu, kMenuKey);
    std::vector<MenuBarItem> items;
    // If the framework declines, the present items stay. If it accepts with an empty list, the
    // menu is emptied.
    if (!m_pEvents || !menuID || !m_pEvents->OnPlatformMenuRefill(menuID, items))
        return;
    GList* old = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* item = old; item; item = item->next)
        gtk_widget_destroy(GTK_WIDGET(item->data));
    g_list_free(old);
    for (const MenuBarItem& entry : items) {
        GtkWidget* item = BuildMenuItem(entry, menuID);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
        // New widgets start hidden, and the show_all in SetMenuBar ran before these existed.
        gtk_widget_show_all(item);
    }
}

// Refilling comes first so that the new items get their state too. The check is shallow because
// each submenu comes through here when it opens itself.
void GtkPlatformWindow::OnMenuShow(GtkWidget* menu, gpointer data) {
    auto* self = static_cast<GtkPlatformWindow*>(data);
    self->RefillMenu(menu);
    self->ValidateMenu(menu, false);
}

// Clicks and shortcuts both arrive here through "activate". GTK flips a check item's tick by
// itself, and the next ValidateMenu puts it back to the framework's state.
void GtkPlatformWindow::OnMenuItemActivated(GtkMenuItem* item, gpointer data) {
    auto* self = static_cast<GtkPlatformWindow*>(data);
    const uint32_t command = Tag(item, kCommandKey);
    if (self->m_pEvents && command)
        self->m_pEvents->OnPlatformMenuCommand(Tag(item, kMenuKey), command);
}

// F10 alone opens the menu bar's first menu for the arrow keys, as GTK
// windows do; the window takes every key itself, so it opens the bar here.
bool GtkPlatformWindow::OpenMenuBarFromKeyboard(const GdkEventKey* event) {
    // The mask drops lock keys, so F10 with Num Lock on still counts as F10 alone.
    const auto modifiers = GdkModifierType(event->state & gtk_accelerator_get_default_mod_mask());
    if (event->keyval != GDK_KEY_F10 || modifiers != 0 || !gtk_widget_get_visible(m_pMenuBar) ||
        !gtk_widget_is_sensitive(m_pMenuBar))
        return false;
    // TRUE skips insensitive titles. If none can be selected, nothing opens and the result is
    // false.
    gtk_menu_shell_select_first(GTK_MENU_SHELL(m_pMenuBar), TRUE);
    GtkWidget* selected = gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(m_pMenuBar));
    if (selected)
        g_signal_emit_by_name(selected, "activate-item");
    return selected != nullptr;
}

} // namespace platform
