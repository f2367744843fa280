#pragma once
#include <cstdint>

#include "cells/CPaintCell.h"

class CImage;

// Where the clone brush's merge reads the cells it copies: an image, a
// canvas's active paint layer, or a canvas's composited rows. The canvas
// provides the last two; the image form is below.
class CCloneSource {
public:
    virtual ~CCloneSource() = default;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // Called once before the rows of a merge, for rows of at most nCells
    // cells: 0, or kErrOutOfMemory when the source's own row memory (its
    // composition rows) cannot be had.
    virtual int BeginRows(int32_t nCells) = 0;
    // Cells x0 .. x0 + n - 1 of source row y, all inside the source.
    virtual void ReadRow(int32_t y, int32_t x0, int32_t n, CPaintCell* pCells) = 0;
};

// An image of 32-bit pixels as cells of (pixel, second word 0).
class CImageCloneSource : public CCloneSource {
public:
    explicit CImageCloneSource(CImage& image) : m_Image(image) {}
    int32_t Width() const override;
    int32_t Height() const override;
    // kErrInvalidObject for an image that is not valid or not 32-bit.
    int BeginRows(int32_t nCells) override;
    void ReadRow(int32_t y, int32_t x0, int32_t n, CPaintCell* pCells) override;

private:
    CImage& m_Image;
    const uint8_t* m_pPixels = nullptr;
    int32_t m_nRowBytes = 0;
};
