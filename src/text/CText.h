#pragma once
#include <cstdint>

#include "base/gCString.h"
#include "framework/gCResourceObject.h"

class gCFile;
class gCResourceIndex;

// One fixed text from a 'text' resource record.
class CText : public gCResourceObject {
public:
    CText();
    ~CText() override = default;
    CText(const CText& other) : CText() { m_csText = other.m_csText; }
    CText& operator=(const CText& other)
    {
        m_csText = other.m_csText;
        return *this;
    }

    virtual int GetFromRes(int32_t nID, gCFile* pFile, gCResourceIndex* pIndex);
    virtual int GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex);
    // Reads the record's data from the file's position.
    int SetFromResData(gCFile* pFile);
    // A new text read from its record; null on failure. The caller owns it.
    static CText* CreateFromRes(int32_t nID, gCFile* pFile, gCResourceIndex* pIndex);
    static CText* CreateFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex);

    gCString m_csText;

private:
    int Read(SResKey key, gCFile* pFile, gCResourceIndex* pIndex);
};
