/*
 * Turns code page bytes into UTF-16 units with iconv, going through a small buffer and replacing
 * what does not convert.
 */
#include "platform/PlatformCodePages.h"

#include <iconv.h>
#include <string>

namespace platform {

namespace {

std::string IconvName(int codePage)
{
    switch (codePage) {
    case 932: return "CP932";
    case 936: return "GBK";
    case 949: return "UHC";
    case 950: return "BIG5";
    case 1361: return "JOHAB";
    case 10000: return "MACINTOSH";
    case 437: return "CP437";
    case 874: return "CP874";
    default:
        // 1251 becomes "CP1251"; an unlisted number such as 1259 is read as CP1252.
        if (codePage >= 1250 && codePage <= 1258)
            return "CP" + std::to_string(codePage);
        return "CP1252";
    }
}

iconv_t OpenDecoder(int codePage)
{
    iconv_t cd = iconv_open("UTF-16LE", IconvName(codePage).c_str());
    return cd != iconv_t(-1) ? cd : iconv_open("UTF-16LE", "CP1252");
}

} // namespace

bool IsDoubleByteCodePage(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361;
}

void DecodeCodePage(int codePage, const uint8_t* bytes, size_t count, std::vector<uint16_t>& out)
{
    iconv_t cd = OpenDecoder(codePage);
    if (cd == iconv_t(-1)) {
        // Without any decoder each byte still yields one '?'.
        out.insert(out.end(), count, uint16_t('?'));
        return;
    }
    std::string input(reinterpret_cast<const char*>(bytes), count);
    char* in = input.data();
    size_t inLeft = count;
    while (inLeft > 0) {
        char units[64];
        char* outPtr = units;
        size_t outLeft = sizeof(units);
        // A full buffer also returns -1, but with units written, so the loop just carries on. A
        // bad byte after good ones first ends a pass that delivers the good ones; the next pass
        // writes nothing and lands in the branch below.
        const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        for (char* p = units; p + 1 < outPtr; p += 2)
            out.push_back(uint16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8));
        if (r == size_t(-1) && outPtr == units) {
            // A byte that does not convert (or an incomplete sequence) stands as '?'.
            out.push_back(uint16_t('?'));
            ++in;
            --inLeft;
            // Resets the decoder's state, so that the skipped byte does not affect those after it.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
}

} // namespace platform
