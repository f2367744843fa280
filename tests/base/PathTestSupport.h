#pragma once
#include <string>

#include "base/gCString.h"
#include "framework/CAppMac.h"
#include "support/ScratchFolder.h"

inline gCString Str(const char16_t* text)
{
    gCString s;
    s = text;
    return s;
}

inline gCString Str(const std::string& utf8)
{
    gCString s;
    s.CopyStringUtf8(utf8);
    return s;
}

// An application object whose two roots the test chooses.
class RootsApp : public CApp {
public:
    void SetRoots(const char16_t* application, const char16_t* support)
    {
        m_sApplicationRoot = application;
        m_sSupportRoot = support;
    }
};
