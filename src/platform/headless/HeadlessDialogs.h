#pragma once
#include "platform/PlatformDialogs.h"
#include <deque>
#include <string>
#include <vector>

namespace platform {

// A chooser for tests and machines without a display: each dialog takes the
// next queued answer (cancel when none is queued) and records what it was
// asked. A replace confirmation takes the next queued yes/no (no when none).
class HeadlessDialogs : public PlatformDialogs {
public:
    struct Answer {
        bool ok = false;
        std::vector<std::string> paths; // one for save and folder choosers
        int filterIndex = -1;
    };
    void QueueCancel() { m_aAnswers.push_back(Answer{}); }
    void QueueChoice(std::string path, int filterIndex = -1);
    void QueueChoices(std::vector<std::string> paths, int filterIndex = -1);
    void QueueReplaceAnswer(bool replace) { m_aReplace.push_back(replace); }

    // What the dialogs were asked, oldest first.
    enum class Kind { Open, Save, Folder };
    struct Asked {
        Kind kind;
        std::string startFolder;
        std::string suggestedName;
        std::vector<FileFilter> filters;
        int preselected = -1;
        bool allowOtherTypes = true;
        bool multiple = false;
        bool canCreateFolders = false;
    };
    const std::vector<Asked>& AskedDialogs() const { return m_aAsked; }
    const std::vector<std::string>& AskedReplacements() const { return m_aAskedReplace; }

    OpenResult Open(const OpenRequest& request) override;
    FolderResult ChooseFolder(const std::string& startFolder) override;

protected:
    SaveResult RunSave(const SaveRequest& request) override;
    bool ConfirmReplace(const std::string& path) override;

private:
    Answer Next();

    std::deque<Answer> m_aAnswers;
    std::deque<bool> m_aReplace;
    std::vector<Asked> m_aAsked;
    std::vector<std::string> m_aAskedReplace;
};

} // namespace platform
