#pragma once
#include <cstdint>

#include "base/gCArray.h"
#include "base/gCBaseObject.h"
#include "base/gCString.h"
#include "framework/CStringFileRecord.h"

#include <string>
#include <unordered_map>
#include <vector>

class gCFile;
class gCMemFile;

// A table of texts by 32-bit id (and, when names are kept, by symbolic name),
// filled from the framework's string files (".tsf").
//
// A string file is a run of entries with no file header: unsigned 32-bit id,
// signed 32-bit byte count of the two lines that follow, the name as UTF-16LE
// units followed by CR LF, the text likewise. A text may hold variants
// separated by "|"; GetString picks one of them. A missing text comes back as
// the marker "%%String Table Error", so callers that must tell a missing text
// from a real one test whether the result begins with "%%".
//
// Entries stand in the order they were added; lookups are linear and take
// the first match. Names compare unit by unit, with case.
class gCStringTable : public gCBaseObject {
public:
    explicit gCStringTable(int fKeepNames = 0);
    virtual ~gCStringTable();

    gCStringTable(const gCStringTable&) = delete;
    gCStringTable& operator=(const gCStringTable&) = delete;

    // The text every failed lookup returns.
    static gCString ErrorMarker();

    // --- Loading: 0 or an error code ---
    // A new table loaded from the open file, or null when loading fails.
    static gCStringTable* CreateFromRes(gCFile* pFile, int fKeepNames);
    // Empties the table, then appends the file with replace.
    int GetFromRes(gCFile* pFile);
    // The same for a file named by a text below the application root (":" or
    // "/" separated, e.g. "Resources:system.tsf"). A failed opening is
    // returned; a file that is simply not there leaves the table unchanged
    // and gives 0.
    int GetFromRes(gCString path);
    // Adds the entries of an open string file. An entry whose id (or, when
    // names are kept, whose name) is already present is dropped (replace 0)
    // or replaces the old entry, which moves to the end (replace 1). kErrBadParam for
    // no open file; a read error or kErrOutOfMemory ends the walk, earlier entries stay.
    // A damaged file (an entry whose lines overrun the data) gives kErrResourceRead.
    int AppendFromRes(gCFile* pFile, int fReplace);
    int AppendFromRes(gCString path, int fReplace);
    // Empties all lists; 0.
    int ClearContents();

    // --- Editing ---
    // kErrHandled when the id is present (nothing changes), kErrOutOfMemory when memory runs out.
    int AddEntry(uint32_t nID, const gCString& text, const gCString& name);
    // kErrBadParam when absent (by name also when the table keeps no names).
    int ChangeEntry(uint32_t nID, const gCString& text);
    int ChangeEntry(const gCString& name, const gCString& text);
    int RemoveEntry(uint32_t nID);
    int RemoveEntry(const gCString& name);

    // --- Lookup: never fail ---
    // The part-th "|" variant of the text; the marker when absent.
    gCString GetString(uint32_t nID, int nPart) const;
    gCString GetString(const gCString& name, int nPart) const;
    gCString GetStringAndID(int& nID, const gCString& name, int nPart) const;
    // The whole text, "|" and all; the marker when absent.
    gCString GetEntry(uint32_t nID) const;
    gCString GetEntry(const gCString& name) const;
    // Empty outside 0 .. count-1.
    gCString GetStringByIndex(int nIndex) const;
    gCString GetStringNameByIndex(int nIndex) const;
    // 0 outside 0 .. count-1.
    uint32_t GetIDByIndex(int nIndex) const;
    // kErrNone and the id when found, else kErrHandled.
    int GetIDByName(const gCString& name, uint32_t& nID) const;
    int GetCount() const { return m_ids.GetSize(); }
    int KeepsNames() const { return m_fKeepNames; }

    // Reads an open string file from its start without building a table and
    // returns the part-th variant of the first matching entry; the marker
    // when the file is not open, nothing matches, a read fails or the
    // variant does not exist.
    static gCString FindFromFile(gCFile* pFile, uint32_t nID, int nPart);
    static gCString FindFromFile(gCFile* pFile, const gCString& name, int nPart);

    // The part-th "|" variant of a whole text; the marker when it has none.
    static gCString PickVariant(const gCString& text, int nPart);

private:
    // Which entries a load keeps, and in what order: the table's entries
    // first, then the file's, each dropped when a later one replaced it.
    class CLoadPlan {
    public:
        explicit CLoadPlan(gCStringTable& table);
        // Lists the table's entries by id and name (may throw bad_alloc,
        // as Add may).
        void IndexTable();
        // One entry of the file: dropped when its id (or name) is present
        // and fReplace is 0, else it replaces the first entry that has it.
        void Add(const CStringFileRecord& entry, int fReplace);
        // Moves the kept entries into the table: 0, or 5.
        int Apply();

    private:
        int KeepOld(int& nKept);
        int AddNew(int nKept);
        void Index(uint32_t nID, const gCString* pName, int nSlot);
        // The first slot of the list still kept, or -1.
        // The slots of one id or name in rising order, those before
        // m_nFirst no longer kept.
        struct SSlots {
            std::vector<int> m_aSlots;
            size_t m_nFirst = 0;
        };
        int FirstLive(SSlots* pSlots) const;
        static std::u16string NameKey(const gCString& name);

        gCStringTable& m_table;
        int m_nOld;
        std::vector<CStringFileRecord> m_added;
        std::vector<bool> m_live;
        std::unordered_map<uint32_t, SSlots> m_byID;
        std::unordered_map<std::u16string, SSlots> m_byName;
    };

    // Adds the entries of a whole string file held in memory, from offset 0.
    int AppendFromMemory(gCMemFile& mem, int fReplace);
    int IndexOfID(uint32_t nID) const;
    int IndexOfName(const gCString& name) const;
    int Append(uint32_t nID, const gCString& text, const gCString& name);
    void RemoveIndex(int nIndex);
    // Entry nFrom's values into entry nTo: 0, or 5.
    int CopyEntry(int nFrom, int nTo);
    // Keeps the first nCount entries of every list.
    void Truncate(int nCount);
    int LoadRelative(const gCString& path, int fReplace, int fClearFirst);

    gCArray<uint32_t> m_ids;
    gCArray<gCString> m_texts;
    gCArray<gCString> m_names;
    int32_t m_fKeepNames;
};
