/*
 * Carries out file and folder operations named by references or plain text: opening, loading,
 * saving, copying, moving, deleting, launching and listing. Overloads reduce their arguments to a
 * path text and meet in shared helpers such as InitSave, SaveWhole, CopyInto, MoveInto and Launch,
 * which hand it to gCFile or, through SystemPath, to the platform calls. Saving a memory stream to
 * a reference writes a whole new file that takes the old one's place at Close, so the result of
 * Close is part of the outcome. Operations return error codes with kErrNone for success, whereas
 * the Verify family answers 1 or 0.
 */
#include "base/gCFileIO.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCAppServices.h"
#include "base/gCFRef.h"
#include "base/gCFRelative.h"
#include "base/gCFTypeList.h"
#include "base/gCFileDlg.h"
#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "base/gCVolumeRef.h"
#include "platform/PlatformBackend.h"
#include "platform/PlatformFileOps.h"
#include "platform/PlatformFiles.h"

namespace {

// Upper limit of the working buffer in LoadMemFile and ByteCopy, so a large file is not held twice
// in memory.
constexpr long long kCopyPiece = 262144;
// Bounds the search through both sPCFileType and eMacFileType, which are read with the same row
// number; neither may have fewer rows.
constexpr int kExtensionRows = 25;

// A reference text as the system takes it: no final "/" (so that a link to a
// folder names the link, not the folder).
std::string SystemPath(const gCString& text)
{
    // "/a/b//" becomes "/a/b", while "/" alone is kept because the loop stops at one character.
    std::string path = text.Utf8();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// An empty text counts as not existing and never reaches the platform call.
int ExistsAt(const gCString& text)
{
    return !text.IsEmpty() && platform::PathExists(SystemPath(text)) ? 1 : 0;
}

// Shared end of the standard-folder getters. An empty path, meaning the platform had no such
// folder to offer, gives kErrCreateObject, and a null target gives kErrBadParam.
int SetFolder(gCFolderRef* pFolder, const std::string& path)
{
    if (!pFolder)
        return kErrBadParam;
    if (path.empty())
        return kErrCreateObject;
    gCString text;
    const int rc = text.CopyStringUtf8(path);
    return rc ? rc : pFolder->SetReference(text);
}

int Removed(const gCString& text)
{
    return platform::RemoveTree(SystemPath(text)) == 0 ? kErrNone : kErrFileReadWrite;
}

// The scheme of an address in lower case, empty when there is none.
std::string SchemeOf(const std::string& address)
{
    const size_t colon = address.find(':');
    if (colon == std::string::npos || colon == 0)
        return std::string();
    std::string scheme = address.substr(0, colon);
    for (char& c : scheme) {
        // The cast matters: isalpha and tolower are undefined for negative values, which a plain
        // char holding a UTF-8 byte can have.
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return std::string();
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

// Escapes, as %XX of their UTF-8 bytes, the characters an address may not hold.
std::string Escaped(const std::string& address)
{
    static const char kHex[] = "0123456789ABCDEF";
    static const std::string kUnsafe = "\"<>\\^`{|}";
    std::string out;
    for (unsigned char c : address) {
        // Control characters, the space and every byte from 0x7F up are escaped along with the
        // listed ones: a space becomes %20 and the two bytes C3 A9 become %C3%A9. "%" itself
        // passes through, so an address that is already escaped is not escaped twice.
        if (c <= 0x20 || c >= 0x7F || kUnsafe.find(static_cast<char>(c)) != std::string::npos) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Takes over pItem in every case: the array holds it on success, and it is deleted when Add fails.
// A null item stands for a failed nothrow new, so callers can pass the result of new without
// testing it.
template <class T>
int AddOwned(gCArray<T*>* pArray, T* pItem)
{
    if (!pItem)
        return kErrOutOfMemory;
    const int rc = pArray->Add(pItem);
    if (rc)
        delete pItem;
    return rc;
}

} // namespace

// --- Opening for loading and saving ---

int gCFileIO::InitLoadFile(gCFile& file, gCFRef& ref, gCFTypeList* pTypes, EFileOpenMode nMode)
{
    // The chooser appears only for an invalid reference. Its result is returned unchanged, so a
    // cancelled dialog reaches the caller as kErrHandled and the file is not opened.
    if (!ref.IsValid()) {
        if (const int rc = InitLoadFRef(ref, pTypes))
            return rc;
    }
    return ref.IsValid() ? file.Open(&ref, nMode) : kErrBadParam;
}

int gCFileIO::InitLoadFRef(gCFRef& ref, gCFTypeList* pTypes)
{
    // The path serves both ways: it goes in as the folder to start from and comes back as the
    // chosen file. ref is changed only after the dialog succeeded.
    gCString path = ref.FileReference();
    gCFileDlg dialog;
    if (const int rc = dialog.ShowLoadFile(path, pTypes))
        return rc;
    if (path.IsEmpty())
        return kErrBadParam;
    ref.SetFileReference(path);
    return ref.IsValid() ? kErrNone : kErrBadParam;
}

int gCFileIO::InitLoadFile(gCFile& file, gCFRelative& ref, EFileOpenMode nMode)
{
    return ref.IsValid() ? file.Open(&ref, nMode) : kErrBadParam;
}

int gCFileIO::InitLoadFile(gCFile& file, gCString text, EFileOpenMode nMode, int nRoot)
{
    gCFRelative ref(text, nRoot);
    return InitLoadFile(file, ref, nMode);
}

int gCFileIO::InitSave(gCFile& file, gCFPath& ref, EFileOpenMode nMode)
{
    if (!ref.IsValid())
        return kErrBadParam;
    // Codes other than these two, success included, are final. Otherwise the file is created empty
    // and opened once more, which helps a mode such as kOpenReadOnly that does not create a
    // missing file.
    const int rc = file.Open(ref.FileReference(), nMode);
    if (rc != kErrFileOpen && rc != kErrInvalidFile)
        return rc;
    gCFile empty;
    // The result is not needed: if something is already at the path this fails without touching
    // it, and the second Open decides the outcome.
    empty.CreateNew(ref.FileReference()); // never truncates what is there
    (void)empty.Close();
    return file.Open(ref.FileReference(), nMode);
}

int gCFileIO::InitSaveFile(gCFile& file, gCFRef& ref, gCFTypeList* pTypes, EFileOpenMode nMode)
{
    if (!ref.IsValid()) {
        if (const int rc = InitSaveFRef(&ref, pTypes))
            return rc;
    }
    return InitSave(file, ref, nMode);
}

int gCFileIO::InitSaveFRef(gCFRef* pRef, gCFTypeList* pTypes)
{
    gCFileDlg dialog;
    if (const int rc = dialog.ShowSaveFile(pRef, pTypes))
        return rc;
    // pRef can be used without a null test, because ShowSaveFile has already answered a null one
    // with kErrBadParam.
    return pRef->IsValid() ? kErrNone : kErrBadParam;
}

int gCFileIO::InitSaveFile(gCFile& file, gCFRelative& ref, EFileOpenMode nMode)
{
    return InitSave(file, ref, nMode);
}

int gCFileIO::InitSaveFile(gCFile& file, gCString text, EFileOpenMode nMode)
{
    gCFRelative ref(text, 0);
    return InitSave(file, ref, nMode);
}

// --- Whole files and memory streams ---

int gCFileIO::LoadMemFile(gCMemFile& mem, gCFile* pFile)
{
    // Copies the whole file to the start of mem, whatever position either stream had. The file is
    // left where reading stopped, while mem gets its earlier position back.
    if (!pFile || !pFile->IsOpen())
        return kErrBadParam;
    const long long nSize = pFile->GetFileLength();
    const long long nPos = mem.GetFilePos();
    // Room for the whole file is requested before any byte is copied, and a refusal is reported as
    // kErrOutOfMemory whatever code GrowBy gave.
    int rc = mem.GrowBy(nSize);
    if (rc)
        return kErrOutOfMemory;
    std::vector<unsigned char> piece;
    try {
        piece.resize(static_cast<size_t>(std::min(nSize, kCopyPiece)));
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    rc = pFile->SetFilePos(0);
    if (!rc)
        rc = mem.SetFilePos(0);
    // A file of 300000 bytes goes over as 262144 and then 37856. For an empty file the piece has
    // no bytes and the loop does not run.
    for (long long nDone = 0; !rc && nDone < nSize;) {
        const long long n = std::min<long long>(nSize - nDone, static_cast<long long>(piece.size()));
        rc = pFile->ReadBlock(piece.data(), n); // kErrFileReadWrite when the file is shorter than it was
        if (!rc)
            rc = mem.WriteBlock(piece.data(), n);
        nDone += n;
    }
    // Restored after a failed copy as well; the copy's own error takes precedence over one from
    // this call.
    const int rcPos = mem.SetFilePos(nPos);
    return rc ? rc : rcPos;
}

int gCFileIO::LoadMemFile(gCMemFile& mem, gCFRef* pRef)
{
    if (!pRef || !pRef->IsValid())
        return kErrBadParam;
    // The local file is closed by its destructor; as it was only read, there is no write result to
    // collect.
    gCFile file;
    const int rc = file.Open(pRef, kOpenReadOnly);
    return rc ? rc : LoadMemFile(mem, &file);
}

int gCFileIO::LoadMemFile(gCMemFile& mem, gCFRelative* pRef)
{
    if (!pRef || !pRef->IsValid())
        return kErrBadParam;
    gCFile file;
    const int rc = file.Open(pRef, kOpenReadOnly);
    return rc ? rc : LoadMemFile(mem, &file);
}

int gCFileIO::LoadMemFile(gCMemFile& mem, gCString text)
{
    gCFRelative ref(text, 0);
    // A text that makes no valid reference gives kErrCreateObject here, not the kErrBadParam of
    // the reference overloads.
    return ref.IsValid() ? LoadMemFile(mem, &ref) : kErrCreateObject;
}

// Writes at the file's current position and leaves it open. Small data may still be in the file's
// buffer on return, so the caller learns the final outcome only from Flush or Close.
int gCFileIO::SaveMemFile(gCMemFile* pMem, gCFile* pFile)
{
    if (!pFile || !pFile->IsOpen()) {
        gCString detail;
        detail.CopyString("Invalid file passed to SaveMemFile.");
        gCAppServices::Report(kErrBadParam, detail);
        return kErrBadParam;
    }
    return pMem ? pFile->WriteBlock(pMem->Data(), pMem->Length()) : kErrBadParam;
}

// Common path of the reference and text overloads. The bytes go to the file opened with
// kOpenWriteNew, and the first error wins: a failed Open or WriteBlock is returned even if Close
// then succeeds.
int gCFileIO::SaveWhole(gCMemFile* pMem, gCFPath* pRef)
{
    if (!pMem || !pRef || !pRef->IsValid())
        return kErrBadParam;
    gCFile file;
    int rc = file.Open(pRef->FileReference(), kOpenWriteNew);
    if (!rc)
        rc = file.WriteBlock(pMem->Data(), pMem->Length());
    const int rcClose = file.Close(); // only now does the new file replace the old one
    return rc ? rc : rcClose;
}

int gCFileIO::SaveMemFile(gCMemFile* pMem, gCFRef* pRef)
{
    return SaveWhole(pMem, pRef);
}

int gCFileIO::SaveMemFile(gCMemFile* pMem, gCFRelative* pRef)
{
    return SaveWhole(pMem, pRef);
}

int gCFileIO::SaveMemFile(gCMemFile* pMem, gCString text)
{
    gCFRelative ref;
    // Unlike the reference overloads, a bad text is also reported through gCAppServices, with the
    // text itself added to the message.
    const int rc = ref.SetReference(text);
    if (rc) {
        gCString detail;
        detail.CopyString("Failed to set file reference:\n");
        gCAppServices::Report(rc, detail + text);
        return rc;
    }
    return SaveWhole(pMem, &ref);
}

// --- Existence and names ---

int gCFileIO::Verify(gCFRef& ref)
{
    return ExistsAt(ref.FileReference());
}

int gCFileIO::Verify(gCFRelative& ref)
{
    // The validity test comes first, so an invalid relative reference answers 0 without its path
    // being looked up.
    return ref.IsValid() ? ExistsAt(ref.FileReference()) : 0;
}

int gCFileIO::Verify(gCFolderRef& folder)
{
    return ExistsAt(folder.Reference());
}

int gCFileIO::VerifyRelativeName(gCString text, int nRoot)
{
    gCFRelative ref(text, nRoot);
    return Verify(ref);
}

int gCFileIO::VerifyRelativeFolderName(gCString text, int nRoot)
{
    gCFolderRef folder;
    // A text that cannot be turned into a folder reference counts as a folder that does not exist.
    return folder.SetRelativeReference(text, nRoot) == 0 ? Verify(folder) : 0;
}

// Judges a single name, not a path with folders, since both slashes are refused: "a/b" gives 0. A
// colon is accepted, and an empty text gives 1.
int gCFileIO::IsLegalPath(gCString text)
{
    static const char16_t kIllegal[] = u"\\/*?<>|";
    const uint16_t* u = text.Units();
    for (int64_t i = 0; i < text.Length(); ++i) {
        if (std::u16string_view(kIllegal).find(static_cast<char16_t>(u[i])) != std::u16string_view::npos)
            return 0;
    }
    return 1;
}

uint32_t gCFileIO::GetMacTypeFromExtension(gCString text)
{
    // The extension may come with or without its dot: "psd" and ".psd" both become ".PSD". text is
    // a copy, so the caller's string keeps its form.
    if (text.IsEmpty() || text.Units()[0] != '.')
        text.Insert('.', 0);
    text.ToUpper();
    for (int row = 0; row < kExtensionRows; ++row) {
        gCString extension;
        extension = gCFTypeList::sPCFileType[row];
        extension.ToUpper();
        // Empty rows are skipped and the first matching row wins. Both sides were put in upper
        // case, so the comparison ignores case.
        if (!extension.IsEmpty() && extension == text)
            return gCFTypeList::eMacFileType[row];
    }
    return gCFTypeList::kUnknownMacType;
}

// --- Deleting, copying and moving ---

int gCFileIO::FileDelete(gCFRef& ref)
{
    // Something that is already absent counts as deleted, here and in the overloads below.
    return Verify(ref) ? Removed(ref.FileReference()) : kErrNone;
}

int gCFileIO::FileDelete(gCFRelative& ref)
{
    return Verify(ref) ? Removed(ref.FileReference()) : kErrNone;
}

int gCFileIO::FileDelete(gCString path)
{
    return ExistsAt(path) ? Removed(path) : kErrNone;
}

int gCFileIO::FileDelete(gCFolderRef& folder, gCString name)
{
    // GetFileRef hands over an object that must be deleted, hence the unique_ptr here and in the
    // other functions that call it.
    std::unique_ptr<gCFRef> pRef(folder.GetFileRef(name));
    if (!pRef || !pRef->IsValid())
        return kErrFileReadWrite;
    return FileDelete(*pRef);
}

int gCFileIO::FileRelativePathDelete(gCString text)
{
    gCFRelative ref(text, 0);
    return ref.IsValid() ? FileDelete(ref) : kErrBadParam;
}

// The last parameter is ignored: each copy goes through CopyFileNoReplace whatever the caller
// passes. A failure of any kind comes back as kErrBadParam, so the code does not tell why.
int gCFileIO::FileCopy(gCString from, gCString to, int)
{
    if (from.IsEmpty() || to.IsEmpty())
        return kErrBadParam;
    return platform::CopyFileNoReplace(SystemPath(from), SystemPath(to)) == 0 ? kErrNone : kErrBadParam;
}

int gCFileIO::FileCopy(gCBasePath& from, gCBasePath& to, int fNoReplace)
{
    return FileCopy(from.Reference(), to.Reference(), fNoReplace);
}

// Keeps the source's full name in the target folder. MoveInto is the counterpart that can also
// rename.
int gCFileIO::CopyInto(gCFPath& from, gCFolderRef& to)
{
    if (!from.IsValid())
        return kErrBadParam;
    std::unique_ptr<gCFRef> pTarget(to.GetFileRef(from.FullName()));
    return pTarget && pTarget->IsValid() ? FileCopy(from.FileReference(), pTarget->FileReference(), 1) : kErrBadParam;
}

int gCFileIO::FileCopy(gCFRef& from, gCFolderRef& to, int)
{
    return CopyInto(from, to);
}

int gCFileIO::FileCopy(gCFRelative& from, gCFolderRef& to, int)
{
    return CopyInto(from, to);
}

// Copies the whole source from its start to wherever the target's position is; the target is
// neither rewound nor shortened. A caller that wants an exact copy passes an empty or newly opened
// target, as CopyFolderFile does.
int gCFileIO::ByteCopy(gCStream& from, gCStream& to)
{
    // A negative length counts as 0, which keeps the buffer size and the loop valid; nothing is
    // then copied.
    const long long nTotal = std::max(from.Length(), 0LL);
    int rc = from.Rewind();
    std::vector<unsigned char> piece;
    try {
        piece.resize(static_cast<size_t>(std::min(nTotal, kCopyPiece)));
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    // Each piece moves on by its full size or fails, so the copy always ends.
    for (long long nDone = 0; !rc && nDone < nTotal;) {
        const long long n = std::min<long long>(nTotal - nDone, static_cast<long long>(piece.size()));
        rc = from.ReadBlock(piece.data(), n);
        if (!rc)
            rc = to.WriteBlock(piece.data(), n);
        nDone += n;
    }
    return rc;
}

int gCFileIO::FileMove(gCString from, gCString to)
{
    if (from.IsEmpty() || to.IsEmpty())
        return kErrBadParam;
    // As with copying, each platform failure is folded into kErrBadParam.
    return platform::MoveNoReplace(SystemPath(from), SystemPath(to)) == 0 ? kErrNone : kErrBadParam;
}

int gCFileIO::FileMove(gCFRef& from, gCFRef& to)
{
    return FileMove(from.FileReference(), to.FileReference());
}

int gCFileIO::FileMove(gCFRelative& from, gCFRelative& to)
{
    if (!from.IsValid() || !to.IsValid())
        return kErrBadParam;
    return FileMove(from.FileReference(), to.FileReference());
}

int gCFileIO::MoveInto(gCFPath& from, gCFolderRef& to, gCString name)
{
    if (!from.IsValid())
        return kErrBadParam;
    // An empty name means the file keeps the one it has.
    std::unique_ptr<gCFRef> pTarget(to.GetFileRef(name.IsEmpty() ? from.FullName() : name));
    return pTarget && pTarget->IsValid() ? FileMove(from.FileReference(), pTarget->FileReference()) : kErrBadParam;
}

int gCFileIO::FileMove(gCFRef& from, gCFolderRef& to, gCString name)
{
    return MoveInto(from, to, name);
}

int gCFileIO::FileMove(gCFRelative& from, gCFolderRef& to, gCString name)
{
    return MoveInto(from, to, name);
}

// --- Launching ---

int gCFileIO::URLExecute(gCString address)
{
    if (address.IsEmpty())
        return kErrCreateObject;
    const std::string text = address.Utf8();
    const std::string scheme = SchemeOf(text);
    // Web addresses need "://" straight after the scheme, so "http:page" is refused; mailto has no
    // such slashes and is tested by scheme alone.
    const bool fWeb = (scheme == "http" || scheme == "https") && text.compare(scheme.size(), 3, "://") == 0;
    if (!fWeb && scheme != "mailto")
        return kErrBadParam; // file:, smb: and custom handlers are never opened from here
    // The address is passed as an argument of its own, after escaping. A failed Spawn is reported
    // as kErrFileNotFound.
    return platform::Spawn({"xdg-open", Escaped(text)}) == 0 ? kErrNone : kErrFileNotFound;
}

// The OSExecute overloads end here. The order of the tests sets the code: a path that is not
// absolute gives kErrBadParam, a missing one kErrFileNotFound, an executable one kErrBadParam
// again. Starting with "/" also means xdg-open cannot take the path for an option.
int gCFileIO::Launch(const gCString& text)
{
    const std::string path = SystemPath(text);
    if (path.empty() || path[0] != '/')
        return kErrBadParam;
    if (!platform::PathExists(path))
        return kErrFileNotFound;
    if (platform::LooksExecutable(path))
        return kErrBadParam; // programs, downloaded or not, are never started this way
    return platform::Spawn({"xdg-open", path}) == 0 ? kErrNone : kErrFileNotFound;
}

int gCFileIO::OSExecute(gCString path, gCString)
{
    return Launch(path);
}

int gCFileIO::OSExecute(gCFRef& ref, gCString)
{
    return ref.IsValid() ? Launch(ref.FileReference()) : kErrBadParam;
}

int gCFileIO::OSExecute(gCFRelative& ref, gCString)
{
    return ref.IsValid() ? Launch(ref.FileReference()) : kErrBadParam;
}

int gCFileIO::OSExecute(gCFolderRef& folder, gCString)
{
    return folder.IsValid() ? Launch(folder.Reference()) : kErrBadParam;
}

// --- Folders ---

int gCFileIO::GetDirectoryContents(gCFolderRef& folder, gCArray<gCFRef*>* pFiles, gCArray<gCFolderRef*>* pFolders)
{
    gCString base = folder.Reference();
    if (base.IsEmpty())
        return kErrFileNotFound;
    // Colons in the reference are turned into slashes and a final slash is ensured, because the
    // entry names are appended directly to base below.
    base.Replace(':', '/');
    if (base.Units()[base.Length() - 1] != '/')
        base.Insert('/', base.Length());
    std::vector<platform::FolderEntry> entries;
    bool missing = false;
    // A folder that cannot be read is not an empty one: the caller hears which.
    if (!platform::ListFolder(SystemPath(base), entries, &missing))
        return missing ? kErrFileNotFound : kErrFileOpen;
    for (const platform::FolderEntry& entry : entries) {
        gCString name;
        if (name.CopyStringUtf8(entry.name) != 0)
            continue; // a name that is not UTF-8 cannot be named by a reference
        int rc = 0;
        // Folders go to pFolders when it is given. Without it they fall through to pFiles and are
        // listed there as file references, so a caller that wants files alone has to pass both
        // arrays.
        if (pFolders && entry.fFolder) {
            auto* pSub = new (std::nothrow) gCFolderRef;
            if (pSub)
                pSub->SetFolderReference(base + name);
            rc = AddOwned(pFolders, pSub);
        } else if (pFiles) {
            auto* pFile = new (std::nothrow) gCFRef(base + name);
            rc = AddOwned(pFiles, pFile);
        }
        // The listing stops at the first failure; what was added before stays in the arrays.
        if (rc)
            return rc;
    }
    return kErrNone;
}

// An invalid or unreadable folder also answers 1, so the result alone does not show that the
// folder exists.
int gCFileIO::IsFolderEmpty(gCFolderRef folder)
{
    std::vector<platform::FolderEntry> entries;
    if (!folder.IsValid() || !platform::ListFolder(SystemPath(folder.Reference()), entries))
        return 1;
    return entries.empty() ? 1 : 0;
}

int gCFileIO::MakeFolder(gCFolderRef& folder)
{
    // A folder that already exists is success, so callers need not check first.
    return Verify(folder) ? kErrNone : folder.Create();
}

int gCFileIO::MakeRelativeFolder(gCString text, int nRoot)
{
    gCFolderRef folder;
    const int rc = folder.SetRelativeReference(text, nRoot);
    return rc ? rc : MakeFolder(folder);
}

int gCFileIO::RemoveRelativeFolder(gCString)
{
    return kErrNotImplemented;
}

int gCFileIO::CopyFolderFile(gCFolderRef& from, gCFolderRef& to, const gCString& name)
{
    std::unique_ptr<gCFRef> pSource(from.GetFileRef(name));
    // Both references are built from the same name before anything is opened, so a name that one
    // folder rejects changes nothing on disk.
    std::unique_ptr<gCFRef> pTarget(to.GetFileRef(name));
    if (!pSource || !pTarget || !pSource->IsValid() || !pTarget->IsValid())
        return kErrBadParam;
    gCFile in;
    gCFile out;
    int rc = in.Open(pSource.get(), kOpenReadOnly);
    // No type list is needed: pTarget is known to be valid, so InitSaveFile shows no chooser.
    if (!rc)
        rc = InitSaveFile(out, *pTarget, nullptr, kOpenWriteNew);
    if (!rc)
        rc = ByteCopy(in, out);
    if (rc) {
        (void)out.Close(); // the copy has failed already
        return rc;
    }
    return out.Close(); // the copy replaces the old target only when complete
}

// Copies the files of one level first and then, with fRecurse, goes into the subfolders. A source
// that does not exist is success with nothing copied. Child folders are created on the way, but
// the top target folder is not, so the caller has to provide it. The first error ends the copy,
// and files copied before it remain.
int gCFileIO::FolderCopy(gCFolderRef& from, gCFolderRef& to, int fRecurse, int fKeepExisting)
{
    if (!from.IsValid())
        return kErrGeneric;
    if (!Verify(from))
        return kErrNone;
    if (to.IsInside(&from))
        return kErrBadParam; // copying into itself would never end
    std::vector<platform::FolderEntry> entries;
    platform::ListFolder(SystemPath(from.Reference()), entries);
    std::vector<gCString> folders;
    for (const platform::FolderEntry& entry : entries) {
        gCString name;
        if (entry.fLink || name.CopyStringUtf8(entry.name) != 0)
            continue; // links are not followed, neither to files nor to folders
        if (entry.fFolder) {
            // Collected for the second loop, so that this level's files are done before any
            // recursion starts.
            folders.push_back(name);
            continue;
        }
        // With fKeepExisting a file already in the target is left alone; without it,
        // CopyFolderFile replaces it.
        if (fKeepExisting) {
            const std::unique_ptr<gCFRef> pTarget(to.GetFileRef(name));
            if (pTarget && Verify(*pTarget))
                continue;
        }
        const int rc = CopyFolderFile(from, to, name);
        if (rc)
            return rc;
    }
    for (size_t i = 0; fRecurse && i < folders.size(); ++i) {
        std::unique_ptr<gCFolderRef> pSource(from.GetChildFolder(folders[i]));
        std::unique_ptr<gCFolderRef> pTarget(to.GetChildFolder(folders[i]));
        if (!pSource || !pTarget)
            return kErrBadParam;
        // The child must exist before the recursive call, which writes its files straight into it.
        int rc = Verify(*pTarget) ? 0 : pTarget->Create();
        if (!rc)
            rc = FolderCopy(*pSource, *pTarget, 1, fKeepExisting);
        if (rc)
            return rc;
    }
    return kErrNone;
}

int gCFileIO::FolderDelete(gCFolderRef folder)
{
    if (!folder.IsValid())
        return kErrBadParam;
    platform::RemoveTree(SystemPath(folder.Reference()));
    // The folder's absence decides the result, not RemoveTree's own answer: a folder that was
    // never there is success, and one that still stands gives kErrFileReadWrite.
    return Verify(folder) ? kErrFileReadWrite : kErrNone;
}

int gCFileIO::GetVolumeList(gCArray<gCVolumeRef*>& volumes)
{
    const std::vector<std::string> mounts = platform::MountPoints();
    for (size_t i = 0; i < mounts.size(); ++i) {
        gCString text;
        // A volume's text is its mount point with a colon added, so "/" becomes "/:".
        if (text.CopyStringUtf8(mounts[i] + ":") != 0)
            continue;
        auto* pVolume = new (std::nothrow) gCVolumeRef(text);
        // The number is the position in the mount list, so a mount skipped for its name leaves a
        // gap in the numbering. A failed new passes this test by and is reported by AddOwned.
        if (pVolume)
            pVolume->SetVolumeRefNum(static_cast<int16_t>(i));
        const int rc = AddOwned(&volumes, pVolume);
        if (rc)
            return rc;
    }
    return kErrNone;
}

int gCFileIO::InitFolderRef(gCFolderRef& folder)
{
    const platform::FolderResult result = platform::PlatformBackend::Get().Dialogs().ChooseFolder(std::string());
    // Cancelling leaves folder as it was; it is set only after the chosen path has been converted.
    if (!result.ok || result.path.empty())
        return kErrHandled;
    gCString text;
    if (text.CopyStringUtf8(result.path) != kErrNone)
        return kErrBadParam;
    folder.SetFolderReference(text);
    return kErrNone;
}

// --- Standard folders ---

int gCFileIO::GetOSUserDocumentsFolder(gCFolderRef* pFolder)
{
    // This getter and those below differ only in the folder they ask for; SetFolder handles a null
    // pFolder and an empty answer for all of them.
    return SetFolder(pFolder, platform::GetUserFolder(platform::UserFolder::Documents));
}

int gCFileIO::GetOSUserPrefsFolder(gCFolderRef* pFolder)
{
    return SetFolder(pFolder, platform::GetUserFolder(platform::UserFolder::Config));
}

int gCFileIO::GetOSUserMusicFolder(gCFolderRef* pFolder)
{
    return SetFolder(pFolder, platform::GetUserFolder(platform::UserFolder::Music));
}

int gCFileIO::GetOSUserImagesFolder(gCFolderRef* pFolder)
{
    return SetFolder(pFolder, platform::GetUserFolder(platform::UserFolder::Pictures));
}

int gCFileIO::GetOSUserApplicationSupportFolder(gCFolderRef* pFolder)
{
    // Application support maps to the Data folder, whereas GetOSUserPrefsFolder uses Config, so
    // files written through one are not to be looked for through the other.
    return SetFolder(pFolder, platform::GetUserFolder(platform::UserFolder::Data));
}

int gCFileIO::GetOSDesktopFolder(gCFolderRef* pFolder)
{
    return SetFolder(pFolder, platform::GetUserFolder(platform::UserFolder::Desktop));
}
