// The stencil's menu as the manager shows it and what its items ask of the
// manager: removing through the command table, showing and hiding, a
// ruler's units, centring the pin and the rotation typed in a prompt.
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "collections/ToolboxRequest.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "text/CTextList.h"
#include "ui/CPV3MenuTree.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <cstdint>

namespace {

// Menu choices are carried out here for one stencil; most items answer kErrNone without acting
// when Takes refuses the stencil. Ruler units and the pin change on the spot, in the order
// RecordChange, setter, MarkModified, ScriptXForm, while removal and the rotation prompt go
// through ExecuteCommand. Typed rotation takes two calls: AskForRotation stores the stencil's id
// in m_nRotationAsked and shows the prompt, then TakeTypedRotation turns that id back into a
// stencil and hands the value to ProcessData.
constexpr uint32_t kCmdRemoveSpecificStencil = 3001000451u, kCmdShowStringPrompt = 3001000419u;
constexpr int32_t kStrRotationPrompt = 3000000364;
constexpr int64_t kMaxDegrees = 360;

} // namespace

int CPV3FrisketManager::ShowFrisketMenu(CFrisketWidget& stencil)
{
    CPV3MenuInfo info;
    CPV3MenuTree tree;
    if (!stencil.BuildMenu(tree, info))
        return kErrCreateObject;
    const gCRPoint at = PointerInWindow();
    info.m_ptAt = {int32_t(at.x), int32_t(at.y)};
    return CPV3MenuManager::DoPopupMenu(&info, &stencil);
}

int CPV3FrisketManager::RemoveFromMenu(CFrisketWidget& stencil)
{
    if (!Takes(stencil))
        return kErrNone;
    // Through the command table, so that a recording or a peer sees it.
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    // Without a user interface the stencil is removed directly. Nothing may read the stencil after
    // either call, since both can delete it.
    const int rc = ui ? ui->ExecuteCommand(kCmdRemoveSpecificStencil, int64_t(reinterpret_cast<intptr_t>(&stencil)),
                                           this, ECommandOrigin::kUser)
                      : RemoveWithUndo(&stencil);
    return rc ? rc : int(kErrHandled);
}

int CPV3FrisketManager::SetRulerUnit(CFrisketWidget& stencil, int secondEdge, int32_t unit)
{
    if (!Takes(stencil) || stencil.Type() != CFrisketWidget::kKindRuler)
        return kErrNone;
    // Only the chosen edge takes the new unit. With units 0 and 2, secondEdge set and unit 3, the
    // pair becomes 0 and 3.
    const int32_t a = secondEdge ? stencil.UnitA() : unit, b = secondEdge ? unit : stencil.UnitB();
    if (a == stencil.UnitA() && b == stencil.UnitB())
        return kErrHandled;
    // Recorded before SetUnits, so that undo holds the old units; picking the unit already set has
    // returned above and leaves no undo step.
    RecordChange(&stencil);
    stencil.SetUnits(a, b);
    const int rc = stencil.RebuildContents(1);
    MarkModified();
    ScriptXForm(stencil);
    return rc ? rc : int(kErrHandled);
}

int CPV3FrisketManager::CentrePin(CFrisketWidget* stencil)
{
    if (!stencil || !Takes(*stencil))
        return kErrNone;
    // The pin counts from the stencil's middle, so 0,0 is centred already and needs no undo step.
    if (stencil->Pin().x == 0 && stencil->Pin().y == 0)
        return kErrNone;
    RecordChange(stencil);
    const int rc = stencil->SetPin(gCRPoint{0, 0}, 1);
    MarkModified();
    ScriptXForm(*stencil);
    return rc;
}

int CPV3FrisketManager::AskForRotation(CFrisketWidget& stencil)
{
    if (!Takes(stencil))
        return kErrNone;
    // The id is kept rather than the pointer, so a stencil deleted while the prompt is up is
    // simply not found later.
    m_nRotationAsked = stencil.UniqueID();
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return kErrInvalidObject;
    gCPoint centre{stencil.Width() / 2, stencil.Height() / 2};
    stencil.LocalToDesktop(centre);
    // Rotation is held in turns and shown in whole degrees: 0.25 becomes 90.
    const gCString degrees((long long)RoundHalfAway(double(stencil.Rotation()) * double(kMaxDegrees)));
    CPV3StringPromptSetup setup(kStrRotationPrompt, centre, degrees, CPV3StringPromptSetup::kIntegers, gCString(), 4,
                                1);
    const int rc = ui->ExecuteCommand(kCmdShowStringPrompt, int64_t(reinterpret_cast<intptr_t>(&setup)), this,
                                      ECommandOrigin::kUser);
    return rc ? rc : int(kErrHandled);
}

int CPV3FrisketManager::AddToToolbox(CFrisketWidget& stencil)
{
    if (!Takes(stencil))
        return kErrNone;
    SToolboxItemRequest request;
    request.nType = SToolboxItemRequest::kTypeStencil;
    request.nSourceUID = stencil.UniqueID();
    (void)SetUIData(SToolboxItemRequest::kDataAddToToolbox, &request, 0);
    return kErrHandled;
}

int CPV3FrisketManager::TakeTypedRotation(const gCString& text)
{
    CFrisketWidget* stencil = m_nRotationAsked ? GetFrisketByUniqueIDForActiveDocument(m_nRotationAsked) : nullptr;
    // Cleared before the lookup's result is used, so one prompt sets the rotation at most once; 0
    // means that nothing was asked.
    m_nRotationAsked = 0;
    if (!stencil)
        return kErrNone;
    // Limited as an integer before the division: 90 gives 0.25 turns, -20 gives 0 and 450 is held
    // at 360, which gives 1.0.
    const int64_t degrees = std::clamp<int64_t>(text.Int64(), 0, kMaxDegrees);
    SRealSetting setting{stencil, float(degrees) / float(kMaxDegrees)};
    return ProcessData(kDataRotation, &setting, sizeof setting, 1);
}
