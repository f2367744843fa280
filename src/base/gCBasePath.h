#pragma once
#include <cstdint>

#include "base/gCBaseObject.h"
#include "base/gCString.h"

// A path object: one reference text from which everything else (folder
// part, volume, name, suffix) is worked out on demand. An empty text means
// there is no reference: the object is invalid.
class gCBasePath : public gCBaseObject {
public:
    enum eFPathType : int32_t {
        ePathNone = 0,
        ePathFile = 1,
        ePathFileRef = 2,
        ePathRelative = 3,
        ePathFolder = 4,
    };

    gCBasePath(const gCString& text, eFPathType type) : m_ePathType(type), m_strReference(text) {}
    virtual ~gCBasePath() = default;

    virtual int IsValid() const { return m_strReference.IsEmpty() ? 0 : 1; }
    virtual void Invalidate() { m_strReference = u""; }
    virtual int Exists() const { return 0; }
    // Only folders can be created; kErrNotImplemented elsewhere.
    virtual int Create();
    // Stores the text unchanged.
    virtual int SetReference(gCString text);
    // The text that other parts store and pass on.
    virtual gCString Reference() const { return m_strReference; }

    eFPathType PathType() const { return m_ePathType; }

protected:
    gCBasePath(const gCBasePath&) = default;
    gCBasePath& operator=(const gCBasePath&) = default;

    eFPathType m_ePathType;
    gCString m_strReference;
};
