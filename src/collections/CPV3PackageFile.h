#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/gCFRef.h"
#include "base/gCString.h"
#include "collections/CPV3PackageFileGroup.h"
#include "framework/gCCmdTarget.h"

class CImage;
class gCFile;
class gCStream;

// One resource package: a name, an author, a comment, a preview and a
// 16-byte id, and groups of resource files by kind and category, each group
// installing into the user's folder of its kind. The package file is a run
// of tagged blocks from its first byte: 0 the header text, 1 the format
// version (int32), 2 name, 3 author, 4 comment (strings), 5 the preview (a
// whole image file), 6 one group record per group, 7 the id (16 bytes);
// other tags are passed over. The version block comes before the groups.
//
// Installing copies the files the user left switched on into their
// destinations and leaves a receipt in the receipts folder (tagged blocks: 7
// the id, always first, 5 the preview as PNG, 2 name, 3 author, 4 comment,
// 0 one entry per group (">" and its display text) and per installed file
// ("installed path|the file's name in the package")). Nothing installed ever
// replaces a file: a name taken by another file gets a free one.
//
// Results: 0; 5 when memory runs out; 6 for a missing argument, a file that
// is no package, a group without files or a destination that cannot be
// formed; 24 for damaged content; the stream's own code when a read, write
// or open fails.
class CPV3PackageFile : public gCCmdTarget {
public:
    enum ETag : uint32_t {
        kTagHeader = 0,
        kTagVersion = 1,
        kTagName = 2,
        kTagAuthor = 3,
        kTagComment = 4,
        kTagPreview = 5,
        kTagGroup = 6,
        kTagID = 7,
    };
    // Receipts list their entries as tag-0 blocks.
    static constexpr uint32_t kTagReceiptEntry = 0;
    // The format this program writes; packages of a newer one are not installed.
    static constexpr int32_t kFormatVersion = 2;
    // The detector looks at this many blocks.
    static constexpr int kHeaderSearchBlocks = 8;
    static constexpr size_t kIDBytes = 16;
    // The receipts folder; a new receipt's name counts up to this.
    static constexpr uint32_t kReceiptsLocation = 0xFF004114u;
    static constexpr int kMaxReceiptCounter = 199;
    // The installer pane hears the installation's log lines and its end.
    static constexpr int kDataLogLine = int(0xFF00117D);
    static constexpr int kDataLogLineAlt = int(0xFF00117E);
    static constexpr int kDataCompleted = int(0xFF00117F);
    enum ELogLine : int64_t { kLineGroup = 0, kLineFile = 1, kLineRenamed = 2 };
    enum ECompletion : int64_t { kFinished = 3, kFinishedWithNote = 4, kCancelled = 5 };
    // The question that confirms the destinations, and the answer's data id.
    static constexpr int32_t kConfirmDialog = int32_t(3000000565u);
    static constexpr int kDataYesNoAnswer = int(0xFF001145);
    static constexpr uint32_t kCmdShowYesNoDialog = 3001000423u;
    static constexpr uint32_t kStrConfirmText = 3000000566u, kStrConfirmButton = 3000000568u,
                              kStrCancel = 3000000015u;
    // The package icon.
    static constexpr uint32_t kIconImage = 120170u;

    // The user interface takes resource packages for the installer by this
    // detector.
    static void InstallLayer();

    CPV3PackageFile();
    ~CPV3PackageFile() override;
    CPV3PackageFile(const CPV3PackageFile&) = delete;
    CPV3PackageFile& operator=(const CPV3PackageFile&) = delete;

    // The two header texts, the newer first.
    static const gCString& HeaderText(int index);
    // 1 when the stream holds a package header within its first 8 blocks
    // (case and surrounding blanks aside); version receives block 1 when
    // asked for. The stream is rewound.
    static int IsPackageFile(gCStream* pStream, int* pVersion);
    static int IsPackageFile(const gCString& path, int* pVersion);

    // Reads the package (groups hold their file entries without bytes; the
    // file is read again when installing).
    int ReadPackageFile(gCFRef file);
    // The same from a stream (the file reference left as it is).
    int ReadPackage(gCStream& stream);
    // Writes the package; the file is replaced only once it is whole.
    int WritePackageFile(gCFRef file);
    int WritePackage(gCStream& stream) const;

    // A copy of the image as the preview; 6 for null, else 0 (no preview
    // when the copy fails).
    int SetPreview(CImage* pImage);
    // Takes the group; 6 for null.
    int AddGroup(std::unique_ptr<CPV3PackageFileGroup> group);
    // A new id: 16 random bytes from the system's source, never all zero.
    void GenerateID();
    // A new image of the package icon for a chat attachment; the file is not read.
    static std::unique_ptr<CImage> CreatePreviewForAsset(gCFile* pFile);

    // --- Receipts and installation ---
    // Installs the groups into their destinations except the excluded
    // files, writes the receipt and tells the installer. With fConfirmed 0
    // the user is first asked, with the destinations listed; the answer
    // goes on (1) or cancels (5 to the installer).
    int InstallPackageFile(const std::vector<SPackageFileExclusion>* pExclusions, int fConfirmed);
    // 0 with the receipt of this id; 2 with a free name for a new one (2
    // and the reference untouched for an empty name); 16 when name_199 is
    // taken; the folder's code when the receipts folder cannot be had.
    int GetReceiptForPackageFile(gCFRef* pReceipt, gCString name) const;
    int ParseReceiptFile(gCStream* pStream);
    gCString GetReceiptNameForOriginalFile(const gCString& path) const;
    // The path at which the earlier install put the file of that name (its
    // name in the package) in the folder; empty when it put none there.
    gCString EarlierInstallOf(const gCString& name, const gCFolderRef& folder) const;
    int FileToBeInstalled(const CPV3PackageFileGroup* pGroup, const gCString& name) const;
    int WriteReceiptFile(gCStream* pStream) const;
    // What is asked for out of a receipt (any output may be null): 0, 6 for
    // a null file, 24 for a damaged receipt, a read failure's code.
    static int GetReceiptFileContents(gCStream* pFile, gCString* pName, gCString* pAuthor, gCString* pComment,
                                      CImage* pPreview, std::vector<gCString>* pEntries);
    // The answer of the confirming question.
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using gCCmdTarget::ProcessData;
    // The destination folders the groups to be installed go to, once each.
    std::vector<gCString> Destinations() const;

    // --- Fields ---
    const std::array<unsigned char, kIDBytes>& ID() const { return m_aID; }
    void SetID(const std::array<unsigned char, kIDBytes>& id) { m_aID = id; }
    int32_t Version() const { return m_nVersion; }
    const gCFRef& File() const { return m_File; }
    gCCmdTarget* Installer() const { return m_pInstaller; }
    void SetInstaller(gCCmdTarget* pInstaller) { m_pInstaller = pInstaller; }
    const std::vector<std::unique_ptr<CPV3PackageFileGroup>>& Groups() const { return m_aGroups; }
    CImage* Preview() const { return m_pPreview.get(); }
    const std::vector<gCString>& ReceiptEntries() const { return m_aReceiptEntries; }
    const std::vector<SPackageFileExclusion>& Exclusions() const { return m_aExclusions; }
    // The earlier receipt's file paths and names, index for index.
    const std::vector<gCString>& ReceiptFilePaths() const { return m_aFilePaths; }
    const std::vector<gCString>& ReceiptNames() const { return m_aReceiptNames; }
    gCString m_sName;
    gCString m_sAuthor;
    gCString m_sComment;

private:
    int ReadTopBlock(gCStream& stream, uint32_t nTag, int64_t nLength, int64_t nEnd);
    int ReadGroupBlock(gCStream& stream, int64_t nLength);
    int AskToConfirm();
    int InstallGroups(gCStream& stream);
    int WriteReceipt();
    gCString ProposedReceiptName() const;
    // Tells the installer, when there is one.
    void Tell(int id, const void* data, int64_t value);

    std::array<unsigned char, kIDBytes> m_aID{};
    int32_t m_nVersion = kFormatVersion;
    gCFRef m_File;
    gCCmdTarget* m_pInstaller = nullptr; // not owned
    std::vector<std::unique_ptr<CPV3PackageFileGroup>> m_aGroups;
    std::unique_ptr<CImage> m_pPreview;
    std::vector<gCString> m_aFilePaths;
    std::vector<gCString> m_aReceiptNames;
    std::vector<gCString> m_aReceiptEntries;
    std::vector<SPackageFileExclusion> m_aExclusions;

    friend class CPV3PackageFileGroup;
};
