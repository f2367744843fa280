/*
 * Turns a log-in status into its English text by using the number as an index, so the order of the
 * table must match EStatus.
 */
#include "collab/CCollabConnectionStatus.h"

gCString CCollabConnectionStatus::StatusMessage(int status)
{
    static constexpr const char* kTexts[] = {
        "Successful Connection",
        "No connection to server.",
        "Login details are blank or dont exist.",
        "Login failed. Incorrect user name or password.",
        "There was a problem connecting to the server.",
    };
    gCString text;
    if (status >= 0 && status < int(std::size(kTexts)))
        (void)text.CopyStringUtf8(kTexts[status]);
    return text;
}
