#include "platform/gtk/GtkDesktopClipboard.h"

namespace platform {

GtkClipboard* GtkDesktopClipboard::Selection() {
    GdkDisplay* display = gdk_display_get_default();
    return display ? gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD) : nullptr;
}

bool GtkDesktopClipboard::Clear() {
    GtkClipboard* clipboard = Selection();
    if (!clipboard)
        return false;
    gtk_clipboard_clear(clipboard);
    return true;
}

bool GtkDesktopClipboard::SetText(const std::string& utf8) {
    GtkClipboard* clipboard = Selection();
    if (!clipboard)
        return false;
    gtk_clipboard_set_text(clipboard, utf8.data(), gint(utf8.size()));
    return true;
}

// The PNG bytes stay with the clipboard until another owner takes it.
bool GtkDesktopClipboard::SetImage(const ClipboardImage& image) {
    GtkClipboard* clipboard = Selection();
    std::vector<uint8_t> png = EncodePng(image);
    if (!clipboard || png.empty())
        return false;
    auto* held = new std::vector<uint8_t>(std::move(png));
    GtkTargetEntry target{const_cast<gchar*>("image/png"), 0, 0};
    auto get = [](GtkClipboard*, GtkSelectionData* data, guint, gpointer bytes) {
        auto* png = static_cast<std::vector<uint8_t>*>(bytes);
        gtk_selection_data_set(data, gdk_atom_intern_static_string("image/png"), 8, png->data(), gint(png->size()));
    };
    auto clear = [](GtkClipboard*, gpointer bytes) { delete static_cast<std::vector<uint8_t>*>(bytes); };
    if (gtk_clipboard_set_with_data(clipboard, &target, 1, get, clear, held))
        return true;
    delete held;
    return false;
}

int GtkDesktopClipboard::GetText(std::string& utf8) {
    GtkClipboard* clipboard = Selection();
    if (!clipboard)
        return 2;
    gchar* text = gtk_clipboard_wait_for_text(clipboard);
    int result = text && *text ? 0 : 1;
    if (result == 0)
        utf8 = text;
    g_free(text);
    return result;
}

bool GtkDesktopClipboard::Targets(std::vector<std::string>& mimeTypes) {
    GtkClipboard* clipboard = Selection();
    if (!clipboard)
        return false;
    GdkAtom* atoms = nullptr;
    gint count = 0;
    if (gtk_clipboard_wait_for_targets(clipboard, &atoms, &count)) {
        for (gint i = 0; i < count; ++i) {
            gchar* name = gdk_atom_name(atoms[i]);
            mimeTypes.emplace_back(name);
            g_free(name);
        }
    }
    g_free(atoms);
    return true;
}

bool GtkDesktopClipboard::Contents(const std::string& mimeType, size_t maxBytes, std::vector<uint8_t>& bytes) {
    GtkClipboard* clipboard = Selection();
    if (!clipboard)
        return false;
    GtkSelectionData* data = gtk_clipboard_wait_for_contents(clipboard, gdk_atom_intern(mimeType.c_str(), FALSE));
    if (!data)
        return false;
    gint length = gtk_selection_data_get_length(data);
    bool ok = length > 0 && size_t(length) <= maxBytes;
    if (ok) {
        const guchar* p = gtk_selection_data_get_data(data);
        bytes.assign(p, p + length);
    }
    gtk_selection_data_free(data);
    return ok;
}

} // namespace platform
