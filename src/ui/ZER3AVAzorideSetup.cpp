// The interface's start-up, its sub-managers and its teardown before the
// program quits.
#include "app/AppDataIDs.h"
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "app/CHFMSound.h"
#include "app/CPV3PersistencyManager.h"
#include "app/CUIPanel.h"
#include "base/gCFRef.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "framework/ErrorReport.h"
#include "framework/gCResourceIndex.h"
#include "framework/gCStringTable.h"
#include "text/CTextList.h"
#include "ui/CPV3DropManager.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/CPV3ToolTip.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CBackdrop.h"
#include <cmath>
#include <new>

namespace {

CHFMApp* App()
{
    return dynamic_cast<CHFMApp*>(CAppBase::m_pApp);
}

void SetSplashString(int32_t id)
{
    if (CHFMApp* app = App())
        app->SetSplashString(id);
}

// Reports error 24 with the application string as its detail; the code.
int Report(uint32_t text, int code)
{
    ReportError(kErrCreateObject, AppString(text));
    return code;
}

} // namespace

template <class T> T ZER3AVAzoride::ReadPref(uint32_t record, T fallback) const
{
    T value{};
    if (m_pPreferences && m_pPreferences->GetPersistedData(record, &value) == kErrNone)
        return value;
    return fallback;
}

int ZER3AVAzoride::Setup()
{
    SetSplashString(int32_t(kStrSettingUp));
    if (!CTextList::CreateSharedFromRes(kFriendsMenuList))
        return kErrCreateObject;
    CreateHub(kYesNoHub);
    // The toolbox joins the start-up here once it exists.
    // A damaged settings file keeps what it held before the damage.
    ReadPersistency(gCString());
    ReadStylusSettings();
    if (const int rc = SetupSound())
        return rc;
    if (const int rc = SetupCommandIDStrings())
        return rc;
    if (SetupContainers() != kErrNone)
        return kErrCreateObject;
    SetUIMode(uint32_t(ReadPref<int32_t>(kPrefUIMode, int32_t(kModePods))), 0);
    SetLightingMode(ReadPref<int32_t>(kPrefLightingMode, 0), 1);
    SetSplashString(-1);
    return kErrNone;
}

void ZER3AVAzoride::ReadStylusSettings()
{
    CHFMApp* app = App();
    CHFMBackbone* backbone = app ? app->Backbone() : nullptr;
    gCMemFile pens;
    if (backbone && m_pPreferences && m_pPreferences->GetPersistedData(kPrefStylusSettings, &pens) == kErrNone) {
        pens.SetFilePos(0);
        backbone->ReadPersistedStylusSettings(&pens, 0);
    }
    int32_t tracking = 1;
    if (m_pPreferences && m_pPreferences->GetPersistedData(kPrefStylusTracking, &tracking) == kErrNone)
        SetBackboneData(kDataStylusTracking, &tracking, sizeof tracking);
}

int ZER3AVAzoride::SetupSound()
{
    m_pSound.reset(new (std::nothrow) CHFMSound(m_fInterfaceSounds));
    if (!m_pSound)
        return kErrCreateObject;
    if (const int rc = m_pSound->SetupObject()) {
        m_pSound.reset();
        return rc;
    }
    return kErrNone;
}

// --- Command names and interface resources -----------------------------------------------

int ZER3AVAzoride::SetupCommandIDStrings()
{
    if (const int rc = cidPV3Commands::CreateCommandStringTable(m_pCommandStringTable))
        return rc;
    return OpenUIResources();
}

int ZER3AVAzoride::OpenUIResources()
{
    m_pUIResIndex.reset();
    const gCString name = AppString(kStrUIResourceFile);
    if (IsMissingText(name))
        return Report(kStrNoUIResources, kErrBadParam);
    if (gCFileIO::InitLoadFile(m_fUIResFile, TextOf(u"Resources:") + name, kOpenReadOnly, 0) != kErrNone ||
        !m_fUIResFile.IsOpen())
        return Report(kStrNoUIResources, kErrFileReadWrite);
    // Without an index the panes find no resources in the file; they say so themselves.
    m_pUIResIndex.reset(new (std::nothrow) gCResourceIndex);
    if (m_pUIResIndex && m_pUIResIndex->SetupIndex(&m_fUIResFile) != kErrNone)
        m_pUIResIndex.reset();
    return kErrNone;
}

// --- Sub-managers ----------------------------------------------------------------------------

namespace {
// The panel states live in this layer; the other slots are filled by the
// layers that provide them.
std::array<ZER3AVAzoride::ManagerMaker, ZER3AVAzoride::kSubManagerCount> BuiltInMakers()
{
    std::array<ZER3AVAzoride::ManagerMaker, ZER3AVAzoride::kSubManagerCount> makers{};
    makers[ZER3AVAzoride::kPanelStateManager] = &CPV3PanelStateManager::Make;
    makers[ZER3AVAzoride::kDropManager] = &CPV3DropManager::Make;
    return makers;
}
} // namespace

std::array<ZER3AVAzoride::ManagerMaker, ZER3AVAzoride::kSubManagerCount> ZER3AVAzoride::s_aManagerMakers = BuiltInMakers();

void ZER3AVAzoride::InstallManagerMaker(ESubManager slot, ManagerMaker maker)
{
    if (slot >= 0 && slot < kSubManagerCount)
        s_aManagerMakers[size_t(slot)] = maker;
}

int ZER3AVAzoride::SetupContainers()
{
    for (int slot = 0; slot < kSubManagerCount; ++slot)
        if (const int rc = MakeSubManager(ESubManager(slot)))
            return rc;
    return UpdateOnlineFriendsMenu(nullptr);
}

int ZER3AVAzoride::MakeSubManager(ESubManager slot)
{
    std::unique_ptr<gCCmdTarget>& member = m_aSubManagers[size_t(slot)];
    const ManagerMaker maker = s_aManagerMakers[size_t(slot)];
    if (member || !maker)
        return kErrNone;
    member = maker(*this);
    return member ? int(kErrNone) : int(kErrCreateObject);
}

int ZER3AVAzoride::RunManagerCommand(ESubManager slot, uint32_t command, int64_t argument)
{
    SManagerCommand record{command, argument};
    if (gCCmdTarget* manager = SubManager(slot))
        manager->ProcessData(kDataRunManagerCommand, &record, sizeof record, 1);
    return record.nResult == kErrHandled ? int(kErrNone) : record.nResult;
}

gCCmdTarget* ZER3AVAzoride::SubManager(ESubManager slot, int create)
{
    if (slot < 0 || slot >= kSubManagerCount)
        return nullptr;
    if (create)
        MakeSubManager(slot);
    return m_aSubManagers[size_t(slot)].get();
}

// --- The end of start-up, and the teardown ----------------------------------------------------

int ZER3AVAzoride::DoPostConstructionSetup()
{
    if (const int rc = SetBackboneData(kDataToolSelected, &m_nStartToolID, sizeof m_nStartToolID))
        return rc;
    // The pods frame the canvas in the pods mode; a failure leaves the
    // window without them.
    if (const int rc = ShowPodsForMode(1))
        Report(kStrNoPane, rc);
    MakeStartPanes();
    ReadShowPanelPersistency();
    return kErrNone;
}

void ZER3AVAzoride::MakeStartPanes()
{
    // A pane the factory has no class for is skipped: it is not a failure.
    for (int32_t panel : {PanelID::kProgress, PanelID::kBusy})
        if (s_pPanelFactory && s_pPanelFactory->HasPanel(panel) && !CreatePanel(panel, nullptr, nullptr))
            Report(kStrNoProgressPane, kErrCreateObject);
}

int ZER3AVAzoride::DeletePanels()
{
    if (m_fPanelsDeleted)
        return kErrNone;
    EndModalDisplays();
    // Script playback, the note editor and the reference windows end here
    // too once they exist.
    SetUIData(kDataPanesClosing, nullptr, 0);
    const std::vector<CUIPanel*> panels = m_aPanels;
    for (CUIPanel* panel : panels)
        panel->DeleteContents();
    m_pToolTip.reset();
    m_fPanelsDeleted = 1;
    return kErrNone;
}

void ZER3AVAzoride::EndModalDisplays()
{
    // Bounded: a top that never leaves the stack cannot hold the quit up.
    CBackdrop* backdrop = Backdrop();
    for (int i = 0; i < kMaxModalEnds && backdrop && CBackdrop::TopModal(); ++i)
        backdrop->EndModal();
}

float ZER3AVAzoride::GlobalUIScale()
{
    if (m_rUIScale != -1.0f)
        return m_rUIScale;
    if (!ReadPref<int32_t>(kPrefOwnScale, 1)) {
        // A stored scale that no interface could be drawn at counts as none.
        const float stored = ReadPref<float>(kPrefUIScale, -1.0f);
        m_rUIScale = std::isfinite(stored) && stored > 0.0f ? stored : -1.0f;
        return m_rUIScale;
    }
    if (CHFMApp* app = App())
        m_rUIScale = app->UIScale();
    return m_rUIScale;
}
