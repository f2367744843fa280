/*
 * Plays back scripted answers to file dialogs. Open, save and folder choosers draw on one shared
 * queue, so answers must be queued in the order the dialogs will run, whatever their kind. Each
 * request is logged before its answer is taken, so cancelled dialogs are logged too. Replace
 * confirmations have their own queue and log.
 */
#include "platform/headless/HeadlessDialogs.h"

namespace platform {

void HeadlessDialogs::QueueChoice(std::string path, int filterIndex)
{
    QueueChoices({std::move(path)}, filterIndex);
}

void HeadlessDialogs::QueueChoices(std::vector<std::string> paths, int filterIndex)
{
    m_aAnswers.push_back(Answer{true, std::move(paths), filterIndex});
}

HeadlessDialogs::Answer HeadlessDialogs::Next()
{
    if (m_aAnswers.empty())
        return Answer{};
    // Moved out first, because pop_front destroys the element.
    Answer answer = std::move(m_aAnswers.front());
    m_aAnswers.pop_front();
    return answer;
}

OpenResult HeadlessDialogs::Open(const OpenRequest& request)
{
    m_aAsked.push_back(Asked{Kind::Open, request.startFolder, {}, request.filters, request.preselected,
                             request.allowOtherTypes, request.multiple, false});
    Answer answer = Next();
    // Three paths queued for a single-choice request come back as the first one alone.
    if (!request.multiple && answer.paths.size() > 1)
        answer.paths.resize(1);
    return OpenResult{answer.ok, std::move(answer.paths), answer.filterIndex};
}

SaveResult HeadlessDialogs::RunSave(const SaveRequest& request)
{
    m_aAsked.push_back(Asked{Kind::Save, request.startFolder, request.suggestedName, request.filters,
                             request.preselected, request.allowOtherTypes, false, request.canCreateFolders});
    Answer answer = Next();
    // An accepted answer without a path counts as a cancel, which also keeps front() off an empty
    // vector.
    if (!answer.ok || answer.paths.empty())
        return SaveResult{};
    return SaveResult{true, answer.paths.front(), answer.filterIndex};
}

bool HeadlessDialogs::ConfirmReplace(const std::string& path)
{
    m_aAskedReplace.push_back(path);
    if (m_aReplace.empty())
        return false;
    const bool replace = m_aReplace.front();
    m_aReplace.pop_front();
    return replace;
}

FolderResult HeadlessDialogs::ChooseFolder(const std::string& startFolder)
{
    // Settings that a folder request does not carry are logged with the defaults of Asked.
    m_aAsked.push_back(Asked{Kind::Folder, startFolder, {}, {}, -1, true, false, false});
    Answer answer = Next();
    if (!answer.ok || answer.paths.empty())
        return FolderResult{};
    return FolderResult{true, answer.paths.front()};
}

} // namespace platform
