#pragma once
#include "base/gCFRef.h"
#include "base/gCMemFile.h"
#include "base/gCString.h"
#include <cstdint>
#include <memory>

class CImage;
class gCStream;

// One asset of the chat: handed to the collaboration manager to send to a
// contact (backbone data 0xFF001287 with the asset's address), or held by
// a chat entry once sent or received. Who gets it, its kind and display
// name, its data or file, and a preview.
struct CCollabAsset {
    // The kinds, four characters as a number ('colr' is 0x636F6C72).
    static constexpr uint32_t kColour = 0x636F6C72, kDocumentPreview = 0x646F6370, kImage = 0x696D6765,
                              kGeneral = 0x67656E72, kNone = 0x6E6F6E65, kGrid = 0x67726964, kGuides = 0x67756964,
                              kPerspective = 0x70727370, kPackage = 0x706B6765, kReference = 0x72656672,
                              kSelection = 0x73656C63, kStickerSheet = 0x73746B73, kStencil = 0x73746E63,
                              kSymmetry = 0x73796D79, kTool = 0x746F6F6C, kTracing = 0x74726365;
    // The resource kinds, filed among the friend's resources when taken.
    static constexpr uint32_t kActions = 0x6163746E, kBrushBitmap = 0x62727368, kCanvasGrain = 0x6367726E,
                              kColourPicker = 0x6370636B, kCanvasPreset = 0x63707273, kCustomStencil = 0x6373746E,
                              kGradient = 0x67726164, kToolPreset = 0x70727374, kPattern = 0x7074726E;
    // 1 for a resource kind.
    static int IsResourceKind(uint32_t kind);
    // The contact an asset goes to: the given one, or for 0 the one chosen
    // in the friends list; 0 when there is none, after telling the user.
    static int32_t ChosenContact(uint32_t contact);

    // A new record takes the next asset id of the run (the first is 1).
    CCollabAsset();
    CCollabAsset(const CCollabAsset&) = delete;
    CCollabAsset& operator=(const CCollabAsset&) = delete;
    ~CCollabAsset();

    // The display name of a kind; empty for a kind without one.
    static gCString GetAssetNameFromType(uint32_t kind);
    // The kind's four characters, most significant byte first.
    static gCString KindText(uint32_t kind);

    // How a received asset of a kind is used once the user takes it, given
    // by the part of the program that owns the kind as it installs: the
    // asset's bytes (loaded, bounded), its file and the friend's session id.
    // 0 or the reader's code.
    using UseProc = int (*)(gCStream& bytes, const gCFRef& file, int32_t friendID);
    static void SetUser(uint32_t kind, UseProc use);
    // The user of the kind, or null.
    static UseProc User(uint32_t kind);

    // The preview to show: the one the record holds, else the one given.
    const CImage* Preview() const;
    // The record takes the preview over (none drops the one it holds).
    void HoldPreview(std::unique_ptr<CImage> preview);

    int32_t m_nAssetID = 0;
    uint32_t m_nTransferID = 0;
    int32_t m_fReceived = 0; // 1 when the asset came from the contact
    int32_t m_nContactID = 0;
    uint32_t m_nType = kNone;
    gCString m_sName;
    int32_t m_nPreviewWidth = 0;
    int32_t m_nPreviewHeight = 0;
    gCMemFile m_cData;
    gCFRef m_cFile; // where the asset's content lies; empty while none
    const CImage* m_pPreview = nullptr; // given by a sender; not owned

private:
    std::unique_ptr<CImage> m_pHeldPreview;
    static inline int32_t s_nAssetIDSeed = 0;
};
