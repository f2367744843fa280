#include "widgets/ImageRecord.h"

#include "base/gCMemFile.h"
#include "base/gFourCC.h"
#include "widgets/CWidgetRecord.h"

namespace ImageRecord {

int Report(int code, const char16_t* text, int result)
{
    gCString detail;
    detail = text;
    ReportError(code, detail);
    return result;
}

int Parse(int code, gCMemFile* stream, CImageRecordHolder* holder, const char16_t* prefix)
{
    const uint32_t c = uint32_t(code);
    int rc = kErrNone;
    int32_t n = 0;
    switch (c) {
    case gFourCC("imag"): rc = CWidgetRecord::ReadString(stream, holder->m_strImage); break;
    case gFourCC("imls"): rc = CWidgetRecord::ReadString(stream, holder->m_strList); break;
    case gFourCC("imcm"):
    case gFourCC("imlx"):
    case gFourCC("imsh"):
    case gFourCC("stim"): rc = stream->ReadInt32(n); break;
    default: return kOtherChunk;
    }
    if (rc) {
        gCString text, stop;
        text = prefix;
        stop = u".";
        return CWidgetRecord::Fail(rc, text + CWidgetRecord::CodeText(c) + stop);
    }
    switch (c) {
    case gFourCC("imcm"): holder->m_fCompress = n == 1; break;
    case gFourCC("imlx"): holder->m_nListIndex = n; break;
    case gFourCC("imsh"): holder->m_fPooledImage = n == 1; break;
    case gFourCC("stim"): holder->m_fSizeToImage = n == 1; break;
    default: break;
    }
    return kErrNone;
}

} // namespace ImageRecord
