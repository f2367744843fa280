#pragma once
#include "base/gCGeometry.h"
#include "raster/CImNavBase.h"

class CImage;
class CImage8;
class CImageBase;

// Panning a navigator's pixels in place, tiling a destination with a repeated
// image, and building frames of any size from small skin images. Destination
// first. Results: kErrNone (also when there is nothing to do), kErrOutOfMemory when memory runs
// out or a navigator over a whole image does not lock, kErrBadParam for bad arguments
// (null or unlocked navigators, an empty navigator to pan, an empty tile or
// skin), kErrCreateObject when a frame's navigator does not lock. No state.
class CTiler {
public:
    CTiler() = delete;

    // Where the tile's pattern starts: the tile pixel (x0, y0) that lands on
    // the destination's top-left pixel, for a destination of W x H and a
    // tile of tw x th (divisions truncate). Other values act as eTileTopLeft.
    enum ETileStartPos : int {
        eTileTopLeft = 0,     // (0, 0)
        eTileRight = 1,       // (tw - 1 - W mod tw, 0)
        eTileBottom = 2,      // (0, th - 1 - H mod th)
        eTileBottomRight = 3, // both of the above
        eTileCentre = 4       // (tw - 1 - (W mod tw) / 2, th - 1 - (H mod th) / 2)
    };

    // Moves the rectangle's content by the offset with wrap-around: pixel
    // (x, y) afterwards holds what was at ((x - dx) mod W, (y - dy) mod H).
    // Works in place with one row of extra memory.
    static int Pan(CImNavBase& nav, const gCPoint& ptOffset);

    // Fills the destination by repeating the tile. Depth pairs: 32 <- 32 and
    // 8 <- 8 copy, 8 <- 32 takes the mean of the colours, 32 <- 8 makes opaque
    // greys; other pairs write nothing.
    static int Tile(CImNavBase* pDest, CImNavBase* pTile, ETileStartPos start);
    static int Tile(CImageBase* pDest, CImageBase* pTile, ETileStartPos start);

    // A frame of the destination's size from a skin: the skin's corners are
    // copied (each at most half the destination and a third of the skin),
    // its edges between the corners and its middle third fill the rest,
    // tiled when fTileEdges is not 0, else stretched.
    static int ConstructFromCorners(CImage* pDest, CImage* pSkin, int fTileEdges);
    static int ConstructFromCorners(CImage8* pDest, CImage8* pSkin, int fTileEdges);

    // A frame of two ends and a middle, side by side when fHorizontal is not 0,
    // else stacked: the ends are stretched, the middle tiled when fTileEdges
    // is not 0, else stretched.
    static int ConstructFromEdges(CImage* pDest, CImage* pSkin, int fHorizontal, int fTileEdges);
    static int ConstructFromEdges(CImage8* pDest, CImage8* pSkin, int fHorizontal, int fTileEdges);
};
