/*
 * Gives paths their defaults: creation is refused, any reference text accepted.
 */
#include "base/gCBasePath.h"

#include "base/ErrorCodes.h"

int gCBasePath::Create()
{
    return kErrNotImplemented;
}

int gCBasePath::SetReference(gCString text)
{
    m_strReference = text;
    return kErrNone;
}
