// Resource files (".trf"): the index built when a file is opened, then every
// record loaded by id as each kind of resource object loads it.
#include "FuzzSupport.h"
#include "framework/CAppMac.h"
#include "framework/CSound.h"
#include "framework/gCResourceIndex.h"
#include "raster/CGradient.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/gCImageList.h"

namespace {

void LoadEverything(int nID, gCFile& file, gCResourceIndex& index)
{
    CImage image;
    image.GetFromRes(nID, &file, &index, 1.0f);
    CImage8 grey;
    grey.GetFromRes(nID, &file, &index, 1.0f);
    CSound sound;
    sound.GetFromRes(nID, &file, &index);
    CGradient gradient(CPixel(0xFF000000), CPixel(0xFFFFFFFF));
    gradient.GetFromRes(nID, &file, &index);
    delete gCImageList::CreateFromRes(nID, &file, &index);
    delete gCImageList8::CreateFromRes(nID, &file, &index);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App(); // sounds take their samples' memory only within an application
    fuzz::FreshDesktop();
    fuzz::CInputFile input("resources.trf", data, size);
    gCResourceIndex index;
    index.SetupIndex(&input.File());
    for (int i = 0; i < index.GetCount() && i < 16; ++i)
        LoadEverything(index.GetEntry(i).m_nID, input.File(), index);
    if (index.GetCount() > 0) {
        CImage image;
        image.GetFromRes(index.GetEntry(0).m_strName, &input.File(), &index, 2.0f);
    }
    // Without an index the loaders walk the records from the file's position.
    gCResourceIndex none;
    LoadEverything(1, input.File(), none);
    return 0;
}
