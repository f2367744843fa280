#pragma once
#include <cstdint>

#include "base/gCBaseObject.h"
#include "base/gCGeometry.h"
#include "raster/CRandom.h"

// The procedural texture generator. This part holds the shared static data
// and the Perlin primitives that other code (brush workers, scripts,
// transitions) calls directly.
//
// Thread use: the gradient tables are filled once (BuildTables, which every
// primitive calls itself) and only read afterwards; the primitives keep no
// state of their own, so any number of threads may call them at once while
// nothing reseeds m_rndRand.
class CNoise : public gCBaseObject {
public:
    static constexpr int kPerlinVectorCount = 4096;

    // Word 0 seeds the lattice hash of every noise procedure.
    static CRandom m_rndRand;
    // Generator of the table build, left in its final state for mutation.
    static CRandom m_rndMutate;
    // Unit gradients: scaled to 32767 and as floats.
    static gCPoint m_ptPerlinVector[kPerlinVectorCount];
    static gCRPoint m_ptPerlinVectorR[kPerlinVectorCount];

    // Fills the gradient tables from the generator state (0, 10000); runs
    // once per process, whichever thread calls first.
    static void BuildTables();

    // Integer Perlin noise, 0 .. 65535 (32767 on lattice points); one cell
    // spans 32768 / 204 input units.
    static uint16_t PerlinNoise(float x, float y);
    // The same noise as a float, about -0.71 .. 0.71 (0 on lattice points).
    static float PerlinNoiseR(float x, float y);
    // Up to five octaves of PerlinNoiseR, 0 .. about 0.71; the number of
    // octaves is 7 - log2(scale), the last one entering by its fraction.
    static float PerlinTurbulenceR(float x, float y, float rScale);
};
