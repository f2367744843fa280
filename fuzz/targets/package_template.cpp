// A package template the user opens in the package creator (made by anyone:
// it names files by their full paths): its version and its blocks read
// into a creator.
#include "FuzzSupport.h"
#include "base/gCImageCodec.h"
#include "collections/CPV3PackageCreator.h"
#include "formats/gCImageIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    fuzz::FreshDesktop();
    gCImageCodec::Install(&gCImageIO::Codec());
    fuzz::CInputStream input(data, size);
    int error = 0;
    (void)CPV3PackageCreator::TemplateVersion(&input.Stream(), &error);
    CPV3PackageCreator creator;
    (void)creator.ReadTemplate(input.Stream(), gCFRef(fuzz::PathText("/fuzzed.pvpt")));
    gCMemFile written;
    (void)creator.WriteTemplate(written);
    return 0;
}
