// Recorded layer adjustments played into a small painting: each event
// line's kind, layer and fields reach the adjustment pane of its kind,
// which reads them, keeps them in range and applies them with one undo
// step, as the program's own replay does.
#include "FuzzSupport.h"
#include "ScriptPlayback.h"
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CPV3Renderer.h"
#include "documents/CHFMUndoManager.h"
#include "filters/CBlurDlg.h"
#include "filters/CContrastDlg.h"
#include "filters/CSimpleNoiseDialog.h"
#include "filters/CUnMatteDlg.h"
#include "filters/CellAccess.h"

namespace {

constexpr int32_t kSide = 48;

// A pane on the fuzzed painting, hearing what the backbone passes on.
template <class TPane>
class CPaintingPane : public TPane {
public:
    explicit CPaintingPane(CCanvas& canvas) : m_rCanvas(canvas) {}
    CCanvas* ActiveCanvas() const override { return &m_rCanvas; }
    void Hear(int id, const void* data, int64_t value, int set) { (void)this->ProcessLocalData(id, data, value, set); }

private:
    CCanvas& m_rCanvas;
};

// The backbone as the interface would be behind it: every set goes on to
// the panes.
class CPanesBus : public gCCmdTarget {
public:
    explicit CPanesBus(CCanvas& canvas) : blur(canvas), noise(canvas), contrast(canvas), unmatte(canvas) {}
    int ProcessData(int id, const void* data, int64_t value, int set) override
    {
        if (!set)
            return 0;
        blur.Hear(id, data, value, set);
        noise.Hear(id, data, value, set);
        contrast.Hear(id, data, value, set);
        unmatte.Hear(id, data, value, set);
        return 0;
    }
    using gCCmdTarget::ProcessData;
    CPaintingPane<CBlurDlg> blur;
    CPaintingPane<CSimpleNoiseDialog> noise;
    CPaintingPane<CContrastDlg> contrast;
    CPaintingPane<CUnMatteDlg> unmatte;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CPV3Renderer renderer;
    static const bool ready = renderer.SetupRenderer() == 0;
    if (!ready)
        return 0;
    CCanvas canvas;
    canvas.SetRenderer(&renderer);
    CProjectInfo project;
    project.m_nWidth = project.m_nHeight = kSide;
    if (canvas.CreateProject(&project) != 0)
        return 0;
    CHFMUndoManager undo;
    if (undo.Initialise(kSide, kSide, &canvas) != 0)
        return 0;
    canvas.SetUndo(&undo);
    auto* layer = dynamic_cast<CLayer*>(canvas.LayerManager().Layer(0));
    if (!layer)
        return 0;
    for (int32_t y = 8; y < 40; ++y)
        for (int32_t x = 8; x < 40; ++x)
            if (CPaintCell* cell = cellaccess::At(layer->m_Cells, x, y, 1))
                *cell = CPaintCell{x < 24 ? 0xFF3060C0u : 0x80C06030u, 3, 0, 0};
    CPanesBus bus(canvas);
    fuzz::PlayScriptBytes(data, size, 8, true, &bus);
    return 0;
}
