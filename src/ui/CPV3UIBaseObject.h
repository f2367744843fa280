#pragma once
#include "framework/gCCmdTarget.h"

class CWidget;
class ZER3AVAzoride;

// An object of the user interface that hears the user-interface data bus:
// made, it registers with the manager that exists then; destroyed, it leaves.
class CPV3UIBaseObject : public gCCmdTarget {
public:
    CPV3UIBaseObject();
    ~CPV3UIBaseObject() override;
    CPV3UIBaseObject(const CPV3UIBaseObject&) = delete;
    CPV3UIBaseObject& operator=(const CPV3UIBaseObject&) = delete;

    int RegisterSelf();
    int UnregisterSelf();
    // The widget under which the object's controls live; none here.
    virtual CWidget* ControlRoot() { return nullptr; }
    ZER3AVAzoride* UIManager() const { return m_pUIManager; }

protected:
    ZER3AVAzoride* m_pUIManager = nullptr; // not owned
};
