#pragma once
#include <cstdint>
#include <memory>

#include "base/gCString.h"
#include "canvas/CCanvasInfo.h"
#include "canvas/CColouredPaperInfo.h"
#include "framework/gCCmdTarget.h"

class CImage;
class CImage8;
class gCFRef;
class gCStream;

// One saved set of canvas settings: the canvas record, the coloured paper
// record and the preset's own copies of the grain (8 bits) and the pattern
// (32 bits). It reads and writes the canvas preset file: a header line (the
// application's header text, UTF-16 with CR LF) followed by tagged records.
//
// Results: 0; 6 for missing arguments and a foreign header; 16 for files
// that cannot be opened or are no canvas presets; 17 for a record whose
// length is not positive or runs past the end (or is shorter than its
// value); 24 for a missing grain or a failed image copy.
class CPV3CanvasPreset : public gCCmdTarget {
public:
    enum ETag : uint32_t {
        kVersion = 0,
        kName = 1,
        kGrainName = 2,
        kColour = 3,
        kOpacity = 4,
        kGrainScale = 5,
        kReserved = 6,
        kDepth = 7,
        kShine = 8,
        kReflect = 9,
        kGrain = 10,
        kPattern = 11,
        kPaperScale = 12,
        kPaperAmount = 13,
        kLighting = 14,
        kPresetPath = 15,
        kLightParameter = 16,
        kLightAngle = 17,
    };
    static constexpr int32_t kFormatVersion = 2;
    // The application string that is the file's header line.
    static constexpr uint32_t kStrHeader = 282;

    CPV3CanvasPreset();
    ~CPV3CanvasPreset() override;
    CPV3CanvasPreset(const CPV3CanvasPreset&) = delete;
    CPV3CanvasPreset& operator=(const CPV3CanvasPreset&) = delete;

    // Copies the records and makes own copies of their images. Without a
    // paper record the paper settings are the defaults with no pattern.
    int InitialiseFromCanvasInfo(const CCanvasInfo* pInfo, const CColouredPaperInfo* pPaper);
    int InitialiseFromPreset(const CPV3CanvasPreset* pOther);
    // The lenient reading: whatever the records hold is kept, a missing
    // grain or a damaged record included; a non-empty reference becomes
    // the preset path.
    int InitialiseFromPresetFile(gCFRef* pRef);
    int InitialiseFromPresetFile(gCStream* pStream, const gCString& reference);
    // The strict reading that applying a preset needs: the result of
    // ReadPersistencyData, with the images read afresh.
    int LoadPreset(gCStream* pStream);
    int LoadPreset(gCFRef* pRef);
    // 1 when the stream's first line is the header text in any case (blanks
    // at either end aside); the stream is rewound.
    static int FileIsCanvasPreset(gCStream* pStream);
    // The stream's first line with blanks at both ends removed; the stream
    // is left after it.
    static int ReadHeaderLine(gCStream* pStream, gCString& line);

    int ReadPersistencyData(gCStream* pStream);
    int ParseBlock(gCStream* pStream, int nTag, long long nLength);
    // The whole preset file from the stream's start.
    static int WritePersistencyData(gCStream* pStream, CCanvasInfo* pInfo, CColouredPaperInfo* pPaper);
    // Writes the preset to the file, which is replaced only once complete.
    int CreatePreset(gCFRef ref);

    // The records, their image pointers set to the preset's images.
    CCanvasInfo* CanvasInfo();
    CColouredPaperInfo* ColouredPaperInfo();
    int Version() const { return m_nVersion; }
    CImage8* GrainImage() const { return m_pGrainImage.get(); }
    CImage* PatternImage() const { return m_pPatternImage.get(); }

    // An older file's grain named instead of held: a grain image resource
    // of that name, else a paper grain file of that name. Never a path.
    int InitialiseGrainImageByName(gCString name);

    int SetGrainImage(gCStream* pStream);
    int SetGrainImage(gCFRef* pRef);
    int SetGrainImage(CImage8* pImage);
    int SetPatternImage(gCStream* pStream);
    int SetPatternImage(gCFRef* pRef);
    int SetPatternImage(CImageBase* pImage);
    // The preset without a pattern.
    void RemovePatternImage();

    // The header text; missing (starting with "%") when the strings lack it.
    static gCString HeaderText();
    // True when the strings lack the header text (empty or marked missing).
    static bool HeaderMissing();

private:
    void ResetPaper();
    int ReadHeader(gCStream& stream);
    int ReadString(gCStream& stream, long long nLength, gCString& text);
    int ReadImageBlock(gCStream& stream, int nTag, long long nLength);

    int32_t m_nVersion = -1;
    CCanvasInfo m_CanvasInfo;
    std::unique_ptr<CImage8> m_pGrainImage;
    CColouredPaperInfo m_PaperInfo;
    std::unique_ptr<CImage> m_pPatternImage;
};
