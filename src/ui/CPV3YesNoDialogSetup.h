#pragma once
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <vector>

class gCCmdTarget;

// What a caller asks with a yes/no dialog (3001000423 with the record's
// address): the question's id, the message and title, the captions of the
// three buttons (-1 keeps a caption; -1 for the third also hides it) and
// who hears the answer.
class CPV3YesNoDialogSetup {
public:
    CPV3YesNoDialogSetup() = default;
    CPV3YesNoDialogSetup(int dialogID, gCPoint position, gCString message, gCString title, int button1TextID,
                         int button2TextID, int button3TextID, int hideButton2)
        : m_nDialogID(dialogID), m_ptPosition(position), m_sMessage(message), m_sTitle(title),
          m_nButton1TextID(button1TextID), m_nButton2TextID(button2TextID), m_nButton3TextID(button3TextID),
          m_fHideButton2(hideButton2)
    {
    }
    virtual ~CPV3YesNoDialogSetup() = default;

    // Identifies the question; without a title it is also the title's string id.
    int32_t m_nDialogID = -1;
    // Where the caller was asked from; the dialog does not read it.
    gCPoint m_ptPosition{-1, -1};
    gCString m_sMessage;
    gCString m_sTitle;
    int32_t m_nButton1TextID = -1;
    int32_t m_nButton2TextID = -1;
    int32_t m_nButton3TextID = -1;
    int32_t m_fHideButton2 = 0;
    // When set, it hears the answer in place of the command's target.
    gCCmdTarget* m_pTarget = nullptr; // not owned
    std::vector<CPV4DialogCustomData> m_aCustomData;
};
