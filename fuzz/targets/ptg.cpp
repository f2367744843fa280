// Painting files, as the preview reader reads them into both depths.
#include "FuzzSupport.h"
#include "formats/gCPVPtgIO.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    gCPVPtgIO reader;
    CImage image;
    if (reader.ReadImage(input.Stream(), &image) == 0 && input.Stream().Rewind() == 0) {
        CImage8 grey;
        reader.ReadImage(input.Stream(), &grey);
    }
    return 0;
}
