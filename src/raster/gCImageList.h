#pragma once
#include <cstdint>

#include "base/gCArray.h"
#include "base/gCString.h"
#include "base/gFourCC.h"
#include "framework/gCResourceObject.h"

class CImage;
class CImage8;
class gCFile;
class gCResourceIndex;

// A named, ordered set of interface images read from a resource record: the
// frames of an animated or multi-state widget. gCImageList holds 32-bit
// images ('imlt' records), gCImageList8 8-bit images ('iml8'); both are this
// template.
//
// Record data after the record's header, little-endian: int32 exclusivity
// (non-zero: the list loads private images that it owns; 0: the images are
// shared through the resource pools), int32 entry count n (0 or less: an
// empty list), then n UTF-16 lines, each the name of an image record.
//
// An owning list deletes its images with itself; a shared list's images stay
// in their pools. Every image a list takes has its pooled flag set, so that
// nobody else deletes it.
template <class TList, class TImage>
class gCImageListT : public gCResourceObject {
public:
    ~gCImageListT() override;
    gCImageListT(const gCImageListT&) = delete;
    gCImageListT& operator=(const gCImageListT&) = delete;

    // Reads the list record (by id or name) into this list and loads its
    // images at the scale. A null file (or the application's system resource
    // file) means the system resource file, positioned through its index.
    // kErrNone; kErrResourceNotFound (no record) or kErrInvalidFile (no file); a read error (reported as kErrResourceRead for
    // the exclusivity and the count; kErrResourceRead also for a count the rest of the file
    // cannot hold); kErrResourceRead when an owning list's image cannot be made (reported
    // as kErrResourceNotFound with the name); kErrCreateObject when a shared image cannot be made; or the
    // error of Add. Images added before a failure stay in the list. A record
    // whose exclusivity differs from the list's empties the list first.
    virtual int GetFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex, float rScale);
    virtual int GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex, float rScale);

    // A new owning list filled by GetFromRes (the record may make it shared);
    // null when that fails.
    static TList* CreateFromRes(int nID, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr,
                                float rScale = 1.0f);
    static TList* CreateFromRes(const gCString& name, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr,
                                float rScale = 1.0f);
    // The one list of that id (or name) in the image-list pool of the scale's
    // handler (or the application's pool of image lists), loaded and added
    // there the first time. The pool owns it; null on failure.
    static TList* CreateSharedFromRes(int nID, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr,
                                      float rScale = 1.0f);
    static TList* CreateSharedFromRes(const gCString& name, gCFile* pFile = nullptr,
                                      gCResourceIndex* pIndex = nullptr, float rScale = 1.0f);

    // Appends the image and sets its pooled flag; a shared list first puts
    // an image that is in no pool into the application's image pool. kErrNone; kErrBadParam
    // for a null image (or no application to pool it in); or the error of
    // the pool or the array.
    int Add(TImage* pImage);
    // Removes one entry; an owning list deletes its image. kErrBadParam for an index
    // outside the list, else 0.
    int RemoveImage(int nIndex);
    // Empties the list; an owning list deletes every image. 0.
    int RemoveImages();
    // The index of the first image with that resource id, or -1.
    int IndexFromImageID(int nID) const;

    int GetCount() const { return m_aImages.GetSize(); }
    // The image at the index, or null outside the list.
    TImage* GetImage(int nIndex) const
    {
        return nIndex >= 0 && nIndex < m_aImages.GetSize() ? m_aImages[nIndex] : nullptr;
    }
    int IsExclusive() const { return m_fExclusive; }
    float Scale() const { return m_rScale; }

    // The image a widget shows; kept by the widgets.
    int32_t m_nCurrentImage = 0;

protected:
    gCImageListT(uint32_t nType, int fExclusive);

private:
    // Which record: by id, or by name when pName is set.
    struct SKey {
        int32_t nID;
        const gCString* pName;
    };
    int Load(SKey key, gCFile* pFile, gCResourceIndex* pIndex, float rScale);
    int ReadNames(gCFile& file, gCArray<gCString>& names);
    int AddNamed(const gCString& name);
    static TList* Create(SKey key, gCFile* pFile, gCResourceIndex* pIndex, float rScale);
    static TList* CreateShared(SKey key, gCFile* pFile, gCResourceIndex* pIndex, float rScale);

    gCArray<TImage*> m_aImages;
    int32_t m_fExclusive;
    float m_rScale = 1.0f;
};

class gCImageList : public gCImageListT<gCImageList, CImage> {
public:
    static constexpr uint32_t kResourceType = gFourCC("imlt");
    // fExclusive non-zero: the list owns its images.
    explicit gCImageList(int fExclusive) : gCImageListT(kResourceType, fExclusive) {}
};

class gCImageList8 : public gCImageListT<gCImageList8, CImage8> {
public:
    static constexpr uint32_t kResourceType = gFourCC("iml8");
    explicit gCImageList8(int fExclusive) : gCImageListT(kResourceType, fExclusive) {}
};

extern template class gCImageListT<gCImageList, CImage>;
extern template class gCImageListT<gCImageList8, CImage8>;
