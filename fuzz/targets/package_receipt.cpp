// A receipt of an installed package, read for the installed packages pane
// and for the names of an earlier install, and a receipts folder holding it
// searched for a package's id.
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "PackageScratch.h"
#include "base/gCImageCodec.h"
#include "collections/CPV3PackageFile.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    gCImageCodec::Install(&gCImageIO::Codec());
    fuzz::FreshPackageFolders();
    fuzz::CInputStream input(data, size);
    gCString name, author, comment;
    CImage preview;
    std::vector<gCString> entries;
    (void)CPV3PackageFile::GetReceiptFileContents(&input.Stream(), &name, nullptr, nullptr, nullptr, nullptr);
    (void)CPV3PackageFile::GetReceiptFileContents(&input.Stream(), &name, &author, &comment, &preview, &entries);
    CPV3PackageFile package;
    (void)package.ParseReceiptFile(&input.Stream());
    for (const gCString& path : package.ReceiptFilePaths())
        (void)package.GetReceiptNameForOriginalFile(path);
    // The receipt among others in the receipts folder.
    gCFRef receipt;
    if (package.GetReceiptForPackageFile(&receipt, fuzz::PathText("Fuzzed")) == 2 && receipt.IsValid()) {
        std::ofstream(receipt.FileReference().Utf8(), std::ios::binary)
            .write(reinterpret_cast<const char*>(data), std::streamsize(size));
        (void)package.GetReceiptForPackageFile(&receipt, gCString());
    }
    return 0;
}
