#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/gCFRef.h"
#include "base/gCString.h"
#include "ui/CPV5Pane.h"

class CImage;
class CPV3ResourceCollection;
class CPV3ScrollBar;
class gCStream;
struct CPV3DropManagerEvent;

// The pane in which the user puts a resource package together: its name,
// author, comment and preview, and groups of resource files, each of one
// kind under a category name (for tool presets a tool too). Every file is
// checked against its group's kind before it is taken; files come from a
// chooser, from the kind's library and by drag and drop. The composition
// can be saved as a template file and read back (files it names that are
// gone are listed). The confirming button writes the package file.
class CPV3PackageCreator : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 129100;
    enum EWidget : uint32_t {
        kWell = 129105,
        kWellPlaceholder = 129106,
        kCommentArea = 129110,
        kCommentPlaceholder = 129111,
        kButtonBar = 129130,
        kAddGroupButton = 129131,
        kMenuButton = 129132,
        kListArea = 129030,
        kGroupRow = 129180,
        kFileRow = 129181,
        kGroupBand = 129182,
        kFileBand = 129183,
        kGroupTitle = 129041,
        kExpander = 129042,
        kFileLabel = 129051,
        kRemoveButton = 129190,
        kAddFileButton = 129191,
        kRenameButton = 129192,
    };
    // A row's user data: its group's UID, the kind, the tool (group rows),
    // and whether a group is collapsed.
    enum ERowData : int { kDataUID = 0, kDataKind = 1, kDataTool = 2, kDataCollapsed = 3 };
    enum EMenu : int32_t { kKindMenu = 129150, kToolMenu = 129151, kFileMenu = 129152, kPaneMenu = 129153 };
    enum EItem : int32_t {
        kItemExpandAll = int32_t(3000000417u),
        kItemCollapseAll = int32_t(3000000418u),
        kItemClear = int32_t(3000000588u),
        kItemSaveTemplate = int32_t(3000000595u),
        kItemSaveTemplateAs = int32_t(3000000596u),
        kItemOpenTemplate = int32_t(3000000597u),
        kItemChooseFile = int32_t(3000000586u),
        kItemDivider = int32_t(3000000026u),
    };
    // Custom data of the prompts and the add-file menu.
    static constexpr int32_t kKeyField = int32_t(3001000521u), kKeyKind = int32_t(3001000530u),
                             kKeyTool = int32_t(3001000529u);
    static constexpr uint32_t kCmdStringPrompt = 3001000419u, kCmdMultiLinePrompt = 3001000420u,
                              kCmdShowYesNoDialog = 3001000423u;
    static constexpr uint32_t kStrCreate = 3000000589u, kStrDone = 3000000590u, kStrAddGroup = 3000000279u,
                              kStrMenuButton = 130050u, kStrNameHint = 3000000579u, kStrAuthorHint = 3000000580u,
                              kStrNamePrompt = 3000000582u, kStrAuthorPrompt = 3000000591u,
                              kStrCommentPrompt = 3000000583u, kStrCommentHint = 3000000584u,
                              kStrGroupPrompt = 3000000357u, kStrUntitled = 3000000534u, kStrAuthor = 3000000569u;
    // Failures: a file already in the group, a file of another kind, a
    // drop of which some files were refused, a row that cannot be made, a
    // missing group or category, a missing library item, a group name the
    // kind already has, no file chosen, an unreadable image, the package not
    // written.
    static constexpr uint32_t kStrInGroup = 3000000236u, kStrNotOfKind = 3000000594u, kStrDropRefused = 3000000593u,
                              kStrRowFailed = 3000000598u, kStrNoGroup = 3000000238u, kStrNoItem = 3000000237u,
                              kStrNameTaken = 3000000585u, kStrNoFile = 3000000587u, kStrNoImage = 3000000239u,
                              kStrNotSaved = 3000000602u;
    // The templates' texts.
    static constexpr uint32_t kStrTemplateNotRead = 3000000592u, kStrNewer = 3000000804u,
                              kStrMissingText = 3000000600u, kStrSaveList = 3000000601u;
    static constexpr int32_t kMissingFilesDialog = int32_t(3000000599u), kSaveQuestion = int32_t(3000000595u);
    static constexpr uint32_t kPreviewLocation = 0xFF004117u, kTemplateLocation = 0xFF004118u,
                              kTextLocation = 0xFF004116u, kPackageLocation = 0xFF004115u;
    // The longest comment, the comment block's height without one, the
    // template version written and the first refused.
    static constexpr int kMaxComment = 250, kEmptyCommentHeight = 30;
    static constexpr int32_t kTemplateVersion = 2, kFirstRefusedTemplateVersion = 3;
    static constexpr int kMissingFilesListed = 7;
    enum ETemplateTag : uint32_t {
        kTemplatePreview = 0,
        kTemplateName = 1,
        kTemplateAuthor = 2,
        kTemplateComment = 3,
        kTemplateGroup = 4,
        kTemplateFile = 5,
        kTemplateVersionTag = 6,
    };

    CPV3PackageCreator();
    ~CPV3PackageCreator() override;

    // --- The package's own details ---
    int SetName(const gCString& name, int set, int redraw);
    int SetAuthor(const gCString& author, int set, int redraw);
    int SetComment(const gCString& comment, int set, int redraw);
    // Shows the image in the well; null lets the user choose an image file.
    int SetPreview(int redraw, CImage* image);

    // --- Groups and files ---
    // The group row of the kind, name and tool, made when there is none;
    // null when the name is empty (a prompt then asks for it) or the row
    // cannot be made.
    CWidget* AddGroup(int32_t kind, const gCString& name, int redraw, int64_t tool);
    int SetGroupName(CWidget* row, const gCString& name, int set, int redraw);
    int RemoveGroup(int64_t uid, int redraw);
    int RemoveFile(CWidget* row, int redraw);
    CWidget* GetGroup(int64_t uid) const;
    CWidget* GetGroup(int32_t kind, const gCString& name, int64_t tool) const;
    int FileInGroup(int64_t uid, const gCString& path) const;
    // 1 when the file suits the group's kind; a tool preset of another tool
    // gives 0 with tool set to that preset's tool.
    int FileValidForGroup(int64_t uid, const gCString& path, int64_t& tool);
    // 0 (also after a reported failure), 2 for a file refused silently, or
    // the list's code.
    int AddFile(CWidget* row, const gCString& path, int report);
    int AddFileFromCollection(int64_t uid, int32_t categoryUID, int index, int report);
    int HandleNewGroupForPreset(CWidget* row, const gCString& path, int64_t tool, int report);
    int HandleStickerSheetForStickerSprayPreset(int64_t uid, const gCFRef* preset);
    int DoFilePopupForGroup(CWidget* row);
    gCString GetFileForGroupType(int32_t kind);
    // The kind of an item of the kinds menu (tool presets for the tools' items).
    static int32_t GetPackageGroupTypeFromMenuID(int32_t itemID);
    // The collection whose items the add-file menu offers for the kind, or null.
    static CPV3ResourceCollection* CollectionForKind(int32_t kind, int64_t tool);

    // --- The list ---
    int SetGroupVisibility(int64_t uid, int expanded, int redraw);
    int PositionListContents(int from, int redraw);
    int UpdateListContents(int redraw) { return PositionListContents(0, redraw); }
    int SetContentBlockSizes(int redraw);
    int EnsureItemVisible(CWidget* row, int redraw);
    int HandleFilesDropped(CPV3DropManagerEvent* event);
    int DropFilesToGroup(CWidget* row, const std::vector<gCString>& paths);
    int ClearContents(int redraw);
    // Writes the composition as a package to the file (the user chooses one
    // when the reference is not valid): 0, 2 when cancelled, or the failure.
    int WritePackageFile(gCFRef file = gCFRef());

    // --- Templates ---
    // Reads the template the user chooses (or the one given).
    int ReadTemplateFile(gCFRef file = gCFRef());
    int ReadTemplate(gCStream& stream, const gCFRef& file);
    // The version of an open template; -1 when it has none. A read failure
    // is kept apart from the versions: the code goes to pError.
    static int TemplateVersion(gCStream* stream, int* pError = nullptr);
    // Writes the composition as a template: with fAsk (save as) or without
    // a template read, the user chooses the file.
    int WriteTemplateFile(int fAsk);
    int WriteTemplate(gCStream& stream) const;
    int PromptForSave();
    // Saves the list of missing files as text to the file the user chooses.
    int SaveMissingFiles();

    // --- Fields ---
    const std::vector<CWidget*>& Rows() const { return m_aRows; }
    const gCString& PackageName() const { return m_sPackageName; }
    const gCString& Author() const { return m_sAuthor; }
    const gCString& Comment() const { return m_sComment; }
    int Modified() const { return m_fModified; }
    const std::vector<gCString>& MissingFiles() const { return m_aMissingFiles; }
    // Whether the well shows a preview, and its image.
    int HasPreview() const;
    CImage* PreviewImage() const;
    // The full paths of a group's file rows, in list order.
    std::vector<gCString> GroupFiles(int64_t uid) const;
    // The composition as a package (a new id), the files' bytes read when written.
    std::unique_ptr<class CPV3PackageFile> MakePackage() const;

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalUpdatePanelStyle(CPixel colour) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int PrepareForHide(int animate, int redraw, int64_t value) override;
    int LocalCloseModalPane(int result) override;
    int ContentSizeChanged(gCPoint size) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    int Prompt(uint32_t command, const gCString& initial, uint32_t caption, int maxLength,
               const std::vector<CPV4DialogCustomData>& data);
    int TakePromptAnswer(const CPV5Pane& prompt, const gCString& text);
    int TakeYesNoAnswer(int32_t dialog, int64_t answer);
    CWidget* NewRow(uint32_t resource, uint32_t band);
    int BindRowButton(CWidget* row, uint32_t id, int slot);
    CWidget* RowOf(CPV3Control* control) const;
    // The menu of the list, opening below the widget (the content for null).
    CPV3MenuInfo MenuOf(int32_t menuID, CWidget* below);
    int PopKindMenu(CPV3Control* button);
    int PopPaneMenu(CPV3Control* button);
    void FillToolMenu();
    int ShowImageFile(const gCString& path, int redraw);
    void Changed() { m_fModified = 1; }
    size_t IndexOf(const CWidget* row) const;
    // The index after the last row of the group (where its next file goes).
    size_t EndOfGroup(int64_t uid) const;
    void ReportMissingFiles();
    int ReadTemplateBlock(gCStream& stream, uint32_t tag, int64_t length, int64_t end, CWidget*& group);

    CWidget* m_pListView = nullptr;
    CWidget* m_pListContent = nullptr;
    CPV3ScrollBar* m_pScrollBar = nullptr; // the pane's control list owns it
    std::vector<CWidget*> m_aRows;          // the content owns them
    gCString m_sPackageName;
    gCString m_sAuthor;
    gCString m_sComment;
    int64_t m_nNextGroupUID = 0;
    std::unique_ptr<gCFRef> m_pTemplateFile;
    int32_t m_fModified = 0;
    std::vector<gCString> m_aMissingFiles;
};
