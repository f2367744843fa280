#pragma once
#include "base/gCRecordFieldReader.h"
#include "base/gCString.h"
#include <cstdint>
#include <vector>

class CCanvas;
class gCStream;

// One set of a document's drawing aids: its guides, its canvas grid or its
// perspective. A set is one tagged group in the painting file; the document
// keeps a live set of each kind, which the canvas shows, and stored sets the
// user can switch to.
//
// Each set has an identifier unique among the sets of its kind, a name, and
// its shown flag, opacity, colour and snapping flag. What the aid itself is
// made of (the guide lines, the grid's spacing, the vanishing points) travels
// as the group's other records, which are kept in their order and written
// back unchanged; guide lines are such records, one per line.
class CDrawingAidSet : public gCRecordFieldReader {
public:
    enum EKind : int32_t { kGrid = 0, kGuides = 1, kPerspective = 2, kKindCount = 3 };
    // The group tags of the three kinds.
    static constexpr uint32_t kGridBlock = 0xFF004680;
    static constexpr uint32_t kPerspectiveBlock = 0xFF004800;
    static constexpr uint32_t kGuideBlock = 0xFF004900;
    // A guide line: one int32 position, across (1) or down (0) the canvas.
    static constexpr uint32_t kHorizontalGuide = 0xFF004907;
    static constexpr uint32_t kVerticalGuide = 0xFF004908;
    // The grid's own records: its cell size, centred flag, size type (0 and
    // 2 cells of the size, 1 the canvas divided) and divisions (two int32).
    static constexpr uint32_t kGridSize = 0xFF004682;
    static constexpr uint32_t kGridCentred = 0xFF004686;
    static constexpr uint32_t kGridSizeType = 0xFF004687;
    static constexpr uint32_t kGridDivisions = 0xFF004688;
    static constexpr int32_t kDefaultGridSize = 10, kMinDivisions = 4, kMaxDivisions = 200;

    // A new set takes the next identifier of its kind.
    explicit CDrawingAidSet(EKind kind);
    CDrawingAidSet(const CDrawingAidSet&) = delete;
    CDrawingAidSet& operator=(const CDrawingAidSet&) = delete;

    // The kind whose group has this tag; false for any other tag.
    static bool KindOfTag(uint32_t tag, EKind& kind);
    static uint32_t BlockTag(EKind kind);

    EKind Kind() const { return m_eKind; }
    uint32_t ID() const { return m_nID; }
    // The next identifier of the kind, for a loaded set whose own is taken.
    void TakeNewID();
    const gCString& Name() const { return m_Content.sName; }
    void SetName(const gCString& name) { m_Content.sName = name; }
    int32_t Visible() const { return m_Content.fVisible; }
    void SetVisible(int32_t visible) { m_Content.fVisible = visible != 0; }
    int32_t Snap() const { return m_Content.fSnap; }
    float Opacity() const { return m_Content.rOpacity; }
    uint32_t Colour() const { return m_Content.nColour; }
    CCanvas* Canvas() const { return m_pCanvas; }
    void SetCanvas(CCanvas* canvas) { m_pCanvas = canvas; }
    // The snapping switch and the shown opacity, as the aid's controls set them.
    void SetSnap(int32_t snap) { m_Content.fSnap = snap != 0; }
    // Opacity is kept to 0..1 (above 1 the lines' coverage would overflow).
    void SetOpacity(float opacity);
    // The colour, always opaque.
    void SetColour(uint32_t colour) { m_Content.nColour = colour | 0xFF000000u; }

    // Takes everything of another set of the same kind but its identifier
    // and canvas: 0, or 6 for a set of another kind.
    int Copy(const CDrawingAidSet& other);
    // Writes the set's group: 0 or the stream's first failing code.
    int Save(gCStream& stream) const;
    // Reads the set's group, the stream at its header: 0, 6 for a group of
    // another kind, 16 for a damaged group or 5 without memory. A failed read
    // leaves the set as it was; the stream is then somewhere in the group.
    int Load(gCStream& stream);

    // Adds a guide line at the position (direction 1 across, 0 down).
    void AddLine(int32_t direction, int32_t position);
    // The number of guide lines across (1) or down (0).
    int32_t LineCount(int32_t direction) const;
    // The positions of the guide lines across (1) or down (0), ascending.
    std::vector<int32_t> Lines(int32_t direction) const;
    // The guide lines of the direction become these.
    void SetLines(int32_t direction, const std::vector<int32_t>& positions);

    // A record of the aid's own beyond the common settings: its first n
    // bytes, false when there is no such record or it is shorter.
    bool GetRecord(uint32_t tag, void* out, size_t n) const;
    // Replaces the first record of the tag with the bytes, or adds one.
    void SetRecord(uint32_t tag, const void* data, size_t n);
    template <class T> T RecordOr(uint32_t tag, T fallback) const
    {
        T value{};
        return GetRecord(tag, &value, sizeof value) ? value : fallback;
    }
    template <class T> void SetRecordValue(uint32_t tag, const T& value) { SetRecord(tag, &value, sizeof value); }

    // The aid's own records, each a tag and its payload (a group's payload
    // is its children), in their order in the file.
    struct SRecord {
        uint32_t nTag = 0;
        std::vector<uint8_t> aPayload;
    };
    const std::vector<SRecord>& Records() const { return m_Content.aRecords; }
    void SetRecords(std::vector<SRecord> records) { m_Content.aRecords = std::move(records); }

private:
    // The tags of the records every kind has.
    struct STags {
        uint32_t nID, nName, nVisible, nOpacity, nColour, nSnap;
    };
    static const STags& TagsOf(EKind kind);
    // What a load replaces, kept whole so that a damaged group changes nothing.
    struct SContent {
        uint32_t nLoadedID = 0;
        bool fHasLoadedID = false;
        gCString sName;
        int32_t fVisible = 1;
        int32_t fSnap = 0;
        float rOpacity = 1.0f;
        uint32_t nColour = 0xFF000000;
        std::vector<SRecord> aRecords;
    };
    int ParseField(gCStream& stream, int nTag, long long nLength) override;

    EKind m_eKind;
    uint32_t m_nID = 0;
    SContent m_Content;
    CCanvas* m_pCanvas = nullptr;
};
