#pragma once
#include "base/CPixel.h"
#include "base/gCString.h"
#include <cstdint>

// The text properties that the text tool and text layers exchange by
// pointer: the defaults new text takes, and what a text layer reports of
// its selected text.
struct CCurrentTextProperties {
    // The backbone data ids of the single properties, and of the whole record.
    enum EDataID : int {
        kIdBold = int(0xff0010f1),
        kIdUnderline = int(0xff0010f2),
        kIdItalic = int(0xff0010f3),
        kIdSize = int(0xff0010f4),
        kIdColour = int(0xff0010f5),
        kIdOpacity = int(0xff0010f6),
        kIdFont = int(0xff0010f7),
        kIdAlignment = int(0xff0010f8),
        // A whole record that the receiver takes as it stands.
        kIdRecord = int(0xff0010f9),
        // A text layer reports its properties (set) or asks for the defaults (get).
        kIdReport = int(0xff0010fa),
    };
    // Families on this desktop have no numeric ids: every font carries this.
    static constexpr int64_t kNoFontID = -1;

    int32_t m_fBold = 0;
    int32_t m_fItalic = 0;
    int32_t m_fUnderline = 0;
    float m_rSize = 0;
    gCString m_sFontName;
    int64_t m_nFontID = kNoFontID;
    CPixel m_pxColour{0};
    uint8_t m_nOpacity = 0;
    int32_t m_nAlignment = 0;
};

// A font as the font list holds it and backbone data 0xff0010f7 carries it.
struct STextFont {
    gCString m_sName;
    int64_t m_nID = CCurrentTextProperties::kNoFontID;
};
