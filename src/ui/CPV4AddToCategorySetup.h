#pragma once
#include "base/gCString.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <vector>

class CCategoryCatalogue;

// What a caller asks of the add-to-category dialog (3001000434, with the
// record's address): the collection's file location, the id the answer
// carries back, the prompt, the new file's extension (with its ".") and
// the category the file goes into (empty: the collection's default one).
// With a catalogue the user picks the category from its list (less the
// excluded ones; the named or last used one first chosen), the name starts
// as m_csName, and an existing file is replaced only after a question, and
// only when replacing is allowed.
// The dialog answers its target with kDataAnswer: this record (a copy of
// it) as sender and the chosen file reference's address as value.
class CPV4AddToCategorySetup {
public:
    static constexpr int kDataAnswer = int(0xFF00106C);

    uint32_t m_nLocationID = 0;
    uint32_t m_nRequestID = 0;
    gCString m_csPrompt;
    gCString m_csExtension;
    gCString m_csCategory;
    CCategoryCatalogue* m_pCategories = nullptr; // not owned
    gCString m_csName;
    int32_t m_fReplaceAllowed = 1;
    std::vector<int32_t> m_aExcluded;
    std::vector<CPV4DialogCustomData> m_aCustomData;
};
