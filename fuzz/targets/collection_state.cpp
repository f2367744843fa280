// A resource collection's block from the preferences: favourites, the last
// category and the last item, each a record holding one path.
#include "FuzzSupport.h"
#include "base/gCFolderRef.h"
#include "collections/CPV3ResourceCollection.h"

namespace {

int AcceptAll(gCFile*, gCFRef*)
{
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    fuzz::CInputStream input(data, size);
    gCCmdTarget owner;
    gCFolderRef root(fuzz::PathText(fuzz::ScratchFolder()));
    CPV3ResourceCollection collection;
    collection.SetValidityProc(&AcceptAll);
    (void)collection.SetupCollection(0, &owner, &root, &root, 0, -1);
    (void)collection.ReadPersistencyBlock(input.Stream());
    gCMemFile out;
    (void)collection.WritePersistencyData(&out);
    return 0;
}
