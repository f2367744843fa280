#pragma once
#include "base/gCString.h"
#include <string>

// The system's text of UTF-8 bytes (as the XMPP library and the keyring
// hand them over).
inline gCString CollabText(const std::string& utf8)
{
    gCString text;
    (void)text.CopyStringUtf8(utf8);
    return text;
}
