#pragma once
#include <cstdint>

#include "base/gCArray.h"
#include "framework/gCCmdTarget.h"

class gCFRef;
class gCImageList;
class CImage;

// The framework's place for icons of files. On this desktop the file
// manager's thumbnailer shows the icons, so every request is answered with
// no icon; the manager only prepares its two shared image lists.
class gCFileIconManager : public gCCmdTarget {
public:
    gCFileIconManager() = default;
    // Frees the icon table; the image lists stay with the application's
    // pool (a list that the pool refused is deleted here).
    ~gCFileIconManager() override;
    gCFileIconManager(const gCFileIconManager&) = delete;
    gCFileIconManager& operator=(const gCFileIconManager&) = delete;

    // Makes each missing image list (owning its images) and adds it to the
    // application's pool of shared image lists: kErrNone, or kErrCreateObject when an addition
    // fails (the second list is then not made).
    int Initialise();
    // Always null; sets the lists up first when one is missing.
    CImage* GetIcon(gCFRef& file, int nSize);
    // Always null.
    CImage* GetMacIcon(unsigned int nType, int nSize);

    gCImageList* FirstList() const { return m_First.m_pList; }
    gCImageList* SecondList() const { return m_Second.m_pList; }

private:
    struct SList {
        gCImageList* m_pList = nullptr;
        bool m_fRefused = false; // kept here because the pool refused it
    };
    static int MakeList(SList& list);

    SList m_First;
    SList m_Second;
    gCArray<uint32_t> m_aIcons; // never filled
};
