#pragma once
#include <cstdint>
#include <memory>

#include "collections/CPV3ResourceCollection.h"
#include "ui/CPV3UIBaseObject.h"

class gCFile;
class gCFRef;

// A library of image files in categories under an application folder and
// a user folder: its collection (absent until the set-up succeeds), adding
// an image the user chooses to a category, and the collection's stored
// state in the preferences. The patterns and the brush bitmaps are two.
class CImageLibraryManager : public CPV3UIBaseObject {
public:
    struct SLibrary {
        uint32_t nLocation;
        int32_t nPersistencyID;
        // Sent after a file was added (value: the category UID).
        int nAddedNotice;
    };
    static constexpr uint32_t kStrNotAdded = 3000000235u, kStrNotAnImage = 3000000239u;

    explicit CImageLibraryManager(const SLibrary& library) : m_Library(library) {}

    // 0, or the failing step's code (the manager then has no collection).
    int SetupManager();
    // 1 when the file holds an image.
    static int IsObjectValid(gCFile* pFile, gCFRef* pRef);
    CPV3ResourceCollection* Collection() const { return m_pCollection.get(); }
    // 24 without a collection or such a category; else 0, also after a
    // cancel or a failure the user has been shown.
    int AddImage(int32_t categoryUID);

    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CPV3UIBaseObject::ProcessData;

private:
    SLibrary m_Library;
    std::unique_ptr<CPV3ResourceCollection> m_pCollection;
};

// The patterns laid over the canvas as a coloured paper.
class CPV4PatternManager : public CImageLibraryManager {
public:
    static constexpr SLibrary kLibrary{0xFF00411Cu, int32_t(0xFF003706), int(0xFF001160)};

    CPV4PatternManager() : CImageLibraryManager(kLibrary) {}
    ~CPV4PatternManager() override;
    static CPV4PatternManager* Current() { return s_pCurrent; }
    static void InstallLayer();
    int AddPattern(int32_t categoryUID) { return AddImage(categoryUID); }

private:
    static inline CPV4PatternManager* s_pCurrent = nullptr;
};

// The brush-head images.
class CPV5BrushBitmapManager : public CImageLibraryManager {
public:
    static constexpr SLibrary kLibrary{0xFF00411Eu, int32_t(0xFF003709), int(0xFF001163)};

    CPV5BrushBitmapManager() : CImageLibraryManager(kLibrary) {}
    ~CPV5BrushBitmapManager() override;
    static CPV5BrushBitmapManager* Current() { return s_pCurrent; }
    static void InstallLayer();
    int AddBrushBitmap(int32_t categoryUID) { return AddImage(categoryUID); }

private:
    static inline CPV5BrushBitmapManager* s_pCurrent = nullptr;
};
