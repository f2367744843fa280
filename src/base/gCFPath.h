#pragma once
#include <cstdint>

#include "base/gCBasePath.h"
#include "base/gFourCC.h"
#include "base/gPathString.h"

class gCFolderRef;
enum eFileType : int32_t;

// A file path: the base of file references (gCFRef) and relative file
// references (gCFRelative). Every accessor and setter starts from the
// virtual Reference(), so a relative reference answers for its absolute
// path. Accessors of an invalid object return an empty text (0 for types).
class gCFPath : public gCBasePath {
public:
    static constexpr uint32_t kUnknownType = gFourCC("????");

    // Empties the text; both four-character codes become "????".
    void Invalidate() override;

    // Store the text unchanged; 0.
    virtual int SetFileReference(gCString text);
    virtual int SetReferenceReference(gCString text);
    // Replace one component and store the rebuilt text with
    // SetFileReference: kErrInvalidObject for an invalid object, kErrBadParam
    // for an empty argument (and for a name with a ".." part or a 0 unit).
    virtual int SetName(gCString name);     // a name without suffix; the suffix stays
    virtual int SetPath(gCString folder);   // a folder part without volume ("Users/me/")
    virtual int SetVolume(gCString volume);
    // Sets the file type code (code, or the type of the suffix when code is
    // "????") and puts the suffix in place of the extension; without fAdd a
    // reference that has no extension gets none.
    virtual int SetType(gCString suffix, int fAdd, unsigned int nCode);
    // The same from a framework file type (types above 25 count as 0): the suffix given, or
    // the type's own; the code given, or the type's own when nCode is 0. An
    // extension that differs from the new suffix only in case stays.
    virtual int SetType(eFileType nFileType, int fAdd, gCString suffix, unsigned int nCode);

    // The folder part, volume included, ending with "/".
    virtual gCString Path() const;
    virtual gCString Volume() const;
    virtual gCString FileName() const;  // name without suffix
    virtual gCString Suffix() const;    // with its leading "."
    virtual gCString FullName() const;  // name and suffix
    virtual gCString FileReference() const { return Reference(); }
    gCString TypeString() const { return Suffix(); }

    // The framework file type that reads (writes) this file: by extension,
    // else by file type code; 0 when none.
    int TrevikReadType() const;
    int TrevikWriteType() const;

    // Non-zero when the reference lies below the folder (exact comparison; an
    // invalid folder holds every path, no folder holds itself).
    virtual int IsWithinFolder(const gCFolderRef& folder) const;
    // The part of the reference below the folder.
    virtual gCString ReferenceWithinFolder(const gCFolderRef& folder) const;

    // What the platform's file operations take for the item: the reference
    // when something exists there, else the folder that would hold it.
    gCString FileSpecReference() const;
    // The size of the file in bytes; 0 when nothing exists there.
    uint64_t GetSize() const;

    uint32_t FileType() const { return m_nFileType; }
    void SetFileType(uint32_t nType) { m_nFileType = nType; }
    uint32_t Creator() const { return m_nCreator; }

protected:
    gCFPath(const gCString& text, eFPathType type, uint32_t nFileType, uint32_t nCreator)
        : gCBasePath(text, type), m_nFileType(nFileType), m_nCreator(nCreator) {}
    gCFPath(const gCFPath&) = default;
    gCFPath& operator=(const gCFPath&) = default;

    uint32_t m_nFileType;
    uint32_t m_nCreator;

private:
    int ReplacePart(gCString sPathParts::*pPart, const gCString& value);
    int TypeFromCode() const;
};
