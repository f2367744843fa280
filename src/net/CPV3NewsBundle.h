#pragma once
#include "base/gCString.h"
#include <cstdint>

// The outcome of a version and news check, handed to the news pane: whether
// a newer version exists, its version text and the news text. Receivers
// copy what they keep; the sender destroys it when the send returns.
struct CPV3NewsBundle {
    int32_t m_nNewVersion = 0;
    gCString m_sLatestVersion;
    gCString m_sNews;
};
