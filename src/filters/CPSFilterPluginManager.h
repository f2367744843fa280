#pragma once
#include "app/CBackboneParts.h"
#include "base/gCFolderRef.h"
#include <cstddef>
#include <cstdint>
#include <vector>

class CPV3PersistencyManager;
class gCStream;

// One of the extra plug-in folders, asked for by its index.
struct CPluginFolderInfo {
    int32_t nIndex = 0;
    gCFolderRef folder;
};

// The filter plug-in host as far as its folders go: the extra folders the
// user lists for plug-ins, answered and edited through the backbone, and
// kept in the preferences. The list is used from the next scan, at start.
class CPSFilterPluginManager : public CBackboneModule {
public:
    enum EData : int {
        kDataFolderCount = int(0xFF0010E1),  // get: int32
        kDataFolderAt = int(0xFF0010E2),     // get: CPluginFolderInfo
        kDataAddFolder = int(0xFF0010E3),    // set: gCFolderRef
        kDataRemoveFolder = int(0xFF0010E4), // set: the value is the index, -1 for every folder
    };
    static constexpr uint32_t kPrefFolders = 0xFF003F8Fu;
    // More folders than anyone lists: a block that claims more is damaged.
    static constexpr int32_t kMaxFolders = 4096;

    int ProcessData(int id, const void* data, int64_t value, int set) override;
    using gCCmdTarget::ProcessData;

    const std::vector<gCFolderRef>& Folders() const { return m_aFolders; }
    // The folders become these paths (the list read at start).
    void SetFolders(const std::vector<gCString>& paths);
    // The preferences block: an int32 count, then each folder's path as
    // UTF-16 units ending in a 0 unit (little-endian). The paths it holds;
    // none without the block.
    static std::vector<gCString> ReadPersistencyData(CPV3PersistencyManager& prefs);
    int WritePersistencyData(gCStream& records) const;
    // The paths of a block, trimmed of blanks at both ends; a damaged
    // block gives the paths read before the damage and kErrFileReadWrite.
    static int ParseFolderBlock(const uint8_t* bytes, size_t size, std::vector<gCString>& paths);

private:
    std::vector<gCFolderRef> m_aFolders;
};
