/*
 * Brings the interface manager up and down and routes the UI data that reaches it. Construction
 * only stores the preferences and makes the object current; Setup must follow, reading the stored
 * flags before it builds the sounds and then the installed managers. ProcessData answers a few ids
 * itself and offers the others to the registered targets. WriteRecords stores its flags under the
 * ids that Setup reads.
 */
#include "app/ZER3AVAzoride.h"
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CHFMSound.h"
#include "app/CPV3PersistencyManager.h"
#include "app/CUIPanel.h"
#include "base/gCFRef.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "platform/PlatformBackend.h"
#include <algorithm>
#include <new>

namespace {

bool FindIn(int lookup, const gCFolderRef& folder, gCFRef* pRef)
{
    return lookup == kErrNone && folder.GetFileRef(TextOf(u"eula.txt"), *pRef) == kErrNone && pRef->Exists();
}

} // namespace

ZER3AVAzoride::ZER3AVAzoride(CPV3PersistencyManager* prefs) : m_pPreferences(prefs)
{
    s_pCurrent = this;
}

ZER3AVAzoride::~ZER3AVAzoride()
{
    // Managers go first, while the panes and sounds they can reach through the reference given to
    // their maker still exist.
    m_aManagers.clear();
    // A pane's destruction may ask this manager to remove it: take the list first.
    std::vector<CUIPanel*> panels;
    panels.swap(m_aPanels);
    // With m_aPanels already empty, RemovePanel finds nothing, so a dying pane is not queued for a
    // second delete below.
    for (CUIPanel* panel : panels)
        delete panel;
    DeleteRemovedPanels();
    // A manager made later has replaced s_pCurrent, and that one must stay current.
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

int ZER3AVAzoride::Setup()
{
    if (m_pPreferences) {
        m_pPreferences->GetPersistedData(kPrefInterfaceSounds, &m_fInterfaceSounds);
        m_pPreferences->GetPersistedData(kPrefAgreementAccepted, &m_fAgreementAccepted);
    }
    m_pSounds.reset(new (std::nothrow) CHFMSound(m_fInterfaceSounds));
    if (!m_pSounds)
        return kErrCreateObject;
    m_pSounds->SetupObject();
    for (ManagerMaker maker : s_aManagerMakers) {
        std::unique_ptr<gCCmdTarget> manager = maker(*this);
        // Managers made before the failure stay in m_aManagers until the destructor.
        if (!manager)
            return kErrCreateObject;
        m_aManagers.push_back(std::move(manager));
    }
    return kErrNone;
}

void ZER3AVAzoride::InstallManagerMaker(ManagerMaker maker)
{
    // The list is static and outlives any one manager; skipping duplicates keeps a maker from
    // running twice in one Setup.
    if (maker && std::find(s_aManagerMakers.begin(), s_aManagerMakers.end(), maker) == s_aManagerMakers.end())
        s_aManagerMakers.push_back(maker);
}

int ZER3AVAzoride::ProcessData(int id, const void* data, int64_t size, int set)
{
    if (id == CHFMSound::kIdPlaySound && m_pSounds)
        return m_pSounds->ProcessData(id, data, size, set);
    if (id == kDataAskRasterize)
        return AskRasterize();
    // Here size carries the follow-up code, not a byte count: kDataDiscardedLast with size 0 means
    // kFollowQuit.
    if (id == kDataSavedAll || id == kDataDiscardedLast || id == kDataSaveCancelled)
        return HandleSavePromptResponse(id, int32_t(size));
    // The panes hear these too.
    if (id == kDataDocumentDetails || id == kDataActiveDocumentChanged)
        UpdateWindowTitle();
    return PassToTargets(id, data, size, set);
}

int ZER3AVAzoride::AskRasterize()
{
    gCString message = AppString(kStrRasterizeMessage);
    (void)message.Replace(TextOf(u"@"), TextOf(u"\n"));
    // The order matters: the index of the chosen button is mapped to the answer below.
    const std::vector<std::string> buttons{AppString(kStrRasterizeButton).Utf8(), AppString(kStrNoButton).Utf8(),
                                           AppString(kStrCancelButton).Utf8()};
    const int chosen = platform::PlatformBackend::Get().Dialogs().AskChoice(AppString(kStrRasterizeTitle).Utf8(),
                                                                            message.Utf8(), buttons);
    // The buttons in order: rasterize (1), leave them (2); closing cancels (0).
    const int64_t answer = chosen == 0 ? 1 : chosen == 1 ? 2 : 0;
    (void)gCCmdTarget::SetBackboneData(kDataRasterizeAnswer, nullptr, answer);
    return kErrNone;
}

int ZER3AVAzoride::WriteRecords(gCMemFile& records) const
{
    if (const int rc = gCPersistencyUtils::WritePersistencyData(&records, int(kPrefInterfaceSounds), m_fInterfaceSounds))
        return rc;
    if (const int rc = gCPersistencyUtils::WritePersistencyData(&records, int(kPrefAgreementAccepted), m_fAgreementAccepted))
        return rc;
    // Each manager writes its own records; one that fails keeps no other out.
    int result = kErrNone;
    for (const std::unique_ptr<gCCmdTarget>& manager : m_aManagers) {
        const int rc = manager->ProcessData(kDataWritePreferences, &records, 0, 1);
        // Keeps the first failure: results 0, 5, 7 return 5.
        result = result ? result : rc;
    }
    return result;
}

int ZER3AVAzoride::InitEULARef(gCFRef* pRef)
{
    if (!pRef)
        return kErrBadParam;
    gCFolderRef folder;
    // The look-up fills folder before FindIn's body reads it, since folder is passed by reference.
    // A miss may still leave *pRef changed.
    if (FindIn(CHFMApp::GetCurrentPictovaLanguageFolder(&folder), folder, pRef))
        return kErrNone;
    gCFolderRef languages;
    if (FindIn(CHFMApp::GetPictovaLanguageResourceFolder(&languages), languages, pRef))
        return kErrNone;
    return kErrHandled;
}

int ZER3AVAzoride::DoTooltipWithID(int32_t commandID)
{
    // Command ids exceed int32_t, so they arrive negative; the cast restores them: -1293967294
    // becomes 3001000002.
    const gCString name = AppString(uint32_t(commandID));
    return IsMissingText(name) ? int(kErrNone) : DoTooltip(name);
}

int ZER3AVAzoride::EndToolTip(int, int)
{
    // Cleared before the hook runs, so a tooltip set from within the hook survives.
    m_sTooltip = gCString();
    if (s_pTooltipEnded)
        s_pTooltipEnded();
    return kErrNone;
}
