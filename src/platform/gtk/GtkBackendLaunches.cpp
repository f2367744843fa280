#include "platform/gtk/GtkBackend.h"
#include <glib-unix.h>

namespace platform {

namespace {

// A retry of the files that waited for work or a nested loop to end.
constexpr unsigned kLaterLaunchRetryMs = 100;

// The files a launch names, as absolute local paths (relative paths are
// taken from the folder it started in, file: URIs become paths, others are
// dropped, as "open" drops them): false when it names an option, which the
// application reads itself.
bool LaunchFiles(int argc, char** argv, std::vector<std::string>& files) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            return false;
        GFile* file = g_file_new_for_commandline_arg(argv[i]);
        if (gchar* path = g_file_get_path(file)) {
            files.emplace_back(path);
            g_free(path);
        }
        g_object_unref(file);
    }
    return true;
}

} // namespace

bool GtkBackend::JoinRunningProgram(int argc, char** argv) {
    std::vector<std::string> files;
    const std::string path = InstanceChannel::SessionSocketPath();
    return !path.empty() && LaunchFiles(argc, argv, files) && m_Instance.JoinOrListen(path, files);
}

gboolean GtkBackend::OnLaunchWaiting(gint, GIOCondition, gpointer data) {
    auto* self = static_cast<GtkBackend*>(data);
    self->m_Instance.Serve([self](const std::vector<std::string>& files) { self->m_aLaterLaunches.push_back(files); });
    self->PassLaterLaunches();
    return G_SOURCE_CONTINUE;
}

void GtkBackend::PassLaterLaunches() {
    if (g_main_depth() > 1 || UserInputHeld()) {
        if (!m_nLaterLaunchRetry && !m_aLaterLaunches.empty())
            m_nLaterLaunchRetry = g_timeout_add(kLaterLaunchRetryMs, OnLaterLaunchRetry, this);
        return;
    }
    while (!m_aLaterLaunches.empty() && m_pLaunch) {
        const std::vector<std::string> files = std::move(m_aLaterLaunches.front());
        m_aLaterLaunches.pop_front();
        if (files.empty())
            Reopen();
        else
            (*m_pLaunch)(files);
    }
}

gboolean GtkBackend::OnLaterLaunchRetry(gpointer data) {
    auto* self = static_cast<GtkBackend*>(data);
    self->m_nLaterLaunchRetry = 0;
    self->PassLaterLaunches();
    return G_SOURCE_REMOVE;
}

} // namespace platform
