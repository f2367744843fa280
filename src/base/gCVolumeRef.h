#pragma once
#include <cstdint>

#include "base/gCBaseObject.h"
#include "base/gCString.h"

class gCFRef;
class gCFolderRef;

// A mounted volume. Its text is the mount folder followed by ":" ("/:",
// "/media/usb:"); its number is the volume's index in the list of mounts,
// counted from 0. Objects returned by pointer are made with new and deleted
// by the caller.
class gCVolumeRef : public gCBaseObject {
public:
    gCVolumeRef() = default;
    explicit gCVolumeRef(const gCString& text) { SetReference(text); }
    virtual ~gCVolumeRef() = default;
    // Copies the text and the number, not the set flag.
    gCVolumeRef& operator=(const gCVolumeRef& other);

    // Stores the text with blanks (TAB, SPACE, LF, CR) trimmed from its ends.
    void SetReference(const gCString& text);
    gCString Reference() const { return m_strVolume; }
    int IsSet() const { return m_fSet; }
    int16_t VolumeRefNum() const { return m_nVolRefNum; }
    void SetVolumeRefNum(int16_t nNumber) { m_nVolRefNum = nNumber; }

    // A file or folder below the volume's mount folder; the name is checked
    // as for folders. An invalid file reference or null when refused.
    gCFRef* GetFileRef(const gCString& name) const;
    gCFolderRef* GetChildFolder(const gCString& name) const;

    // Whether the volume copies files itself: never on Linux.
    static int VolSupportsCopy(int) { return 0; }

private:
    gCString MountFolder() const;

    int32_t m_fSet = 0;
    gCString m_strSpare;
    gCString m_strVolume;
    int16_t m_nVolRefNum = 0;
};
