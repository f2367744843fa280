// The stencil settings of the data buses: mode, flips, inversion, rotation,
// scale and aspect, each change recorded for undo first and the stencil's
// areas masked anew after.
#include "stencils/CPV3FrisketManager.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "stencils/CFrisketWidget.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Setting ids are sorted by the record they carry: SetSetting sends mode, flips and inversion to
// SetFlag, and rotation, scale, aspect and the reset to SetReal, while GetSetting fills the same
// records in. A change is first recorded through DocumentOf's document, then made, then the areas
// it touched are masked or outlined again; Remasked does this last part by measuring the stencil
// on both sides of the change. RemoveWithUndo follows the same order, recording before it deletes.
constexpr float kMinSetScale = 0.005f, kMaxSetScale = 100.0f;

// Brings turns into the range from 0 up to but not including 1: 1.25 becomes 0.25. fmod keeps the
// sign, so -0.25 needs the added turn to become 0.75.
float WrappedTurns(float turns)
{
    float r = std::fmod(turns, 1.0f);
    if (r < 0)
        r += 1.0f;
    // A tiny negative such as -1e-9 rounds to exactly 1 when the turn is added, and has to become
    // 0.
    return r < 1.0f ? r : 0.0f;
}

template <typename T> T* Record(const void* data, int64_t size)
{
    // Null data, or data too short for the record, gives null; longer data is accepted. The const
    // is cast away because GetSetting writes its answer into the caller's record.
    return data && size >= int64_t(sizeof(T)) ? static_cast<T*>(const_cast<void*>(data)) : nullptr;
}

} // namespace

CDocument* CPV3FrisketManager::DocumentOf(const CFrisketWidget* stencil)
{
    CDocument* document = CDocumentManager::RegisteredActive();
    const CCanvas* canvas = stencil ? stencil->Canvas() : Canvas();
    // Null unless the active document owns the canvas in question, in which case the callers skip
    // the undo record and still make their change.
    return document && &document->Canvas() == canvas ? document : nullptr;
}

// Has to run before the change, while the stencil still holds its old values. SetFlag passes null
// here when it sets every stencil.
void CPV3FrisketManager::RecordChange(CFrisketWidget* stencil)
{
    if (CDocument* document = DocumentOf(stencil))
        (void)document->Undo().ProtectFrisketTransform(stencil, 0);
}

void CPV3FrisketManager::RecordRemoval(CFrisketWidget* stencil)
{
    if (CDocument* document = DocumentOf(stencil))
        (void)document->Undo().ProtectFrisketTransform(stencil, 1);
}

void CPV3FrisketManager::MarkModified()
{
    (void)SetBackboneData(kDataModified, nullptr, 0);
}

int CPV3FrisketManager::Remasked(CFrisketWidget& stencil, const std::function<int()>& change)
{
    // Both the area left and the area newly covered need redoing, so each is measured before and
    // after the change.
    const gCRect frameBefore = WindowRect(stencil), areaBefore = stencil.ClientAreaInCanvas();
    const int changed = change();
    const gCRect frameAfter = WindowRect(stencil), areaAfter = stencil.ClientAreaInCanvas();
    int rc = stencil.Masks() ? MaskArea(areaBefore, areaAfter) : int(kErrNone);
    if (rc == kErrNone && stencil.Guides())
        rc = OutlineArea(frameBefore, frameAfter);
    RedrawCanvas();
    // The areas are redone even if the change failed, but its code takes precedence over theirs.
    return changed ? changed : rc;
}

void CPV3FrisketManager::RedrawCanvas()
{
    CCanvas* canvas = Canvas();
    if (CWidget* widget = canvas ? canvas->CanvasWidget() : nullptr)
        widget->PassRedraw();
}

// The mode, flips and inversion: a null stencil sets every one.
int CPV3FrisketManager::SetFlag(int id, const SSetting& setting)
{
    RecordChange(setting.pFrisket);
    const int32_t v = setting.nValue;
    int rc = kErrNone;
    // Walks a copy, so that the loop stays valid should the list change meanwhile.
    for (CFrisketWidget* stencil : std::vector<CFrisketWidget*>(m_aFriskets)) {
        if (setting.pFrisket && stencil != setting.pFrisket)
            continue;
        if (id == kDataMode) {
            if (stencil->Mode() == v || v < CFrisketWidget::kModeMask || v > CFrisketWidget::kModeGuide)
                continue;
            // The old mode's areas and the new one's both change.
            const bool masked = stencil->Masks(), guided = stencil->Guides();
            (void)stencil->SetMode(v, 0);
            const gCRect area = stencil->ClientAreaInCanvas(), frame = WindowRect(*stencil);
            // Going from a masking mode to a guiding one needs both calls, one to redo the old
            // mask and one to draw the outline. After a first failure the remaining modes are
            // still set, but their areas are no longer redone.
            if (masked || stencil->Masks())
                rc = rc ? rc : MaskArea(area, area);
            if (guided || stencil->Guides())
                rc = rc ? rc : OutlineArea(frame, frame);
            continue;
        }
        const int32_t current = id == kDataFlipX ? stencil->FlipX() : id == kDataFlipY ? stencil->FlipY() : stencil->Invert();
        // Compared as yes or no, so a value of 5 on a flipped stencil changes nothing.
        if ((current != 0) == (v != 0))
            continue;
        if (id == kDataInvert) {
            (void)stencil->SetInvert(v, 1);
            rc = rc ? rc : RemaskFrisket(stencil);
        } else {
            // Called before rc is looked at, so that an earlier stencil's failure does not keep
            // this one from being flipped.
            const int each = Remasked(*stencil, [&] {
                return id == kDataFlipX ? stencil->SetFlipX(v, 1) : stencil->SetFlipY(v, 1);
            });
            rc = rc ? rc : each;
        }
    }
    RedrawCanvas();
    return rc;
}

// Rotation, scale, aspect and their reset, for one stencil.
int CPV3FrisketManager::SetReal(int id, const SRealSetting& setting)
{
    CFrisketWidget* stencil = setting.pFrisket;
    // Null does not mean every stencil here, unlike in SetFlag. NaN would pass through the clamps
    // below, so values that are not finite are refused; the reset ignores rValue and needs no such
    // check.
    if (!stencil || !Takes(*stencil) || (id != kDataResetScale && !std::isfinite(setting.rValue)))
        return kErrNone;
    float value = setting.rValue;
    float current = 0;
    switch (id) {
    case kDataRotation:
        value = WrappedTurns(value), current = stencil->Rotation();
        break;
    case kDataScale:
        value = std::clamp(value, kMinSetScale, kMaxSetScale), current = stencil->Scale();
        break;
    case kDataAspect:
        value = std::clamp(value, CFrisketWidget::kMinAspect, CFrisketWidget::kMaxAspect), current = stencil->Aspect();
        break;
    default: // the reset
        // Here current is only a marker: 1 when scale and aspect are both 1 already, which ends at
        // the comparison below, otherwise 0 to let the reset through.
        value = 1.0f, current = stencil->Scale() != 1.0f || stencil->Aspect() != 1.0f ? 0.0f : 1.0f;
        break;
    }
    // Compared after wrapping and clamping, so asking for scale 250 on a stencil already at 100
    // adds no undo step.
    if (value == current)
        return kErrNone;
    RecordChange(stencil);
    return Remasked(*stencil, [&] {
        switch (id) {
        case kDataRotation:
            return stencil->SetRotation(value, 1, 1);
        case kDataScale:
            return stencil->SetScale(value, 1, 1);
        case kDataAspect:
            return stencil->SetAspect(value, 1);
        default:
            (void)stencil->SetAspect(1.0f, 0);
            return stencil->SetScale(1.0f, 1, 1);
        }
    });
}

// True means that the id is one of these settings, even when the record was unusable and has been
// left as it was.
bool CPV3FrisketManager::GetSetting(int id, const void* data, int64_t size)
{
    if (id == kDataRotation || id == kDataScale || id == kDataAspect) {
        auto* record = Record<SRealSetting>(data, size);
        if (record && record->pFrisket && Takes(*record->pFrisket))
            record->rValue = id == kDataRotation ? record->pFrisket->Rotation()
                             : id == kDataScale  ? record->pFrisket->Scale()
                                                 : record->pFrisket->Aspect();
        return true;
    }
    if (id != kDataMode && id != kDataFlipX && id != kDataFlipY && id != kDataInvert)
        return false;
    auto* record = Record<SSetting>(data, size);
    if (record && record->pFrisket && Takes(*record->pFrisket)) {
        const CFrisketWidget& s = *record->pFrisket;
        record->nValue = id == kDataMode ? s.Mode() : id == kDataFlipX ? s.FlipX() : id == kDataFlipY ? s.FlipY()
                                                                                                    : s.Invert();
    }
    return true;
}

bool CPV3FrisketManager::SetSetting(int id, const void* data, int64_t size, int& answer)
{
    switch (id) {
    case kDataMode:
    case kDataFlipX:
    case kDataFlipY:
    case kDataInvert:
        // A missing or short record leaves answer untouched, yet the id still counts as handled.
        if (const auto* record = Record<SSetting>(data, size))
            answer = SetFlag(id, *record);
        return true;
    case kDataRotation:
    case kDataScale:
    case kDataAspect:
    case kDataResetScale:
        if (const auto* record = Record<SRealSetting>(data, size))
            answer = SetReal(id, *record);
        return true;
    default:
        return false;
    }
}

int CPV3FrisketManager::RemoveWithUndo(CFrisketWidget* stencil)
{
    if (!m_aFriskets.empty() && (!stencil || Takes(*stencil)))
        RecordRemoval(stencil);
    // Read before DeleteMe, after which the stencil may be gone. It stays 0 when all are removed
    // or the stencil is not taken.
    const uint32_t id = stencil && Takes(*stencil) ? stencil->UniqueID() : 0;
    if (!stencil) {
        const bool any = !m_aFriskets.empty();
        // Runs from the end because DeleteMe can shorten the list; the index is checked again in
        // case more than one entry went.
        for (size_t i = m_aFriskets.size(); i-- > 0;)
            if (i < m_aFriskets.size())
                (void)m_aFriskets[i]->DeleteMe(0);
        if (any)
            MarkModified();
    } else if (Takes(*stencil)) {
        (void)stencil->DeleteMe(0);
        MarkModified();
    }
    RedrawCanvas();
    (void)SetUIData(kDataRemoved, nullptr, int64_t(id));
    // Sent and answered with kErrNone even if nothing was removed; RemoveFromMenu turns that
    // answer into kErrHandled.
    return kErrNone;
}
