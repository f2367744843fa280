#include "base/gCFileDlg.h"

#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCAppServices.h"
#include "base/gCFRef.h"
#include "base/gCFTypeList.h"
#include "platform/PlatformBackend.h"

namespace {

// The glob patterns of an extension text such as ".psd" or ".jpg,.jpeg":
// each piece without its leading "." and whitespace; "*" stands for every file.
std::vector<std::string> PatternsOf(const gCString& strPCType)
{
    std::vector<std::string> patterns;
    std::string piece;
    const std::string text = strPCType.Utf8() + ",";
    for (char c : text) {
        if (c != ',' && c != ';') {
            piece += c;
            continue;
        }
        const size_t first = piece.find_first_not_of(" \t\r\n.");
        const size_t last = piece.find_last_not_of(" \t\r\n");
        if (first != std::string::npos && last >= first) {
            const std::string ext = piece.substr(first, last - first + 1);
            patterns.push_back(ext == "*" ? ext : "*." + ext);
        }
        piece.clear();
    }
    return patterns;
}

// One chooser type per list position, the type part first, then the custom part.
std::vector<platform::FileFilter> FiltersOf(const gCFTypeList& list)
{
    std::vector<platform::FileFilter> filters;
    const int nTypes = list.m_aTypes.GetSize();
    for (int p = 0; p < nTypes; ++p)
        filters.push_back({list.GetNameFromIndex(p).Utf8(), PatternsOf(list.GetPCTypeFromIndex(p))});
    for (int c = 0; c < list.m_aCustomTypes.GetSize(); ++c)
        filters.push_back({list.GetCustomNameFromIndex(c).Utf8(), PatternsOf(list.GetCustomPCTypeFromIndex(c))});
    return filters;
}

// Runs one of the desktop's choosers, which shows the platform's arrow; the
// framework's own cursor is hidden while it is open.
template <class Run>
auto RunChooser(Run run)
{
    gCAppServices* pServices = gCAppServices::Installed();
    if (pServices)
        pServices->BeginChooser();
    auto result = run(platform::PlatformBackend::Get().Dialogs());
    if (pServices)
        pServices->EndChooser();
    return result;
}

// The type in use when the chooser closed becomes the list's default entry;
// "All files" and no type leave it as it was.
void TakeChosenType(gCFTypeList* pList, int nFilter)
{
    const int nCount = pList ? pList->m_aTypes.GetSize() + pList->m_aCustomTypes.GetSize() : 0;
    if (nFilter >= 0 && nFilter < nCount)
        pList->SetDefaultEntry(pList->GetEntryFromIndex(nFilter));
}

} // namespace

int gCFileDlg::ShowLoadFile(gCString& path, gCFTypeList* pList)
{
    platform::OpenRequest request;
    request.multiple = m_fAllowMultipleSelection != 0;
    if (pList) {
        request.allowOtherTypes = pList->m_fAllowOtherTypes != 0;
        request.filters = FiltersOf(*pList);
        request.preselected = pList->GetIndexFromEntry(pList->m_nDefaultEntry);
    }
    if (!path.IsEmpty())
        request.startFolder = path.Utf8();
    const platform::OpenResult result = RunChooser([&](platform::PlatformDialogs& dialogs) { return dialogs.Open(request); });
    if (!result.ok || result.paths.empty())
        return kErrHandled;
    gCString chosen;
    if (chosen.CopyStringUtf8(result.paths.front()) != kErrNone)
        return kErrBadParam;
    gCFRef ref;
    ref.SetFileReference(chosen);
    path = ref.Reference();
    TakeChosenType(pList, result.filterIndex);
    return kErrNone;
}

int gCFileDlg::ShowSaveFile(gCFRef* pRef, gCFTypeList* pList)
{
    if (!pRef)
        return kErrBadParam;
    platform::SaveRequest request;
    request.allowOtherTypes = !pList || pList->m_fAllowOtherTypes != 0;
    if (pList) {
        request.filters = FiltersOf(*pList);
        request.preselected = pList->GetIndexFromEntry(pList->m_nDefaultEntry);
        request.canCreateFolders = true;
    }
    request.suggestedName = pRef->IsValid() ? pRef->FullName().Utf8() : std::string("untitled");
    if (pRef->IsValid())
        request.startFolder = pRef->Path().Utf8();
    const platform::SaveResult result = RunChooser([&](platform::PlatformDialogs& dialogs) { return dialogs.Save(request); });
    if (!result.ok)
        return kErrHandled;
    gCString chosen;
    if (chosen.CopyStringUtf8(result.path) != kErrNone)
        return kErrBadParam;
    pRef->SetFileReference(chosen);
    TakeChosenType(pList, result.filterIndex);
    return kErrNone;
}
