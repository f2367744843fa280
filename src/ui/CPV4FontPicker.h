#pragma once
#include "base/CTimer.h"
#include "base/gCArray.h"
#include "base/gCString.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPV3ScrollBar;
class CPV5BorderlessButton;
class CRichTextRenderer;
class CWidget;

// The modal font picker: a row per font of the font list, a scroll bar with
// type-ahead search, Up and Down to step through the rows (wrapping at
// either end), and a sample of the chosen font. It opens on the current
// text settings' font; OK (the button, Return or a double click on a row)
// sets the current tool's font property to the chosen font's index in the
// font list, any other close changes nothing.
class CPV4FontPicker : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 151600;
    // The content's widgets, and those of a row (resource kRowID).
    static constexpr uint32_t kSampleID = 151605, kClipID = 151610, kListID = 151611, kScrollBarID = 151620;
    static constexpr uint32_t kRowID = 151630, kRowButtonID = 151631, kRowLabelID = 151632;
    // A row's user data: the font's index in the font list, the row's place.
    static constexpr int kWordFont = 0, kWordPosition = 1;
    static constexpr uint32_t kDoubleClickMs = 500;
    // The tool setting the choice goes to, and the current text settings.
    static constexpr int kDataToolSetting = int(0xFF001078), kDataTextSettings = int(0xFF0010FA);
    static constexpr uint32_t kPropFont = 3000000084u;
    static constexpr float kSampleSize = 40.0f;
    static constexpr const char16_t* kSampleText = u"Aa Bb Cc 123";

    CPV4FontPicker();
    ~CPV4FontPicker() override;
    CPV4FontPicker(const CPV4FontPicker&) = delete;
    CPV4FontPicker& operator=(const CPV4FontPicker&) = delete;

    // The installed font families in the order of the text tool's font list.
    static std::vector<gCString> InstalledFonts();
    // The names the picker lists (the installed fonts until set).
    void SetFontList(std::vector<gCString> names) { m_aFonts = std::move(names); }
    const std::vector<gCString>& FontList() const { return m_aFonts; }

    int PopulateFontList(int redraw, const gCString& selectName);
    void ClearListItems();
    int SelectFontButton(CPV5BorderlessButton* row, int redraw);
    // 0 when a row of that name (case-blind) was selected, 2 otherwise.
    int SelectFontByName(const gCString& name, int redraw);
    int SelectSequentialItem(int down, int redraw);
    // 0, or 2 without a backbone.
    int UpdateTextSampleForFont(int32_t fontIndex, int redraw);

    const gCArray<CPV5BorderlessButton*>& Rows() const { return m_aRows; }
    CPV5BorderlessButton* SelectedRow() const { return m_pSelectedRow; }
    // The selected row's font name, empty without a selection.
    gCString SelectedName() const;
    CPV3ScrollBar* ScrollBar() const { return m_pScrollBar; }
    CWidget* ListContent() const { return m_pListContent; }
    CWidget* SampleWidget() const { return m_pSampleWidget; }

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int PrepareForHide(int animate, int redraw, int64_t value) override;
    int ContentSizeChanged(gCPoint size) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalRootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key) override;

private:
    // A row for the font at index i of the list, placed at y; null when it cannot be made.
    CWidget* AddRow(int32_t index, int32_t position, int& y);
    int32_t RowPosition(const CPV5BorderlessButton* row) const;
    CWidget* RowWidget(const CPV5BorderlessButton* row) const;
    int RenderSample(int32_t fontIndex);
    // Whether the type-ahead text typed so far still leads to the chosen row.
    bool TypedTextMatchesSelection() const;

    std::vector<gCString> m_aFonts;
    CWidget* m_pListContent = nullptr; // not owned
    CWidget* m_pListClip = nullptr;    // not owned
    CPV3ScrollBar* m_pScrollBar = nullptr; // owned by the pane's controls
    gCArray<CPV5BorderlessButton*> m_aRows; // owned
    CPV5BorderlessButton* m_pSelectedRow = nullptr;
    std::unique_ptr<CRichTextRenderer> m_pSampleRenderer;
    CWidget* m_pSampleWidget = nullptr; // not owned
    std::unique_ptr<CTimer> m_pDoubleClickTimer;
    CPV5BorderlessButton* m_pLastClicked = nullptr;
};
