/*
 * Shows GTK's open, save and folder choosers and a replace question, each in a nested modal loop,
 * and copies the answers into plain result structures. A dialog is built with the active window as
 * its parent, filled, run by RunModal, read while hidden and then destroyed. Filters carry their
 * extension as attached data, which lets the save chooser rewrite the typed name when the type
 * changes.
 */
#include "platform/gtk/GtkDialogs.h"
#include "platform/gtk/GtkPlatformWindow.h"

#include <cctype>
#include <gtk/gtk.h>

namespace platform {

namespace {

// MakeFilter stores the extension under this key and OnSaveFilterChanged looks it up, so both must
// use the same one.
constexpr const char* kExtensionKey = "pictova-extension";

// GTK 3 matches patterns with letter case; "*.psd" becomes "*.[pP][sS][dD]".
std::string CaseFreePattern(const std::string& pattern)
{
    std::string out;
    // The unsigned type matters: std::isalpha is undefined for negative values, which bytes of
    // UTF-8 names would be as plain char. Other characters pass through, so "*.mp3" becomes
    // "*.[mM][pP]3".
    for (unsigned char c : pattern) {
        if (std::isalpha(c)) {
            out += '[';
            out += char(std::tolower(c));
            out += char(std::toupper(c));
            out += ']';
        } else {
            out += char(c);
        }
    }
    return out;
}

// Gives the dialogs their parent: the first toplevel that has the focus, or LastActive() when none
// has it. Only the list itself is freed, as the windows belong to GTK.
GtkWindow* ActiveToplevel()
{
    GList* windows = gtk_window_list_toplevels();
    GtkWindow* found = nullptr;
    for (GList* it = windows; it && !found; it = it->next)
        if (gtk_window_is_active(GTK_WINDOW(it->data)))
            found = GTK_WINDOW(it->data);
    g_list_free(windows);
    return found ? found : GtkPlatformWindow::LastActive();
}

GtkFileFilter* MakeFilter(const std::string& name, const std::vector<std::string>& patterns, const std::string& ext)
{
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, name.c_str());
    for (const std::string& pattern : patterns)
        gtk_file_filter_add_pattern(filter, CaseFreePattern(pattern).c_str());
    // A filter without rules matches no file at all, so an empty list is turned into "*".
    if (patterns.empty())
        gtk_file_filter_add_pattern(filter, "*");
    // The filter owns this copy and frees it when it goes, so the extension outlives the caller's
    // string.
    g_object_set_data_full(G_OBJECT(filter), kExtensionKey, g_strdup(ext.c_str()), g_free);
    return filter;
}

// Adds the filters (and "All files") and selects the preselected one;
// returns them in order.
std::vector<GtkFileFilter*> AddFilters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters,
                                       int preselected, bool allowOther)
{
    std::vector<GtkFileFilter*> made;
    for (const FileFilter& filter : filters)
        made.push_back(MakeFilter(filter.name, filter.patterns, FilterExtension(filter)));
    // "All files" goes last, so the position of each requested filter in the list equals its index
    // in the request.
    if (allowOther && !filters.empty())
        made.push_back(MakeFilter("All files", {}, {}));
    for (GtkFileFilter* filter : made)
        gtk_file_chooser_add_filter(chooser, filter);
    // An index out of range falls back to the first filter. With three filters and "All files", 3
    // picks "All files", while -1 and 4 pick filter 0.
    if (!made.empty())
        gtk_file_chooser_set_filter(chooser, made[preselected >= 0 && preselected < int(made.size()) ? preselected : 0]);
    return made;
}

// Compares pointers, so it must run before the dialog is destroyed. Only the first count entries
// are the request's own: with two filters, "All files" sits at index 2 and gives -1.
int ChosenFilter(GtkFileChooser* chooser, const std::vector<GtkFileFilter*>& made, size_t count)
{
    GtkFileFilter* current = gtk_file_chooser_get_filter(chooser);
    for (size_t i = 0; i < made.size() && i < count; ++i)
        if (made[i] == current)
            return int(i);
    return -1;
}

// A new type in the save chooser gives the name field that type's extension.
void OnSaveFilterChanged(GObject* object, GParamSpec*, gpointer)
{
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(object);
    GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
    const char* ext = filter ? static_cast<const char*>(g_object_get_data(G_OBJECT(filter), kExtensionKey)) : nullptr;
    gchar* current = gtk_file_chooser_get_current_name(chooser);
    // "All files" carries an empty extension, so choosing it leaves the name as typed.
    if (ext && *ext && current && *current) {
        std::string name = current;
        const size_t dot = name.rfind('.');
        // Only the last extension is replaced: with "png", "photo.psd" becomes "photo.png". A
        // leading dot is part of the name, so ".notes" becomes ".notes.png".
        if (dot != std::string::npos && dot > 0)
            name.erase(dot);
        name += std::string(".") + ext;
        gtk_file_chooser_set_current_name(chooser, name.c_str());
    }
    g_free(current);
}

// The caller must destroy the dialog. The parent set here is also the window that RunModal hands
// the keyboard back to.
GtkWidget* MakeChooser(const char* title, GtkFileChooserAction action, const char* accept)
{
    return gtk_file_chooser_dialog_new(title, ActiveToplevel(), action, "_Cancel", GTK_RESPONSE_CANCEL, accept,
                                       GTK_RESPONSE_ACCEPT, nullptr);
}

void StartIn(GtkWidget* dialog, const std::string& folder)
{
    if (!folder.empty())
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), folder.c_str());
}

// Runs the dialog until answered. The window manager may hand the keyboard
// to another window when the dialog goes; the window that asked (a pane
// waiting for its file) takes it back. The hidden dialog still holds its answer.
bool RunModal(GtkWidget* dialog)
{
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    // Closing the window or pressing Escape gives another response, which counts as a cancel.
    const bool accepted = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT;
    gtk_widget_hide(dialog);
    GtkWindow* asker = gtk_window_get_transient_for(GTK_WINDOW(dialog));
    // Presenting a hidden window would show it again, so only a visible one is brought forward.
    if (asker && gtk_widget_get_visible(GTK_WIDGET(asker)))
        gtk_window_present(asker);
    return accepted;
}

// Takes over a string allocated by GLib and frees it; null becomes an empty string.
std::string TakeString(gchar* text)
{
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

class GtkDialogs : public PlatformDialogs {
public:
    OpenResult Open(const OpenRequest& request) override
    {
        GtkWidget* dialog = MakeChooser("Open", GTK_FILE_CHOOSER_ACTION_OPEN, "_Open");
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
        gtk_file_chooser_set_select_multiple(chooser, request.multiple);
        const auto made = AddFilters(chooser, request.filters, request.preselected, request.allowOtherTypes);
        StartIn(dialog, request.startFolder);
        OpenResult result;
        if (RunModal(dialog)) {
            GSList* names = gtk_file_chooser_get_filenames(chooser);
            for (GSList* it = names; it; it = it->next)
                result.paths.push_back(TakeString(static_cast<gchar*>(it->data)));
            // TakeString has already freed the names, so only the list's links remain.
            g_slist_free(names);
            // GTK leaves out files that have no local path, so an accepted dialog can still yield
            // nothing; that is reported as not ok.
            result.ok = !result.paths.empty();
            result.filterIndex = ChosenFilter(chooser, made, request.filters.size());
        }
        gtk_widget_destroy(dialog);
        return result;
    }

    FolderResult ChooseFolder(const std::string& startFolder) override
    {
        GtkWidget* dialog = MakeChooser("Choose Folder", GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Choose");
        StartIn(dialog, startFolder);
        FolderResult result;
        if (RunModal(dialog)) {
            result.path = TakeString(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
            result.ok = !result.path.empty();
        }
        gtk_widget_destroy(dialog);
        return result;
    }

protected:
    SaveResult RunSave(const SaveRequest& request) override
    {
        GtkWidget* dialog = MakeChooser("Save", GTK_FILE_CHOOSER_ACTION_SAVE, "_Save");
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        gtk_file_chooser_set_create_folders(chooser, request.canCreateFolders);
        const auto made = AddFilters(chooser, request.filters, request.preselected, request.allowOtherTypes);
        StartIn(dialog, request.startFolder);
        gtk_file_chooser_set_current_name(chooser, request.suggestedName.c_str());
        // Connected after AddFilters has set the first filter, so that preselection leaves the
        // suggested name alone and later changes of type rewrite it.
        g_signal_connect(chooser, "notify::filter", G_CALLBACK(OnSaveFilterChanged), nullptr);
        SaveResult result;
        if (RunModal(dialog)) {
            result.path = TakeString(gtk_file_chooser_get_filename(chooser));
            result.ok = !result.path.empty();
            result.filterIndex = ChosenFilter(chooser, made, request.filters.size());
        }
        gtk_widget_destroy(dialog);
        return result;
    }

    bool ConfirmReplace(const std::string& path) override
    {
        const size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        // The name is passed as an argument of the format, so a percent sign in it is shown as it
        // is.
        GtkWidget* box = gtk_message_dialog_new(ActiveToplevel(), GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                                GTK_BUTTONS_NONE, "A file named \"%s\" already exists. Replace it?",
                                                name.c_str());
        // The replace button answers with the accept response because that is what RunModal tests
        // for.
        gtk_dialog_add_buttons(GTK_DIALOG(box), "_Cancel", GTK_RESPONSE_CANCEL, "_Replace", GTK_RESPONSE_ACCEPT,
                               nullptr);
        const bool replace = RunModal(box);
        gtk_widget_destroy(box);
        return replace;
    }
};

} // namespace

std::unique_ptr<PlatformDialogs> MakeGtkDialogs()
{
    return std::make_unique<GtkDialogs>();
}

} // namespace platform
