#pragma once
#include <cstdint>
#include <memory>

#include "base/gCString.h"
#include "framework/gCCmdTarget.h"

class CBackboneTool;
class CImage;
class CMemBlock;
class gCFRef;
class gCFile;
class gCMemFile;
class gCStream;

// One tool preset file: which tool, the tool's settings block kept byte for
// byte as the tool wrote it, an icon, and optionally the colour to paint
// with. The file is a run of tagged blocks (32-bit tag, signed 64-bit
// length, payload): the header text, the version, then the optional blocks
// in any order; unknown tags are skipped by their length.
//
// Results: 0; 6 for a missing argument, a file that is no tool preset or a
// missing settings block on activation; 16 for a file that ends inside a
// value; 17 for a block whose length is negative or runs past the end; 24
// for a missing tool or an icon that cannot be held.
class CPV3ToolPreset : public gCCmdTarget {
public:
    enum ETag : uint32_t {
        kHeader = 1,
        kVersion = 2,
        kIcon = 3,
        kCommand = 4,
        kSettings = 5,
        kIncludeSize = 6,
        kIncludeColour = 7,
        kPrimary = 8,
        kSecondary = 9,
        kMetallic = 10,
    };
    static constexpr int32_t kFormatVersion = 2;
    static constexpr int32_t kTextTool = 4919;
    // The backbone's current tool type and object, a stored tool by type,
    // the colours and the metallic value.
    static constexpr int kDataToolType = int(0xFF00003B);
    static constexpr int kDataCurrentTool = int(0xFF001113);
    static constexpr int kDataGetTool = int(0xFF001117);
    static constexpr int kDataPrimaryHLS = int(0xFF001194);
    static constexpr int kDataSecondaryHLS = int(0xFF001199);
    static constexpr int kDataMetallic = int(0xFF001081);
    // To the backbone: the current tool's settings were replaced as a whole.
    // To the user interface: a tool's settings changed (the preset as the
    // data, the tool as the value; a tool's own change sends the tool as the
    // data and 0 as the value).
    static constexpr int kDataSettingsReplaced = int(0xFF001114);
    static constexpr int kDataPresetChanged = int(0xFF001128);

    CPV3ToolPreset();
    ~CPV3ToolPreset() override;
    CPV3ToolPreset(const CPV3ToolPreset&) = delete;
    CPV3ToolPreset& operator=(const CPV3ToolPreset&) = delete;

    // The header text of every preset file.
    static const gCString& HeaderText();

    // The blocks, the settings block from the tool (the current tool when
    // null). The colours written are the program's current ones.
    int WritePreset(gCStream* pStream, CBackboneTool* pTool);
    // The file the object stands for, read; with fHeaderOnly the settings
    // block is skipped and the object is not marked loaded.
    int ReadPreset(gCFRef* pRef, int fHeaderOnly);
    // The same from an open stream (read from its start).
    int ReadPreset(gCStream& stream, int fHeaderOnly);
    // Only remembers the file.
    int PreparePreset(gCFRef* pRef);
    // Loads the settings into the preset's tool (and the colour when asked).
    int ActivatePreset();
    // A copy of the image at its own size; null removes the icon.
    int SetIcon(CImage* pImage);

    gCString Name() const;
    gCString FilePath() const;
    static int IsPresetFile(gCFRef* pRef);
    // 1 when the stream starts with the header block; the stream is rewound.
    static int IsPresetFile(gCStream* pStream);
    // The raw PNG bytes of the file's (last) icon block, undecoded.
    static int GetPresetIconDataBlock(CMemBlock* pBlock, gCFRef* pRef);

    // --- Fields ---
    int Loaded() const { return m_fLoaded; }
    gCMemFile* ToolData() const { return m_pToolData.get(); }
    CImage* Icon() const { return m_pIcon.get(); }
    gCFRef* FileRef() const { return m_pFileRef.get(); }
    uint32_t ToolCommand() const { return m_nToolCommand; }
    int32_t m_fIncludeColour = 0;
    int32_t m_fIncludeSize = 0;
    float m_aPrimary[3] = {-1, -1, -1};
    float m_aSecondary[3] = {-1, -1, -1};
    float m_rMetallic = -1;

private:
    int ReadBlocks(gCStream& stream, int fHeaderOnly);
    int ReadBlock(gCStream& stream, uint32_t nTag, long long nLength, int fHeaderOnly);
    int ReadCommand(gCStream& stream, long long nLength);
    int ApplyToTool(CBackboneTool& tool);
    int Announce(CBackboneTool& tool);

    int32_t m_fLoaded = 0;
    std::unique_ptr<gCMemFile> m_pToolData;
    std::unique_ptr<CImage> m_pIcon;
    std::unique_ptr<gCFRef> m_pFileRef;
    uint32_t m_nToolCommand = 0;
};

// The preset file's tool names of older versions, case-blind, as the
// current command string; the name itself when it is not one of them.
gCString CurrentToolName(const gCString& stored);
