#pragma once
#include "gradients/CSwatchBoard.h"
#include "ui/CPV3UIBaseObject.h"
#include <cstdint>
#include <memory>
#include <vector>

class gCFRef;

class CPV4ToolboxObject;
class gCFile;
class gCStream;
class ZER3AVAzoride;

// The objects of one type, in the user's order; it owns them.
class CPV4ToolboxObjectHolder {
public:
    explicit CPV4ToolboxObjectHolder(int32_t type) : m_nType(type) {}
    ~CPV4ToolboxObjectHolder();
    CPV4ToolboxObjectHolder(const CPV4ToolboxObjectHolder&) = delete;
    CPV4ToolboxObjectHolder& operator=(const CPV4ToolboxObjectHolder&) = delete;

    // 6 for null or another type; 24 when it cannot be listed; else taken: 0.
    int AddObject(CPV4ToolboxObject* object);
    int RemoveAllObjects();
    int RemoveObjectWithID(uint32_t uid);
    CPV4ToolboxObject* GetObjectWithID(uint32_t uid) const;
    CPV4ToolboxObject* GetObjectAtIndex(int index) const;
    int GetIndexForObjectWithID(uint32_t uid) const;
    // 1 when a held object matches.
    int HasMatch(const CPV4ToolboxObject* object) const;
    // 2 for a bad index, an unknown UID or no move; else moved: 0.
    int MoveObject(uint32_t uid, int index);
    int Count() const { return int(m_aObjects.size()); }
    const std::vector<CPV4ToolboxObject*>& Objects() const { return m_aObjects; }

    int32_t m_nType;

private:
    std::vector<CPV4ToolboxObject*> m_aObjects; // owned
};

// The user's board of things to come back to: tool presets, custom colour
// pickers, tracing images, layers, stencils and reference windows, one
// holder per type, with a pinboard of the pinned objects in tray order and
// the pinned swatches of the document set (the swatch manager pins every
// swatch that joins that set). It saves itself as a toolbox file and reads
// one back, and reads the same block from a painting file.
class CPV4Toolbox : public CPV3UIBaseObject, public CSwatchBoard {
public:
    // UI data of the toolbox.
    enum EData : int {
        kDataObjectAdded = int(0xFF0011BB),
        kDataObjectRemoved = int(0xFF0011BC),
        kDataReplaced = int(0xFF0011BE),
        kDataCleared = int(0xFF0011BF),
        kDataPinned = int(0xFF0011C0),
        kDataUnpinned = int(0xFF0011C1),
        kDataPinMoved = int(0xFF0011C2),
        kDataSwatchPinned = int(0xFF0011C3),
        kDataSwatchUnpinned = int(0xFF0011C4),
        kDataLayerObjectChanged = int(0xFF0011C5),
        kDataLoading = int(0xFF0011C6),
        kDataNewPainting = int(0xFF0011C7),
        kDataLayersChanged = int(0xFF001001),
        kDataPromptConfirmed = int(0xFF001065),
        kDataPromptCancelled = int(0xFF001066),
        kDataStencilDeleted = int(0xFF0010A7),
        kDataReferenceRemoved = int(0xFF0010C0),
        kDataReferencesClosed = int(0xFF0010C1),
        kDataSwatchChanged = int(0xFF00116C),
        kDataSwatchRemoved = int(0xFF001169),
        kDataSwatchSetChanged = int(0xFF00116A),
        kDataDocumentChanged = int(0xFF00000D),
        kDataDialogAnswer = int(0xFF001145),
    };
    // The toolbox block, the file header's record and texts.
    static constexpr uint32_t kTagBlock = 0xFF004580u, kTagHeader = 4, kTagVersion = 3, kTagObject = 0,
                              kTagObjectType = 1, kTagObjectData = 2, kTagSwatches = 5, kTagSwatch = 7,
                              kTagColour = 8, kTagSwatchName = 9,
                              kTagPreference = 11;
    static constexpr int32_t kBlockVersion = 2;
    static constexpr uint32_t kPrefValue = 0xFF003EA5u;
    static constexpr int32_t kDefaultPreference = 183;
    static constexpr uint32_t kLocation = 0xFF00411Bu;
    // Commands the toolbox carries out.
    static constexpr uint32_t kCmdSave = 3001000318u, kCmdLoad = 3001000319u, kCmdClear = 3001000320u,
                              kCmdAddTrace = 3001000321u, kCmdAddPreset = 3001000322u, kCmdAddLayer = 3001000323u,
                              kCmdShowStringPrompt = 3001000419u;
    // The naming prompt and its custom data.
    static constexpr uint32_t kStrNamePrompt = 3000000726u, kKeyPrompt = 3001000521u, kKeyObject = 3001000566u;
    // Texts of failures.
    static constexpr uint32_t kStrNoLocation = 3000000240u, kStrCannotWrite = 3000000241u,
                              kStrNotToolbox = 3000000242u, kStrCannotRead = 3000000243u,
                              kStrWriteFailed = 3000000244u, kStrNotMade = 3000000248u,
                              kStrTracingMissing = 3000000732u, kStrNamedElsewhere = 3000000318u;

    CPV4Toolbox();
    ~CPV4Toolbox() override;
    // Makes the UI manager make the toolbox, and painting files hand it their block.
    static void InstallLayer();
    static CPV4Toolbox* Current() { return s_pCurrent; }
    int SetupToolbox();

    // --- Holders and objects ---
    CPV4ToolboxObjectHolder* GetHolderForObjectType(int type, int create);
    CPV4ToolboxObject* GetUserObjectWithID(uint32_t uid) const;
    int UserObjectCount() const;
    CPV4ToolboxObject* GetUserObjectByIndex(int index) const;
    int GetCompositeObjectArray(std::vector<CPV4ToolboxObject*>* out) const;
    int HasContent() const;
    const std::vector<std::unique_ptr<CPV4ToolboxObjectHolder>>& Holders() const { return m_aHolders; }

    // --- Adding and removing ---
    // Takes the object (kept or deleted): 0, or 6 for null or no holder.
    int AddUserObject(CPV4ToolboxObject* object, int, int fromFile);
    int AddTracingImage(int);
    int AddLayer(int32_t layerIndex, int);
    int AddReference(uint32_t referenceUID, int);
    int AddStencil(uint32_t stencilUID, int);
    int GetNameForUserObject(CPV4ToolboxObject* object);
    int RemoveUserObject(uint32_t uid, int notify);
    int RemoveStencil(uint32_t stencilUID, int notify);
    // The objects of windows the reference manager no longer has go.
    int RemoveGoneReferences(int notify);
    int ClearUserObjects(int notify);
    int ClearToolbox(int notify);
    int UpdateAllLayerObjects(int);
    // What a click on the object's entry does; a tracing image from someone
    // else's file asks first.
    int ActivateObject(uint32_t uid);

    // --- Pinboard ---
    int PinToBoard(CPV4ToolboxObject* object, int slot);
    int UnpinObject(CPV4ToolboxObject* object, int);
    int UnpinFromSlot(int slot, int);
    int MovePinnedItem(CPV4ToolboxObject* object, int slot);
    int IsOnPinboard(const CPV4ToolboxObject* object) const;
    int IsOnPinboard(uint32_t uid) const;
    CPV4ToolboxObject* PinnedObject(int slot) const;
    int SlotForObject(const CPV4ToolboxObject* object) const;
    int PinboardCount() const { return int(m_aPinboard.size()); }
    int SetupPinboardFromObjectArray();

    // --- Pinned swatches ---
    // With notify, the pin's notice goes out and the painting counts as
    // changed; without, the board changes quietly (a painting read or made
    // active is not changed by its swatches being pinned).
    int PinSwatchToBoard(uint32_t uid, int notify) override;
    int UnpinSwatchFromBoard(uint32_t uid, int notify) override;
    int IsSwatchOnBoard(uint32_t uid) const;
    uint32_t PinboardSwatchByIndex(int index) const;
    int IndexForPinboardSwatch(uint32_t uid) const;
    int MovePinboardSwatch(uint32_t uid, int index);
    int PinnedSwatchCount() const { return int(m_aPinnedSwatches.size()); }

    // --- Block and file ---
    // Block 0xFF004580 on the stream (forFile: without layers, stencils and
    // windows); nothing for an empty toolbox. 0, 6 without a stream, or the
    // first failing write's code.
    int WritePersistencyData(gCStream* stream, int forFile) const;
    // The block's payload from the stream's position to its end, read into
    // a new toolbox that replaces this one's contents only when read whole:
    // 0, or 17 (or a read's code) with the contents unchanged. Tracing
    // images it names came from someone else when fromElsewhere is set.
    int ParsePersistencyData(gCStream* stream, int fromElsewhere = 0);
    // The header record and the block written to the stream: 0 or the failure.
    int WriteToolboxFile(gCStream& stream) const;
    // A toolbox file read from its start, replacing the contents when it
    // is read whole: 0, 17 for another file or damage, or a read's code.
    int ReadToolboxFile(gCStream& stream, int fromElsewhere);
    // Through the chooser; failures are shown. 0.
    int SaveToolbox();
    int LoadToolbox(int);
    // 1 when one of the first five records is the header with the text of
    // version 5 or 4 (any case, blanks around it); rewound.
    static int IsToolboxFile(gCStream* file);
    int32_t PreferenceValue() const { return m_nPreferenceValue; }

    int RunCommand(uint32_t command, int64_t argument);
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CPV3UIBaseObject::ProcessData;

private:
    struct SParsed;
    static std::unique_ptr<gCCmdTarget> Make(ZER3AVAzoride& manager);
    int ParseRecords(gCStream& stream, SParsed& parsed) const;
    int ParsePersistedObject(gCStream& stream, SParsed& parsed) const;
    int ParsePersistedSwatches(gCStream& stream, SParsed& parsed) const;
    static int ParseSwatch(gCStream& stream, int64_t length, SParsed& parsed);
    static CPV4ToolboxObject* CreateObject(int type, gCStream* stream);
    int TakeParsed(SParsed& parsed, int fromElsewhere);
    int WriteSwatchGroup(gCStream& stream) const;
    static bool ChooseToolboxFile(int forReading, gCFRef& chosen);
    void RenumberPinboard();
    void AnswerNaming(const void* sender, const void* text, bool confirmed);
    int AddFromRequest(const void* request);
    // The current tool's last chosen preset.
    int AddCurrentPreset();

    std::vector<std::unique_ptr<CPV4ToolboxObjectHolder>> m_aHolders;
    std::vector<CPV4ToolboxObject*> m_aPinboard; // not owned
    std::vector<uint32_t> m_aPinnedSwatches;
    int32_t m_nPreferenceValue = kDefaultPreference;
    uint32_t m_nAskedUID = 0xFFFFFFFFu;
    static inline CPV4Toolbox* s_pCurrent = nullptr;
};
