#include "formats/gCImageIO.h"

#include "base/ErrorCodes.h"
#include "base/gCFTypeList.h"
#include "base/gCString.h"
#include "formats/PngCodec.h"
#include "platform/PlatformImageTypes.h"
#include "raster/CImageBase.h"

const gCImageIO::CParamsForWriteImage gCImageIO::m_sDefaultSaveParams{};

namespace {

// Whether the cleaned format name is one the platform's type lists offer for writing.
bool IsKnownWriteFormat(const gCString& cleanName)
{
    for (const platform::ImageType& type : platform::WritableImageTypes()) {
        gCString extension;
        extension.CopyStringUtf8(type.extension);
        if (extension == cleanName)
            return true;
    }
    return false;
}

} // namespace

int gCImageIO::ReadImage(gCStream& stream, CImage& image, CParamsForReadImage*)
{
    return PngCodec::Read(stream, image);
}

int gCImageIO::ReadImage(gCStream& stream, CImage8& image, CParamsForReadImage*)
{
    return PngCodec::Read(stream, image);
}

int gCImageIO::WriteImage(gCStream& stream, CImageBase* pImage, const gCString& formatName,
                          const CParamsForWriteImage&)
{
    if (!pImage || pImage->IsCompressed())
        return kErrBadParam;
    gCString cleanName(formatName);
    gCFTypeList::CleanFormatName(cleanName);
    gCString png;
    png.CopyStringUtf8("png");
    if (cleanName == png)
        return PngCodec::Write(stream, *pImage);
    return IsKnownWriteFormat(cleanName) ? kErrNotImplemented : kErrBadParam;
}
