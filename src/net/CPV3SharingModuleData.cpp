/*
 * Builds the list of named values for one post; the typed helpers all end in AddDataObject, which
 * owns the object from its first line.
 */
#include "net/CPV3SharingModuleData.h"
#include "base/ErrorCodes.h"
#include <new>

int CPV3SharingModuleData::AddDataObject(CPV3SharingModuleDataObject* object, int unique)
{
    // Owned before any check, so both refusals delete the object and the caller must not use its
    // pointer afterwards.
    std::unique_ptr<CPV3SharingModuleDataObject> owned(object);
    if (!object)
        return kErrBadParam;
    // With "Title" stored, adding "title" returns 2 when unique is set; otherwise both stay and
    // Data finds only the first.
    if (unique && Data(object->Name()))
        return kErrHandled;  // the name is taken
    m_aObjects.push_back(std::move(owned));
    return kErrNone;
}

CPV3SharingModuleDataObject* CPV3SharingModuleData::Data(const gCString& name) const
{
    for (const auto& object : m_aObjects)
        if (gCString::CompareStringsNoCase(object->Name(), name) == 0)
            return object.get();
    return nullptr;
}

int CPV3SharingModuleData::AddStringObject(const gCString& name, const gCString& text)
{
    auto* object = new (std::nothrow) CPV3SharingModuleDataObjectString(name, text);
    return object ? AddDataObject(object, 1) : kErrCreateObject;
}

int CPV3SharingModuleData::AddIntObject(const gCString& name, int32_t value)
{
    auto* object = new (std::nothrow) CPV3SharingModuleDataObjectInt(name, value);
    return object ? AddDataObject(object, 1) : kErrCreateObject;
}

int CPV3SharingModuleData::AddRealObject(const gCString& name, float value)
{
    auto* object = new (std::nothrow) CPV3SharingModuleDataObjectReal(name, value);
    return object ? AddDataObject(object, 1) : kErrCreateObject;
}
