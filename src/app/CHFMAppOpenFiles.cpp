// Files named on the command line or dropped on the program: the painting
// files among them open as documents.
#include "app/CHFMApp.h"
#include "app/ZER3AVAzoride.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "formats/gCPVPtgIO.h"
#include "formats/gCPsdIO.h"

namespace {

bool IsPaintingFile(const gCString& path)
{
    gCFile file;
    if (!ZER3AVAzoride::IsOpenablePainting(path) || file.Open(path, kOpenReadOnly) != kErrNone)
        return false;
    // Layered PSD files open as paintings too.
    return gCPVPtgIO::TypeOf(file) == 1 || gCPsdIO::TypeOf(file) == 1;
}

} // namespace

int CHFMApp::HandleDropFiles(gCArray<gCString>& files, int)
{
    for (int i = 0; i < files.GetSize(); ++i)
        if (IsPaintingFile(files[i]))
            ZER3AVAzoride::OpenPaintingFile(gCFRef(files[i]));
    return kErrNone;
}
