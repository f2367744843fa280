// Opening a file stream from the path classes.
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFRelative.h"
#include "base/gCFile.h"

int gCFile::Open(gCFRef* pRef, EFileOpenMode nMode)
{
    return pRef && pRef->IsValid() ? Open(pRef->FileReference(), nMode) : kErrBadParam;
}

int gCFile::Open(gCFRelative* pRef, EFileOpenMode nMode)
{
    return pRef && pRef->IsValid() ? Open(pRef->FileReference(), nMode) : kErrBadParam;
}
