#pragma once
#include "app/CBackboneParts.h"
#include "base/gCFolderRef.h"
#include "cells/CPluginFilterTargetImageData.h"
#include "filters/CPSFilterPluginDLL.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CPV3PersistencyManager;
class gCStream;
struct CPluginFilterTargetInfo;

// One of the extra plug-in folders, asked for by its index.
struct CPluginFolderInfo {
    int32_t nIndex = 0;
    gCFolderRef folder;
};

// A request to apply a filter: the layer, the filter (-1: the one applied
// last) and whether the painting has a selection.
struct CPluginFilterStartInfo {
    int64_t nLayerIndex = 0;
    int32_t nFilterID = -1;
    int32_t fSelectionPresent = 0;
};

// The filter plug-in host: the plug-in files found in the plug-in folders
// (the application's, the user's and the extra folders the user lists,
// kept in the preferences), their filters by category, and applying one to
// the active layer. Answers the menus through the backbone.
class CPSFilterPluginManager : public CBackboneModule {
public:
    enum EData : int {
        kDataFolderCount = int(0xFF0010E1),  // get: int32
        kDataFolderAt = int(0xFF0010E2),     // get: CPluginFolderInfo
        kDataAddFolder = int(0xFF0010E3),    // set: gCFolderRef
        kDataRemoveFolder = int(0xFF0010E4), // set: the value is the index, -1 for every folder
        kDataScan = int(0xFF0010E5),         // set: scans the folders
        kDataCategoryCount = int(0xFF0010E6), // get: int32
        kDataCategoryAt = int(0xFF0010E7),   // get: SFilterCategoryAt
        kDataFilterAt = int(0xFF0010E8),     // get: SFilterAt
        kDataApply = int(0xFF0010E9),        // get: the last id into a CPluginFilterStartInfo or an int32; set: applies
    };
    static constexpr uint32_t kPrefFolders = 0xFF003F8Fu;
    // More folders than anyone lists: a block that claims more is damaged.
    static constexpr int32_t kMaxFolders = 4096;
    // Subfolders below a plug-in folder that are looked into.
    static constexpr int kMaxDepth = 9;
    // The splash line and progress title of the scan.
    static constexpr uint32_t kStrScanning = 3000000206u;

    CPSFilterPluginManager();
    ~CPSFilterPluginManager() override;

    int ProcessData(int id, const void* data, int64_t value, int set) override;
    using gCCmdTarget::ProcessData;

    const std::vector<gCFolderRef>& Folders() const { return m_aFolders; }
    // The folders become these paths (the list read at start).
    void SetFolders(const std::vector<gCString>& paths);
    // The application's and the user's plug-in folders.
    void SetPluginFolders(const gCString& application, const gCString& user);
    // The preferences block: an int32 count, then each folder's path as
    // UTF-16 units ending in a 0 unit (little-endian). The paths it holds;
    // none without the block.
    static std::vector<gCString> ReadPersistencyData(CPV3PersistencyManager& prefs);
    int WritePersistencyData(gCStream& records) const;
    // The paths of a block, trimmed of blanks at both ends; a damaged
    // block gives the paths read before the damage and kErrFileReadWrite.
    static int ParseFolderBlock(const uint8_t* bytes, size_t size, std::vector<gCString>& paths);

    // The start-up scan, once the interface is there, told on the splash;
    // nothing without an interface. Always 0: a failed scan is tried again
    // when the menus ask.
    int SetupManager();
    // Registers the filters of every plug-in file not yet registered; 0 or
    // the first failure other than a skipped file.
    int ScanDirectories();
    // One file found in the folder: 0 when a filter was registered, 2 when
    // the file is skipped.
    int AddDLLFile(const gCString& path, const gCString& folder);
    // The incompatible filters named by the list's bytes are marked.
    void MarkIncompatible(const uint8_t* bytes, size_t size);
    // 0; 6 when no filter has the id; 1 when the run failed inside.
    int ApplyFilter(CPluginFilterStartInfo& start, int repeat);

    CPSFilter* FilterByID(int32_t id) const;
    CPSFilterPluginDLL* DLL(int32_t index) const;
    const std::vector<std::unique_ptr<CPSFilterCategory>>& Categories() const { return m_aCategories; }
    int32_t LastFilterID() const { return m_nLastFilterID; }
    bool Scanned() const { return m_fScanned != 0; }

    CPSFilterImageBuffer& InputBuffer() { return m_InputBuffer; }
    CPSFilterImageBuffer& MaskBuffer() { return m_MaskBuffer; }

private:
    template <typename T> static T* Record(const void* data, int64_t size);
    int AnswerFilterData(int id, const void* data, int64_t size, int set);
    int ScanIfNeeded();
    int Apply(const void* data);
    void ScanFolder(const gCString& folder, std::vector<gCString>& files, int depth) const;
    int RegisterEntry(std::unique_ptr<CPSFilter> filter, const gCString& category);

    std::vector<std::unique_ptr<CPSFilterPluginDLL>> m_aDLLs;
    std::vector<std::unique_ptr<CPSFilterCategory>> m_aCategories;
    std::vector<gCFolderRef> m_aFolders;
    gCString m_sApplicationFolder;
    gCString m_sUserFolder;
    int32_t m_fScanned = 0;
    int32_t m_nLastFilterID = -1;
    CPSFilterImageBuffer m_InputBuffer;
    CPSFilterImageBuffer m_MaskBuffer;
};
