#pragma once
#include <cstdint>
#include <vector>

#include "base/gCString.h"
#include "ui/CPV5Pane.h"

class CPV3ScrollBar;
class CTxWidget;

// The pane that lists the installed resource packages, one item per receipt
// in the receipts folder, and shows the selected package's preview, name,
// author, comment and the groups and files its receipt lists. Its uninstall
// button removes, once the user agrees, the files the package installed
// (only those inside the library folders the packages install into) and
// then its receipt.
class CPV3InstalledPackages : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 129300;
    enum EWidget : uint32_t {
        kPackageArea = 129310,
        kPackageFrame = 129032,
        kPackageList = 129033,
        kPackageScrollBar = 129301,
        kDetailsArea = 129311,
        kUninstallButton = 129318,
        kPackageItem = 129320,
        kPackageName = 129321,
        kPackageBand = 129322,
    };
    // An item's user data: 1 while it is the selected one.
    static constexpr int kDataSelected = 0;
    static constexpr uint32_t kStrUninstall = 129318u, kStrGroupLine = 3000000576u, kStrFileLine = 3000000577u,
                              kStrOK = 3000000016u, kStrUninstallText = 3000000575u;
    static constexpr int32_t kUninstallDialog = int32_t(3000000572u);
    static constexpr uint32_t kCmdShowYesNoDialog = 3001000423u;
    // The file entries' labels stand this far in.
    static constexpr int kFileIndent = 10;

    CPV3InstalledPackages();
    ~CPV3InstalledPackages() override;

    // The list from the receipts folder: 0 or the folder's code.
    int UpdatePackageList(int redraw);
    // Selects the item (null: none) and shows its receipt: 0 or a code.
    int SelectPackage(CWidget* item, int redraw);
    CWidget* GetActivePackage() const;
    // Asks first (fConfirmed 0); then removes the selected package's files
    // and its receipt and lists the packages again. 0 or a code.
    int UninstallPackage(int fConfirmed);
    // The files an uninstall removes: the receipt's installed paths that
    // lie inside the library folders packages install into.
    static std::vector<gCString> RemovableFiles(const std::vector<gCString>& entries);

    const std::vector<CWidget*>& Items() const { return m_aItems; }
    // The texts of the details list's lines, top first.
    std::vector<gCString> DetailLines() const;

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ContentSizeChanged(gCPoint size) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalUpdatePanelStyle(CPixel colour) override;

private:
    CWidget* NewItem(const gCString& receipt, const gCString& name);
    int FillDetails(const std::vector<gCString>& entries);
    void Highlight(CWidget* selected);

    CWidget* m_pPackageFrame = nullptr;
    CWidget* m_pPackageList = nullptr;
    CPV3ScrollBar* m_pPackageScrollBar = nullptr; // the pane's control list owns it
    CWidget* m_pDetailsFrame = nullptr;
    CWidget* m_pDetailsList = nullptr;
    CPV3ScrollBar* m_pDetailsScrollBar = nullptr; // the pane's control list owns it
    std::vector<CWidget*> m_aItems;               // the list owns them
};
