#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/CBackboneParts.h"
#include "app/CColourHi.h"
#include "app/CPV3ShadowEditSetup.h"
#include "documents/IStickerPoolBlock.h"
#include "platform/PlatformPopupMenu.h"
#include "stickers/CStickerInstance.h"
#include "stickers/CStickerSheet.h"
#include "stickers/IStickerCollection.h"

class CCanvas;
class CDocument;
class CStickerLayer;
class IStickerPrompts;
class gCFile;
class gCFolderRef;
struct CStickerInstanceProp;

// The one registry of sticker sheets: the library (every sheet file in the
// application's and the user's sticker folders, read as far as its header
// until it is used) and the sheets that only paintings carry. It is the one
// owner of every sheet: a document's pool points at sheets the manager
// keeps, so a sheet shared by several paintings, or dropped from the library
// while a painting uses it, is deleted exactly once. It also reads and
// writes the painting file's block of the sheets a painting uses.
class CStickerManager : public CBackboneModule, public IStickerPoolBlock {
public:
    enum EData : uint32_t {
        kDataSheetCount = 0xff001100,
        kDataSheetInfo = 0xff001101,
        kDataSheetThumbnail = 0xff001103,
        kDataSheetLookup = 0xff001104,
        kDataAddToDocument = 0xff001105,
        kDataRescan = 0xff001106,
        kDataManager = 0xff00110b,
        // Set: place a sticker (CStickerDropInfo; a chosen place is written back).
        kDataDropSticker = 0xff001107,
        // Set: a right click over a placed sticker (CStickerInstanceProp).
        kDataStickerRightClick = 0xff001108,
        // Set: a picture (gCStream) becomes a sticker of its own.
        kDataImageAsSticker = 0xff00110d,
        // Sent: a sheet was replaced by a newly read one (sender old, value new).
        kDataSheetReplaced = 0xff001110,
        // Sent: a rescan kept sheets alive that paintings use.
        kDataSheetsKept = 0xff00110f,
        // The collection writes its state into the preferences' records (gCStream).
        kDataWritePreferences = 0xff001118,
        // UI set: a sheet file was copied into a category (value: its UID).
        kDataCategoryFilled = 0xff00110c,
        // UI set: a sheet file added carries an identifier that another library sheet has.
        kDataDuplicateSheet = 0xff0010da,
    };
    // The collection's block in the preferences.
    static constexpr int32_t kPersistencyID = int32_t(0xff003702);
    // The reports of a missing sticker folder, of a sheet file not added to
    // a category, of a file that is no sheet, and of one that does not open.
    static constexpr uint32_t kStrNoFolder = 3000000231u, kStrNotAdded = 3000000235u, kStrNotASheet = 3000000242u,
                              kStrNotOpened = 3000000243u;
    // The file-location id of the sticker folders.
    static constexpr uint32_t kFileLocation = 0xff004105;

    // The records of kDataSheetInfo, kDataSheetThumbnail and
    // kDataSheetLookup: each names its sheet by identifier, or by library
    // index when the identifier is all zero.
    struct SStickerSheetInfo {
        int32_t m_nIndex = 0;
        CStickerSheet::SheetID m_ID{};
        gCString m_sCategory;
        gCString m_sName;
    };
    struct SStickerSheetThumbnail {
        int32_t m_nIndex = 0;
        CStickerSheet::SheetID m_ID{};
        int32_t m_nStickerIndex = -1; // -1 the whole sheet, -2 the first sticker
        int32_t m_fRendered = 1;
        CImage* m_pImage = nullptr;
        uint32_t m_nBackground = 0;   // 0xAARRGGBB; alpha 0: none
    };
    struct SStickerSheetLookup {
        int32_t m_nIndex = 0;
        CStickerSheet::SheetID m_ID{};
        CStickerSheet* m_pSheet = nullptr;
    };

    // One sticker to place: its sheet by identifier or, with an all-zero
    // identifier, by library index; x = -10000 lets the manager choose the place.
    struct CStickerDropInfo {
        int32_t m_nSheetIndex = 0;
        CStickerSheet::SheetID m_ID{};
        int32_t m_nStickerIndex = 0;
        gCRPoint m_ptOrigin{-10000.0f, 0};
        float m_rScale = 1;
        float m_rRotation = 0; // turns
        int32_t m_fShadow = 0;
    };
    // The menu of a placed sticker and its items.
    static constexpr uint32_t kStickerMenu = 128750;
    // The collection's menu: its own items, then a submenu of sheets for
    // each category of the library.
    static constexpr uint32_t kCollectionMenu = 100026;
    enum EStickerItem : uint32_t {
        kItemDelete = 0xB2D06027,
        kItemTransform = 0xB2D06028,
        kItemColour = 0xB2D06029,
        kItemShadow = 0xB2D0602A,
        kItemOpacity = 0xB2D0602B,
        kItemToFront = 0xB2D0602C,
        kItemToBack = 0xB2D0602D,
        kItemForward = 0xB2D0602E,
        kItemBackward = 0xB2D0602F,
    };
    // The answers of the dialogs the sticker menu opens (the sender comes
    // as data, the answer's address as value) and what they run.
    enum EAnswer : uint32_t {
        kAnswerText = 0xFF001065,
        kAnswerShadow = 0xFF00116E,
        kAnswerColour = 0xFF001170,
    };
    static constexpr uint32_t kCmdShowStringPrompt = 3001000419u, kCmdShowPreciseColourPicker = 3001000426u;
    // The opacity question's key and value among the prompt's custom data,
    // and the keys of the layer and sticker index.
    static constexpr uint32_t kKeyQuestion = 3001000521u, kQuestionOpacity = 0xB2D06030u;
    static constexpr uint32_t kKeyLayer = 3001000516u, kKeySticker = 3001000517u;
    static constexpr uint32_t kStrOpacityPrompt = 3000000560u;
    // The stacking position that puts a sticker on top of any layer.
    static constexpr int32_t kTopmost = 10000000;

    // A thumbnail pixel laid over the background colour as the sticker
    // browser shows it.
    static uint32_t OverBackground(uint32_t pixel, uint32_t background);

    CStickerManager();
    ~CStickerManager() override;

    // The manager the backbone made, or null.
    static CStickerManager* Current();

    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using gCCmdTarget::ProcessData;

    // The collection's folders in place of the sticker file location's
    // (tests, tools); an empty path leaves that folder unknown.
    void SetFolders(const std::string& app, const std::string& user);
    // The library read again from the collection's categories; sheets that
    // paintings use stay alive (the paintings keep them). 0.
    int ScanForStickerSheets();
    // Makes the collection of the sticker folders, or lists it again. 0.
    int PopulateCategoryLists();
    // The sticker collection (after the first scan), or null.
    IStickerCollection* Collection();
    // A sheet file of the folder (its category) added to the library; a
    // painting's copy of the sheet gives way to it. 0, 6 for a null
    // argument, the open's failure, or 16 when it is not a sheet file.
    int AddStickerSheetFile(const gCFRef* file, const gCFolderRef* folder);
    // The collection's test of its files: a sheet file starts with the header text.
    static int IsObjectValid(gCFile* file, gCFRef* ref);
    // A choice in the collection's menus: the item's sheet floats and the
    // file becomes a favourite. 0 (also after a failure the user was
    // shown), 6 without the item.
    static int SelectCollectionItem(IStickerCollection* collection, int32_t categoryUID, int index);
    // The user chooses a sheet file that is copied into the category and
    // added to the library; failures are shown to the user. 0.
    int AddNewStickerSheet(int32_t categoryUID);
    // The file copied into the category (never over a file of its name) and
    // added to the library: 0 (failures are shown, but for quiet one of an
    // existing name), or 24 without the collection or the category.
    int AddNewStickerSheet(int32_t categoryUID, gCFRef& file, int quiet);
    // Shows the sheet of a library file floating and makes the file a
    // favourite: 0, or 16 when it does not open or is no sheet (the user
    // has been shown why).
    int ShowSheetOfFile(const gCFRef& file);
    // The library's sheets of a file renamed in the collection follow it to
    // its new name. 0.
    int RenameStickerSheet(const gCFRef* file, const gCString& newName);
    // The library's sheet of a file deleted from the collection leaves the
    // library; a painting that uses it keeps it. 0.
    int DeleteStickerSheet(const gCFRef* file);

    int32_t LibraryCount();
    CStickerSheet* LibrarySheet(int32_t index);
    // The library sheet read from the file and its library index; null
    // (and -1) when the library holds no sheet of that file.
    CStickerSheet* StickerSheetByFile(const gCFRef& file, int32_t* pIndex = nullptr);
    // The sheet's index in the library, or -1 when it is not there.
    int32_t LibraryIndexOf(const CStickerSheet* pSheet);
    // The open paintings' pools first (the active painting first), then the library.
    CStickerSheet* StickerSheetFromID(const CStickerSheet::SheetID& id) const;
    // StickerSheetFromID; a sheet found only in the library joins the
    // document's pool (and is loaded).
    CStickerSheet* FindSheetForDocument(const CStickerSheet::SheetID& id, CDocument* pDocument);
    int AddStickerSheetToDocumentPool(CStickerSheet* pSheet, CDocument* pDocument);
    // A sheet that only paintings hold, kept by the manager from now on (a
    // painting being opened is not yet in the document list, so held sheets
    // stay until the manager goes).
    CStickerSheet* Hold(std::unique_ptr<CStickerSheet> sheet);
    // Whether the address is a sheet the manager keeps (in the library or held).
    bool KnowsSheet(const CStickerSheet* pSheet) const;

    // Places a sticker on the active painting's sticker layer (a new one
    // above the active layer when that is not one): 0, 6 without the
    // sheet, 5 when no sticker layer can be had, or the failure.
    int DropSticker(CStickerDropInfo& info);
    // A picture becomes a one-sticker sheet of the painting, placed on a new
    // sticker layer: 16 when the stream is no picture, 5 without pixels.
    int LoadImageAsSticker(gCStream& stream, CDocument* document);
    int LoadImageAsSticker(std::unique_ptr<CImage> image, CDocument* document);
    // The sticker placed last on the active painting's active sticker layer
    // comes under the transform overlay: 5 when that layer is no sticker layer.
    static int TransformNewest();
    // Shows the menu of a placed sticker at the pointer and acts on the choice.
    int HandleStickerRightClick(const CStickerInstanceProp& prop);
    // A choice of the sticker menu (2 when taken, 0 when no sticker is
    // named) or of the collection's menu (2).
    int HandlePopupSelection(int64_t menuID, int64_t itemID, int32_t stickerIndex, int32_t layerIndex);
    // The entries of a placed sticker's menu.
    static std::vector<platform::PopupMenuItem> StickerMenuItems(const CStickerInstanceProp& prop);
    // Shows the collection's menu at the pointer (holding the stickers pod
    // asks for it); a sheet chosen floats, an item of its own runs. 0.
    int DoStickerPopupMenu();
    std::vector<platform::PopupMenuItem> CollectionMenuItems();
    // The string prompt of the interface (not owned; null takes it back).
    static void SetPrompts(IStickerPrompts* prompts);
    // What the answers of the colour, shadow and opacity dialogs make of a
    // sticker's properties: the colour's hue, lightness and saturation as
    // variations around the middle; the shadow's colour with its opacity as
    // alpha, its radius and offset; the whole number of the text as a
    // percentage, limited to 0..100.
    static void TakeColour(CStickerInstanceProp& prop, const CColourHi::CColourPoint& colour);
    static void TakeShadow(CStickerInstanceProp& prop, const SShadowSettings& shadow);
    static void TakeOpacity(CStickerInstanceProp& prop, const gCString& text);
    // What the dialogs start from: the sticker's colour variations as a
    // colour, its shadow as the dialog's settings, its opacity as a percentage.
    static CColourHi::CColourPoint ColourOf(const CStickerInstanceProp& prop);
    static SShadowSettings ShadowOf(const CStickerInstanceProp& prop);
    static gCString OpacityText(const CStickerInstanceProp& prop);

    int ReadBlock(gCStream& stream, int64_t length, CDocument& document) override;
    int WriteBlock(gCStream& stream, CDocument& document) override;

private:
    // Opens the colour, shadow or opacity dialog for the sticker, which the
    // dialog's answer then changes.
    int AskAbout(int64_t item, int32_t layerIndex, int32_t stickerIndex);
    // A dialog's answer (the sender and the answer's address): the pending
    // sticker read, changed and written back.
    int TakeAnswer(uint32_t id, const void* sender, int64_t value);
    void EnsureScanned();
    int PlaceOnLayer(CCanvas& canvas, CStickerLayer& layer, const CStickerInstance::Param& param);
    // The sheet a request names (see the records), or null.
    CStickerSheet* Requested(int32_t nIndex, const CStickerSheet::SheetID& id);
    int Thumbnail(SStickerSheetThumbnail& request);
    bool InAnyPool(const CStickerSheet* pSheet) const;
    int ReadPooledSheet(gCStream& stream, int64_t length, CDocument& document);
    void ReplaceInPools(CStickerSheet* pNew);

    // The library sheet whose file is the given one (the whole reference
    // compared exactly), or the end.
    std::vector<std::unique_ptr<CStickerSheet>>::iterator LibrarySheetOfFile(const gCFRef& file);
    int CopyIntoCategory(int32_t categoryUID, gCFRef& file);
    // The interface's prompts and floating sheets, or null.
    static IStickerPrompts* Prompts();

    int32_t m_fScanned = 0;
    std::vector<std::unique_ptr<CStickerSheet>> m_aLibrary;
    std::vector<std::unique_ptr<CStickerSheet>> m_aHeld;
    std::unique_ptr<IStickerCollection> m_pCollection;
    std::string m_sAppFolder;
    std::string m_sUserFolder;
    bool m_fOwnFolders = false;
    // The sticker the last colour, shadow or opacity item named.
    int32_t m_nPendingLayer = -1;
    int32_t m_nPendingSticker = -1;
};
