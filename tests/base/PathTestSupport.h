#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/gCString.h"
#include "framework/CAppMac.h"

inline gCString Str(const char16_t* text)
{
    gCString s;
    s = text;
    return s;
}

inline gCString Str(const std::string& utf8)
{
    gCString s;
    s.CopyStringUtf8(utf8);
    return s;
}

// An application object whose two roots the test chooses.
class RootsApp : public CApp {
public:
    void SetRoots(const char16_t* application, const char16_t* support)
    {
        m_sApplicationRoot = application;
        m_sSupportRoot = support;
    }
};

// A private scratch folder, removed with everything in it afterwards.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pictova-paths-XXXXXX").string();
        m_sPath = mkdtemp(pattern.data());
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_sPath); }
    // The folder's path followed by "/" and the relative path.
    std::string operator/(const std::string& relative) const { return m_sPath + "/" + relative; }
    void Touch(const std::string& relative) const { std::ofstream(*this / relative) << "x"; }
    const std::string& Path() const { return m_sPath; }

private:
    std::string m_sPath;
};
