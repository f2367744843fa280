#pragma once
#include "app/CPV3FileLocation.h"
#include "base/gCArray.h"
#include "base/gCFTypeList.h"
#include "base/gCString.h"
#include "framework/gCCmdTarget.h"
#include <cstdint>

class gCFRef;
class gCFolderRef;
class gCStream;
class CPV3PersistencyManager;

// Every kind of file the user opens, saves or keeps in a library has a
// file-location id (0xFF004101 to 0xFF004121). This table turns an id into
// the folder a dialog starts in, the default file name, the types offered,
// and the user's and the application's library folders for it, and it
// remembers the folder and the save type the user last chose for each id.
class CPV3FileLocationManager : public gCCmdTarget {
public:
    static constexpr uint32_t kFirstID = 0xFF004101;
    static constexpr uint32_t kLastID = 0xFF004121;
    // The preferences record of the remembered folders and types.
    static constexpr uint32_t kRecordID = 0xFF004100;
    // The data id on which the preferences writer hands out its stream.
    static constexpr uint32_t kWritePreferences = 0xFF001118;

    CPV3FileLocationManager() = default;
    ~CPV3FileLocationManager() override;
    CPV3FileLocationManager(const CPV3FileLocationManager&) = delete;
    CPV3FileLocationManager& operator=(const CPV3FileLocationManager&) = delete;

    // The running application's manager, or null before it is made (and in
    // programs that are not the painting application).
    static CPV3FileLocationManager* Current();

    // Fills the system's own file types and reads the remembered record
    // from the preferences (none when pPrefs is null): 0 or kErrCreateObject.
    int SetupManager(CPV3PersistencyManager* pPrefs);

    // The open (fOpen 1) or save dialog for the id, starting in the
    // remembered folder (unless fFresh) or the default one: 0 when the user
    // chose a file, which pRef then names; else the code.
    int GetFileReferenceForID(uint32_t id, int fOpen, gCFRef* pRef, gCString name, int fFresh);
    // The name inside the remembered folder (unless fFresh) or the default
    // folder: 0, or kErrCreateObject when neither exists or pRef is null.
    int GetFileLocation(uint32_t id, const gCString& name, gCFRef* pRef, int fFresh);
    int StoreFileLocation(uint32_t id, const gCFRef* pFile);
    int LocationIndexByID(uint32_t id) const;
    int GetDefaultFolderForID(uint32_t id, gCFolderRef* pFolder) const;
    gCString GetDefaultNameForID(uint32_t id) const;
    int SetupTypeListForID(uint32_t id, gCFTypeList* pList, int fOpen) const;
    // The save dialog for the id's file types, proposing the reference,
    // which names the file chosen: 0, 2 when cancelled, or the failure.
    int ChooseSaveReference(uint32_t id, gCFRef* pRef) const;
    int SetTypeListDefaultType(uint32_t id, gCFTypeList* pList) const;
    void SetFileTypeForID(uint32_t id, int32_t type);
    const CPV3FileExportType* ExportTypeForID(uint32_t id) const;
    int BrowseUserFolderForID(uint32_t id);

    static int GetUserFolderForID(uint32_t id, gCFolderRef* pFolder, int fCreate);
    static int GetAppFolderForID(uint32_t id, gCFolderRef* pFolder, int fCreate);
    // The user's own data folder and preferences folder of the program,
    // made when missing: 0, kErrBadParam for null, kErrCreateObject.
    static int GetPictovaAppDataFolder(gCFolderRef* pFolder);
    static int GetPictovaPrefsFolder(gCFolderRef* pFolder);
    static gCString AppNameForFileLocations();
    static gCString FolderNameForAssetType(uint32_t id);

    // On kWritePreferences writes the record into the stream; always 0.
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    int WritePersistencyData(gCStream* pStream) const;
    int ReadPersistencyData(CPV3PersistencyManager* pPrefs);
    // The payload of the stored record: its children appended to the lists.
    int ReadStoredRecord(gCStream& stream);

    int LocationCount() const { return m_aLocations.GetSize(); }
    const CPV3FileLocation* LocationAt(int i) const { return m_aLocations[i]; }

private:
    void SetupCustomTypes();
    void AddCustomSlot(gCFTypeList& list, int nCustomID) const;

    gCArray<CPV3FileLocation*> m_aLocations;     // owned
    gCArray<gCFTypeList::sCustomFileType> m_aCustomTypes;
    gCArray<CPV3FileExportType*> m_aExportTypes; // owned
};
