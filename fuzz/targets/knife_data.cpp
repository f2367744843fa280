// The palette knife's local data block, as a stylus state or a painting's
// tool data hands it over: read with the input's length and with a claimed
// length longer than the input, then used as a stroke would use the loaded
// settings: the blade's angle, head and cell painting, and the particle mask.
#include "BrushHead.h"
#include "FuzzSupport.h"
#include "brushes/CPaletteKnifeNew.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    CToolBase::CreateGaussLut();
    fuzz::CInputStream input(data, size);
    gCStream& stream = input.Stream();
    CPaletteKnifeNew knife;
    fuzz::LoadBlock(knife, stream, 0, int64_t(size), CPaletteKnifeNew::kLocalDataBytes);
    knife.CalcLockedRotation();
    fuzz::PaintWithHead(knife);
    CSmudgeNew::BuildSubParticle(knife.m_rMixParticleShape, knife.m_rMixParticleFalloff);
    return 0;
}
