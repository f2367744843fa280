#pragma once
#include "ui/CPV4XYMeasure.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>

class CPV4PointInputSetup;
class CPV3TextEdit;
class CTxEdWidget;

// A small modal dialog that asks for a pair of numbers (a size or a point)
// with the size entry and hands the pair, in pixels, to whoever asked:
// OK (or Return) sends kDataAnswer to the target, which reads the
// resolution and units in use and the request's keyed items from the pane.
// Each show builds the entry anew from the setup it is shown with. While
// it is up it belongs to the hub 'YsNo', so a target that goes away is
// never answered.
class CPV4PointInputPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 150800;
    // The entry (rebuilt at every show) and its two fields on its pixel page.
    static constexpr uint32_t kEntryID = 150700, kFirstField = 150750, kSecondField = 150751;
    static constexpr int kDataAnswer = int(0xFF00106B);

    CPV4PointInputPane();
    ~CPV4PointInputPane() override;

    // The entry's resolution, value in pixels and units; -1, (0, 0) and -1 without one.
    float DPI() const;
    gCPoint Point() const;
    int32_t SizeUnits() const;
    CPV4XYMeasure* Entry() const { return m_pEntry.get(); }
    CTxEdWidget* FieldEdit(uint32_t id) const;
    // What the fields hold goes to the entry, which then shows it again
    // (the entry takes it itself on Tab, Return, Escape and focus loss).
    void TakeFields();

    int ProcessData(uint32_t id, const void* data, int64_t size, int64_t extra, int set) override;
    using CPV5Pane::ProcessData;

protected:
    // 6 without a setup, 2 while a show is under way, 24 when the entry cannot be built.
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostShowOperations() override;
    int DoPostHideOperations(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalRootMessage(void* user, CWidget* widget, uint32_t id, void* data, uint64_t value) override;
    // The size entry follows the interface's lighting too.
    int LocalUpdatePanelForUILightingModeChange(int mode) override;

private:
    int BuildEntry(const CPV4XYMeasureSetup& setup);

    std::unique_ptr<CPV4XYMeasure> m_pEntry;
};
