// Checking file references against a type list.
#include "base/gCFRef.h"
#include "base/gCFTypeList.h"

namespace {

gCString UpperSuffix(const gCFRef& ref)
{
    gCString ext = ref.TypeString();
    ext.ToUpper();
    return ext;
}

// The first position whose extension equals the reference's unit for unit,
// else the first whose Mac type equals its file type code; -1 when none.
int PosInTables(const gCArray<gCString>& exts, const gCArray<uint32_t>& macTypes, const gCFRef& ref)
{
    const gCString ext = UpperSuffix(ref);
    for (int i = 0; i < exts.GetSize(); ++i) {
        if (exts[i] == ext)
            return i;
    }
    for (int i = 0; i < macTypes.GetSize(); ++i) {
        if (macTypes[i] == ref.FileType())
            return i;
    }
    return -1;
}

} // namespace

// The upper-cased extension text and the Mac type of every list position,
// in list order, each taken from the entry that the position holds.
int gCFTypeList::BuildRefTables(gCArray<gCString>& exts, gCArray<uint32_t>& macTypes) const
{
    const int nTypes = m_aTypes.GetSize();
    for (int i = 0; i < nTypes + m_aCustomTypes.GetSize(); ++i) {
        const bool fType = i < nTypes;
        gCString ext = fType ? PCTypeOfID(m_aTypes[i]) : m_aCustomTypes[i - nTypes].m_strPCType;
        ext.ToUpper();
        const uint32_t nMac = fType ? MacTypeOfID(m_aTypes[i]) : m_aCustomTypes[i - nTypes].m_nMacType;
        if (exts.Add(ext) != kErrNone || macTypes.Add(nMac) != kErrNone)
            return kErrOutOfMemory;
    }
    return kErrNone;
}

int gCFTypeList::CheckRef(gCFRef* pRef, int& fAccepted) const
{
    if (!pRef)
        return kErrBadParam;
    gCArray<gCString> exts;
    gCArray<uint32_t> macTypes;
    if (BuildRefTables(exts, macTypes) != kErrNone)
        return kErrOutOfMemory;
    fAccepted = exts.GetSize() == 0 ? 1 : 0;
    const gCString ext = UpperSuffix(*pRef);
    for (int i = 0; i < exts.GetSize() && !fAccepted; ++i)
        fAccepted = gCString::CompareStringsNoCase(ext, exts[i]) == 0 ? 1 : 0;
    for (int i = 0; i < macTypes.GetSize() && !fAccepted; ++i)
        fAccepted = pRef->FileType() == macTypes[i] ? 1 : 0;
    return kErrNone;
}

int gCFTypeList::CheckRefs(gCArray<gCFRef*>& in, gCArray<gCFRef*>& out, int fDeleteRejected) const
{
    gCArray<gCString> exts;
    gCArray<uint32_t> macTypes;
    if (BuildRefTables(exts, macTypes) != kErrNone)
        return kErrOutOfMemory;
    if (exts.GetSize() == 0)
        return out.Copy(in);
    for (int i = 0; i < in.GetSize(); ++i) {
        gCFRef* pRef = in[i];
        if (pRef && PosInTables(exts, macTypes, *pRef) >= 0) {
            if (out.Add(pRef) != kErrNone)
                return kErrOutOfMemory;
        } else if (fDeleteRejected) {
            delete pRef;
        }
    }
    return kErrNone;
}

int gCFTypeList::FindRefPos(gCFRef* pRef) const
{
    gCArray<gCString> exts;
    gCArray<uint32_t> macTypes;
    if (!pRef || BuildRefTables(exts, macTypes) != kErrNone)
        return -1;
    return PosInTables(exts, macTypes, *pRef);
}
