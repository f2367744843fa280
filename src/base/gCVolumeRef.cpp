#include "base/gCVolumeRef.h"

#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFolderRef.h"

gCVolumeRef& gCVolumeRef::operator=(const gCVolumeRef& other)
{
    if (this != &other) {
        m_strVolume = other.m_strVolume;
        m_nVolRefNum = other.m_nVolRefNum;
    }
    return *this;
}

void gCVolumeRef::SetReference(const gCString& text)
{
    gCString blanks;
    blanks = u"\t \n\r";
    m_strVolume = text;
    m_strVolume.Trim(blanks);
    m_fSet = 1;
}

gCString gCVolumeRef::MountFolder() const
{
    gCString folder = m_strVolume;
    folder.TrimRight(':');
    return folder;
}

gCFRef* gCVolumeRef::GetFileRef(const gCString& name) const
{
    gCFRef* pFile = new gCFRef();
    if (gCheckRelativeName(name) == kErrNone)
        pFile->SetFileReference(gJoinRootAndRelative(MountFolder(), name));
    return pFile;
}

gCFolderRef* gCVolumeRef::GetChildFolder(const gCString& name) const
{
    if (gCheckRelativeName(name) != kErrNone)
        return nullptr;
    gCFolderRef* pFolder = new gCFolderRef();
    pFolder->SetFolderReference(gJoinRootAndRelative(MountFolder(), name));
    return pFolder;
}
