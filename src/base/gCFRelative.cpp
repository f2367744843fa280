/*
 * Keeps a path relative to a selected root and resolves it to an absolute text on demand. The
 * constructor and SetFileReference both store through SetReference, which turns the separators and
 * checks the text before it replaces the old one.
 */
#include "base/gCFRelative.h"

#include "base/ErrorCodes.h"
#include "platform/PlatformFiles.h"

gCFRelative::gCFRelative(gCString text, int nRoot)
    : gCFPath(gCString(), ePathFile, kUnknownType, kUnknownType), m_nRoot(nRoot)
{
    m_ePathType = ePathRelative;
    // A refused text leaves the reference empty, as the base constructor made it.
    SetReference(text);
}

gCFRelative& gCFRelative::operator=(const gCFRelative& other)
{
    if (this != &other) {
        m_ePathType = other.m_ePathType;
        m_strReference = other.m_strReference;
        m_nFileType = other.m_nFileType;
        m_nCreator = other.m_nCreator;
        m_nRoot = other.m_nRoot;
    }
    return *this;
}

int gCFRelative::Exists() const
{
    const gCString text = Reference();
    return !text.IsEmpty() && platform::PathExists(text.Utf8()) ? 1 : 0;
}

void gCFRelative::Invalidate()
{
    m_nRoot = 0;
    gCFPath::Invalidate();
}

int gCFRelative::SetReference(gCString text)
{
    gToSlashes(text);
    if (gCheckRelativeName(text) != kErrNone)
        return kErrBadParam;
    m_strReference = text;
    return kErrNone;
}

int gCFRelative::SetFileReference(gCString text)
{
    gCString below;
    if (gTextBelowRoot(text, gRootText(m_nRoot), below) != kErrNone)
        return kErrBadParam;
    return SetReference(below);
}

gCString gCFRelative::Reference() const
{
    // An empty text stays empty here instead of being joined to the root, so Exists answers 0.
    if (m_strReference.IsEmpty())
        return gCString();
    return gJoinRootAndRelative(gRootText(m_nRoot), m_strReference);
}
