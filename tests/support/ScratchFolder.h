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
