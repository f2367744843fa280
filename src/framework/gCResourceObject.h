#pragma once
#include <cstdint>

#include "base/gCString.h"
#include "framework/gCCmdTarget.h"

class gCFile;
class gCResourceIndex;

// The base of every object that can be built from a record of a resource
// file (images, image lists, sounds, texts, fonts, gradients, widgets), and
// of some objects that never are.
//
// A loader positions the file at its record with FindBlock and then reads
// the object's data. While a CResourcePool (or another holder that shares
// the object) keeps it, the pooled flag is set and nobody else deletes it.
class gCResourceObject : public gCCmdTarget {
public:
    // Which record a loader wants: by id, or by name when pName is set.
    struct SResKey {
        int32_t nID = 0;
        const gCString* pName = nullptr;
    };

    // nType: the four-character code of the records the class is loaded
    // from, 0 for classes that never are.
    explicit gCResourceObject(uint32_t nType = 0) : m_nResourceType(nType) {}
    ~gCResourceObject() override = default;

    virtual float Version() { return 0.7f; }

    // Positions the file just after the name of the record of that type and
    // id (or name), searching from the file's position to the end and then
    // from the start back to where it began; the object takes the record's
    // id and name. A null file means the application's main resource file.
    // kErrNone; kErrInvalidFile when the file is not open; kErrResourceNotFound when there is no such record; kErrResourceRead
    // for a damaged record; or the code of a failed read. On failure the
    // object is unchanged.
    int FindBlock(int nType, int nID, gCFile* pFile);
    int FindBlock(int nType, const gCString& name, gCFile* pFile);
    // FindBlock by key, after moving the file to the record's location when
    // an index with entries knows it (otherwise the walk starts where the
    // file stands). FindBlock's code, or that of a failed seek.
    int FindBlock(int nType, SResKey key, gCFile* pFile, gCResourceIndex* pIndex);

    // The loaders' choice of file: a null file, or the application's main
    // resource file, stands for the main resource file with its index.
    static void ChooseMainResourceFile(gCFile*& pFile, gCResourceIndex*& pIndex);

    uint32_t ResourceID() const { return m_nResourceID; }
    void SetResourceID(uint32_t nID) { m_nResourceID = nID; }
    uint32_t ResourceType() const { return m_nResourceType; }
    const gCString& ResourceName() const { return m_strResourceName; }
    void SetResourceName(const gCString& name) { m_strResourceName = name; }
    int IsPooled() const { return m_fPooled; }
    void SetPooled(int fPooled) { m_fPooled = fPooled; }

protected:
    uint32_t m_nResourceID = 0;
    uint32_t m_nResourceType;
    int32_t m_fPooled = 0;
    gCString m_strResourceName;
    gCString m_strExtra; // free for subclasses

private:
    // What FindBlock looks for: by id, or by name when m_pName is set.
    struct SWanted {
        uint32_t m_nType;
        int32_t m_nID;
        const gCString* m_pName;
    };
    // The record found at the file's position.
    struct SFound {
        bool m_fMatch = false;
        int32_t m_nID = 0;
        gCString m_strName;
    };
    int WalkToRecord(const SWanted& wanted, gCFile* pFile);
    // Reads the id (and name) of a record of the wanted type; the file then
    // stands after the name when the record matches.
    static int TestRecord(gCFile& file, int64_t nEnd, const SWanted& wanted, SFound& found);
};
