#pragma once
#include <cstdint>

// The data ids a canvas answers, and those it sends while answering them.
enum ECanvasDataID : uint32_t {
    kCanvasNewPainting = 0xFF000002,      // set: CProjectInfo
    kCanvasProjectInfo = 0xFF000005,      // backbone, get: CProjectInfo*
    kCanvasAboutToChange = 0xFF00000D,    // backbone: the document is about to change
    kCanvasZoomOut = 0xFF000026,          // set only: one zoom step out
    kCanvasZoomIn = 0xFF000027,           // set only: one zoom step in
    kCanvasToolChanged = 0xFF000039,      // the backbone's current tool changed
    kCanvasToolCleared = 0xFF00003A,
    kCanvasFullRender = 0xFF001001,
    kCanvasRenderRect = 0xFF00100C,       // set: gCRect
    kCanvasExportLayer = 0xFF001019,      // set: SLayerExport
    kCanvasImportImage = 0xFF00101B,      // set: data the CImage* that becomes a new layer (taken)
    kCanvasStretchCopy = 0xFF00105B,      // object: CImageBase
    kCanvasScale = 0xFF00106D,            // float
    kCanvasRotation = 0xFF00106E,         // float, turns
    kCanvasViewMove = 0xFF00106F,         // set: gCPoint, the view moved by that many pixels
    kCanvasViewToCanvas = 0xFF001070,     // gCRPoint, in place
    kStickerRightClickData = 0xFF001108,  // CStickerInstanceProp: a right click over a placed sticker
    kStickerPropertiesData = 0xFF001109,  // CStickerInstanceProp: get reads, set applies
    kCanvasCanvasToView = 0xFF001071,     // gCRPoint, in place
    kCanvasMirrorH = 0xFF001072,          // int32
    kCanvasMirrorV = 0xFF001073,          // int32
    kCanvasHalfTurn = 0xFF001074,         // set only
    kCanvasFitView = 0xFF001075,          // set only
    kCanvasResize = 0xFF001083,           // backbone, set: SDocResize
    kCanvasViewChange = 0xFF0010A2,       // direct: 0 begins, 1 ends
    kCanvasResizing = 0xFF0010A8,         // UI: the canvas, the SDocResize, before the resize
    kCanvasTurningQuarter = 0xFF0011A3,   // UI: the canvas, 1 anticlockwise, 0 clockwise, before the turn
    kCanvasTurningHalf = 0xFF0011A4,      // UI: the canvas, 0, before the turn
    kCanvasLighting = 0xFF0010CD,         // int32
    kCanvasLightParameter = 0xFF0010CE,   // float, 0 .. 1
    kCanvasLightAngle = 0xFF0010CF,       // float, 0 .. 1
    kCanvasCropToSelection = 0xFF001133,
    kCanvasHasSelection = 0xFF001134,     // get: int32
    kCanvasSelectionChanged = 0xFF001135, // backbone: the canvas, direct: the new flag
    kCanvasCancelEdit = 0xFF001136,       // backbone: an interactive edit is dropped
    kCanvasItself = 0xFF00114C,           // get: CCanvas*
    kCanvasWheelZoomWithControl = 0xFF001177, // get/set: int32, the wheel zooms only with Control
    kCanvasHoverOnce = 0xFF00115D,        // direct: 1
    kCanvasViewPosition = 0xFF003023,     // gCPoint
    // UI data, get: the part of the main window that the interface leaves
    // free for the canvas (gCRect, backdrop coordinates).
    kCanvasFreeArea = 0xFE000010,
    // The overlays that follow the view: the view or the geometry changed.
    kCanvasPerspectiveFollow = 0xFF0011D8, // the canvas
    kCanvasGuidesFollow = 0xFF0011E8,      // the canvas
    // The backbone's touchpad gesture settings: whether a gesture zooms,
    // turns and pans the view (get: int32, 1 when it does).
    kCanvasGestureZooms = 0xFF001261,
    kCanvasGestureTurns = 0xFF001262,
    kCanvasGesturePans = 0xFF001263,
    // Told to the backbone: the active layer's paint changed by a stroke or
    // a cut, so a live paint session sends the painted blocks on.
    kCanvasLayerPainted = 0xFF001285,
};
