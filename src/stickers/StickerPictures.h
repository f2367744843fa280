#pragma once
#include "base/gCGeometry.h"

class CImage;
class CImageBase;

// Pictures of stickers drawn into thumbnails.

// The source's rectangle fitted into the destination's: its size kept when
// it fits, else scaled down with its shape kept; centred.
gCRect FittedRect(const CImageBase& source, const CImageBase& dest);

// The image (plain or in run-length form) stretched into the target
// rectangle of the destination: 0, or 5 when a picture cannot be locked.
int StretchInto(CImage& dest, const gCRect& target, CImage& source);
