// Stencils as a script records and replays them: made, shown or hidden,
// taken away, and placed or set. Places are the stencil's centre in
// canvas pixels from the painting's top-left corner.
#include "stencils/CPV3FrisketManager.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "documents/CDocument.h"
#include "stencils/CFrisketWidget.h"
#include "tools/CStrokeRecorder.h"
#include <algorithm>
#include <cmath>

namespace {

CStrokeRecorder* Recorder()
{
    CStrokeRecorder* recorder = CToolBase::m_pRecorder;
    return recorder && recorder->Recording() ? recorder : nullptr;
}

float Finite(float v, float fallback)
{
    return std::isfinite(v) ? v : fallback;
}

} // namespace

SFrisketEvent CPV3FrisketManager::ScriptState(const CFrisketWidget& stencil, int kind)
{
    SFrisketEvent e;
    e.eKind = SFrisketEvent::EKind(kind);
    e.nID = stencil.UniqueID();
    e.nType = stencil.Type();
    e.nMode = stencil.Mode();
    const CCanvas* canvas = stencil.Canvas();
    const gCRPoint centre = canvas ? gCRPoint{float(canvas->Width()) / 2, float(canvas->Height()) / 2} : gCRPoint{0, 0};
    e.ptLocation = {stencil.Position().x + centre.x, stencil.Position().y + centre.y};
    e.rScale = stencil.Scale();
    e.rRotation = stencil.Rotation();
    e.ptPin = stencil.Pin();
    e.rAspect = stencil.Aspect();
    e.fMirH = stencil.FlipX();
    e.fMirV = stencil.FlipY();
    e.fInvert = stencil.Invert();
    e.rLength = stencil.RulerLength();
    e.nUnitA = stencil.UnitA();
    e.nUnitB = stencil.UnitB();
    e.fVisible = stencil.Shown();
    return e;
}

bool CPV3FrisketManager::Recorded(const CFrisketWidget* stencil)
{
    return Recorder() && (!stencil || (Takes(*stencil) && stencil->Canvas() == Canvas()));
}

// The event that makes it, then its whole setting (a ruler's length and
// units, which the first does not carry).
void CPV3FrisketManager::ScriptAdded(const CFrisketWidget& stencil, gCStream* stream)
{
    if (!Recorded(&stencil))
        return;
    if (Recorder()->ScriptFrisket(ScriptState(stencil, SFrisketEvent::kLoaded), stream) == kErrNone)
        ScriptXForm(stencil);
}

void CPV3FrisketManager::ScriptXForm(const CFrisketWidget& stencil)
{
    // Every finished change of a stencil's place and look comes here: the
    // pictures of it in the panes follow.
    (void)SetUIData(kDataStencilChanged, &stencil, 0);
    if (Recorded(&stencil))
        (void)Recorder()->ScriptFrisket(ScriptState(stencil, SFrisketEvent::kXForm), nullptr);
}

void CPV3FrisketManager::ScriptXFormAll(const CFrisketWidget* stencil)
{
    if (stencil) {
        ScriptXForm(*stencil);
        return;
    }
    for (CFrisketWidget* each : std::vector<CFrisketWidget*>(m_aFriskets))
        ScriptXForm(*each);
}

// Shown or hidden from the stencil's menu: undone and recorded like a replayed show.
int CPV3FrisketManager::SetFrisketShown(CFrisketWidget& stencil, int32_t shown)
{
    if (!Takes(stencil))
        return kErrNone;
    ShowScripted(stencil, shown);
    // A stencil the user shows flashes so that it is found.
    if (shown)
        stencil.MakeActive(1);
    if (Recorded(&stencil))
        (void)Recorder()->ScriptFrisket(ScriptState(stencil, SFrisketEvent::kShow), nullptr);
    return kErrHandled;
}

void CPV3FrisketManager::ScriptRemoved(uint32_t id)
{
    if (!Recorded(nullptr))
        return;
    SFrisketEvent e;
    e.eKind = SFrisketEvent::kDelete;
    e.nID = id;
    (void)Recorder()->ScriptFrisket(e, nullptr);
}

int CPV3FrisketManager::Replay(SFrisketEvent& e)
{
    if (e.eKind == SFrisketEvent::kLoaded)
        return ProcessScriptLoadedFrisket(e);
    // 0 and -1 stand for every stencil; ids start at 1.
    const bool every = e.nID == 0 || e.nID == UINT32_MAX;
    CFrisketWidget* stencil = every ? nullptr : GetFrisketByUniqueIDForActiveDocument(e.nID);
    switch (e.eKind) {
    case SFrisketEvent::kShow:
        if (stencil)
            ShowScripted(*stencil, e.fVisible);
        return kErrNone;
    case SFrisketEvent::kDelete: return every || stencil ? RemoveWithUndo(stencil) : int(kErrNone);
    case SFrisketEvent::kXForm: return stencil ? UpdateFromScript(*stencil, e) : int(kErrNone);
    default: return kErrNone;
    }
}

void CPV3FrisketManager::ShowScripted(CFrisketWidget& stencil, int32_t shown)
{
    RecordChange(&stencil);
    stencil.SetShown(shown ? 1 : 0);
    stencil.SetVisibility(shown ? 1 : 0, 0);
    RebuildEverything();
    MarkModified();
    (void)SetUIData(kDataShownChanged, nullptr, int64_t(reinterpret_cast<intptr_t>(&stencil)));
}

int CPV3FrisketManager::UpdateFromScript(CFrisketWidget& stencil, const SFrisketEvent& e)
{
    // A transform in progress is given up before the stencil changes.
    (void)SetBackboneData(kDataEndTransform, this, 0);
    RecordChange(&stencil);
    stencil.SetModeBase(std::clamp(e.nMode, int32_t(CFrisketWidget::kModeMask), int32_t(CFrisketWidget::kModeGuide)));
    // The mirrors first: mirroring turns the stencil and moves its pin,
    // which the values after set as they were recorded.
    (void)stencil.SetFlipX(e.fMirH ? 1 : 0, 0);
    (void)stencil.SetFlipY(e.fMirV ? 1 : 0, 0);
    (void)stencil.SetInvert(e.fInvert ? 1 : 0, 0);
    (void)stencil.SetAspect(std::clamp(Finite(e.rAspect, 1), CFrisketWidget::kMinAspect, CFrisketWidget::kMaxAspect), 0);
    (void)stencil.SetScale(std::clamp(Finite(e.rScale, 1), stencil.MinScale(), CFrisketWidget::kMaxScale), 0, 0);
    (void)stencil.SetRotation(Finite(e.rRotation, 0), 0, 0);
    (void)stencil.SetRulerLength(
        std::clamp(Finite(e.rLength, CFrisketWidget::kDefaultRulerLength), CFrisketWidget::kMinRulerLength,
                   CFrisketWidget::kMaxRulerLength),
        0);
    stencil.SetUnits(std::clamp(e.nUnitA, 0, CFrisketWidget::kLastUnit), std::clamp(e.nUnitB, 0, CFrisketWidget::kLastUnit));
    (void)stencil.SetPin(ScriptPlace(e.ptPin, {0, 0}), 0);
    (void)stencil.SetOrigin(ScriptOrigin(stencil, e.ptLocation), 0);
    const int rc = stencil.RebuildContents(1);
    RebuildEverything();
    MarkModified();
    return rc;
}

gCRPoint CPV3FrisketManager::ScriptPlace(const gCRPoint& p, const gCRPoint& fallback)
{
    constexpr float kFar = 1e7f;
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return fallback;
    return {std::clamp(p.x, -kFar, kFar), std::clamp(p.y, -kFar, kFar)};
}

gCRPoint CPV3FrisketManager::ScriptOrigin(const CFrisketWidget& stencil, const gCRPoint& location)
{
    const CCanvas* canvas = stencil.Canvas();
    const gCRPoint centre = canvas ? gCRPoint{float(canvas->Width()) / 2, float(canvas->Height()) / 2} : gCRPoint{0, 0};
    const gCRPoint at = ScriptPlace(location, centre);
    return {at.x - centre.x, at.y - centre.y};
}
