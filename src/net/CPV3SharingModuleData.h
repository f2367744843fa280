#pragma once
#include "base/gCString.h"
#include <cstdint>
#include <memory>
#include <vector>

// One named value that a post to an online service carries.
class CPV3SharingModuleDataObject {
public:
    enum EKind : int32_t { kString = 1, kInt = 2, kReal = 3 };

    CPV3SharingModuleDataObject(int32_t kind, const gCString& name) : m_nKind(kind), m_sName(name) {}
    virtual ~CPV3SharingModuleDataObject() = default;
    int32_t Kind() const { return m_nKind; }
    const gCString& Name() const { return m_sName; }

private:
    int32_t m_nKind;
    gCString m_sName;
};

class CPV3SharingModuleDataObjectString : public CPV3SharingModuleDataObject {
public:
    CPV3SharingModuleDataObjectString(const gCString& name, const gCString& value)
        : CPV3SharingModuleDataObject(kString, name), m_sValue(value) {}
    gCString m_sValue;
};

class CPV3SharingModuleDataObjectInt : public CPV3SharingModuleDataObject {
public:
    CPV3SharingModuleDataObjectInt(const gCString& name, int32_t value)
        : CPV3SharingModuleDataObject(kInt, name), m_nValue(value) {}
    int32_t m_nValue;
};

class CPV3SharingModuleDataObjectReal : public CPV3SharingModuleDataObject {
public:
    CPV3SharingModuleDataObjectReal(const gCString& name, float value)
        : CPV3SharingModuleDataObject(kReal, name), m_rValue(value) {}
    float m_rValue;
};

// The named values of one post, in the order they were added; it owns them.
class CPV3SharingModuleData {
public:
    // Takes the object in every case: 0 added; 6 for none; 2 when unique is
    // set and a value of that name (any case) is there already, the new
    // one then deleted.
    int AddDataObject(CPV3SharingModuleDataObject* object, int unique);
    // The first value of that name, letters compared without regard to case.
    CPV3SharingModuleDataObject* Data(const gCString& name) const;
    int AddStringObject(const gCString& name, const gCString& text);
    int AddIntObject(const gCString& name, int32_t value);
    int AddRealObject(const gCString& name, float value);
    size_t Count() const { return m_aObjects.size(); }

private:
    std::vector<std::unique_ptr<CPV3SharingModuleDataObject>> m_aObjects;
};
