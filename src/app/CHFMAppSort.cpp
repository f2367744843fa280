// Alphabetical compare procedures of the application's sorted lists.
#include "app/CHFMApp.h"
#include "base/gCFRef.h"
#include "base/gCFolderRef.h"

namespace {

// Orders two slots of pointers: a null element before a present one, two
// nulls equal, two present ones by their names.
template <class T, class Name>
int CompareSlots(const void* pFirst, const void* pSecond, Name nameOf)
{
    const T* first = pFirst ? *static_cast<const T* const*>(pFirst) : nullptr;
    const T* second = pSecond ? *static_cast<const T* const*>(pSecond) : nullptr;
    if (!first || !second)
        return first ? 1 : second ? -1 : 0;
    return gCString::CompareStringsNoCase(nameOf(*first), nameOf(*second));
}

} // namespace

int CHFMApp::FileAlphaSortProc(const void* pFirst, const void* pSecond, unsigned long long)
{
    return CompareSlots<gCFRef>(pFirst, pSecond, [](const gCFRef& f) { return f.FileName(); });
}

int CHFMApp::FolderAlphaSortProc(const void* pFirst, const void* pSecond, unsigned long long)
{
    return CompareSlots<gCFolderRef>(pFirst, pSecond, [](const gCFolderRef& f) { return f.Name(); });
}

int CHFMApp::StringAlphaSortProc(const void* pFirst, const void* pSecond, unsigned long long)
{
    return CompareSlots<gCString>(pFirst, pSecond, [](const gCString& s) { return s; });
}
