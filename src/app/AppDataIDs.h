#pragma once
#include <cstdint>

// The backbone data ids and preferences records that the application
// object sends and reads.
enum EAppDataID : uint32_t {
    kDataStartFirstPainting = 0xFF000002, // set: CProjectInfo
    kDataActiveInfo = 0xFF000005,        // get: CProjectInfo* of the active painting, null for none
    kDataScratchFolder = 0xFF0011AE,
    kDataKeptGenerations = 0xFF0011C8,
    kDataDocumentCount = 0xFF001210,     // get: int32
    kDataActivateDocument = 0xFF001214,  // set: int32 document id
    kDataActiveDocument = 0xFF001216,    // get: int32 document id, 0 for none
    kDataDocumentAt = 0xFF001217,        // get: SDocumentAtIndex
    kDataCloseActiveDocument = 0xFF001219,
    kDataAnyUnsaved = 0xFF00121C,        // get: int32 flag
    kDataModifiedFlag = 0xFF00000E,      // set: int32 flag of the active document
};

// The answer to kDataDocumentAt: the caller fills the index.
struct SDocumentAtIndex {
    int32_t nIndex = 0;
    int32_t nID = 0;
    int32_t fModified = 0;
};

enum EAppPrefsRecord : uint32_t {
    kPrefFullScreen = 0xFF003021,
    kPrefWindowSize = 0xFF003F86,
    kPrefWindowPosition = 0xFF003F87,
    kPrefExportQuality = 0xFF003F98,
    kPrefHighResDisplay = 0xFF003F9E,
    kPrefMultiThreading = 0xFF004200,
    kPrefScratchFolder = 0xFF004201,
    kPrefKeptGenerations = 0xFF004202,
    kPrefStylusSettings = 0xFF004501,  // the per-pen states
};
