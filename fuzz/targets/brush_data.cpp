// The local data blocks of the crayon, eraser, paint tube and paint roller,
// as a stylus state or a painting's tool data hands them over: each brush
// reads the input with its length and with a claimed length longer than the
// input, then paints a few cells of every segment kind with what it loaded.
#include "BrushHead.h"
#include "FuzzSupport.h"
#include "brushes/CCrayonNew.h"
#include "brushes/CEraserNew.h"
#include "brushes/CPaintRoller.h"
#include "brushes/CTubeNew.h"
#include "base/gMaths.h"

namespace {

template <class TBrush> void ReadAndPaint(gCStream& stream, size_t size)
{
    TBrush brush;
    fuzz::LoadBlock(brush, stream, 0, int64_t(size), 64);
    brush.m_aPrevPaperRange[0] = brush.m_aPrevPaperRange[1] = 0;
    fuzz::PaintWithHead(brush, {CToolBase::kSegStart, CToolBase::kSegMain, CToolBase::kSegEndCap,
                                CToolBase::kSegSingleDab});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    InitSinCosLut();
    fuzz::CInputStream input(data, size);
    gCStream& stream = input.Stream();
    ReadAndPaint<CCrayonNew>(stream, size);
    ReadAndPaint<CEraserNew>(stream, size);
    ReadAndPaint<CTubeNew>(stream, size);
    ReadAndPaint<CPaintRoller>(stream, size);
    return 0;
}
