#pragma once
#include "app/CProjectInfo.h"
#include <cstdint>

class CCanvas;
class CImageBase;
class CDocument;
class gCFile;
class gCProgress;
class gCStream;

// Reading and writing painting files (".ptg"): a fixed head of two text
// lines and a file version, then a run of tagged blocks {uint32 tag, int64
// length, payload}, little-endian. Static operations only; while a painting
// loads, the class-wide state below is read by the layer, text, sticker and
// tool readers. Loads do not nest.
class CPV3ProjectIO {
public:
    // Top-level block tags.
    enum ETag : uint32_t {
        kTagDocumentHead = 0xFF003002,
        kTagColour = 0xFF003003,
        kTagCurrentTool = 0xFF003004,
        kTagTracingShown = 0xFF00300F,
        kTagTracing2F = 0xFF003010,
        kTagTracingImage = 0xFF003011,
        kTagTracing32 = 0xFF003012,
        kTagSmallPreview = 0xFF003081,
        kTagToolData = 0xFF003082,
        kTagPaintLayer = 0xFF003086,
        kTagActiveLayer = 0xFF00308B,
        kTagMetallic = 0xFF00308E,
        kTagTracing33 = 0xFF003090,
        kTagTracingScale = 0xFF003091,
        kTagTracing35 = 0xFF003092,
        kTagTracing36 = 0xFF003093,
        kTagResolution = 0xFF003101,
        kTagGroupMarker = 0xFF003301,
        kTagLayerRecord = 0xFF003302,
        kTagTextLayer = 0xFF003380,
        kTagUnits = 0xFF003400,
        kTagRedundantNext = 0xFF003480,
        kTagExtraLayerRecord = 0xFF003481,
        kTagLighting = 0xFF003600,
        kTagLightParameter = 0xFF003601,
        kTagLightAngle = 0xFF003602,
        kTagPreview = 0xFF003B00,
        kTagStickerLayer = 0xFF003C80,
        kTagBasePaper = 0xFF003E00,
        kTagToolOption = 0xFF004000,
        kTagPrimaryHLS = 0xFF004240,
        kTagSecondaryHLS = 0xFF004241,
        kTagScriptRecording = 0xFF004280,
        kTagToolbox = 0xFF004580,
        kTagTracingName = 0xFF004581,
        kTagPresetMemory = 0xFF004582,
        // Read and not used.
        kTagUnused83 = 0xFF003083,
        kTagUnused84 = 0xFF003084,
        kTagUnused85 = 0xFF003085,
        kTagUnused4285 = 0xFF004285,
    };

    // The version this writer gives its files; files below kConvertedVersion
    // come from an older release and have their paper and some tool values
    // converted while they are read.
    static constexpr uint32_t kFileVersion = 0x30000;
    static constexpr uint32_t kConvertedVersion = 0x30000;
    // The sides a document head may give.
    static constexpr int32_t kMinSide = 50;
    static constexpr int32_t kMaxSide = 32000;
    // The head: maker text, line end, format text, line end, version.
    static constexpr char kMakerText[] = "Corvane Studio Project file. ";
    static constexpr char kFormatText[] = "Pictova 2";
    static constexpr int64_t kHeadBytes = 46;
    // What SaveProject's flags ask: a preview for file browsers (user files).
    static constexpr uint32_t kSaveNoPreview = 0x1000000;

    // Opens any painting file the user picks into the active document: tells
    // PSD files, older painting files and current painting files apart. 8
    // without an active document, 1 when the file cannot be read, 17 for a
    // file that is none of them, else the reader's result.
    static int ImportV1Project(CProjectInfo* info);
    // Loads the current painting file named by the info's file reference
    // into the active document. 8 without an active document, the file's
    // open code, 17 for a wrong head, kErrDamagedObject when the painting
    // was damaged (what could be read is loaded and the document is marked
    // changed), else 0.
    static int LoadProject(CProjectInfo* info);
    // Loads a painting from the stream's position into the canvas, sizes read
    // from it multiplied by the scale; the info receives width, height and
    // name. The stream comes from elsewhere (a peer, a recording, a scratch
    // canvas): only the painting's content is taken from it, never tools,
    // preferences, presets, the toolbox or scripts. Results as above.
    static int LoadProject(gCStream& stream, int64_t length, float scale, CProjectInfo* info, CCanvas* canvas);
    // Checks the head and reads the blocks of a painting of length bytes.
    static int LoadProjectDocumentData(gCStream& stream, int64_t length, const gCString& name, CProjectInfo* info,
                                       CCanvas* canvas);
    // One top-level block, the stream after its 12-byte header.
    static int ParseBlock(gCStream& stream, uint32_t tag, uint64_t length, CProjectInfo* info, CCanvas* canvas,
                          gCProgress& progress);
    // Saves the active painting to the info's file. The old file is replaced
    // only once the new one is completely written and synced. 8 without an
    // active document, else 0 or the writer's or file's error.
    static int SaveProject(CProjectInfo* info);
    // Writes the canvas's painting into the stream; flags kSaveNoPreview
    // leaves the preview out; fRecording adds the recording in progress of
    // the canvas's document (the user's own file only).
    static int SaveProject(CCanvas* canvas, CProjectInfo* info, int reserved, gCStream& stream, uint32_t flags,
                           int fRecording);

    // The readers of PSD files and of older painting files, which other
    // parts of the program provide; until they do, kErrNotImplemented.
    static int ImportPSDProject(gCFile& file, CProjectInfo* info);
    static int ImportOlderProject(gCFile& file, CProjectInfo* info);

    // A tracing image scale from a file of an older release: 0, 0.5 and 1
    // become 0.5, 1 and 4.
    static float ConvertOldTracingScale(float v);

    // Set while any painting load runs (shared with the layer manager).
    static int32_t& m_fProjectFileIOActive;
    // Set while a file opened by the user loads (shared with the tools).
    static int32_t& m_fProjectLoading;
    // What sizes read from the file are multiplied by (shared with the layers).
    static float& m_rScriptLoadScale;
    // The version of the file being read (shared with the layers).
    static uint32_t& m_nUnpersistFileVersion;
    // The next layer slot to fill (shared with the layers; -1 outside loads).
    static int32_t& m_nLoadingLayer;
    static int32_t m_fLayerDataLoaded;
    static int32_t m_fBasePaperLoaded;
    static int32_t m_fNextPaintLayerRedundant;
    // Set while a stream from elsewhere loads: only content blocks are read.
    static int32_t m_fContentBlocksOnly;
    // Set when a load met a damaged or failing block or ended early.
    static int32_t m_fLoadDamaged;

    // Older painting files, the generations kept beside a painting file, and
    // image export.
    // The block tags only older painting files have.
    enum EOlderTag : uint32_t {
        kTagToolSize = 0xFF003005,
        kTagStrokeNumber = 0xFF003006,
        kTagPaperColour = 0xFF003007,
        kTagLayerPaperDepth = 0xFF003008,
        kTagPaperShine = 0xFF003009,
        kTagPaperReflect = 0xFF00300A,
        kTagCellColours = 0xFF00300B,
        kTagCellHeights = 0xFF00300C,
        kTagCellMaterial = 0xFF00300D,
    };
    // One block of an older painting file into the active document, the
    // stream after the block's 12-byte header: 0 or the block's error.
    static int ParseV1Block(gCStream& stream, uint32_t tag, uint64_t length);
    // The tool type of a tool number of the older release.
    static int32_t OlderToolType(int32_t number);
    // Shifts the generations of the info's file so that the file's own name
    // is free, keeping count of them (at most 26); a move that fails takes
    // back the earlier ones. 0, or kErrFileReadWrite.
    static int GenerationalAdvance(CProjectInfo* info, uint32_t count);
    // Always 0; the number of generations found goes into the info's units.
    static int GenerationalGetAvailableCount(CProjectInfo* info);
    // Loading a generation is not offered: kErrNotImplemented.
    static int GenerationalLoadGeneration(CProjectInfo* info);
    // Writes the painting of the canvas as the image file the reference
    // names, of the type its extension names; a file already there is
    // replaced only by a complete image. 0, or kErrBadParam for a type no
    // writer has, or the writer's or the file's error.
    static int ExportImage(CCanvas* canvas, gCFRef* file);
    // The image written as an image file of the type the file's suffix names.
    static int ExportImageFile(CImageBase* image, gCFRef* file);
    // File browsers show a painting by the previews inside it (the
    // thumbnailer reads them), so a file needs no icon of its own: nothing.
    static void WritePaintFileIcon(const gCFRef& file, const void* bytes, int count);
    // The end of opening a file the painting was read from: the colour and
    // the layer groups are brought up to date, a file path that is not empty
    // goes to the front of the recent files, and the whole painting is
    // redrawn (that notice's result is returned).
    static int FinishImport(CDocument& document);

private:
    // The active document, or null.
    static CDocument* ActiveDocument();
    // The active document when the canvas is its canvas, else null (a
    // scratch canvas has no document).
    static CDocument* DocumentOf(const CCanvas* canvas);
    // The head of a painting: 0, 17, or the version's read error.
    static int ReadHead(gCStream& stream);
    // The block loop from the stream's position to the painting's end.
    static void ReadBlocks(gCStream& stream, int64_t start, int64_t length, CProjectInfo* info, CCanvas* canvas,
                           gCProgress& progress);
    static int ParseLayerBlock(gCStream& stream, uint32_t tag, int64_t length, CCanvas* canvas, gCProgress& progress);
    static int ParseLayerRecord(gCStream& stream, int64_t length, CCanvas* canvas, gCProgress& progress);
    static int ParseDocumentHead(gCStream& stream, int64_t length, CProjectInfo* info, CCanvas* canvas);
    static int ParseSettingBlock(gCStream& stream, uint32_t tag, int64_t length, CCanvas* canvas, bool& handled);
    static int ParseToolData(gCStream& stream, int64_t length);
    // A drawing-aid block into the canvas's document, the stream after its header.
    static int ReadDrawingAids(gCStream& stream, uint32_t tag, CCanvas* canvas);
    // A block no reader takes, kept in the canvas's document to be written
    // back; nothing without a document or from a stream from elsewhere.
    static int KeepBlock(gCStream& stream, uint32_t tag, int64_t length, CCanvas* canvas);
    // The end of every load: the flags and the scale back to rest.
    static void EndLoad();
    // The result of a finished load: 0, or kErrDamagedObject with the
    // description marked changed and the damage reported.
    static int LoadOutcome(CProjectInfo* info, const gCString& name);
};
