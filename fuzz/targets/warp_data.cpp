// The warp tool's outside bytes. Selector 0: its local data block, as
// presets, scripts and stylus states hand it over, then written and read
// back. Selector 1: a recorded warp as a shared script or an undo file
// carries it (the record's 48 fixed bytes, then its vector map's stream),
// replayed on a small painting.
#include "FuzzSupport.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "app/CProjectInfo.h"
#include "tools/CWarpAdjustInfo.h"
#include "tools/CWarpTool.h"

#include <cstring>

namespace {

void LocalData(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    CWarpTool tool;
    tool.LoadLocalToolData(input.Stream(), int64_t(size));
    gCMemFile again;
    if (tool.SaveLocalToolData(again) == kErrNone) {
        again.SetFilePos(0);
        CWarpTool copy;
        copy.LoadLocalToolData(again, again.Length());
    }
}

void Replay(const uint8_t* data, size_t size)
{
    if (size < CWarpAdjustInfo::kParamBytes)
        return;
    uint8_t params[CWarpAdjustInfo::kParamBytes];
    std::memcpy(params, data, sizeof params);
    CWarpAdjustInfo record;
    record.UnpackParams(params);
    gCMemFile block;
    if (size > sizeof params)
        block.WriteBlock(data + sizeof params, int64_t(size - sizeof params));
    record.m_pData = &block;
    CCanvas canvas;
    CProjectInfo project;
    project.m_nWidth = 40;
    project.m_nHeight = 30;
    if (canvas.CreateProject(&project) != kErrNone)
        return;
    CWarpTool tool;
    tool.m_pCanvas = &canvas;
    tool.UnscriptWarpData(record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    if (size < 1)
        return 0;
    if (data[0] == 0)
        LocalData(data + 1, size - 1);
    else
        Replay(data + 1, size - 1);
    return 0;
}
