/*
 * Gives the tests short ways to make a gCString and an application service object that records
 * calls instead of showing anything. A test creates one TestServices, sets the roots if it needs
 * them, runs the code and then reads the two vectors.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "base/gCAppServices.h"
#include "base/gCString.h"
#include "support/ScratchFolder.h"

// Takes UTF-16 literals; the overload below takes UTF-8 bytes.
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

// The application's services as a test sets them up: two roots it
// chooses, and a record of the boxes the foundation asked for. Installed
// while it exists.
class TestServices : public gCAppServices {
public:
    struct Box {
        std::string message;
        std::string title;
    };

    TestServices() { Install(this); }
    // Leaves no services installed, even if others were installed before this object, so two of
    // these must not overlap.
    ~TestServices() override { Install(nullptr); }
    void SetRoots(const char16_t* application, const char16_t* support)
    {
        m_sApplicationRoot = application;
        m_sSupportRoot = support;
    }

    void ReportError(int nCode, const gCString& detail) override { m_aErrors.push_back({nCode, detail.Utf8()}); }
    int ShowMessageBox(const gCString& message, const gCString& title) override
    {
        // Text is kept as UTF-8 so that a test can compare it with plain literals.
        m_aBoxes.push_back({message.Utf8(), title.Utf8()});
        return 0;
    }
    int PassProgress(EProgress, gCProgress*, uint64_t) override { return 0; }
    void DoSystemCursorTemp() override {}
    void EndSystemCursorTemp() override {}
    void BeginChooser() override {}
    void EndChooser() override {}
    gCString ApplicationRoot() override { return m_sApplicationRoot; }
    gCString SupportRoot() override { return m_sSupportRoot; }

    // Code and detail of the reported errors, in call order.
    std::vector<std::pair<int, std::string>> m_aErrors;
    std::vector<Box> m_aBoxes;

private:
    gCString m_sApplicationRoot;
    gCString m_sSupportRoot;
};
