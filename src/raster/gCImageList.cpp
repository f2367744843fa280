/*
 * Loads ordered lists of images from resource records and keeps track of who deletes them. The
 * creators by id and by name pack their argument into one key and go through Create or
 * CreateShared to Load, which finds the record, reads the ownership flag and the names, and makes
 * the images through AddNamed and Add. m_fExclusive steers the rest: an owning list deletes its
 * images, a shared one leaves them to the pools. CreateShared looks in a pool first and loads only
 * what is not there.
 */
#include "raster/gCImageList.h"

#include <new>

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "framework/CAppBase.h"
#include "framework/CScaledImageHandler.h"
#include "framework/ErrorReport.h"
#include "framework/gCResourceIndex.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CImageResources.h"

namespace {

// The report carries kErrResourceRead with the text, while the callers return the code they hold
// themselves.
void ReportReadError(const char* pText)
{
    gCString detail;
    detail.CopyString(pText);
    ReportError(kErrResourceRead, detail);
}

} // namespace

template <class TList, class TImage>
gCImageListT<TList, TImage>::gCImageListT(uint32_t nType, int fExclusive)
    : gCResourceObject(nType), m_fExclusive(fExclusive)
{
}

template <class TList, class TImage>
gCImageListT<TList, TImage>::~gCImageListT()
{
    RemoveImages();
}

template <class TList, class TImage>
int gCImageListT<TList, TImage>::GetFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex, float rScale)
{
    return Load(SKey{nID, nullptr}, pFile, pIndex, rScale);
}

template <class TList, class TImage>
int gCImageListT<TList, TImage>::GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex,
                                            float rScale)
{
    return Load(SKey{0, &name}, pFile, pIndex, rScale);
}

template <class TList, class TImage>
int gCImageListT<TList, TImage>::Load(SKey key, gCFile* pFile, gCResourceIndex* pIndex, float rScale)
{
    // AddNamed passes this scale on to each image, so it is set before the names are worked
    // through. It stays changed when the load fails.
    m_rScale = rScale;
    ChooseMainResourceFile(pFile, pIndex);
    // The reads below go on from the position FindBlock leaves, so nothing may move the file in
    // between.
    int rc = FindBlock(int(m_nResourceType), SResKey{key.nID, key.pName}, pFile, pIndex);
    if (rc != kErrNone)
        return rc;
    int nExclusive = 0;
    if ((rc = pFile->ReadInt32(nExclusive)) != kErrNone) {
        ReportReadError("Error reading exclusivity");
        return rc;
    }
    // Images taken under one ownership must not be kept under the other:
    // private ones would leak, pooled ones would be deleted twice.
    if ((nExclusive != 0 ? 1 : 0) != m_fExclusive)
        RemoveImages();
    // Changed only after the emptying above, because RemoveImages decides by the old value whether
    // to delete.
    m_fExclusive = nExclusive != 0 ? 1 : 0;
    // All names are read before the first image is made, as loading an image may move the position
    // in the same file.
    gCArray<gCString> names;
    if ((rc = ReadNames(*pFile, names)) != kErrNone)
        return rc;
    for (int i = 0; i < names.GetSize(); ++i)
        if ((rc = AddNamed(names[i])) != kErrNone)
            return rc;
    return kErrNone;
}

// The entry count and the names; each name line loses its last unit (the
// line end).
template <class TList, class TImage>
int gCImageListT<TList, TImage>::ReadNames(gCFile& file, gCArray<gCString>& names)
{
    // The count is checked against the bytes left before any name is read: with 10 bytes left a
    // count of 5 passes and 6 is refused.
    int n = 0;
    int rc = file.ReadInt32(n);
    // Every name takes at least one 2-byte unit: a larger count is damage.
    if (rc == kErrNone && n > (file.Length() - file.GetFilePos()) / 2)
        rc = kErrResourceRead;
    if (rc != kErrNone) {
        ReportReadError("Error reading number of entries");
        return rc;
    }
    for (int i = 0; i < n; ++i) {
        gCString name;
        if ((rc = file.ReadString(name)) != kErrNone)
            return rc;
        // An empty line has no unit to drop, and without the test GetLeft would be asked for -1
        // units.
        if (name.Length() > 0)
            name = name.GetLeft(name.Length() - 1);
        if ((rc = names.Add(name)) != kErrNone)
            return rc;
    }
    return kErrNone;
}

template <class TList, class TImage>
int gCImageListT<TList, TImage>::AddNamed(const gCString& name)
{
    TImage* pImage = nullptr;
    if (m_fExclusive) {
        pImage = TImage::CreateFromRes(name, nullptr, nullptr, m_rScale);
        if (!pImage) {
            ReportError(kErrResourceNotFound, name);
            return kErrResourceRead;
        }
    } else {
        CAppBase* app = CAppBase::m_pApp;
        pImage = TImage::CreateSharedFromRes(name, app ? &app->ImageFile() : nullptr,
                                             app ? &app->ImageIndex() : nullptr, m_rScale);
        if (!pImage)
            return kErrCreateObject;
    }
    // Add takes the image over only when it succeeds, so until then a private image still belongs
    // to this method.
    const int rc = Add(pImage);
    // A private image the list could not take would be lost.
    if (rc != kErrNone && m_fExclusive)
        delete pImage;
    return rc;
}

template <class TList, class TImage>
TList* gCImageListT<TList, TImage>::Create(SKey key, gCFile* pFile, gCResourceIndex* pIndex, float rScale)
{
    // The list starts as an owning one, but Load replaces that by the record's flag. Deleting it
    // after a failed load therefore frees the images already taken only if they are its own.
    TList* pList = new (std::nothrow) TList(1);
    if (pList && pList->Load(key, pFile, pIndex, rScale) != kErrNone) {
        delete pList;
        pList = nullptr;
    }
    return pList;
}

template <class TList, class TImage>
TList* gCImageListT<TList, TImage>::CreateShared(SKey key, gCFile* pFile, gCResourceIndex* pIndex, float rScale)
{
    CAppBase* app = CAppBase::m_pApp;
    if (!app)
        return nullptr;
    CScaledImageHandler* pHandler = app->ImageHandlerForScale(rScale);
    CResourcePool* pPool = pHandler && pHandler->ImageListPool() ? pHandler->ImageListPool()
                                                                 : &app->ResourcePool(kResourcePoolImageLists);
    // Found by class as well, so that an 'imlt' and an 'iml8' list of the
    // same id never stand in for each other.
    if (TList* pFound = CImageResources::FindShared<TList>(*pPool, CImageResources::SKey{key.nID, key.pName}))
        return pFound;
    // Reached only when the pool has no such list. The lookup above gets no scale and no file, so
    // a hit comes back as it was first loaded, whatever the caller asks for here.
    TList* pList = Create(key, pFile, pIndex, rScale);
    if (pList && pPool->Add(pList) != kErrNone) {
        // Without the pool nobody would own the list, so the caller gets null instead of a pointer
        // it would not know to delete.
        delete pList;
        pList = nullptr;
    }
    return pList;
}

template <class TList, class TImage>
TList* gCImageListT<TList, TImage>::CreateFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex, float rScale)
{
    return Create(SKey{nID, nullptr}, pFile, pIndex, rScale);
}

template <class TList, class TImage>
TList* gCImageListT<TList, TImage>::CreateFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex,
                                                  float rScale)
{
    return Create(SKey{0, &name}, pFile, pIndex, rScale);
}

template <class TList, class TImage>
TList* gCImageListT<TList, TImage>::CreateSharedFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex,
                                                        float rScale)
{
    return CreateShared(SKey{nID, nullptr}, pFile, pIndex, rScale);
}

template <class TList, class TImage>
TList* gCImageListT<TList, TImage>::CreateSharedFromRes(const gCString& name, gCFile* pFile,
                                                        gCResourceIndex* pIndex, float rScale)
{
    return CreateShared(SKey{0, &name}, pFile, pIndex, rScale);
}

template <class TList, class TImage>
int gCImageListT<TList, TImage>::Add(TImage* pImage)
{
    if (!pImage)
        return kErrBadParam;
    if (!m_fExclusive && !pImage->IsPooled()) {
        // The image enters the pool before the list, so a pool that refuses it leaves the list
        // unchanged. An owning list skips this step, since its images must not gain a second
        // owner.
        CAppBase* app = CAppBase::m_pApp;
        if (!app)
            return kErrBadParam;
        if (const int rc = app->ResourcePool(kResourcePoolImages).Add(pImage))
            return rc;
    }
    if (const int rc = m_aImages.Add(pImage))
        return rc;
    // Set for owning lists too, so the flag means that the image has an owner, not that it sits in
    // a pool.
    pImage->SetPooled(1);
    return kErrNone;
}

template <class TList, class TImage>
int gCImageListT<TList, TImage>::RemoveImage(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_aImages.GetSize())
        return kErrBadParam;
    // An owning list deletes what it owns, as RemoveImages does: every image
    // it took has the pooled flag set, so that flag cannot decide here.
    if (m_fExclusive)
        delete m_aImages[nIndex];
    // A shared list only forgets the pointer. Later entries move down by one, and m_nCurrentImage
    // is not adjusted, so it may then stand for another image.
    m_aImages.RemoveAt(nIndex, 1);
    return kErrNone;
}

template <class TList, class TImage>
int gCImageListT<TList, TImage>::RemoveImages()
{
    if (m_fExclusive)
        for (int i = 0; i < m_aImages.GetSize(); ++i)
            delete m_aImages[i];
    m_aImages.RemoveAll();
    return kErrNone;
}

template <class TList, class TImage>
int gCImageListT<TList, TImage>::IndexFromImageID(int nID) const
{
    for (int i = 0; i < m_aImages.GetSize(); ++i)
        if (m_aImages[i] && m_aImages[i]->ResourceID() == uint32_t(nID))
            return i;
    return -1;
}

// The template bodies exist only here and the header declares both instances extern, so a further
// list class needs its own line in both places.
template class gCImageListT<gCImageList, CImage>;
template class gCImageListT<gCImageList8, CImage8>;
