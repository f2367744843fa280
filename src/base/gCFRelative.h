#pragma once
#include "base/gCFPath.h"

// A file named by a path below one of the application's two roots: the
// application root (selector 0) or the support root (any other value). The
// root is looked up each time the reference is resolved.
//
// The relative text is held with "/" separators; ":" and the backslash are
// turned into "/" when it is set. A text with a ".." part or a 0 unit is
// refused, so a reference never leaves its root.
class gCFRelative : public gCFPath {
public:
    gCFRelative() : gCFRelative(gCString(), 0) {}
    // An invalid reference when the text is refused.
    gCFRelative(gCString text, int nRoot);
    gCFRelative(const gCFRelative& other) : gCFRelative() { *this = other; }
    // Copies the kind, the relative text as stored, both codes and the root.
    gCFRelative& operator=(const gCFRelative& other);

    int Exists() const override;
    // Root selector 0, empty text, both codes "????".
    void Invalidate() override;
    // Stores a new relative text; the root stays. kErrBadParam (unchanged)
    // when the text is refused.
    int SetReference(gCString text) override;
    // An absolute text (as the component setters make it) is stored as the
    // part below the root; kErrBadParam (unchanged) when it is not below it.
    int SetFileReference(gCString text) override;
    // The absolute text: root and relative text joined by one "/".
    gCString Reference() const override;

    int RootSelector() const { return m_nRoot; }
    // The relative text as stored.
    const gCString& RelativeText() const { return m_strReference; }

private:
    int m_nRoot;
};
