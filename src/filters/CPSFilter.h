#pragma once
#include "base/gCString.h"
#include "filters/PluginInterface.h"
#include <cstdint>

class CPSFilterPluginManager;
class CPSChannelDesc;
struct CPluginFilterTargetInfo;

// One filter of a plug-in file, and the runner that applies it to a layer
// the layers have lent (CPluginFilterTargetInfo): it fills the filter
// record, calls the entry point with the selectors, fills the plug-in's
// buffers before each continue call and serves its callbacks. One run at a
// time, on the main thread.
class CPSFilter {
public:
    // Takes the next id of the process's counter; ids start at 1, as 0 is
    // no menu command.
    CPSFilter();
    CPSFilter(const CPSFilter&) = delete;
    CPSFilter& operator=(const CPSFilter&) = delete;

    // 0; 4 when cancelled; 6 when the file is missing or cannot be loaded;
    // 8 when it has no function of the entry's name; otherwise the code of
    // the error reported to the user.
    int ApplyFilter(CPluginFilterTargetInfo& target, int repeat, CPSFilterPluginManager& manager);

    // The filter being run, or null.
    static CPSFilter* Current();
    // The system code of a plug-in result, and the same shown to the user
    // with the detail line (nothing shown for 0 and a cancel).
    static int MapMacError(int error);
    static int ReportMacError(int error, const gCString& detail);
    // Releases the parameters a plug-in kept from its last run.
    static void CleanGlobalBuffers();
    // The record of the run (or of the last run).
    static FilterRecord& Record();

    // Scratch channels of a run: one of 8 or 16 bits over the rectangle,
    // or null.
    CPSChannelDesc* CreateCustomChannel(const VRect& rect, int32_t depth);
    // Deletes a scratch channel of this run; anything else is ignored.
    void DeleteCustomChannel(CPSChannelDesc* channel);

    // What the run's callbacks and suites need.
    CPluginFilterTargetInfo* Target() const { return m_pTarget; }
    CPSFilterPluginManager* Manager() const { return m_pManager; }
    int32_t PixelFormat() const { return m_nPixelFormat; }
    int32_t Channels() const;
    bool HasAlpha() const { return m_fAlpha != 0; }
    // Fills the plug-in's buffers for the rectangles it asked for.
    int LockFilterRecordMapsFromTarget();
    // The end of every run, also of one left by an exception: the scratch
    // channels and the progress go, the file is unloaded.
    void EndRun();

    int32_t m_nDLLIndex = -1;
    uint32_t m_nModes = 0;
    int32_t m_nVersion = 0;
    gCString m_sName;
    gCString m_sEntry;
    int32_t m_nID = 0;
    int32_t m_fIncompatible = 0;
    int32_t m_fAbort = 0;
    int32_t m_fNotLoaded = 0; // the last run found no file or no entry point
    uint8_t m_aCases[28] = {};

private:
    int RunSelectors(PluginEntryProc entry, int repeat, intptr_t& data);
    int Call(PluginEntryProc entry, int16_t selector, intptr_t& data);
    void SetupPhotoshopStructures(const CPluginFilterTargetInfo& target);
    void SetupDocument(const CPluginFilterTargetInfo& target);
    int LockInput(int32_t channels);
    int LockOutput(int32_t channels);
    int LockMask();
    int Outcome(int result);
    bool RequestsPixels() const;

    CPSFilterPluginManager* m_pManager = nullptr;
    CPluginFilterTargetInfo* m_pTarget = nullptr;
    int32_t m_fGray = 0;
    int32_t m_fAlpha = 1;
    int32_t m_nPixelFormat = 2;
};
