#pragma once
#include <cstdint>

#include "base/gCString.h"
#include "cells/CDynamicTransformInfo.h"

class CCanvasInfo;

// The data ids the layer manager answers on the backbone's data bus, and
// those it sends while answering them. A record travels as the data pointer
// with its size; a number (an index, a layer type, a colour) travels as the
// size. The prop records are SLayerProp.
enum ELayerMessageID : uint32_t {
    // Handed to the active text layer.
    kLayerMsgTextToolChanged = 0xFF000039,
    kLayerMsgTextEdit = 0xFF0010FB,
    kLayerMsgTextCaret = 0xFF001184,
    kLayerMsgTextFirst = 0xFF0010EF, // .. kLayerMsgTextLast: text properties
    kLayerMsgTextLast = 0xFF0010F9,
    // Handed to the sticker layers until one answers.
    kLayerMsgSticker1 = 0xFF001109,
    kLayerMsgSticker2 = 0xFF00110A,
    kLayerMsgSticker3 = 0xFF001110,
    kLayerMsgTextLayerChanging = 0xFF001090, // set: the text layer object

    // The list, the active entry and look-ups.
    kLayerMsgLayersChanged = 0xFF001001,
    kLayerMsgCount = 0xFF001002,        // get: int32
    kLayerMsgCountToo = 0xFF0010ED,     // get: int32
    kLayerMsgCountInGroup = 0xFF001003, // CLayerGroupCountInfo
    kLayerMsgActive = 0xFF001004,       // set: index; get: int32
    kLayerMsgActiveChanged = 0xFF001005,
    kLayerMsgSetActive = 0xFF001039,   // set: index
    kLayerMsgGroupProps = 0xFF00100B,  // get: CLayerGroupProperties, index in its first field
    kLayerMsgShown = 0xFF001010,       // get: prop, real
    kLayerMsgGroupOpen = 0xFF001023,   // prop, int
    kLayerMsgReveal = 0xFF001026,      // set: index
    kLayerMsgByUID = 0xFF001036,       // get: prop, pointer
    kLayerMsgIndexOfUID = 0xFF001037,  // get: prop, int
    kLayerMsgUIDOfIndex = 0xFF001038,  // get: prop, UID field
    kLayerMsgNameAndType = 0xFF0010EE, // get: SLayerNameQuery
    kLayerMsgCanDelete = 0xFF001025,   // get: prop, int
    kLayerMsgIsEmpty = 0xFF001033,     // get: prop, int
    kLayerMsgCanActOn = 0xFF001034,    // get: prop, int

    // Layer properties.
    kLayerMsgOpacity = 0xFF00100E,        // prop, real
    kLayerMsgVisible = 0xFF00100F,        // prop, real; -1 solo
    kLayerMsgBlendMode = 0xFF00101C,      // prop, int: a mode's string id
    kLayerMsgBumpBlendMode = 0xFF00101D,  // prop, int: a bump mode's string id
    kLayerMsgName = 0xFF00101E,           // prop, pointer to a gCString
    kLayerMsgPreserveTransparency = 0xFF001029, // prop, real
    kLayerMsgPreservePosition = 0xFF00102B,
    kLayerMsgPreservePixels = 0xFF00102C,
    kLayerMsgLockAll = 0xFF00102D,
    kLayerMsgAnyLock = 0xFF00102E,        // get: prop, real
    kLayerMsgParamsChanged = 0xFF00128F,  // the manager's notice: SLayerParamsChanged
    kLayerMsgThumbnailSize = 0xFF001057,  // two int32
    kLayerMsgThumbnailUpdate = 0xFF001058, // set: CPreviewUpdate up to its redraw flag
    kLayerMsgPaperTexture = 0xFF00100A,   // get: CImage8** out; index (negative: active)
    kLayerMsgCanvasInfo = 0xFF001006,     // CCanvasInfo; index, -1 the canvas
    kLayerMsgDry = 0xFF001008,            // index, -1 all
    kLayerMsgReWet = 0xFF001009,          // index, -1 all

    // Layer operations.
    kLayerMsgAdd = 0xFF001011,          // layer type
    kLayerMsgAddAutomatic = 0xFF001035, // layer type
    kLayerMsgDelete = 0xFF001012,       // index
    kLayerMsgClear = 0xFF001013,        // index
    kLayerMsgMerge = 0xFF001014,        // prop
    kLayerMsgMove = 0xFF001015,         // prop
    kLayerMsgCopy = 0xFF001016,         // prop
    kLayerMsgFlatten = 0xFF001017,
    kLayerMsgMergeGroup = 0xFF001018,   // start index
    kLayerMsgMergeVisible = 0xFF00103C, // index, negative copies
    kLayerMsgToPaint = 0xFF001031,      // index in the list
    kLayerMsgLoadImage = 0xFF00003C,    // set: data the CImage* that replaces the active layer's cells

    // The canvas preset the paper came from.
    kLayerMsgPresetColour = 0xFF001166, // set: colour; get: uint32
    kLayerMsgPresetNameClear = 0xFF001167,

    // Sent: the document is about to change (the manager as sender).
    kLayerMsgAboutToChange = 0xFF00000D,
    // Sent after the user applied a transform of layers, or set the paper of
    // the painting or of a layer, so that a recording script can note it.
    kLayerMsgTransformApplied = 0xFF0012A1, // SLayerTransformApplied
    kLayerMsgPaperApplied = 0xFF0012A2,     // SLayerPaperApplied
    // Sent when the placing of an imported or pasted layer ends: value 1
    // placed, 0 given up (the layer is gone again).
    kLayerMsgImportEnded = 0xFF0012A4,
};

// The record of kLayerMsgNameAndType: the index asked about, then the
// entry's name and layer type.
struct SLayerNameQuery {
    int32_t m_nLayerIndex = 0;
    gCString m_sName;
    int32_t m_nLayerType = 0;
};

// The record of kLayerMsgTransformApplied: the transformed entry (-1 the
// whole painting), the transform, and whether text and sticker layers became
// paint layers first.
struct SLayerTransformApplied {
    int32_t m_nLayerIndex = 0;
    int32_t m_fRasterize = 0;
    CDynamicTransformInfo m_Info;
};

// The record of kLayerMsgPaperApplied: the layer (-1 the painting), its new
// paper, and whether its grain image is another than before.
struct SLayerPaperApplied {
    int32_t m_nLayerIndex = -1;
    int32_t m_fGrainChanged = 0;
    const CCanvasInfo* m_pInfo = nullptr;
};
