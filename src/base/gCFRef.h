#pragma once
#include "base/gCFPath.h"

class gCFolderRef;
class gCFRelative;

// A file named by its absolute path, stored exactly as given: no separator
// is turned into another and nothing is added or removed.
class gCFRef : public gCFPath {
public:
    gCFRef() : gCFRef(gCString()) {}
    explicit gCFRef(const gCString& text) : gCFPath(text, ePathFile, kUnknownType, kUnknownType)
    {
        m_ePathType = ePathFileRef;
    }
    gCFRef(const gCFRef& other) : gCFRef() { *this = other; }
    // Copies the kind, the other's Reference() and both codes.
    gCFRef& operator=(const gCFRef& other);

    // Same kind and the same text unit for unit (both empty counts as
    // equal). Linux file names are case-sensitive, so case counts.
    bool operator==(const gCFRef& other) const;

    // 1 when something exists at the reference, else 0.
    int Exists() const override;

    // Sets the folder reference to Path(); 0.
    int GetParentDirectory(gCFolderRef& folder) const;
    // Makes rel name this file below the root that nRoot selects (0 the
    // application root, else the support root); kErrGeneric when the file's folder is
    // not below that root, leaving rel unchanged.
    int SetRelativeRef(gCFRelative& rel, int nRoot) const;
};
