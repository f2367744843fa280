#pragma once
#include "canvas/CCurrentTextProperties.h"
#include "tools/CToolBase.h"
#include <vector>

class gCStream;

// The text tool: it paints nothing (a click with it is the canvas's text
// loop), but holds the properties new text takes, offers them as settings,
// keeps them and the active text layer in step both ways through backbone
// data, keeps the font-name list resource in step with the installed fonts
// and stores its settings as tagged records in the tool data block.
class CTextTool : public CToolBase {
public:
    static constexpr int32_t kType = 4919;
    // Setting ids (also the string ids of their labels).
    enum : int {
        kPropBold = int(3000000081u),
        kPropUnderline = int(3000000082u),
        kPropItalic = int(3000000083u),
        kPropFont = int(3000000084u),
        kPropSize = int(3000000085u),
        kPropAlignment = int(3000000086u),
    };
    // The tags of the local data records, in the order they are written.
    enum ETag : uint32_t {
        kTagBold = 0xff003f01,
        kTagUnderline = 0xff003f02,
        kTagItalic = 0xff003f03,
        kTagSize = 0xff003f04,
        kTagFontName = 0xff003f05,
        kTagPadding = 0xff003f06,
        kTagFontID = 0xff003f07,
        kTagAlignment = 0xff003f08,
    };
    static constexpr float kMinTextSize = 4.0f;
    static constexpr float kMaxTextSize = 1000.0f;
    static constexpr float kDefaultTextSize = 24.0f;
    // The alignments: left, centre, right.
    static constexpr int32_t kAlignments = 3;
    // A stored font name keeps this many code units; with its padding it fills kFontNameField.
    static constexpr int64_t kMaxFontNameUnits = 255;
    static constexpr int64_t kFontNameField = 260;
    // The shared text list of the font names, the first item id of its
    // entries, and the image list the font control shows.
    static constexpr int32_t kFontNameListID = 50150;
    static constexpr int32_t kFontItemID = 0x17200000;
    static constexpr int32_t kFontImageListID = 50155;

    CTextTool();

    // --- Settings ---
    void ResetTool() override;
    // The font list is read when the tool is first picked.
    int ToolSelected() override;
    // The defaults of new text: size 24, opaque black, the default family.
    void SetTextDefaults();
    // The family new text starts in: "Helvetica", or the installed face the
    // desktop's font configuration gives for it when it is not installed.
    static gCString DefaultFontName();
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;
    const CCurrentTextProperties& TextProperties() const { return m_Properties; }
    int32_t Updating() const { return m_fUpdating; }

    // --- The local data records ---
    int SaveLocalToolData(gCStream& stream) override;
    // 16 when the block does not fit the stream or a record its block; the
    // stream is left at the block's end where it can be.
    int LoadLocalToolData(gCStream& stream, int64_t length) override;
    // One record's payload: 0, 16 when it is shorter than its value, or a read error.
    virtual int ParseLoadBlock(gCStream& stream, uint32_t tag, int64_t length);
    // ResetTool, the defaults, then the tool data block of the preset.
    int ApplyPreset(gCStream& stream, int length);

    // --- Messages of the text layer and the current colour ---
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    // A property the active text layer reports (id 0xff0010f1 .. 0xff0010f9,
    // value points at it) becomes the current text tool's setting.
    static void SetDefaultTextProperty(uint32_t id, const void* value);

    // --- The font list ---
    // The installed families again, and the font-name text list in step with
    // them: 0, 5 when the list resource is missing, or an error.
    virtual int RebuildFontList();
    const std::vector<STextFont>& FontList() const { return m_aFonts; }
    void SetFontList(std::vector<STextFont> fonts) { m_aFonts = std::move(fonts); }

    // --- Geometry: the tool paints nothing ---
    void SetupDerivedTool() override {}
    float SizeLowLimit() override { return 2.5f; }
    float SizeHighLimit() override { return 75.0f; }
    float ToolPixelSize(const CTabletPoint&) override
    {
        return SizeLowLimit() + m_rSize * (SizeHighLimit() - SizeLowLimit());
    }
    float ToolAdvance(float pixelSize) override { return pixelSize / 8 + 1.6f; }
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}

private:
    // Sends the property to the text layer unless it came from it.
    int SendToLayer(int id, void* value, int64_t size);
    bool Silent() const { return m_fUpdating || m_nSymmetryCopy != 0; }
    // Asks the text layer for a property, the stored value preset.
    template <class T> T AskLayer(int id, T value);
    int SetFlag(int32_t& flag, int id, float value);
    int SetFont(float value);
    float FontIndex();
    // The index of the first font list entry with the name (and the id,
    // unless any id will do), or -1.
    int32_t FindFont(const gCString& name, const int64_t* id) const;

    // Takes a property a text layer reported, written as a setting through
    // the backbone so that the settings pane shows it too.
    void TakeFlag(int32_t current, int id, int32_t value);
    void TakeSize(float size);
    void TakeColour(CPixel colour);
    void TakeOpacity(float opacity);
    void TakeFontName(const gCString& name);
    void TakeAlignment(int32_t alignment);
    void TakeRecord(const CCurrentTextProperties& record);
    void FillRecord(CCurrentTextProperties& record);
    static int WriteSettingThroughBackbone(int id, float value);

    int32_t m_fUpdating = 0;
    CCurrentTextProperties m_Properties;
    std::vector<STextFont> m_aFonts;
};
