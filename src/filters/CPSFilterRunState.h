#pragma once
#include "filters/CPSChannelDesc.h"
#include "filters/PluginInterface.h"
#include <memory>
#include <vector>

class CPSFilter;
class gCProgress;

// What exists once per process for the one run at a time: the record the
// plug-in works through, its 32-bit rectangles, the document it is shown,
// and the scratch channels it made.
struct SFilterRunState {
    FilterRecord record{};
    BigDocumentStruct bigDocument{};
    ReadImageDocumentDesc document{};
    uint8_t platformData[64] = {};
    std::vector<std::unique_ptr<CPSLayerDesc>> layers;
    CPSLayerDesc merged;
    CPSChannelDesc selection;
    std::vector<std::unique_ptr<CPSChannelDesc>> custom;
    CPSFilter* pCurrent = nullptr;
    std::unique_ptr<gCProgress> pProgress;

    static SFilterRunState& Get();
};

namespace filtersuites {
// The callback tables and suites of the record, filled once.
void FillMemoryProcs(FilterRecord& record);
void FillChannelPortProcs(FilterRecord& record);
const PSChannelPortsSuite1* ChannelPortSuite();
void FillDescriptorProcs(FilterRecord& record);
void FillDirectCallbacks(FilterRecord& record);
// The suite of a name and version, or null: the memory suites, and every
// other suite the host offers.
const void* FindMemorySuite(const char* name, int32_t version);
const void* FindSmallSuite(const char* name, int32_t version);
// A rectangle a port may be asked for: ordered, and no side or corner
// beyond 2^20.
bool SaneRect(const VRect& r);
// The channel ports suite's pixel operations: the host's own and those a
// plug-in adds.
SPErr SupportsOperation(const char* name, uint8_t* supported);
SPErr ApplyOperation(const char* name, PIChannelPort source, PIChannelPort destination, PIChannelPort mask,
                     void* parameters, const VRect* rect);
SPErr AddOperation(const char* name, PIChannelOperationProc proc, intptr_t refCon);
SPErr RemoveOperation(const char* name, intptr_t* refCon);
// Handles the host makes for a plug-in.
Handle NewHandle(int32_t size);
void DisposeHandle(Handle h);
int32_t HandleSize(Handle h);
} // namespace filtersuites
