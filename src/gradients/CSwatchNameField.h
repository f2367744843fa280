#pragma once
#include <cstdint>

class CPV3TextEdit;
class CPV5Pane;
class CWidget;
class gCString;

// The field in which a swatch is renamed in place, laid over the swatch's
// row in a pane: it opens with the name selected and is modal while open
// (the menus are off meanwhile); Return, Enter or a press outside it takes
// the name, Escape drops it. An empty name, or the placeholder's text,
// leaves the swatch unnamed.
class CSwatchNameField {
public:
    static constexpr uint32_t kField = 119045;
    static constexpr uint32_t kStrUnnamed = 3000000286u;

    // Made hidden in the pane's content, as wide as width: 0, or 24.
    int Build(CPV5Pane& pane, float width);
    bool Editing() const;
    // The swatch being renamed, or -1.
    int32_t Swatch() const;
    // Opened over the row for the swatch: 0; 22 without the field.
    int Show(int32_t uid, CWidget* row);
    // Closed, taking the typed name when accept: 0 or the renaming's
    // failure; 22 without the field.
    int Hide(int accept);
    // A key the pane heard from sender: true when it was the field's
    // Return, Enter or Escape, which closed it.
    bool TakeKey(const void* sender, uint32_t key);
    // The swatch renamed, and its change told: 0 or the failure.
    static int TakeName(int32_t uid, const gCString& text);

private:
    static int Message(void* user, CWidget* widget, uint32_t message, void* data, uint64_t value);
    void Redraw() const;

    CPV5Pane* m_pPane = nullptr;
    CPV3TextEdit* m_pEdit = nullptr; // the pane's
};
