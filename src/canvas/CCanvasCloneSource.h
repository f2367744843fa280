#pragma once
#include "base/CPixel.h"
#include "cells/CCloneSource.h"
#include <memory>

class CCanvas;

// A canvas as the clone brush's source: the paint cells of its active paint
// layer, or composited colours of its active layer or of all its layers,
// over its paper or over nothing.
class CCanvasCloneSource : public CCloneSource {
public:
    enum class EMode { kActiveCells, kActiveLayer, kAllLayers };

    CCanvasCloneSource(CCanvas& canvas, EMode mode, bool fIncludePaper, const CPixel::CGammaTable& gt);
    int32_t Width() const override;
    int32_t Height() const override;
    // kErrOutOfMemory when the composition row cannot be had.
    int BeginRows(int32_t nCells) override;
    void ReadRow(int32_t y, int32_t x0, int32_t n, CPaintCell* pCells) override;

private:
    void ReadCells(int32_t y, int32_t x0, int32_t n, CPaintCell* pCells) const;
    void ReadComposite(int32_t y, int32_t x0, int32_t n, CPaintCell* pCells);
    // The paper's flat colour at its opacity, or nothing.
    CPixel Ground() const;

    CCanvas& m_Canvas;
    EMode m_eMode;
    bool m_fIncludePaper;
    const CPixel::CGammaTable& m_Gamma;
    std::unique_ptr<CPixel[]> m_pRow;
    int32_t m_nRowCells = 0;
};
