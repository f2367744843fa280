// Popup menus over a window: a GtkMenu at the asked point, run in a loop of
// its own until the user chooses an item or dismisses the menu.
#include "platform/gtk/GtkBackend.h"

namespace platform {

namespace {

struct PopupRun {
    GMainLoop* loop = nullptr;
    PopupMenuChoice chosen;
};

const char* const kItemIdKey = "pictova-item-id";
const char* const kMenuIdKey = "pictova-menu-id";

void OnItemActivated(GtkMenuItem* item, gpointer data) {
    auto* run = static_cast<PopupRun*>(data);
    run->chosen.id = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), kItemIdKey));
    run->chosen.menuID = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), kMenuIdKey));
}

// The menu goes just before its chosen item is activated, in the same
// dispatch, so the loop ends with the choice known.
void OnMenuDone(GtkMenuShell*, gpointer data) {
    g_main_loop_quit(static_cast<PopupRun*>(data)->loop);
}

GtkWidget* NewMenu(const std::vector<PopupMenuItem>& entries, uint32_t menuID, PopupRun& run);

// A tick is drawn by a check item; it is set before the signal is joined,
// so setting it chooses nothing. An entry with a submenu only opens it.
GtkWidget* NewMenuItem(const PopupMenuItem& entry, uint32_t menuID, PopupRun& run) {
    if (entry.separator)
        return gtk_separator_menu_item_new();
    GtkWidget* item = entry.ticked ? gtk_check_menu_item_new_with_label(entry.label.c_str())
                                   : gtk_menu_item_new_with_label(entry.label.c_str());
    if (entry.ticked)
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), TRUE);
    gtk_widget_set_sensitive(item, entry.enabled ? TRUE : FALSE);
    if (!entry.submenu.empty()) {
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), NewMenu(entry.submenu, entry.id, run));
        return item;
    }
    g_object_set_data(G_OBJECT(item), kItemIdKey, GUINT_TO_POINTER(entry.id));
    g_object_set_data(G_OBJECT(item), kMenuIdKey, GUINT_TO_POINTER(menuID));
    g_signal_connect(item, "activate", G_CALLBACK(OnItemActivated), &run);
    return item;
}

GtkWidget* NewMenu(const std::vector<PopupMenuItem>& entries, uint32_t menuID, PopupRun& run) {
    GtkWidget* menu = gtk_menu_new();
    for (const PopupMenuItem& entry : entries)
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), NewMenuItem(entry, menuID, run));
    return menu;
}

} // namespace

PopupMenuChoice GtkBackend::PopupMenu(PlatformWindow* window, const PopupMenuRequest& request) {
    auto* owner = dynamic_cast<GtkPlatformWindow*>(window);
    GdkWindow* target = owner && owner->m_pArea ? gtk_widget_get_window(owner->m_pArea) : nullptr;
    if (!target || request.items.empty())
        return {};
    PopupRun run;
    GtkWidget* menu = NewMenu(request.items, request.menuID, run);
    g_object_ref_sink(menu);
    gtk_widget_show_all(menu);
    run.loop = g_main_loop_new(nullptr, FALSE);
    g_signal_connect(menu, "deactivate", G_CALLBACK(OnMenuDone), &run);
    const GdkRectangle at{request.x, request.y, 1, 1};
    gtk_menu_popup_at_rect(GTK_MENU(menu), target, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
    if (gtk_widget_get_visible(menu))
        g_main_loop_run(run.loop);
    g_main_loop_unref(run.loop);
    gtk_widget_destroy(menu);
    g_object_unref(menu);
    return run.chosen;
}

} // namespace platform
