/*
 * Saves and loads two small records, a file location and an export type, as tagged children: tag 0
 * holds the id, tag 1 the folder reference or the file type. Reading runs a CChildReader over the
 * whole stream, and its callback stores each child by tag. The order of the children therefore
 * does not matter, and a field without a child keeps its value.
 */
#include "app/CPV3FileLocation.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCStream.h"
#include <functional>
#include <new>

namespace {

// Reads the children of one stored object: tag 0 an int32, tag 1 handed on.
class CChildReader : public gCPersistencyUtils {
public:
    template <class F>
    explicit CChildReader(F onChild) : m_onChild(onChild) {}
    int ParseLoadBlock(gCStream& stream, int nTag, long long nLength) override {
        // After the first failed child the later ones are passed over while the parse goes on;
        // Read returns that error at the end, unless the load itself failed.
        if (!m_rc)
            m_rc = m_onChild(stream, nTag, nLength);
        return kErrNone;
    }
    int Read(gCStream& stream) {
        const int rc = LoadPersistencyData(stream, stream.Length());
        return rc ? rc : m_rc;
    }

private:
    std::function<int(gCStream&, int, long long)> m_onChild;
    int m_rc = 0;
};

} // namespace

CPV3FileLocation::CPV3FileLocation(const gCFolderRef* pFolder, int32_t id) : m_nID(id) {
    SetFolderRef(pFolder);
}

int CPV3FileLocation::SetFolderRef(const gCFolderRef* pFolder) {
    if (!pFolder)
        return kErrBadParam;
    // Copied before the old folder is let go, so a failed allocation leaves that one in place.
    auto* copy = new (std::nothrow) gCFolderRef(*pFolder);
    if (!copy)
        return kErrOutOfMemory;
    m_pFolder.reset(copy);
    return kErrNone;
}

int CPV3FileLocation::WritePersistencyData(gCStream& stream) const {
    if (int rc = gCPersistencyUtils::WritePersistencyData(&stream, 0, int(m_nID)))
        return rc;
    return gCPersistencyUtils::WritePersistencyData(&stream, 1, m_pFolder->Reference());
}

int CPV3FileLocation::ReadPersistencyData(gCStream& stream) {
    CChildReader reader([this](gCStream& s, int nTag, long long) {
        if (nTag == 0) {
            int id = -1;
            const int rc = s.ReadInt32(id);
            m_nID = id;
            return rc;
        }
        if (nTag != 1)
            return int(kErrNone);
        gCString text;
        if (int rc = s.ReadString(text))
            return rc;
        TrimBlanks(text);
        // A blank reference keeps the current folder and counts as success.
        if (text.IsEmpty())
            return int(kErrNone);
        gCFolderRef folder;
        folder.SetReference(text);
        return SetFolderRef(&folder);
    });
    return reader.Read(stream);
}

int CPV3FileExportType::WritePersistencyData(gCStream& stream) const {
    if (int rc = gCPersistencyUtils::WritePersistencyData(&stream, 0, int(m_nID)))
        return rc;
    return gCPersistencyUtils::WritePersistencyData(&stream, 1, int(m_nFileType));
}

int CPV3FileExportType::ReadPersistencyData(gCStream& stream) {
    CChildReader reader([this](gCStream& s, int nTag, long long) {
        int value = -1;
        if (nTag != 0 && nTag != 1)
            return int(kErrNone);
        // The field is assigned even when this read fails, and then gets -1 unless ReadInt32
        // changed the value.
        const int rc = s.ReadInt32(value);
        (nTag == 0 ? m_nID : m_nFileType) = value;
        return rc;
    });
    return reader.Read(stream);
}
