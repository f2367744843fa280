#pragma once
#include "base/gCBaseObject.h"
#include "base/gCString.h"

// What tells the recording strip that it records an action, not a script:
// the name the action will be stored under and the category (group) of the
// actions collection it goes into.
class CPV6RecordActionData : public gCBaseObject {
public:
    CPV6RecordActionData() = default;
    CPV6RecordActionData(const gCString& name, const gCString& group) : m_sName(name), m_sGroup(group) {}

    gCString m_sName;
    gCString m_sGroup;
};
