#pragma once
#include "base/gCBaseObject.h"
#include "base/gCFolderRef.h"
#include <cstdint>
#include <memory>

class gCStream;

// The folder the user last chose for one file-location id.
class CPV3FileLocation : public gCBaseObject {
public:
    CPV3FileLocation() = default;
    CPV3FileLocation(const gCFolderRef* pFolder, int32_t id);

    // Keeps a copy of the folder: kErrNone, kErrBadParam for null, kErrOutOfMemory.
    int SetFolderRef(const gCFolderRef* pFolder);
    const gCFolderRef* FolderRef() const { return m_pFolder.get(); }
    int32_t ID() const { return m_nID; }
    void SetID(int32_t id) { m_nID = id; }

    // Child records: tag 0 the id, tag 1 the folder's text.
    int WritePersistencyData(gCStream& stream) const;
    // One record's payload (the stream holds exactly it): 0 or the read's code.
    int ReadPersistencyData(gCStream& stream);

private:
    int32_t m_nID = -1;
    std::unique_ptr<gCFolderRef> m_pFolder;
};

// The file type last chosen in a save dialog for one file-location id.
class CPV3FileExportType : public gCBaseObject {
public:
    CPV3FileExportType() = default;
    CPV3FileExportType(int32_t id, int32_t type) : m_nID(id), m_nFileType(type) {}

    int32_t ID() const { return m_nID; }
    int32_t FileType() const { return m_nFileType; }
    void SetFileType(int32_t type) { m_nFileType = type; }

    int WritePersistencyData(gCStream& stream) const;
    int ReadPersistencyData(gCStream& stream);

private:
    int32_t m_nID = -1;
    int32_t m_nFileType = -1;
};
