#include "app/CEULAPrompt.h"
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CPV3PersistencyManager.h"
#include "app/CUIModule.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "framework/CAppBase.h"

namespace {

constexpr uint32_t kKeyReturn = 13, kKeyEscape = 27;

bool FindIn(int lookup, const gCFolderRef& folder, gCFRef* pRef)
{
    return lookup == kErrNone && folder.GetFileRef(TextOf(u"eula.txt"), *pRef) == kErrNone && pRef->Exists();
}

} // namespace

int CEULAPrompt::InitEULARef(gCFRef* pRef)
{
    if (!pRef)
        return kErrBadParam;
    gCFolderRef folder;
    if (FindIn(CHFMApp::GetCurrentPictovaLanguageFolder(&folder), folder, pRef))
        return kErrNone;
    gCFolderRef languages;
    if (FindIn(CHFMApp::GetPictovaLanguageResourceFolder(&languages), languages, pRef))
        return kErrNone;
    return kErrHandled;
}

gCArray<gCString> CEULAPrompt::KeptLines(gCStream& text)
{
    gCArray<gCString> kept;
    gCString line;
    while (text.ReadString2(line) == kErrNone) {
        TrimBlanks(line);
        if (line.Length() > 1 && kept.Add(line) != kErrNone)
            break;
    }
    return kept;
}

void CEULAPrompt::SetText(gCStream& text)
{
    m_sTitle = gCString();
    m_aLines.RemoveAll();
    gCArray<gCString> kept = KeptLines(text);
    if (kept.GetSize() < 2)
        return;
    m_sTitle = kept[0];
    for (int i = 1; i < kept.GetSize(); ++i)
        m_aLines.Add(kept[i]);
}

int CEULAPrompt::LocalSetup()
{
    gCFRef ref;
    if (InitEULARef(&ref) != kErrNone)
        return kErrNone;
    gCFile file;
    if (file.Open(&ref, kOpenReadOnly) != kErrNone || file.Length() > kMaxFileBytes)
        return kErrNone;
    gCMemFile text;
    if (gCFileIO::LoadMemFile(text, &file) == kErrNone) {
        text.SetFilePos(0);
        SetText(text);
    }
    return kErrNone;
}

int CEULAPrompt::LocalButtonClicked(int32_t control)
{
    return HideOn(uint32_t(control), uint32_t(kAcceptButton), uint32_t(kDeclineButton));
}

int CEULAPrompt::RootKey(uint32_t key)
{
    return HideOn(key, kKeyReturn, kKeyEscape);
}

int CEULAPrompt::HideOn(uint32_t input, uint32_t accept, uint32_t decline)
{
    if (input != accept && input != decline)
        return kErrNone;
    const int32_t code = input == accept ? kHideAccepted : kHideDeclined;
    const int rc = PrepareForHide(code);
    DoPostHideOperations(code);
    return rc;
}

int CEULAPrompt::PrepareForHide(int32_t code)
{
    if (code == kHideAccepted) {
        if (m_pUI)
            m_pUI->SetAgreementAccepted(1);
        return kErrNone;
    }
    auto* app = dynamic_cast<CHFMApp*>(CAppBase::m_pApp);
    if (app && app->Preferences())
        app->Preferences()->StopUsing();
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->DoSystemQuit();
    return kErrCompleted;
}
