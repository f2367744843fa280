// A resource package file, dropped on the program, chosen to install or
// attached to a chat: the detector, the reader and the installation of
// everything it holds (into the target's own scratch data folder).
#include "FuzzSupport.h"
#include "PackageScratch.h"
#include "base/gCImageCodec.h"
#include "collections/CPV3PackageFile.h"
#include "formats/gCImageIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    gCImageCodec::Install(&gCImageIO::Codec());
    fuzz::FreshPackageFolders();
    fuzz::CInputStream input(data, size);
    int version = 0;
    (void)CPV3PackageFile::IsPackageFile(&input.Stream(), &version);
    fuzz::CInputFile file("package.pvpkg", data, size);
    CPV3PackageFile package;
    if (package.ReadPackageFile(gCFRef(fuzz::PathText(file.Path()))) != 0)
        return 0;
    for (const auto& group : package.Groups())
        (void)group->FormattedName();
    (void)package.Destinations();
    (void)package.InstallPackageFile(nullptr, 1);
    return 0;
}
