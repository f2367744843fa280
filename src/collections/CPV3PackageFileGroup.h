#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/gCBaseObject.h"
#include "base/gCFRef.h"
#include "base/gCFolderRef.h"
#include "base/gCString.h"
#include "framework/gCCmdTarget.h"

class CPV3PackageFile;
class CPV3PackageFileGroup;
class CPV3ResourceCollection;
class gCFile;
class gCStream;
namespace platform {
struct TempFile;
}

// The kinds of a package group, each with the user folder it installs into.
enum EPackageGroupType : int32_t {
    kPackageLanguage = 0,
    kPackageStickers = 1,
    kPackageToolPresets = 2,
    kPackageStencils = 3,
    kPackageSwatches = 4,
    kPackageSizePresets = 5,
    kPackagePickers = 6,
    kPackageGrains = 7,
    kPackageCanvasPresets = 8,
    kPackageScripts = 9,
    kPackageGradients = 10,
    kPackagePatterns = 11,
    kPackageBrushHeads = 12,
    kPackageActions = 13,
    kPackageKindCount = 14,
};

namespace package_kinds {
// The file location of the kind's user folder (0 for kind 0 and unknown kinds).
uint32_t Location(int32_t kind);
// The application string whose first part begins the kind's display text
// (0 for unknown kinds; kind 2's follows the tool's name).
uint32_t KindText(int32_t kind);
// Interface language resources install below this folder of the user's
// data folder, never over the program's own files.
constexpr const char16_t* kUserLanguagesFolder = u"Languages";
// The kind's root folder (the tool's sub-folder for kind 2 with a tool):
// 0, or 6 when it cannot be had; made on the way only with fCreate.
int RootFolder(int32_t kind, int64_t tool, int fCreate, gCFolderRef& folder);
} // namespace package_kinds

// A file the user switched off in the installer: its group's kind, tool and
// name, and the file's name with suffix.
struct SPackageFileExclusion {
    int32_t m_nKind = -1;
    int64_t m_nTool = -1;
    gCString m_sGroupName;
    gCString m_sFileName;
};

namespace package_kinds {
// Whether an exclusion matches the file of that name in the group of that
// kind, tool and name (the names compared ignoring case).
bool IsExcluded(const std::vector<SPackageFileExclusion>* pExclusions, int32_t kind, int64_t tool,
                const gCString& group, const gCString& file);

// What the package creator asks of a kind: whether a file is one of its
// files, and the library whose items it offers. This folder answers for
// the kinds it knows; the layers that keep the other kinds' files (the
// gradients and swatches, the stencils) provide theirs at start-up.
using FileTest = int (*)(gCFile* file, gCFRef* ref);
using CollectionGetter = CPV3ResourceCollection* (*)(int64_t tool);
void Provide(int32_t kind, FileTest test, CollectionGetter collection);
// 1 when the open file is of the kind (the file rewound afterwards).
int FileOfKind(int32_t kind, gCFile* file, gCFRef* ref);
} // namespace package_kinds

// One file of a group. Made from a file on disk it names that file; read
// from a package it knows where its bytes lie in the package file, and holds
// them only when they were loaded.
class CPV3PackageFileGroupData : public gCBaseObject {
public:
    enum ETag : uint32_t { kTagPath = 0, kTagData = 1 };
    // The bytes copied at a time, when a package is written or installed.
    static constexpr int64_t kCopyChunk = 1 << 20;

    explicit CPV3PackageFileGroupData(CPV3PackageFileGroup* pGroup) : m_pGroup(pGroup) {}

    // The source from a full path; loaded bytes are dropped. 0.
    int SetFile(const gCString& path);
    // The file record (path, then the source file's bytes) at the stream's
    // position: 0, 6 for null, the source's open or read code, or the
    // stream's write code.
    int WritePersistencyData(gCStream* pStream) const;
    // The file record whose nLength bytes start at the stream's position:
    // 0, 6 for null, 24 for a path that cannot be read. With fLoad the bytes
    // are read (left out, with no error, when they cannot be).
    int SetupFromPersistencyBlock(gCStream* pStream, int64_t nLength, int fLoad);
    // Writes the entry's bytes from the open package into its group's
    // destination, under a name no other file has (then kept as the
    // installed name): 0 or the failure. pTarget receives the file written.
    int InstallFile(gCStream* pPackage, gCFRef* pTarget);
    // The file's name and suffix as the package names it.
    gCString FullName() const { return m_Source.FullName(); }

    CPV3PackageFileGroup* Group() const { return m_pGroup; }
    const gCFRef& Source() const { return m_Source; }
    const std::vector<unsigned char>* Data() const { return m_pData.get(); }
    int64_t DataPosition() const { return m_nDataAt; }
    int64_t DataLength() const { return m_nDataLength; }
    gCString m_sInstalledName;

private:
    // Copies the bytes from the package to a new file.
    int CopyBytes(gCStream& package, platform::TempFile& file) const;
    // Whether the file at the path holds exactly the entry's bytes.
    bool SameBytes(gCStream& package, const gCString& path) const;

    CPV3PackageFileGroup* m_pGroup = nullptr; // not owned
    gCFRef m_Source;
    std::unique_ptr<std::vector<unsigned char>> m_pData;
    int64_t m_nDataAt = -1;
    int64_t m_nDataLength = 0;
};

// One group of a package: files of one kind under a category name (and for
// tool presets a tool), installing into the category's folder of the kind.
class CPV3PackageFileGroup : public gCCmdTarget {
public:
    enum ETag : uint32_t { kTagKind = 0, kTagName = 1, kTagTool = 2, kTagFile = 3 };
    // The tools whose presets a group may hold, and the one whose presets are
    // not supported.
    // Tools are named by their command ids (beyond the int32 range).
    static constexpr int64_t kFirstTool = 3001000054, kLastTool = 3001000078, kChalkTool = 3001000063;
    // Older packages numbered the tools 13 lower.
    static constexpr int64_t kFirstOldTool = 3001000041, kLastOldTool = 3001000062, kOldToolShift = 13;
    static constexpr uint32_t kStrPresets = 109023u;

    CPV3PackageFileGroup(int32_t kind, const gCString& name, int64_t tool) : m_nKind(kind), m_nTool(tool), m_sName(name)
    {
    }

    // The display text: the kind's text (for tool presets the tool's name, a
    // blank and the presets text), " - " and the name.
    static gCString FormattedGroupName(int32_t kind, int64_t tool, const gCString& name);
    gCString FormattedName() const { return FormattedGroupName(m_nKind, m_nTool, m_sName); }
    // The kind (and tool) of a file from the folder that holds it: 0, or 6
    // without the user interface; -1 for both when no kind's folder holds it.
    static int GetGroupDataFromPath(const gCString& path, int32_t& kind, int64_t& tool);
    // The destination: the kind's root, then the group's name as one plain
    // folder name unless the root is named like the group. 0 (the
    // destination invalid when the folder is not there), or 6.
    int SetRootFolder(int fCreate);
    // The folder SetRootFolder makes the destination, whether or not it is
    // there yet: 0, or 6 when none can be formed.
    int DestinationFolder(int fCreate, gCFolderRef& folder) const;
    // Appends an entry for an existing file: 0, or 6 when there is none.
    int AddFile(const gCString& path);
    // The group record at the stream's position: 0, 6 for null or a group
    // without files, 24 when a file record fails, a write's code.
    int WritePersistencyData(gCStream* pStream) const;
    // The group record of nLength bytes at the stream's position, for a
    // package of the version: 0; 2 for a group of an unsupported tool (to
    // be dropped); 6 for null; 24 for damaged content; the stream's code.
    int SetupFromPersistencyBlock(gCStream* pStream, int64_t nLength, int32_t version);
    // 1 when some file is matched by no exclusion.
    int HasFilesToInstall(const std::vector<SPackageFileExclusion>* pExclusions) const;
    // Installs the files to be installed into the destination, telling the
    // installer and appending the receipt's entries: 0 or the first failure.
    int InstallGroup(gCStream* pPackage);

    CPV3PackageFile* Package() const { return m_pPackage; }
    void SetPackage(CPV3PackageFile* pPackage) { m_pPackage = pPackage; }
    int32_t Kind() const { return m_nKind; }
    int64_t Tool() const { return m_nTool; }
    const gCString& Name() const { return m_sName; }
    const std::vector<std::unique_ptr<CPV3PackageFileGroupData>>& Files() const { return m_aFiles; }
    const gCFolderRef& Destination() const { return m_Destination; }

private:
    int ReadField(gCStream& stream, uint32_t nTag, int64_t nLength, int64_t nEnd, int32_t version);
    int ConvertTool(int32_t raw, int32_t version);

    CPV3PackageFile* m_pPackage = nullptr; // not owned
    int32_t m_nKind;
    int64_t m_nTool;
    gCString m_sName;
    std::vector<std::unique_ptr<CPV3PackageFileGroupData>> m_aFiles;
    gCFolderRef m_Destination;
};
