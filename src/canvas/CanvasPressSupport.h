#pragma once
// What the press and the special tool loops share: the tablet services, the
// refusal notices and the mouse's pressure curve.
#include "app/CBackboneTool.h"
#include "canvas/CLayerBase.h"
#include "canvas/CMousePressure.h"
#include "canvas/CStrokeTool.h"
#include "framework/CAppBase.h"
#include "framework/CTabletServices.h"
#include "framework/gCCmdTarget.h"

namespace canvaspress {

// The tool the backbone has chosen, when it is one that strokes.
inline CStrokeTool* BackboneCurrentTool()
{
    CBackboneTool* tool = nullptr;
    gCCmdTarget::GetBackboneData(int(0xFF001113), &tool, sizeof tool);
    return dynamic_cast<CStrokeTool*>(tool);
}

// Flushes the tablet queue when the event ends, unless the stroke goes on.
class CQueueFlush {
public:
    explicit CQueueFlush(CTabletServices* services) : m_pServices(services) {}
    ~CQueueFlush()
    {
        if (m_pServices)
            m_pServices->FlushQueue();
    }
    CQueueFlush(const CQueueFlush&) = delete;
    CQueueFlush& operator=(const CQueueFlush&) = delete;
    void Keep() { m_pServices = nullptr; }

private:
    CTabletServices* m_pServices;
};

enum : int {
    kIdStrokePoint = int(0xFF00000F),
    kIdStrokeStart = int(0xFF000010),
    kIdLayerChanged = int(0xFF000011),
    kIdNoticeHidden = int(0xFF0010D6),
    kIdNoticeBlocked = int(0xFF0010D7),
    kIdNoticeWrongLayer = int(0xFF0010DB),
    kIdNoticeLocked = int(0xFF0010DD),
};
// The Escape key's number.
constexpr uint32_t kKeyEscape = 27;
// The space bar's number: a press with it held drags the view.
constexpr uint32_t kKeySpace = 143;
// A press or release this soon after a push-button click belongs to the click.
constexpr uint32_t kEarlyPressMs = 100;

inline bool EarlyPress()
{
    return CAppBase::m_pApp && CAppBase::m_pApp->Timer().ElapsedMilliSeconds() < kEarlyPressMs;
}

inline CTabletServices* Services()
{
    return CAppBase::m_pApp ? CAppBase::m_pApp->TabletServices() : nullptr;
}

inline int Notice(int id)
{
    return gCCmdTarget::SetUIData(id, nullptr, 0);
}

// A mouse sample's pressure, from the weights: the first point's curve or the loop's.
inline float Pressure(int32_t toolType, int firstPoint)
{
    return MousePressure(toolType, firstPoint, CTabletServices::m_rGlobalWeight, CTabletServices::m_rLocalWeight);
}

// The kind of a stroke's undo record: the selection's, stickers placed or
// erased, or paint.
inline int StrokeUndoKind(const CStrokeTool& tool, const CLayerBase& layer)
{
    constexpr int kUndoPaint = 0, kUndoSelection = 600, kUndoStickersPlaced = 700, kUndoStickersErased = 701;
    if (tool.Type() == CStrokeTool::kTypeSelection)
        return kUndoSelection;
    if (tool.Type() == CStrokeTool::kTypeStickerSpray && tool.PlacesStickers())
        return kUndoStickersPlaced;
    if (tool.Type() == CStrokeTool::kTypeEraser && layer.LayerType() == CLayerBase::kSticker)
        return kUndoStickersErased;
    return kUndoPaint;
}

} // namespace canvaspress
