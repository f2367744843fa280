/*
 * Builds and tears down the backbone's modules, keeps the tool store, relays heartbeats and
 * finger-wheel values, and routes bus ids. ProcessData first picks out the ids with a manager of
 * their own, then offers the rest to a row of switch functions, and PassDownChain finally hands
 * the id to the modules until one returns a non-zero code. InitBackbone has to follow
 * construction, because the renderer, the stickers module and the first tools are made there. The
 * tools belong to m_cToolStore; m_pCurrentTool is a bare pointer that owns nothing.
 */
#include "app/CHFMBackbone.h"
#include "app/CBackboneTool.h"
#include "app/CCollabLogin.h"
#include "app/CDocumentHost.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"

namespace {

constexpr int kIdRendererChanged = int(0xFF001001);
// The order in which InitBackbone makes the tools; the eraser follows the
// first five only when a canvas exists.
constexpr int32_t kFirstTools[] = {4900, 4901, 4902, 4904, 4905};
constexpr int32_t kLaterTools[] = {4913, 4908, 4910, 4911, 4912, 4909, 4914, 4915, 4916, 4917, 4918,
                                   4919, 4920, 4921, 4922, 4923, 4924, 4925, 4926};
// Ids that belong to the collaboration manager alone, and the document list
// ids that reach the document manager even while the application closes.
constexpr int kCollabIds[] = {int(0xF1000280), int(0xFF001281), int(0xFF001285), int(0xFF001286),
                              int(0xFF00128E), int(0xFF00128F), int(0xFF001292)};
constexpr int kDocumentListIds[] = {int(0xFF001210), int(0xFF001214), int(0xFF001216),
                                    int(0xFF001217), int(0xFF001219), int(0xFF00121C)};

template <size_t N> bool IsOneOf(int id, const int (&ids)[N])
{
    for (int each : ids)
        if (each == id)
            return true;
    return false;
}

// Without an application object the answer is 0, so dispatch carries on as if nothing were
// closing.
int AppClosing()
{
    return CAppBase::m_pApp ? CAppBase::m_pApp->IsAppClosing() : 0;
}

} // namespace

std::unique_ptr<CDocumentHost> CBackboneParts::NewDocumentHost()
{
    return std::make_unique<CDocumentHost>();
}

std::unique_ptr<CBackboneModule> CBackboneParts::NewModule(int module)
{
    // Until live painting keeps its own account, the stored login does.
    if (module == CHFMBackbone::kCollab)
        return std::make_unique<CCollabLogin>();
    return std::make_unique<CBackboneModule>();
}

CHFMBackbone::CHFMBackbone(std::unique_ptr<CBackboneParts> parts)
    : m_pParts(parts ? std::move(parts) : std::make_unique<CBackboneParts>())
{
    m_cCurrentColour.m_cPrimary.SetPixel(0xFFC6FF00);
    m_pDocumentManager = m_pParts->NewDocumentHost();
    // Stickers wait for InitBackbone and plug-ins for the interface-start id. Until then their
    // slots are null and PassDownChain steps over them.
    for (int module = kOverlay; module < kModuleCount; ++module)
        if (module != kStickers && module != kPlugins)
            m_aModules[module] = m_pParts->NewModule(module);
}

// The renderer and tools go first, then the other managers in reverse order
// of their making.
CHFMBackbone::~CHFMBackbone()
{
    // Only this backbone's own registration is withdrawn, so destroying another instance leaves
    // the registered one in place.
    if (gCCmdTarget::BackboneModule() == this)
        gCCmdTarget::SetBackboneModule(nullptr);
    m_pRenderer.reset();
    m_pCurrentTool = nullptr;
    m_cToolStore.clear();
    m_aModules[kPlugins].reset();
    m_aModules[kStickers].reset();
    // The two slots emptied above are null by now, and resetting a null pointer does nothing.
    for (int module = kModuleCount - 1; module >= 0; --module)
        m_aModules[module].reset();
    m_pDocumentManager.reset();
}

// A renderer failure comes back as kErrCreateObject; the renderer's own code goes only to the
// error message, and neither stickers nor tools are made. Otherwise the result is the transfer
// manager's.
int CHFMBackbone::InitBackbone()
{
    m_pDocumentManager->Initialise();
    if (int rc = CreateRenderer()) {
        if (CAppBase* app = CAppBase::m_pApp) {
            gCString text;
            text = u"Failed to select the standard renderer.";
            app->ShowErrorMessage(rc, text);
        }
        return kErrCreateObject;
    }
    m_aModules[kStickers] = m_pParts->NewModule(kStickers);
    for (int32_t type : kFirstTools)
        CreateTool(type);
    if (m_pDocumentManager->HasActiveCanvas())
        m_pDocumentManager->SetEraser(CreateTool(kToolEraser));
    for (int32_t type : kLaterTools)
        CreateTool(type);
    return m_pTransferManager->Initialise();
}

// The renderer is stored before the notice is dispatched, so it is itself part of the chain that
// hears of it. A non-zero code from its setup or from the dispatch drops it, and the former
// renderer is already gone by then.
int CHFMBackbone::CreateRenderer()
{
    m_pRenderer = m_pParts->NewRenderer();
    int rc = m_pRenderer ? m_pRenderer->SetupRenderer() : int(kErrCreateObject);
    if (!rc)
        rc = ProcessData(kIdRendererChanged, nullptr, 0, 0);
    if (rc)
        m_pRenderer.reset();
    return rc;
}

std::unique_ptr<CBackboneTool> CHFMBackbone::NewTool(int32_t type)
{
    // Of the 27 types from 4900 to 4926, 4903 and 4907 give no tool, which leaves 25.
    if (type < 4900 || type > 4926 || type == kToolChalk || type == kToolUnused)
        return nullptr;
    return m_pParts->NewTool(type);
}

// Appends without looking for a tool of the same type; GetTool does that search first. The
// returned pointer outlives growth of the vector, because only the unique_ptrs move.
CBackboneTool* CHFMBackbone::CreateTool(int32_t type)
{
    std::unique_ptr<CBackboneTool> tool = NewTool(type);
    if (!tool)
        return nullptr;
    m_cToolStore.push_back(std::move(tool));
    return m_cToolStore.back().get();
}

CBackboneTool* CHFMBackbone::GetTool(int32_t type, int32_t fCreate)
{
    for (const auto& tool : m_cToolStore)
        if (tool->Type() == type)
            return tool.get();
    return fCreate ? CreateTool(type) : nullptr;
}

// A non-zero code from collaboration or scripts ends the beat, so transfers, finger wheel and tool
// miss it.
int CHFMBackbone::Heartbeat()
{
    if (int rc = m_aModules[kCollab]->Heartbeat())
        return rc;
    if (int rc = m_pDocumentManager->ScriptHeartbeat())
        return rc;
    if (m_fTransfersActive)
        m_pTransferManager->Heartbeat();
    StylusFingerWheelChanged(m_rLastFingerWheel);
    if (m_pCurrentTool)
        m_pCurrentTool->Heartbeat();
    return kErrNone;
}

// Values come faster than the tools want them: one goes on at most every
// 21 ms, and the heartbeat hands on the last one held back.
int CHFMBackbone::StylusFingerWheelChanged(float value)
{
    m_rLastFingerWheel = value;
    // The first call makes the timer and skips the gate. If 0.3 goes out at 0 ms, 0.5 at 10 ms is
    // only remembered, and a heartbeat at 25 ms sends it.
    if (!m_pFingerWheelTimer)
        m_pFingerWheelTimer = std::make_unique<CTimer>();
    else if (m_pFingerWheelTimer->ElapsedMilliSeconds() < kFingerWheelGateMs)
        return kErrNone;
    // Both stored values start at -1000, so heartbeats before the first wheel value forward
    // nothing.
    if (value == m_rForwardedFingerWheel)
        return kErrNone;
    m_rForwardedFingerWheel = value;
    if (m_pCurrentTool)
        m_pCurrentTool->StylusFingerWheelChanged(value);
    m_pDocumentManager->StylusFingerWheelChanged(value);
    m_pFingerWheelTimer->StartTimer();
    return kErrNone;
}

void CHFMBackbone::SetScratchDirectoryReference(const gCFolderRef& folder)
{
    // A reference of one character or none counts as no folder.
    m_cScratchFolder = folder.Reference().Length() > 1 ? folder : gCFolderRef();
}

// --- Dispatch -------------------------------------------------------------------------

// The value is the address of a record and its size in bytes, as every
// caller of the buses passes it; numbers travel as the address of one.
int CHFMBackbone::ProcessData(int id, const void* data, int64_t size, int set)
{
    if (IsOneOf(id, kCollabIds))
        return AppClosing() ? int(kErrNone) : m_aModules[kCollab]->ProcessData(id, data, size, set);
    // The result is dropped and the id still runs through the switches below; closing cuts off
    // only the chain.
    if (IsOneOf(id, kDocumentListIds) && AppClosing())
        m_pDocumentManager->ProcessData(id, data, size, set);
    const SArg arg{data, size};
    SOutcome out;
    // The first switch that returns true claims the id and ends the row. If none does, out keeps
    // its defaults: down the chain, code 0.
    SwitchDocument(id, arg, set, out) || SwitchRecentFiles(id, arg, set, out) || SwitchPainting(id, arg, set, out) ||
        SwitchTool(id, arg, set, out) || SwitchColour(id, arg, set, out) || SwitchSettings(id, arg, set, out) ||
        SwitchStylus(id, arg, set, out) || SwitchOnline(id, arg, set, out);
    if (out.eNext == ENext::kReturn || AppClosing())
        return out.rc;
    // A non-zero code from the chain outranks the switch's own, which is returned only when the
    // chain gives 0.
    const int rc = PassDownChain(id, out.eNext == ENext::kChainWithoutValue ? SArg{} : arg, set);
    return rc ? rc : out.rc;
}

int CHFMBackbone::PassDownChain(int id, const SArg& arg, int set)
{
    // The order decides who sees an id first. The pointers are taken once, so a tool selected
    // during the walk joins only at the next call.
    gCCmdTarget* chain[] = {m_aModules[kOverlay].get(), m_pDocumentManager.get(), m_pRenderer.get(),
                            m_aModules[kStickers].get(), m_pCurrentTool, m_aModules[kPlugins].get(),
                            m_aModules[kGradients].get(), m_aModules[kTextures].get(), m_aModules[kCollab].get()};
    for (gCCmdTarget* member : chain)
        if (member)
            if (int rc = member->ProcessData(id, arg.pData, arg.nSize, set))
                return rc;
    // Only a set that no member stopped goes on to the interface; a get ends here with kErrNone.
    return set ? SetUIData(id, arg.pData, arg.nSize) : int(kErrNone);
}

int32_t* CHFMBackbone::ModifiedFlag()
{
    return m_pDocumentManager->ModifiedFlag();
}
