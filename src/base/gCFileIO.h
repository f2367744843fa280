#pragma once
#include <cstdint>

#include "base/gCArray.h"
#include "base/gCFile.h"
#include "base/gCString.h"

class gCBasePath;
class gCFPath;
class gCFRef;
class gCFRelative;
class gCFTypeList;
class gCFolderRef;
class gCMemFile;
class gCStream;
class gCVolumeRef;

// The system's operations on files and folders; no state.
//
// Nothing here overwrites or loses data by accident: whole files are saved
// through a temporary file that replaces the target only once it is
// complete and synced (gCFile modes 2 and 3), copies and moves never replace
// an existing target, and deleting or copying folders never follows a
// symbolic link. Names from outside are checked by the path classes before
// they are joined to a folder or root.
class gCFileIO {
public:
    // --- Opening for loading and saving: kErrNone, kErrBadParam for an invalid reference, or the Open code ---
    // An invalid file reference is first chosen by the user with the open
    // (save) dialog for the type list; the dialog's code (kErrHandled when cancelled)
    // is returned when it fails.
    [[nodiscard]] static int InitLoadFile(gCFile& file, gCFRef& ref, gCFTypeList* pTypes, EFileOpenMode nMode);
    // The open dialog, starting at the reference's text; the chosen file
    // becomes the reference: kErrNone, kErrBadParam when it gives no valid reference, or the
    // dialog's code.
    static int InitLoadFRef(gCFRef& ref, gCFTypeList* pTypes);
    [[nodiscard]] static int InitLoadFile(gCFile& file, gCFRelative& ref, EFileOpenMode nMode);
    // The text below the application root (nRoot 0) or the support root.
    [[nodiscard]] static int InitLoadFile(gCFile& file, gCString text, EFileOpenMode nMode, int nRoot);
    // Opens in the mode; a missing file that the mode does not create is
    // created empty and opened once more.
    [[nodiscard]] static int InitSaveFile(gCFile& file, gCFRef& ref, gCFTypeList* pTypes, EFileOpenMode nMode);
    // The save dialog proposing the reference: kErrNone, kErrBadParam when it gives no valid
    // reference, or the dialog's code.
    static int InitSaveFRef(gCFRef* pRef, gCFTypeList* pTypes);
    [[nodiscard]] static int InitSaveFile(gCFile& file, gCFRelative& ref, EFileOpenMode nMode);
    [[nodiscard]] static int InitSaveFile(gCFile& file, gCString text, EFileOpenMode nMode);

    // --- Whole files and memory streams ---
    // Grows the memory stream by the file's size and fills its storage from
    // offset 0 with every byte of the file (kErrFileReadWrite when fewer can be read); the
    // memory stream's position stays.
    static int LoadMemFile(gCMemFile& mem, gCFile* pFile);
    static int LoadMemFile(gCMemFile& mem, gCFRef* pRef);
    static int LoadMemFile(gCMemFile& mem, gCFRelative* pRef);
    // The text below the application root; kErrCreateObject when it names nothing.
    static int LoadMemFile(gCMemFile& mem, gCString text);
    // Writes the memory stream's data at the file's position.
    static int SaveMemFile(gCMemFile* pMem, gCFile* pFile);
    // Replace the whole file with the memory stream's data.
    static int SaveMemFile(gCMemFile* pMem, gCFRef* pRef);
    static int SaveMemFile(gCMemFile* pMem, gCFRelative* pRef);
    static int SaveMemFile(gCMemFile* pMem, gCString text);

    // --- Existence and names: 1 or 0 ---
    static int Verify(gCFRef& ref);
    static int Verify(gCFRelative& ref);
    static int Verify(gCFolderRef& folder);
    static int VerifyRelativeName(gCString text, int nRoot);
    static int VerifyRelativeFolderName(gCString text, int nRoot);
    // 1 when the text holds none of \ / * ? < > |.
    static int IsLegalPath(gCString text);
    // The four-letter type of an extension (with or without its "."), or "????".
    static uint32_t GetMacTypeFromExtension(gCString text);

    // --- Deleting, copying and moving: kErrNone, or kErrFileReadWrite (delete) / kErrBadParam (copy, move) on failure ---
    static int FileDelete(gCFRef& ref);
    static int FileDelete(gCFRelative& ref);
    static int FileDelete(gCString path);
    static int FileDelete(gCFolderRef& folder, gCString name);
    static int FileRelativePathDelete(gCString text);
    // Copies never replace an existing target, whatever fNoReplace says.
    static int FileCopy(gCBasePath& from, gCBasePath& to, int fNoReplace);
    static int FileCopy(gCString from, gCString to, int fNoReplace);
    static int FileCopy(gCFRef& from, gCFolderRef& to, int fNoReplace);
    static int FileCopy(gCFRelative& from, gCFolderRef& to, int fNoReplace);
    // Copies the whole source into the target at its position: 0 or the first failing code.
    static int ByteCopy(gCStream& from, gCStream& to);
    static int FileMove(gCFRef& from, gCFRef& to);
    static int FileMove(gCString from, gCString to);
    static int FileMove(gCFRelative& from, gCFRelative& to);
    // Into the folder under name, or under the file's own name when name is empty.
    static int FileMove(gCFRef& from, gCFolderRef& to, gCString name);
    static int FileMove(gCFRelative& from, gCFolderRef& to, gCString name);

    // --- Launching: kErrNone, kErrBadParam when refused, kErrFileNotFound when the system cannot open it ---
    // Only http, https and mailto addresses; kErrCreateObject for an empty text.
    static int URLExecute(gCString address);
    // Only folders and documents that cannot run as programs.
    static int OSExecute(gCString path, gCString unused);
    static int OSExecute(gCFRef& ref, gCString unused);
    static int OSExecute(gCFRelative& ref, gCString unused);
    static int OSExecute(gCFolderRef& folder, gCString unused);

    // --- Folders ---
    // Appends new references for the entries (subfolders to pFiles when
    // pFolders is null); kErrNone, kErrFileNotFound when nothing is there,
    // kErrFileOpen when it is no folder or cannot be read, or kErrOutOfMemory.
    static int GetDirectoryContents(gCFolderRef& folder, gCArray<gCFRef*>* pFiles, gCArray<gCFolderRef*>* pFolders);
    static int IsFolderEmpty(gCFolderRef folder);
    static int MakeFolder(gCFolderRef& folder);
    static int MakeRelativeFolder(gCString text, int nRoot);
    // Not offered: kErrNotImplemented.
    static int RemoveRelativeFolder(gCString text);
    // Copies the files (and with fRecurse the subfolders) of one folder into
    // another; links are skipped, and with fKeepExisting so are files the
    // target has already. kErrGeneric for an invalid source, kErrBadParam for
    // a target inside the source.
    static int FolderCopy(gCFolderRef& from, gCFolderRef& to, int fRecurse, int fKeepExisting = 0);
    // Removes the folder and everything in it; links are removed, not followed. kErrNone or kErrFileReadWrite.
    static int FolderDelete(gCFolderRef folder);
    static int GetVolumeList(gCArray<gCVolumeRef*>& volumes);
    // Lets the user choose one folder: kErrNone, kErrHandled when cancelled, kErrBadParam for a name
    // that is not valid UTF-8.
    static int InitFolderRef(gCFolderRef& folder);

    // --- The user's standard folders: kErrNone, or kErrCreateObject when there is none ---
    static int GetOSUserDocumentsFolder(gCFolderRef* pFolder);
    static int GetOSUserPrefsFolder(gCFolderRef* pFolder);
    static int GetOSUserMusicFolder(gCFolderRef* pFolder);
    static int GetOSUserImagesFolder(gCFolderRef* pFolder);
    static int GetOSUserApplicationSupportFolder(gCFolderRef* pFolder);
    static int GetOSDesktopFolder(gCFolderRef* pFolder);

private:
    [[nodiscard]] static int InitSave(gCFile& file, gCFPath& ref, EFileOpenMode nMode);
    static int SaveWhole(gCMemFile* pMem, gCFPath* pRef);
    static int CopyInto(gCFPath& from, gCFolderRef& to);
    static int MoveInto(gCFPath& from, gCFolderRef& to, gCString name);
    static int Launch(const gCString& path);
    static int CopyFolderFile(gCFolderRef& from, gCFolderRef& to, const gCString& name);
};
