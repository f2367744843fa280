/*
 * Gives a test a small canvas without a real layer, and a tool whose paint can be predicted.
 * SRenderSurface owns the cells, paper and optional mask, and gathers raw pointers to their
 * navigators in m_Navs, which is what RenderSegment takes. CRenderTestTool::PutToSurface writes
 * TestPaint into each cell it is handed, so a painted cell records the paper value, position,
 * width and coverage it got. A test builds the surface, calls AddMask if it wants a mask, sets the
 * tool's edges with Place, renders, then reads results back through Cell or AllCells.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "canvas/CLayerNavs.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"
#include "raster/CImage16.h"
#include "raster/CImage8.h"
#include "tools/CToolBase.h"

// A layer's cells with a paper grain and, on request, a mask, and the
// navigators a stroke hands the tool.
struct SRenderSurface {
    // The navigators are built here rather than in the initialiser list because they take the
    // addresses of m_Cells and m_Paper. m_Navs gets plain pointers, so it is usable only while
    // this object lives. The mask entries stay unset until AddMask.
    SRenderSurface(int32_t nWidth, int32_t nHeight, uint8_t nGrain = 0)
        : m_Cells(nWidth, nHeight), m_Paper(16, 16)
    {
        m_pCellNav = std::make_unique<CPaintCellNav>(&m_Cells, nullptr);
        m_pPaperNav = std::make_unique<CImNav8>(&m_Paper);
        m_pPaperNav->Fill(nGrain);
        m_Navs.m_pCellNav = m_pCellNav.get();
        m_Navs.m_pPaperNav = m_pPaperNav.get();
    }

    // A grain of varied values.
    void VariedGrain()
    {
        for (int32_t y = 0; y < m_pPaperNav->m_nHeight; ++y)
            for (int32_t x = 0; x < m_pPaperNav->m_nWidth; ++x)
                m_pPaperNav->Row(y)[x] = uint8_t((x * 37 + y * 91 + x * y * 13) & 0xFF);
    }

    // A mask of the map's size with every value the given one, and a mask
    // cell map of the given size.
    void AddMask(uint16_t nValue, int32_t nMaskMapWidth, int32_t nMaskMapHeight)
    {
        m_pMask = std::make_unique<CImage16>(m_Cells.Width(), m_Cells.Height());
        m_pMaskNav = std::make_unique<CImNav16>(m_pMask.get());
        m_pMaskNav->Fill(nValue);
        // The cell map's size is given separately from the mask's, so a test can make it smaller
        // than the canvas and see copies into it refused.
        m_pMaskCells = std::make_unique<CPaintCellMap>(nMaskMapWidth, nMaskMapHeight);
        m_pMaskCellNav = std::make_unique<CPaintCellNav>(m_pMaskCells.get(), nullptr);
        m_Navs.m_pMaskNav = m_pMaskNav.get();
        m_Navs.m_pMaskCellNav = m_pMaskCellNav.get();
    }

    // Rows run from nFirst up to but not including nEnd. AddMask has to come first, since
    // m_pMaskNav is null until then.
    void SetMaskRows(int32_t nFirst, int32_t nEnd, uint16_t nValue)
    {
        for (int32_t y = nFirst; y < nEnd; ++y)
            for (int32_t x = 0; x < m_pMaskNav->m_nWidth; ++x)
                m_pMaskNav->Row(y)[x] = nValue;
    }

    CPaintCell Cell(int32_t x, int32_t y) const
    {
        // The navigator wants a map it may write to, hence the cast; this method only peeks. A
        // null from PeekCell becomes kEmptyCell, so callers can compare positions without a null
        // check.
        CPaintCellNav nav(const_cast<CPaintCellMap*>(&m_Cells), nullptr);
        const CPaintCell* p = nav.PeekCell(x, y);
        return p ? *p : kEmptyCell;
    }

    std::vector<CPaintCell> AllCells() const
    {
        // Cells are listed row by row, so (x, y) lands at y * width + x; in a 256 wide map (80,
        // 105) is entry 26960.
        std::vector<CPaintCell> cells;
        for (int32_t y = 0; y < m_Cells.Height(); ++y)
            for (int32_t x = 0; x < m_Cells.Width(); ++x)
                cells.push_back(Cell(x, y));
        return cells;
    }

    // The map and paper are declared before their navigators, so they are destroyed after them.
    CPaintCellMap m_Cells;
    CImage8 m_Paper;
    std::unique_ptr<CPaintCellNav> m_pCellNav;
    std::unique_ptr<CImNav8> m_pPaperNav;
    std::unique_ptr<CImage16> m_pMask;
    std::unique_ptr<CImNav16> m_pMaskNav;
    std::unique_ptr<CPaintCellMap> m_pMaskCells;
    std::unique_ptr<CPaintCellNav> m_pMaskCellNav;
    CLayerNavs m_Navs;
};

// The paint a test tool leaves: a function of what the cell was handed.
inline CPaintCell TestPaint(int32_t nPaper, const gCRPoint& vu, float rWidth, uint32_t nCoverage)
{
    CPaintCell cell{};
    // Full coverage is 256 and leaves 0 in the low byte, the same as no coverage; the height below
    // keeps the two apart, 1256 against 1000 on paper value 0.
    cell.m_nColour = 0xFF000000u | (uint32_t(vu.x * 255) << 16) | (uint32_t(vu.y * 255) << 8) | (nCoverage & 0xFF);
    cell.m_nHeight = uint16_t(nPaper + 1000 + int32_t(nCoverage));
    cell.m_nMetallic = uint8_t(rWidth);
    return cell;
}

// A tool of a fixed size whose paint is TestPaint, the wet bit kept.
class CRenderTestTool : public CToolBase {
public:
    // Member defaults are set before this body runs, so m_rPixelSize is already 20 if
    // InitializeTool asks for a size limit, and virtual calls from here reach this class's
    // overrides.
    CRenderTestTool() : CToolBase(4911) { InitializeTool(); }

    void SetupDerivedTool() override {}
    float SizeLowLimit() override { return m_rPixelSize; }
    float SizeHighLimit() override { return m_rPixelSize; }
    int SetLocalToolProperty(int, float) override { return kErrNone; }
    float GetLocalToolProperty(int) override { return 0; }
    float ToolAdvance(float) override { return 1.0f; }
    CPixel CurrentColour() override { return CPixel(0xC0102030u); }
    int NeedsMixFromSurface() override { return m_fPickUp; }
    void PutToSurface(CPaintCell& cell, int paper, const gCRPoint& vu, float width, uint32_t coverage) override
    {
        // TestPaint returns a whole new cell with this field zero, so the bit must be saved before
        // the assignment and put back after it.
        const uint8_t nWet = cell.m_nGlossWet & 1;
        cell = TestPaint(paper, vu, width, coverage);
        cell.m_nGlossWet |= nWet;
    }
    void MixCellFromSurface(const CPaintCell* pCell, CHeadCell* pHead, int nIndex) override
    {
        // A missing cell is logged with colour 0 and m_fCell false, which tells it from a cell
        // whose colour happens to be 0.
        m_aMixed.push_back({pCell ? pCell->m_nColour : 0u, pCell != nullptr, nIndex});
        pHead->toolValue = pCell ? pCell->m_nColour : 0u;
    }

    // Places the segment: start edge, end edge and the end's travel.
    void Place(gCRPoint sl, gCRPoint sr, gCRPoint el, gCRPoint er)
    {
        m_aStartEdge[0] = sl;
        m_aStartEdge[1] = sr;
        m_aEndEdge[0] = el;
        m_aEndEdge[1] = er;
        // The segment's end is the middle of the end edge: (20, 10) and (20, 30) give (20, 20).
        // The direction is fixed to the right whatever the edges are.
        m_ptSegEnd.x = (el.x + er.x) / 2;
        m_ptSegEnd.y = (el.y + er.y) / 2;
        m_ptEndDir = {1, 0};
        m_ptEndPerp = {0, 1};
    }

    struct SMixed {
        uint32_t m_nColour;
        bool m_fCell;
        int m_nIndex;
    };
    float m_rPixelSize = 20.0f;
    int m_fPickUp = 0;
    std::vector<SMixed> m_aMixed;
};
