// The basic suite, the memory a plug-in asks for (blocks, buffers and
// handles) and the callback tables of the record. Every block and handle a
// plug-in hands back is looked up among those the host gave out: anything
// else is ignored rather than freed.
#include "base/gCMemory.h"
#include "filters/CPSFilter.h"
#include "filters/CPSFilterRunState.h"
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unordered_map>

// Gives plug-ins zero-filled memory through C function tables and keeps a record of what was given
// out. Two separate maps hold that record: plain blocks with their requested size, and handles
// with the header that owns their data. The basic suite and the buffer suite share the block map,
// while the handle suite, the handle procedures and the buffer procedures share the handle map, so
// memory must go back through the family it came from. FillMemoryProcs puts the tables into a
// filter record, and FindMemorySuite finds further ones by name.
struct PIHandleBlock {
    char* pData = nullptr; // first: a plug-in may read *handle
    int32_t nSize = 0;
    uint8_t fLocked = 0;
};

namespace {

// Maps each block's address to the size asked for, which ReallocateBlock and BufferGetSize need
// later. The local static is built on first use, whatever the order of static initialisation.
std::unordered_map<void*, size_t>& Blocks()
{
    static std::unordered_map<void*, size_t> blocks;
    return blocks;
}

// The key is the address of the header that the entry owns. A rehash moves the unique_ptr but not
// the header, so handles held by a plug-in stay valid.
std::unordered_map<Handle, std::unique_ptr<PIHandleBlock>>& Handles()
{
    static std::unordered_map<Handle, std::unique_ptr<PIHandleBlock>> handles;
    return handles;
}

bool Known(Handle h)
{
    return h && Handles().count(h);
}

// A size of 0 still yields a unique, freeable one-byte block, recorded with size 0.
void* NewBlock(size_t size)
{
    void* block = std::calloc(1, std::max<size_t>(size, 1));
    if (block)
        Blocks()[block] = size;
    return block;
}

void FreeKnownBlock(void* block)
{
    // Erasing comes first and its count decides, so a second free of the same address does
    // nothing.
    if (block && Blocks().erase(block))
        std::free(block);
}

int32_t Space()
{
    return int32_t(std::clamp<int64_t>(gCMemory::FreeSpaceProc(), 0, INT32_MAX));
}

// --- The basic suite ---

SPErr AcquireSuite(const char* name, int32_t version, const void** suite)
{
    // The result is cleared before the name is checked, so a failed lookup leaves null rather than
    // an old pointer.
    if (!suite)
        return kSPHostMissingError;
    *suite = nullptr;
    if (!name)
        return kSPSuiteNotFoundError;
    *suite = filtersuites::FindSmallSuite(name, version);
    return *suite ? SPErr(0) : kSPSuiteNotFoundError;
}

SPErr ReleaseSuite(const char*, int32_t)
{
    return 0;
}

int32_t IsEqual(const char* a, const char* b)
{
    // Case is ignored, and a null string equals nothing, not even another null.
    return a && b && strcasecmp(a, b) == 0 ? 1 : 0;
}

SPErr AllocateBlock(size_t size, void** block)
{
    if (!block)
        return kSPBadParameterError;
    *block = NewBlock(size);
    return *block ? SPErr(0) : SPErr(kSPOutOfMemoryError);
}

SPErr FreeBlock(void* block)
{
    FreeKnownBlock(block);
    return 0;
}

// Always moves to a new block and accepts null as a plain allocation. The old block is freed only
// after the copy, so when memory runs out it stays valid with its contents.
SPErr ReallocateBlock(void* block, size_t size, void** newBlock)
{
    if (!newBlock)
        return kSPBadParameterError;
    *newBlock = nullptr;
    if (block && !Blocks().count(block))
        return kSPBadParameterError;
    void* made = NewBlock(size);
    if (!made)
        return kSPOutOfMemoryError;
    if (block) {
        // Growing from 40 to 100 bytes copies 40 and leaves the other 60 zero; shrinking from 100
        // to 40 copies only 40.
        std::memcpy(made, block, std::min(size, Blocks()[block]));
        FreeKnownBlock(block);
    }
    *newBlock = made;
    return 0;
}

SPErr Undefined()
{
    return 0;
}

// --- Buffer suite ---

char* BufferNew(uint32_t* requested, uint32_t minimum)
{
    if (!requested)
        return minimum ? static_cast<char*>(NewBlock(minimum)) : nullptr;
    // The wanted size is tried first and leaves *requested as it was; the fallback to the minimum
    // writes back what was obtained, or 0 when that fails too.
    if (char* block = static_cast<char*>(NewBlock(*requested)))
        return block;
    char* block = static_cast<char*>(NewBlock(minimum));
    *requested = block ? minimum : 0;
    return block;
}

void BufferDispose(char** buffer)
{
    if (!buffer)
        return;
    FreeKnownBlock(*buffer);
    *buffer = nullptr;
}

uint32_t BufferGetSize(char* buffer)
{
    auto found = Blocks().find(buffer);
    return found != Blocks().end() ? uint32_t(std::min<size_t>(found->second, UINT32_MAX)) : 0;
}

uint32_t BufferGetSpace()
{
    return uint32_t(Space());
}

// --- Handles ---

Handle HandleNew(int32_t size)
{
    return filtersuites::NewHandle(size);
}

void HandleDispose(Handle h)
{
    filtersuites::DisposeHandle(h);
}

int32_t HandleGetSize(Handle h)
{
    return filtersuites::HandleSize(h);
}

OSErr HandleSetSize(Handle h, int32_t size)
{
    if (!Known(h) || size < 0)
        return nilHandleErr;
    // The data may move while the handle itself stays the same, so data pointers taken earlier
    // must be fetched again. On failure the old data and size remain in force.
    char* data = static_cast<char*>(std::realloc(h->pData, size_t(std::max(size, 1))));
    if (!data)
        return memFullErr;
    // realloc leaves added bytes undefined: going from 10 to 16 clears bytes 10 to 15.
    if (size > h->nSize)
        std::memset(data + h->nSize, 0, size_t(size - h->nSize));
    h->pData = data;
    h->nSize = size;
    return noErr;
}

char* HandleLock(Handle h, uint8_t)
{
    if (!Known(h))
        return nullptr;
    h->fLocked = 1;
    return h->pData;
}

void HandleUnlock(Handle h)
{
    if (Known(h))
        h->fLocked = 0;
}

void HandleSetLock(Handle h, uint8_t lock, char** address, uint8_t* oldLock)
{
    // Locking needs somewhere to put the address, unlocking does not. A refused call writes
    // neither output.
    if (!Known(h) || (lock && !address))
        return;
    // Read before the flag changes, so the caller can restore the earlier state.
    if (oldLock)
        *oldLock = h->fLocked;
    h->fLocked = lock ? 1 : 0;
    if (lock)
        *address = h->pData;
}

void RecoverSpace(int32_t) {}

// --- Buffer procedures: buffers are handles ---

OSErr BufferAllocate(int32_t size, void** buffer)
{
    // The buffer returned is a handle, so BufferLock must be called to get at its data.
    if (!buffer)
        return paramErr;
    *buffer = filtersuites::NewHandle(size);
    return *buffer ? OSErr(noErr) : OSErr(errNotImplemented);
}

void* BufferLock(void* buffer, uint8_t moveHigh)
{
    return HandleLock(static_cast<Handle>(buffer), moveHigh);
}

void BufferUnlock(void* buffer)
{
    HandleUnlock(static_cast<Handle>(buffer));
}

void BufferFree(void* buffer)
{
    filtersuites::DisposeHandle(static_cast<Handle>(buffer));
}

int32_t BufferSpace()
{
    return Space();
}

// --- Resources and properties: the host keeps none ---

int16_t ResourceCount(uint32_t)
{
    return 0;
}

Handle ResourceGet(uint32_t, int16_t)
{
    return nullptr;
}

void ResourceDelete(uint32_t, int16_t) {}

OSErr ResourceAdd(uint32_t, Handle)
{
    return errNotImplemented;
}

OSErr PropertyGet(uint32_t, uint32_t, int32_t, intptr_t*, Handle*)
{
    return errNotImplemented;
}

OSErr PropertySet(uint32_t, uint32_t, int32_t, intptr_t, Handle)
{
    return errNotImplemented;
}

SPBasicSuite s_Basic{&AcquireSuite, &ReleaseSuite, &IsEqual, &AllocateBlock, &FreeBlock, &ReallocateBlock, &Undefined};
PSBufferSuite1 s_BufferSuite{&BufferNew, &BufferDispose, &BufferGetSize, &BufferGetSpace};
PSHandleSuite2 s_HandleSuite{&HandleNew,     &HandleDispose, &HandleDispose, &HandleSetLock,
                             &HandleGetSize, &HandleSetSize, &RecoverSpace};
// In the procedure tables the second number matches the count of functions listed after it, here
// five; keep them in step when adding an entry.
BufferProcs s_BufferProcs{2, 5, &BufferAllocate, &BufferLock, &BufferUnlock, &BufferFree, &BufferSpace};
ResourceProcs s_ResourceProcs{3, 4, &ResourceCount, &ResourceGet, &ResourceDelete, &ResourceAdd};
HandleProcs s_HandleProcs{1,           8, &HandleNew,         &HandleDispose, &HandleGetSize, &HandleSetSize,
                          &HandleLock, &HandleUnlock, &RecoverSpace, &HandleDispose};
ImageServicesProcs s_ImageServices{1, 6, {}};
PropertyProcs s_PropertyProcs{1, 2, &PropertyGet, &PropertySet};
// Fifty entries that answer 0, for plug-ins that look for this suite.
PIDescriptorProc s_aUndefined[50] = {};

OSErr UndefinedEntry()
{
    return 0;
}

struct SUndefinedTable {
    // Runs during static initialisation; until then the entries are null.
    SUndefinedTable()
    {
        for (auto& entry : s_aUndefined)
            entry = &UndefinedEntry;
    }
} s_FillUndefined;

} // namespace

namespace filtersuites {

Handle NewHandle(int32_t size)
{
    if (size < 0)
        return nullptr;
    auto block = std::make_unique<PIHandleBlock>();
    block->pData = static_cast<char*>(std::calloc(1, size_t(std::max(size, 1))));
    if (!block->pData)
        return nullptr;
    block->nSize = size;
    // The address must be taken before the move empties the unique_ptr.
    Handle h = block.get();
    Handles()[h] = std::move(block);
    return h;
}

void DisposeHandle(Handle h)
{
    auto found = Handles().find(h);
    if (found == Handles().end())
        return;
    // The header has no destructor that releases pData, so the data must go before the entry is
    // erased.
    std::free(found->second->pData);
    Handles().erase(found);
}

int32_t HandleSize(Handle h)
{
    return Known(h) ? h->nSize : 0;
}

void FillMemoryProcs(FilterRecord& record)
{
    // The tables are static and shared, so every record filled here points to the same ones and
    // owns none.
    record.bufferProcs = &s_BufferProcs;
    record.resourceProcs = &s_ResourceProcs;
    record.handleProcs = &s_HandleProcs;
    record.imageServicesProcs = &s_ImageServices;
    record.propertyProcs = &s_PropertyProcs;
    record.sSPBasic = &s_Basic;
}

// The name must not be null, as strcasecmp reads it directly. A version up to the table's own gets
// that table, a higher one gets null: version 2 finds the handle suite but not the buffer suite.
const void* FindMemorySuite(const char* name, int32_t version)
{
    if (strcasecmp(name, "Photoshop Buffer Suite for Plug-ins") == 0)
        return version <= 1 ? &s_BufferSuite : nullptr;
    if (strcasecmp(name, "Photoshop Handle Suite for Plug-ins") == 0)
        return version <= 2 ? &s_HandleSuite : nullptr;
    if (strcasecmp(name, "OS Direct ExpressView Suite") == 0)
        return s_aUndefined;
    return nullptr;
}

} // namespace filtersuites
