// Image files, as the image I/O module reads them into both depths.
#include "FuzzSupport.h"
#include "base/ErrorCodes.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    CImage image;
    gCImageIO::ReadImage(input.Stream(), image, nullptr);
    // Grey files decode into grey rows on a path of their own: damaged ones too.
    if (input.Stream().Rewind() == kErrNone) {
        CImage8 grey;
        gCImageIO::ReadImage(input.Stream(), grey, nullptr);
    }
    return 0;
}
