#pragma once
#include "base/gCString.h"

// Where the script interpreter's messages go: modal boxes by default. A
// headless run of outside scripts (the fuzzer) puts in its own sink.
class CScriptMessages {
public:
    // A box with the text unchanged ("ScriptError", "Script Error", "Message").
    static void Show(const gCString& text, const gCString& title);
    // The error code's text with the detail, as the framework reports errors.
    static void Error(int code, const gCString& detail);

    // A yes/no question: 1 for yes, 0 for no.
    static int Ask(const gCString& question, const gCString& title);

    struct Sink {
        void (*pfnShow)(const gCString& text, const gCString& title);
        void (*pfnError)(int code, const gCString& detail);
        // Null answers every question with no.
        int (*pfnAsk)(const gCString& question, const gCString& title) = nullptr;
    };
    // Returns the previous sink; null restores the boxes.
    static const Sink* SetSink(const Sink* sink);
};

// UTF-16 of the script's own text as the system's string, and back.
gCString ScriptString(std::u16string_view text);
std::u16string ScriptUnits(const gCString& text);
