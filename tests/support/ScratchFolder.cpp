/*
 * Makes a temporary folder for a test and removes it afterwards; the second class also points the
 * XDG variables and the user-dirs file into such a folder. Its destructor puts the variables back
 * and reloads the user folders before the base destructor deletes the files, so the process does
 * not keep looking at a removed folder.
 */
#include "support/ScratchFolder.h"

#include "platform/PlatformFileOps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

ScratchFolder::ScratchFolder()
{
    std::error_code ec;
    // The standard library reads TMPDIR (and falls back to /tmp).
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / "pictova-XXXXXX").string();
    // mkdtemp replaces the six X in place, so on success pattern holds the real path; on failure
    // m_sPath stays empty.
    if (mkdtemp(pattern.data()))
        m_sPath = pattern;
    else
        ADD_FAILURE() << "cannot make a scratch folder from " << pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ec;
    if (!m_sPath.empty())
        std::filesystem::remove_all(m_sPath, ec);
}

void ScratchFolder::Touch(const std::string& relative) const
{
    std::ofstream(*this / relative) << "x";
}

namespace {

void Restore(const char* name, bool had, const std::string& value)
{
    if (had)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}

bool Save(const char* name, std::string& value)
{
    const char* old = std::getenv(name);
    value = old ? old : "";
    // Tells an unset variable from one set to an empty value, which the saved text alone cannot.
    return old != nullptr;
}

} // namespace

ScratchUserFolders::ScratchUserFolders()
{
    m_fHadConfig = Save("XDG_CONFIG_HOME", m_sOldConfig);
    m_fHadData = Save("XDG_DATA_HOME", m_sOldData);
    setenv("XDG_CONFIG_HOME", (*this / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (*this / "data").c_str(), 1);
    std::error_code ec;
    for (const char* folder : {"config", "data", "Documents", "Pictures", "Desktop"})
        std::filesystem::create_directories(*this / folder, ec);
    // Written through a temporary stream, so the file is closed before ReloadUserFolders runs.
    std::ofstream(*this / "config/user-dirs.dirs")
        << "XDG_DOCUMENTS_DIR=\"" << Documents() << "\"\n"
        << "XDG_PICTURES_DIR=\"" << Pictures() << "\"\n"
        << "XDG_DESKTOP_DIR=\"" << (*this / "Desktop") << "\"\n";
    platform::ReloadUserFolders();
}

ScratchUserFolders::~ScratchUserFolders()
{
    Restore("XDG_CONFIG_HOME", m_fHadConfig, m_sOldConfig);
    Restore("XDG_DATA_HOME", m_fHadData, m_sOldData);
    platform::ReloadUserFolders();
}
