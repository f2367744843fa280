#pragma once
#include <cstdint>

#include "base/gCArray.h"
#include "base/gCString.h"
#include "framework/gCResourceObject.h"

class gCFile;
class gCResourceIndex;
class gCStringTable;

// An ordered list of texts, each with a 32-bit id (ids need not be unique),
// read from a 'txlt' record (literal texts or references into a string
// table) or built at run time. The two arrays always have the same length.
class CTextList : public gCResourceObject {
public:
    explicit CTextList(int = 0);
    ~CTextList() override = default;

    // Appends the record's entries (the list is not cleared first).
    virtual int GetFromRes(int32_t nID, gCFile* pFile, gCResourceIndex* pIndex, gCStringTable* pTable);
    virtual int GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex, gCStringTable* pTable);
    static CTextList* CreateFromRes(int32_t nID, gCFile* pFile, gCResourceIndex* pIndex, gCStringTable* pTable);
    static CTextList* CreateFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex,
                                    gCStringTable* pTable);
    // The list shared through the application's pool; null on failure. Never deleted by its users.
    static CTextList* CreateSharedFromRes(int32_t nID, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr,
                                          gCStringTable* pTable = nullptr);
    static CTextList* CreateSharedFromRes(const gCString& name, gCFile* pFile = nullptr,
                                          gCResourceIndex* pIndex = nullptr, gCStringTable* pTable = nullptr);

    // 0, or 5 when memory runs out (the arrays stay in step).
    int Add(const gCString& text, int32_t nID);
    int Insert(int32_t nIndex, const gCString& text, int32_t nID);
    gCString Text(int32_t nIndex);
    gCString Text() const;
    gCString GetTextByIndex(int32_t nIndex) const;
    gCString GetTextByID(int32_t nID);
    int32_t Find(const gCString& text, int32_t nStart, int32_t fNoCase) const;
    int32_t Index(int32_t nID) const;
    int32_t IndexForItemWithID(int32_t nID) const;
    int32_t ID(int32_t nIndex) const;
    void SetID(int32_t nIndex, int32_t nID);
    int SetText(int32_t nIndex, const gCString& text);
    int SetItem(int32_t nIndex, const gCString& text, int32_t nID);
    int RemoveItem(int32_t nIndex);
    int RemoveItemByID(int32_t nID);
    int Clear();
    int SetCurrentIndex(int32_t nIndex);

    int32_t GetCount() const { return m_aText.GetSize(); }
    int32_t m_nCurrentIndex = 0;

private:
    bool Valid(int32_t nIndex) const { return nIndex >= 0 && nIndex < m_aText.GetSize(); }
    int Read(SResKey key, gCFile* pFile, gCResourceIndex* pIndex, gCStringTable* pTable);
    int ReadEntry(gCFile& file, int32_t version, gCStringTable* pTable);
    static CTextList* Shared(gCResourceObject* pooled, CTextList* made);

    gCArray<gCString> m_aText;
    gCArray<int32_t> m_anID;
};
