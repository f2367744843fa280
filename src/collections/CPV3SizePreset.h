#pragma once
#include <cstdint>

#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "framework/gCCmdTarget.h"

class gCFile;
class gCFRef;
class gCStream;

// A saved canvas size: width and height in the preset's unit, the unit
// (0 pixels, 1 inches, 2 millimetres, 3 centimetres), the resolution in
// pixels per inch and the size entry's sizing type. It owns the size preset
// file: a header line (the application's header text and the version "2",
// UTF-16 with CR LF) followed by tagged blocks in any order.
class CPV3SizePreset : public gCCmdTarget {
public:
    enum ETag : uint32_t { kTagWidth = 0xFF003401u, kTagHeight = 0xFF003402u, kTagResolution = 0xFF003101u,
                           kTagUnits = 0xFF003400u, kTagSizingType = 0xFF003404u };
    static constexpr uint32_t kStrHeader = 267u, kStrNotSaved = 3000000244u, kLocation = 0xFF00410Bu;
    static constexpr int32_t kFormatVersion = 2;
    // No size preset file is larger.
    static constexpr int64_t kMaxFileBytes = 1 << 20;

    // Reads the file (asking for one when the reference is not valid) into
    // the members: 0; the opening or reading error; 6 for another header;
    // 17 for a block whose length is below 1 or runs past the file, or that
    // is too short for its value. The name is the file's, without suffix.
    int ReadPreset(gCFRef* ref);
    int ReadPreset(gCStream& stream);
    // Writes the members (asking for a file without a reference); the file
    // is replaced only once it is whole. 0, or the failure, which the user
    // has been shown; a cancelled choice is 0 and silent.
    int WritePreset(gCFRef* ref);
    int WritePreset(gCStream& stream) const;
    // 1 when width, height, resolution and units are all set.
    int Valid() const;
    // 1 when the stream's first line starts with the header text (then
    // rewound); else 0 and the stream stays after the line.
    static int IsSizePreset(gCFile* file);
    // The size in whole pixels.
    gCPoint SizeInPixels() const;

    float m_rWidth = -1;
    float m_rHeight = -1;
    float m_rResolution = -1;
    int32_t m_nUnits = -1;
    gCString m_Name;
    int32_t m_nSizingType = 1;

private:
    int ReadBlock(gCStream& stream, uint32_t tag, int64_t length);
};
