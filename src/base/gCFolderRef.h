#pragma once
#include "base/gCBasePath.h"
#include "base/gPathString.h"

class gCFRef;

// A folder. Its text ends with "/" whenever it was set through
// SetReference, SetFolderReference, SetRelativeReference, AddFolderToPath
// or anything built on them; the constructor stores its text unchanged.
// Names joined to the folder are checked (gCheckRelativeName): a name with a
// ".." part or a 0 unit is refused. Objects returned by pointer are made
// with new and deleted by the caller.
class gCFolderRef : public gCBasePath {
public:
    gCFolderRef() : gCFolderRef(gCString()) {}
    explicit gCFolderRef(const gCString& text) : gCBasePath(text, ePathNone) { m_ePathType = ePathFolder; }
    gCFolderRef(const gCFolderRef& other) : gCFolderRef() { *this = other; }
    gCFolderRef& operator=(const gCFolderRef& other);

    // 1 when something exists at the folder's path, else 0.
    int Exists() const override;
    // Creates the folder and any missing folders above it: kErrNone, or
    // kErrCreateObject when it cannot be made or a file sits at its path.
    int Create() override;
    // Stores the text in folder form: ":" and backslash become "/", and a
    // final "/" is added (an empty text becomes "/"); 0.
    int SetReference(gCString text) override;
    int SetFolderReference(const gCString& text) { return SetReference(text); }
    // The folder below the root that nRoot selects (0 the application root,
    // else the support root); kErrBadParam for a refused text.
    int SetRelativeReference(gCString text, int nRoot);
    // Moves one folder down into the named sub-folder (":" trimmed from the
    // ends, inner ":" as "/"); 0 for an empty name, kErrBadParam when refused.
    int AddFolderToPath(gCString name);

    gCString Name() const;   // the folder's own name without extension
    gCString Volume() const;
    gCString Path() const;   // the folder above, ending with "/"
    // Replace one component: kErrInvalidObject, kErrBadParam or kErrNone.
    int SetName(const gCString& name);
    int SetVolume(const gCString& volume);
    int SetPath(const gCString& folder);

    // The folder above: 0, or kErrHandled when there is none.
    int GetParentDirectory(gCFolderRef& parent) const;
    gCFolderRef* GetParentFolder() const;          // null when none
    void GetParentFolder(gCFolderRef& parent) const; // invalidates it when none
    // Reference text and name joined with nothing in between, in folder
    // form; null (or the other invalidated) for an invalid folder or a
    // refused name.
    gCFolderRef* GetChildFolder(const gCString& name) const;
    void GetChildFolder(const gCString& name, gCFolderRef& child) const;
    // A file in this folder: ":" and backslash in the name become "/", and
    // "/" joins folder and name when the folder lacks it. A refused name
    // gives an invalid reference.
    gCFRef* GetFileRef(gCString name) const;
    // The folder text and the name joined as they are: 0, kErrInvalidObject
    // or kErrBadParam (the reference then invalidated).
    int GetFileRef(const gCString& name, gCFRef& file) const;

    // 1 when this folder is the other one or lies below it (exact
    // comparison); an empty other folder holds every folder.
    int IsInside(const gCFolderRef* pOther) const;
    // Changes the file's name to one that no existing file has ("Pic" ->
    // "Pic 1", "Pic 7" -> "Pic 8"): kErrNone, kErrBadParam for null, or
    // kErrCreateObject when every counter up to 999 is taken.
    int EnsureUniqueFileRef(gCFRef* pFile);
    // 1 when the user may create files in the folder; nothing is written.
    int IsWritable() const;

private:
    int ReplacePart(gCString sPathParts::*pPart, const gCString& value);
};
