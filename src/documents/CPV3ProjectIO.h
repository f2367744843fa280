#pragma once
#include "app/CProjectInfo.h"
#include <cstdint>

class CCanvas;
class gCStream;

// Reading and writing painting files (".ptg"): a fixed head of two text
// lines and a file version, then a run of tagged blocks {uint32 tag, int64
// length, payload}. Static operations only; while a painting loads, the
// class-wide state below is read by the layer, text, sticker and tool
// readers. Loads do not nest.
class CPV3ProjectIO {
public:
    // Opens any painting file the user picks into the active document: tells
    // PSD files, older painting files and current painting files apart.
    static int ImportV1Project(CProjectInfo* info);
    // Loads the current painting file named by the info's file reference
    // into the active document.
    static int LoadProject(CProjectInfo* info);
    // Loads a painting from the stream's position into the canvas, sizes read
    // from it multiplied by the scale; the info receives width, height and
    // name.
    static int LoadProject(gCStream& stream, int64_t length, float scale, CProjectInfo* info, CCanvas* canvas);
    // Saves the active painting to the info's file.
    static int SaveProject(CProjectInfo* info);
    // Writes the canvas's painting into the stream.
    static int SaveProject(CCanvas* canvas, CProjectInfo* info, int reserved, gCStream& stream, uint32_t flags,
                           int fRecording);

    static int32_t m_fProjectFileIOActive;
    static int32_t m_fProjectLoading;
    static float m_rScriptLoadScale;
    static uint32_t m_nUnpersistFileVersion;
    static int32_t m_nLoadingLayer;
    static int32_t m_fLayerDataLoaded;
    static int32_t m_fBasePaperLoaded;
    static int32_t m_fNextPaintLayerRedundant;
};
