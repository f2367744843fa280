#pragma once
#include "app/CColourHi.h"
#include "base/gCBaseObject.h"
#include "base/gCMemFile.h"
#include "base/gCString.h"
#include <cstdint>
#include <memory>

class CImage;
class gCStream;

// What one pen remembers: the tool, its settings and the colour that were in
// use with it, its name and an optional image.
class CStylusState : public gCBaseObject {
public:
    // The records of a stylus settings block.
    enum ETag : int32_t {
        kTagSettings = int32_t(0xFF004501),
        kTagState = int32_t(0xFF004502),
        kTagIdentity = 1,
        kTagRemember = 2,
        kTagToolType = 3,
        kTagToolData = 4,
        kTagHLS = 5,
        kTagLocked = 6,
        kTagStylusName = 7,
        kTagPresetName = 8,
        kTagImage = 9,
        kTagMetallic = 10,
    };
    // The names of the pen kinds.
    static constexpr uint32_t kKindNames[4] = {3000000782u, 3000000783u, 3000000784u, 3000000785u};

    CStylusState();
    ~CStylusState();
    CStylusState(const CStylusState&) = delete;
    CStylusState& operator=(const CStylusState&) = delete;

    // Writes the state's records (6 without a stream).
    int PersistStylusState(gCStream* pStream);
    // Reads records until the stream's end, skipping unknown tags.
    int InitialiseFromStream(gCStream* pStream);
    // The string id of the pen kind (identity & 0xF06).
    uint32_t GetStylusTypeNameID() const;
    gCString GetStylusTypeName() const;
    // A record whose payload is the whole of a memory stream.
    static int WriteStreamRecord(gCStream& stream, int32_t tag, gCMemFile& payload);
    // Empties the tool data to a fresh 2048-byte buffer.
    void ResetToolData();

    uint64_t m_nStylusID = 0;
    int32_t m_fRememberSettings = 1;
    int32_t m_nToolType = 0;
    gCMemFile m_cToolData;
    CColourHi m_cColour;
    int32_t m_fLocked = 0;
    gCString m_sStylusName;
    gCString m_sPresetName;
    std::unique_ptr<CImage> m_pImage;

private:
    int ReadRecord(gCStream& stream, int32_t tag, long long length);
    int ReadImage(gCStream& stream, long long length);
};
