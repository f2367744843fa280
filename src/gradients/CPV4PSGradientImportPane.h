#pragma once
#include <cstdint>
#include <vector>

#include "base/gCArray.h"
#include "gradients/CGradientManager.h"
#include "ui/CPV4PSGradientImportSetup.h"
#include "ui/CPV5RowPickerPane.h"

// The modal pane that lists the gradients of a gradient file of another
// program, a row each (its preview strip and its name), lets the user
// select one or, when the asker takes any number, several, and on OK hands
// the selected gradients to the asker (0xff00119e with the address of an
// array of gradient pointers that lives only during the call).
class CPV4PSGradientImportPane : public CPV5RowPickerPane {
public:
    static constexpr int32_t kPanelID = 151000;
    enum EGradientRow : uint32_t { kRow = 151001, kRowPreview = 151003, kRowName = 151004 };
    static constexpr int kDataGradients = int(0xff00119e);
    static constexpr uint32_t kStrNotRead = 3000000243u;

    CPV4PSGradientImportPane();
    ~CPV4PSGradientImportPane() override;

    // A click on row c as the selection takes it: in the one-gradient mode
    // the row alone; in the other, Ctrl flips it, Shift selects the run from
    // the nearest selected row, and a plain click flips it.
    static void ClickRowInMode(std::vector<bool>& selected, int32_t c, int32_t mode, bool ctrl, bool shift);
    // A gradient's name as its row shows it: one of more than two
    // characters that starts "$$$" (a text key of the other program) is
    // none.
    static gCString ShownName(const gCString& name);

    // Reads the setup's file into the rows: 0, or 6 without a setup. A
    // missing file is told to the user and gives no rows.
    int Load(const CPV4PSGradientImportSetup* setup);
    const gCArray<CGradientManager::CPVGradient>& Gradients() const { return m_aGradients; }

protected:
    void ClickRow(std::vector<bool>& selected, int32_t c, bool ctrl, bool shift) const override;
    bool ChoosesMany() const override { return m_Setup.m_nMode == CPV4PSGradientImportSetup::kAnyNumber; }
    float AddRow(size_t item, float y) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int LocalCloseModalPane(int result) override;

private:
    int DeliverSelection();

    gCArray<CGradientManager::CPVGradient> m_aGradients;
    CPV4PSGradientImportSetup m_Setup;
};
