// The perspective tool: the edit mode of the document's perspective guides
// and the projection the perspective panel shows.
#include "tools/CPerspectiveTool.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CPerspectiveManager.h"
#include "canvas/CanvasDataIDs.h"
#include "widgets/CBackdrop.h"
#include <cmath>

namespace {

// A setting's value for the settings pane (a setting record).
constexpr int kIdSetting = int(0xFF001078);

// The edit mode of a setting value: rounded half away from zero, kept
// within 0 .. 5 (NaN as 0).
int32_t EditModeOf(float value)
{
    const float r = std::round(value);
    return r >= float(CPerspectiveManager::kEditModeLast) ? CPerspectiveManager::kEditModeLast
           : r > 0                                        ? int32_t(r)
                                                          : 0;
}

} // namespace

CPerspectiveTool::CPerspectiveTool() : CToolBase(kType)
{
    m_fPresetsAllowed = 0;
    m_pCanvas = nullptr;
    InitializeTool();
}

// The canvas is looked up each time rather than kept: a kept canvas would
// outlive the document when it closes.
CCanvas* CPerspectiveTool::TargetCanvas() const
{
    if (m_pCanvas)
        return m_pCanvas;
    CCanvas* active = nullptr;
    GetBackboneData(int(kCanvasItself), &active, sizeof active);
    return active;
}

CPerspectiveManager* CPerspectiveTool::Manager() const
{
    CCanvas* canvas = TargetCanvas();
    return canvas ? canvas->PerspectiveManager() : nullptr;
}

int CPerspectiveTool::ToolUnselected()
{
    CPerspectiveManager* manager = Manager();
    return manager ? manager->ToolUnselected() : int(kErrNone);
}

int CPerspectiveTool::ProcessLocalData(int id, const void*, int64_t, int set)
{
    CPerspectiveManager* manager = set && (id == kIdWallActive || id == kIdWallEdited) ? Manager() : nullptr;
    if (!manager)
        return kErrNone;
    const float projection = manager->Projection();
    manager->SetProjection(projection, 1);
    const CSettingRecord record{uint32_t(kPropProjection), projection};
    SetUIData(kIdSetting, &record, sizeof record);
    return kErrNone;
}

int CPerspectiveTool::SetLocalToolProperty(int id, float value)
{
    CCanvas* canvas = id == kPropEditMode ? TargetCanvas() : nullptr;
    CPerspectiveManager* manager = canvas ? canvas->PerspectiveManager() : nullptr;
    if (!manager)
        return kErrNone;
    manager->SetEditMode(EditModeOf(value));
    if (CWidget* widget = canvas->CanvasWidget())
        if (CBackdrop* backdrop = widget->Backdrop())
            backdrop->InvalidateClient(1);
    return kErrNone;
}

float CPerspectiveTool::GetLocalToolProperty(int id)
{
    const CPerspectiveManager* manager = id == kPropEditMode ? Manager() : nullptr;
    return manager ? float(manager->EditMode()) : 0.0f;
}

int CPerspectiveTool::StrokeMain(CLayerNavs* pNavs, gCRect& rect)
{
    if (const int rc = Heartbeat())
        return rc;
    return CToolBase::StrokeMain(pNavs, rect);
}

int CPerspectiveTool::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    AddPropertyToList(list, kPropEditMode, CToolProperty::kCtlTabs, kEditModeChoices, kEditModeNames,
                      kEditModeResource);
    return kErrNone;
}
