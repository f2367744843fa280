// Recorded layer adjustments played into a small painting: each event
// line's kind, layer and fields reach the adjustment pane of its kind,
// which reads them, keeps them in range and applies them with one undo
// step, as the program's own replay does.
#include "AdjustPainting.h"
#include "FuzzSupport.h"
#include "ScriptPlayback.h"
#include "documents/CHFMUndoManager.h"
#include "filters/CBlurDlg.h"
#include "filters/CContrastDlg.h"
#include "filters/CSimpleNoiseDialog.h"
#include "filters/CUnMatteDlg.h"

namespace {

constexpr int32_t kSide = 48;

using fuzz::CPaintingPane;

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
    CCanvas canvas;
    if (!fuzz::MakeAdjustPainting(canvas, kSide, gCRect{8, 8, 40, 40}, 24))
        return 0;
    CHFMUndoManager undo;
    if (undo.Initialise(kSide, kSide, &canvas) != 0)
        return 0;
    canvas.SetUndo(&undo);
    CPanesBus bus(canvas);
    fuzz::PlayScriptBytes(data, size, 8, true, &bus);
    return 0;
}
