#pragma once
#include "base/gCString.h"
#include "filters/CPSFilter.h"
#include <cstdint>
#include <memory>
#include <vector>

// One plug-in file: its path, and the loaded module while a filter of it
// runs or the scan reads its property lists.
class CPSFilterPluginDLL {
public:
    explicit CPSFilterPluginDLL(const gCString& path) : m_sPath(path) {}
    ~CPSFilterPluginDLL() { Unload(); }
    CPSFilterPluginDLL(const CPSFilterPluginDLL&) = delete;
    CPSFilterPluginDLL& operator=(const CPSFilterPluginDLL&) = delete;

    // The module, loaded when it was not; null when it cannot be.
    void* Load();
    void Unload();
    const gCString& Path() const { return m_sPath; }

    // The property lists the loaded module exports, copied; empty when it
    // exports none or a table that does not hold.
    static std::vector<std::vector<uint8_t>> PropertyLists(void* module);

private:
    gCString m_sPath;
    void* m_pModule = nullptr;
};

// One category of filters, in the order they were registered.
struct CPSFilterCategory {
    gCString m_sName;
    std::vector<std::unique_ptr<CPSFilter>> m_aFilters;
};
