// A tool data block of the tools that never paint, as presets, scripts,
// stylus states and packages hand it over: the colour sampler's and the
// move tool's, each loaded whole and as a bare local block with the input's
// length and with a claimed length longer than the input, then written
// again and loaded back, and the loaded settings used.
#include "FuzzSupport.h"
#include "base/gCMemFile.h"
#include "tools/CMoveTool.h"
#include "tools/CSampleTool.h"

namespace {

template <class T> void LoadInto(gCStream& stream, size_t size)
{
    T whole;
    stream.SetFilePos(0);
    whole.LoadToolData(stream, 1);
    T local;
    stream.SetFilePos(0);
    local.LoadLocalToolData(stream, int64_t(size));
    stream.SetFilePos(0);
    local.LoadLocalToolData(stream, int64_t(size) + 8);
    gCMemFile again;
    if (whole.SaveToolData(again) == kErrNone) {
        again.SetFilePos(0);
        T copy;
        copy.LoadToolData(again, 1);
    }
    gCArray<CToolProperty*> list;
    whole.GetPropertyList(&list);
    CToolProperty::FreeList(list);
    (void)whole.ToolPixelSize(CTabletPoint{});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    fuzz::CInputStream input(data, size);
    LoadInto<CSampleTool>(input.Stream(), size);
    LoadInto<CMoveTool>(input.Stream(), size);
    CTransToolBase::m_nAppliesTo = CTransToolBase::kAppliesToView;
    CTransToolBase::m_fXformWithPerspective = 0;
    return 0;
}
