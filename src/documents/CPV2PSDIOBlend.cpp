// Layer blend modes and the PSD blend keys they are read from and written as.
#include "documents/CPV2PSDIO.h"

namespace {

constexpr uint32_t Key(const char (&k)[5])
{
    return uint32_t(uint8_t(k[0])) << 24 | uint32_t(uint8_t(k[1])) << 16 | uint32_t(uint8_t(k[2])) << 8 |
           uint32_t(uint8_t(k[3]));
}

// The key of each blend mode, by mode number. Multiply, screen and linear
// burn have two modes each: the system's own forms (25, 23, 24) are the ones
// read, and watercolour has no key of its own.
constexpr uint32_t kKeys[] = {
    Key("norm"), Key("dark"), Key("lite"), Key("hue "), Key("sat "), Key("colr"), Key("lum "),
    Key("mul "), Key("scrn"), Key("diss"), Key("over"), Key("hLit"), Key("sLit"), Key("diff"),
    Key("smud"), Key("div "), Key("idiv"), Key("lbrn"), Key("lddg"), Key("vLit"), Key("lLit"),
    Key("pLit"), Key("hMix"), Key("scrn"), Key("lbrn"), Key("mul "), Key("pass"), Key("norm"),
};
constexpr int32_t kModes = int32_t(sizeof kKeys / sizeof kKeys[0]);

bool IsReadMode(int32_t nMode) { return nMode != 7 && nMode != 8 && nMode != 17 && nMode != 27; }

} // namespace

int32_t CPV2PSDIO::BlendModeOfKey(uint32_t nKey)
{
    for (int32_t nMode = 0; nMode < kModes; ++nMode)
        if (kKeys[nMode] == nKey && IsReadMode(nMode))
            return nMode;
    return 0;
}

uint32_t CPV2PSDIO::KeyOfBlendMode(int32_t nMode)
{
    return nMode >= 1 && nMode <= 26 ? kKeys[nMode] : kKeys[0];
}
