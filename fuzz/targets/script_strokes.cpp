// Recorded strokes played into a small painting through the oil brush: the
// points, pressures, tilts, heads and seeds of a damaged stroke block reach
// the tool's pen-down, moves and pen-up through the playback transform.
#include "FuzzSupport.h"
#include "ScriptPlayback.h"
#include "app/CProjectInfo.h"
#include "base/gMaths.h"
#include "brushes/COilPaintNew.h"
#include "canvas/CCanvas.h"

namespace {

// The backbone as the stroke replay asks it: the current tool and the painting.
class CPaintingBus : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t, int set) override
    {
        if (set || !data)
            return 0;
        if (id == int(0xFF001113))
            *static_cast<CBackboneTool**>(const_cast<void*>(data)) = m_pTool;
        else if (id == int(0xFF00114C))
            *static_cast<CCanvas**>(const_cast<void*>(data)) = m_pCanvas;
        return 0;
    }
    CBackboneTool* m_pTool = nullptr;
    CCanvas* m_pCanvas = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        CToolBase::CreateGaussLut();
        InitSinCosLut();
        return true;
    }();
    (void)ready;
    CCanvas canvas;
    CProjectInfo project;
    project.m_nWidth = project.m_nHeight = 64;
    if (canvas.CreateProject(&project) != 0)
        return 0;
    COilPaintNew tool;
    tool.SetToolSize(0.05f);
    CPaintingBus bus;
    bus.m_pTool = &tool;
    bus.m_pCanvas = &canvas;
    fuzz::PlayScriptBytes(data, size, 8, true, &bus);
    return 0;
}
