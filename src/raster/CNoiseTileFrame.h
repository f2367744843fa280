#pragma once
#include <cstdint>

#include "base/gCGeometry.h"
#include "raster/CNoise.h"
#include "raster/CNoisePaint.h"

// Where the seamless render places its area: the zoom, the size of the area
// that repeats, and its origin, in output pixels.
struct CNoiseTileArea {
    float m_rZoom = 1.0f;
    float m_rWidth = 0.0f;
    float m_rHeight = 0.0f;
    float m_rOriginX = 0.0f;
    float m_rOriginY = 0.0f;
};

// An angle as the seamless render takes it: a quarter turn (the quadrant,
// switching at 0.125, 0.375, 0.625 and 0.875 turns) and a residual shear,
// so that the frame's edges still meet.
struct CNoiseTileTurn {
    explicit CNoiseTileTurn(float rAngle);

    int32_t m_nQuadrant = 0;
    gCRPoint m_ptTurn;   // (c, s): cosine and sine of the quarter turn
    gCRPoint m_ptShear;  // (A, B): the residual shear; 0 at exact quarter turns
};

// One noise type's frame on the seamless path: u runs along the width for
// an even quadrant and along the height for an odd one, the steps fit a
// whole number of the type's periods (at least one) into the area, and the
// shear moves v across the frame by whole periods (types with small
// rotation support) or whole extents. Holds u and v of every pixel and the
// arguments the type's tiled procedure takes besides the sample position.
struct CNoiseTileFrame {
    // ptK: noise units per pixel that the feature size asks for along u and
    // v. eType must have a tiled procedure.
    CNoiseTileFrame(const CNoise& noise, CNoise::ENoiseType eType, gCRPoint ptK, const CNoiseTileArea& area);

    CNoiseTileTurn m_turn;
    gCRPoint m_ptStep;      // noise units per pixel along u and v
    CNoiseWalk m_walk;      // u and v over the navigator
    float m_rPixelsPerPeriod = 0.0f;
    float m_rStartU = 0.0f;  // u at the first pixel; -1 minus that for quadrants 2 and 3
    int32_t m_nFrameSize = 0;
    gCRPoint m_ptExtent;     // the area's extents along u and v in noise units
    int32_t m_nShift = 0;    // whole v periods the shear moves across the frame
};
