#pragma once
#include "cells/CDynamicCanvasSource.h"

class CCanvas;

// The canvas as the dynamic renderer draws it on the canvas widget: the
// layers and paper as at canvas resolution, seen through the view (its
// scale, rotation and the canvas's place on the widget).
class CCanvasDynamicSource : public CDynamicCanvasSource {
public:
    explicit CCanvasDynamicSource(CCanvas& canvas);

    gCPoint DisplaySize() const override;
    double Zoom() const override;
    float ViewRotation() const override;
    gCRect CanvasRect() const override;

private:
    CCanvas& m_Canvas;
};
