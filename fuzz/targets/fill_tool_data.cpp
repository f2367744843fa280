// The fill tool's tool data block, as presets, scripts, stylus states and
// packages hand it over: loaded whole and as a bare local block with the
// input's length and with a claimed length longer than the input, written
// again and loaded back, and the loaded settings used.
#include "FuzzSupport.h"
#include "base/gCMemFile.h"
#include "tools/CFillTool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    fuzz::CInputStream input(data, size);
    gCStream& stream = input.Stream();
    CFillTool whole;
    stream.SetFilePos(0);
    whole.LoadToolData(stream, 1);
    CFillTool local;
    stream.SetFilePos(0);
    local.LoadLocalToolData(stream, int64_t(size));
    stream.SetFilePos(0);
    local.LoadLocalToolData(stream, int64_t(size) + 8);
    gCMemFile again;
    if (local.SaveToolData(again) == kErrNone) {
        again.SetFilePos(0);
        CFillTool copy;
        copy.LoadToolData(again, 1);
    }
    for (CFillTool* tool : {&whole, &local}) {
        gCArray<CToolProperty*> list;
        tool->GetPropertyList(&list);
        CToolProperty::FreeList(list);
        (void)tool->GetLocalToolProperty(CFillTool::kPropBlendMode);
        (void)tool->MatchFor(CPixel(0xFF808080u));
        (void)CFillTool::SlowFillStepMs(tool->m_rSlowFill);
    }
    return 0;
}
