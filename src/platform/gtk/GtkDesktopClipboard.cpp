/*
 * Puts text, pictures and lists of typed forms on the desktop's clipboard and reads them back.
 * Each operation asks Selection() for the clipboard first and reports failure when the program has
 * no display. Pictures and forms are handed over as a heap copy with two callbacks: one serves the
 * bytes whenever a program pastes, the other frees them. The waiting reads run the main loop, so
 * other handlers may run before they return.
 */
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
    // Encoding comes before the check so that both failures leave here, with nothing allocated and
    // the clipboard's old contents in place.
    GtkClipboard* clipboard = Selection();
    std::vector<uint8_t> png = EncodePng(image);
    if (!clipboard || png.empty())
        return false;
    // GTK asks for the bytes long after this method has returned, so they can't live on the stack;
    // the clear callback deletes them.
    auto* held = new std::vector<uint8_t>(std::move(png));
    GtkTargetEntry target{const_cast<gchar*>("image/png"), 0, 0};
    auto get = [](GtkClipboard*, GtkSelectionData* data, guint, gpointer bytes) {
        auto* png = static_cast<std::vector<uint8_t>*>(bytes);
        // The 8 is the size of a unit in bits: the data goes out as plain bytes.
        gtk_selection_data_set(data, gdk_atom_intern_static_string("image/png"), 8, png->data(), gint(png->size()));
    };
    auto clear = [](GtkClipboard*, gpointer bytes) { delete static_cast<std::vector<uint8_t>*>(bytes); };
    // GTK ignores both callbacks when the call fails, so the copy has to be deleted here.
    if (gtk_clipboard_set_with_data(clipboard, &target, 1, get, clear, held))
        return true;
    delete held;
    return false;
}

// The forms stay with the clipboard until another owner takes it.
bool GtkDesktopClipboard::SetFlavours(const std::vector<ClipboardFlavour>& flavours) {
    GtkClipboard* clipboard = Selection();
    if (!clipboard || flavours.empty())
        return false;
    auto* held = new std::vector<ClipboardFlavour>(flavours);
    std::vector<GtkTargetEntry> targets;
    // The entry's info number is the form's index, which the get callback receives back: with two
    // forms, a request for the second arrives with info 1. The names point into the held copy,
    // which stays unchanged.
    for (size_t i = 0; i < held->size(); ++i)
        targets.push_back(GtkTargetEntry{const_cast<gchar*>((*held)[i].mimeType.c_str()), 0, guint(i)});
    auto get = [](GtkClipboard*, GtkSelectionData* data, guint info, gpointer forms) {
        const ClipboardFlavour& f = (*static_cast<std::vector<ClipboardFlavour>*>(forms))[info];
        gtk_selection_data_set(data, gdk_atom_intern(f.mimeType.c_str(), FALSE), 8, f.bytes.data(), gint(f.bytes.size()));
    };
    auto clear = [](GtkClipboard*, gpointer forms) { delete static_cast<std::vector<ClipboardFlavour>*>(forms); };
    if (gtk_clipboard_set_with_data(clipboard, targets.data(), guint(targets.size()), get, clear, held))
        return true;
    delete held;
    return false;
}

// Returns 0 with text, 1 when there is none or it is empty, 2 without a clipboard; utf8 changes
// only on 0.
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

// Names are appended to the list. An owner that offers nothing still gives true; false means there
// is no clipboard.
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
    // GTK gives a negative length for a failed conversion, so the sign is tested before the cast
    // to size_t, which would make it huge. A length equal to maxBytes still passes.
    bool ok = length > 0 && size_t(length) <= maxBytes;
    if (ok) {
        const guchar* p = gtk_selection_data_get_data(data);
        bytes.assign(p, p + length);
    }
    gtk_selection_data_free(data);
    return ok;
}

} // namespace platform
