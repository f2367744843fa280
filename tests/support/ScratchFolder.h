#pragma once
#include <string>

// A private folder for one test's files, made under the temporary folder
// ($TMPDIR, else /tmp) and removed with everything in it when the object
// ends. A folder that cannot be made fails the test.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder's path, without a final "/".
    const std::string& Path() const { return m_sPath; }
    // The folder's path followed by "/" and the relative path.
    std::string operator/(const std::string& relative) const { return m_sPath + "/" + relative; }
    // Creates a small file at the relative path.
    void Touch(const std::string& relative) const;

private:
    std::string m_sPath;
};

// A scratch folder that stands in for the user's folders while it lives:
// XDG_CONFIG_HOME, XDG_DATA_HOME and the Documents, Pictures and Desktop
// folders point into it (made there), so nothing touches the real home
// folder. The old settings come back when it ends.
class ScratchUserFolders : public ScratchFolder {
public:
    ScratchUserFolders();
    ~ScratchUserFolders();

    std::string Config() const { return *this / "config/pictova"; }
    std::string Data() const { return *this / "data/pictova"; }
    std::string Documents() const { return *this / "Documents"; }
    std::string Pictures() const { return *this / "Pictures"; }

private:
    std::string m_sOldConfig, m_sOldData;
    bool m_fHadConfig = false, m_fHadData = false;
};
