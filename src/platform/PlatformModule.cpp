/*
 * Wraps the dynamic loader and, separately, checks a file's resolved location, owner and
 * permissions. OpenModule does not call MayLoadModule, so a caller that wants the check has to
 * make it first.
 */
#include "platform/PlatformModule.h"
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

bool Trusted(const struct stat& st)
{
    return (st.st_mode & (S_IWOTH | S_IWGRP)) == 0 && (st.st_uid == getuid() || st.st_uid == 0);
}

} // namespace

void* OpenModule(const std::string& path, std::string* pError)
{
    // RTLD_NOW makes a module with unresolved functions fail here instead of at a later call, and
    // RTLD_LOCAL keeps its symbols from resolving references in modules loaded afterwards.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module && pError)
        if (const char* error = dlerror())
            *pError = error;
    return module;
}

void* ModuleSymbol(void* module, const char* name)
{
    return module && name ? dlsym(module, name) : nullptr;
}

void CloseModule(void* module)
{
    if (module)
        (void)dlclose(module);
}

bool MayLoadModule(const std::string& path, const std::string& folder, std::string* pReal)
{
    const std::string real = RealPath(path), root = RealPath(folder);
    // The added slash keeps sibling folders apart: with root "/a/plug", the file "/a/plugins/x.so"
    // does not match.
    if (real.empty() || root.empty() || real.compare(0, root.size() + 1, root + "/") != 0)
        return false;
    struct stat file, parent;
    const std::string parentPath = real.substr(0, real.rfind('/'));
    if (stat(real.c_str(), &file) != 0 || !S_ISREG(file.st_mode) || !Trusted(file))
        return false;
    if (stat(parentPath.empty() ? "/" : parentPath.c_str(), &parent) != 0 || !Trusted(parent))
        return false;
    if (pReal)
        *pReal = real;
    return true;
}

} // namespace platform
