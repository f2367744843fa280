#include "BrushStroke.h"
#include "brushes/COilPaintNew.h"

namespace {

using namespace brushstroke;

using PaperRangeBandsTest = BrushStrokeTest;

// The grain range under the head is measured in one pass: measured in bands
// and merged, its soft extremes (and so every cell painted over the grain)
// would depend on the number of processors.
TEST_F(PaperRangeBandsTest, TheOilBrushPaintsInBandsWhatOneThreadPaints)
{
    ExpectBandsEqual<COilPaintNew>([](COilPaintNew& o) { o.m_rSize = 1.0f; });
}

} // namespace
