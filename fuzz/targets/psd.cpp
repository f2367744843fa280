// PSD files as the container reader reads them into both depths, and the
// same bytes as the data of a 'TySh' and a 'tySh' type tool block.
#include "FuzzSupport.h"
#include "formats/gCPsdIO.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    gCMemFile& stream = input.Stream();
    gCPsdIO reader;
    CImage image;
    reader.ReadImage(stream, &image);
    CImage8 grey;
    if (stream.Rewind() == 0)
        reader.ReadImage(stream, &grey);
    for (unsigned int nKey : {0x54795368u, 0x74795368u}) {
        gCPsdIO::CLayerRecord record;
        if (stream.Rewind() == 0)
            gCPsdIO::ReadTextLayerInfo(stream, record, nKey);
    }
    return 0;
}
