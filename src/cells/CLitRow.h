#pragma once
#include <cstdint>

#include "cells/CCellLighting.h"
#include "base/CPixel.h"

// The last steps of a composited canvas row: the checkerboard behind
// transparency and the lighting of every pixel from the relief around it.
// Everything a call touches is handed in, so render jobs run them at once on
// rows and sparkle maps of their own.
class CLitRow {
public:
    // The two colours of the 8 by 8 squares shown where the canvas is
    // transparent.
    static constexpr CPixel kCheckerA{0xFFF0F0F0};
    static constexpr CPixel kCheckerB{0xFFE0E0E0};

    // Pixels x0..x1 of canvas row r (canvas nWidth by nHeight) laid over the
    // checkerboard, whose squares are aligned to the canvas centre. Several
    // pixels at a time where the processor allows, bit for bit
    // CheckerboardScalar.
    static void Checkerboard(CPixel* pRow, int32_t x0, int32_t x1, int32_t r, int32_t nWidth, int32_t nHeight);
    // The pixel-by-pixel form of Checkerboard, the definition of its result.
    static void CheckerboardScalar(CPixel* pRow, int32_t x0, int32_t x1, int32_t r, int32_t nWidth,
                                   int32_t nHeight);

    // The relief and material of one row and the rows around it.
    struct SRings {
        // Paint heights (height x coverage) of the previous, current and next
        // rows, and the paper grain of the same rows; canvas columns.
        const int32_t* m_pHeight[3];
        const int32_t* m_pGrain[3];
        // Per column: metallic value in bits 0-7, gloss (wet bit included)
        // in bits 16-23.
        const uint32_t* m_pMaterial;
    };
    struct SGeometry {
        int32_t m_nWidth;  // canvas columns; the neighbours of edge columns are clamped to them
        int32_t m_nHeight; // canvas rows
        int32_t m_nRow;    // the canvas row being lit
        double m_rReliefScale;
        // How far metallic paint turns its reflection per pixel from the
        // centre, 0 without an environment map.
        double m_rEnvX;
        double m_rEnvY;
    };

    // Lights pixels x0..x1 of the row in place; pSparkle is the row of the
    // half-size sparkle map for this row (pixel x goes to x / 2). Several
    // pixels at a time where the processor allows, bit for bit LightScalar.
    static void Light(const CCellLighting& lighting, const SRings& rings, const SGeometry& geo, CPixel* pRow,
                      int32_t x0, int32_t x1, CPixel* pSparkle);
    // The pixel-by-pixel form of Light, the definition of its result.
    static void LightScalar(const CCellLighting& lighting, const SRings& rings, const SGeometry& geo, CPixel* pRow,
                            int32_t x0, int32_t x1, CPixel* pSparkle);
};
