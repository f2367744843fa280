#pragma once
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <vector>

class CStringPrompt;

// What a caller asks with a string prompt (3001000419 one line, 3001000420
// several lines, with the record's address): the prompt text or its string
// id, the text the field starts with, whether only numbers are typed, the
// longest text, whether a cancel is reported, and a test of the answer.
class CPV3StringPromptSetup {
public:
    // Whether the prompt may close with the text: non-zero accepts. It may
    // name a message string and a dialog id for the refusal (both -1 on entry).
    using Validate = int (*)(CStringPrompt* prompt, const gCString& text, int32_t* messageID, int32_t* dialogID);
    // The numeric modes: free text, whole numbers, real numbers.
    static constexpr int32_t kText = -1, kIntegers = 0, kReals = 1;

    CPV3StringPromptSetup() = default;
    CPV3StringPromptSetup(int promptID, const gCPoint& position, const gCString& initialText, int numeric,
                          const gCString& prompt, int maxLength, int reportCancel)
        : m_nPromptID(promptID), m_ptPosition(position), m_sInitialText(initialText), m_nNumeric(numeric),
          m_sPrompt(prompt), m_nMaxLength(maxLength), m_fReportCancel(reportCancel)
    {
    }
    virtual ~CPV3StringPromptSetup() = default;

    // The prompt text's string id, used when m_sPrompt is empty; -1 for none.
    int32_t m_nPromptID = -1;
    // Where the caller was asked from; the prompts do not read it.
    gCPoint m_ptPosition{-1, -1};
    gCString m_sInitialText;
    int32_t m_nNumeric = kText;
    gCString m_sPrompt;
    // The most characters; 0 or less for no limit.
    int32_t m_nMaxLength = 0;
    // The one-line prompt also reports a cancel (0xFF001066).
    int32_t m_fReportCancel = 0;
    std::vector<CPV4DialogCustomData> m_aCustomData;
    Validate m_pValidate = nullptr;
};
