// The palette knife's local data block, as a stylus state or a painting's
// tool data hands it over: read with the input's length and with a claimed
// length longer than the input, then used as a stroke would use the loaded
// settings: the blade's head and cell painting, and the particle mask.
#include "FuzzSupport.h"
#include "brushes/CPaletteKnifeNew.h"
#include "cells/CPaintCell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    CToolBase::CreateGaussLut();
    fuzz::CInputStream input(data, size);
    gCStream& stream = input.Stream();
    CPaletteKnifeNew knife;
    knife.LoadLocalToolData(stream, int64_t(size));
    stream.SetFilePos(0);
    CPaletteKnifeNew claimed;
    claimed.LoadLocalToolData(stream, CPaletteKnifeNew::kLocalDataBytes);
    knife.CalcInputEffectsBeforeStrokeSegment();
    knife.CalcLockedRotation();
    knife.LoadToolHead();
    CPaintCell cell{0xFF808080u, 3000, 0x01, 20};
    for (int k = 0; k < CToolBase::kHeadCells; k += 17)
        knife.MixCellFromSurface(&cell, &knife.m_aEndHead[k], k);
    std::copy(knife.m_aEndHead, knife.m_aEndHead + CToolBase::kHeadCells, knife.m_aStartHead);
    for (int32_t kind : {CToolBase::kSegStart, CToolBase::kSegMain, CToolBase::kSegSingleDab}) {
        knife.m_nSegmentKind = kind;
        knife.PutToSurface(cell, 100, gCRPoint{0.25f, 0.5f}, 12.0f, 256);
    }
    CSmudgeNew::BuildSubParticle(knife.m_rMixParticleShape, knife.m_rMixParticleFalloff);
    return 0;
}
