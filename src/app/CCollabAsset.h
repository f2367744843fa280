#pragma once
#include "base/gCMemFile.h"
#include "base/gCString.h"
#include <cstdint>

class CImage;

// One asset handed to the collaboration manager to send to a chat contact
// (backbone data 0xFF001287 with the asset's address): who gets it, its
// kind and display name, its data and a preview (not owned).
struct CCollabAsset {
    static constexpr uint32_t kColour = 0x636F6C72; // 'colr'

    // The display name of a kind; empty for a kind without one.
    static gCString GetAssetNameFromType(uint32_t kind);

    int32_t m_nContactID = 0;
    uint32_t m_nType = 0;
    gCString m_sName;
    int32_t m_nPreviewWidth = 0;
    int32_t m_nPreviewHeight = 0;
    gCMemFile m_cData;
    const CImage* m_pPreview = nullptr;
};
