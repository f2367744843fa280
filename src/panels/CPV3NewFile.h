#pragma once
#include "base/gCFRef.h"
#include "base/gCGeometry.h"
#include "canvas/CCanvasInfo.h"
#include "raster/CImage.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV4XYMeasure.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>

class CPV3CanvasPreset;
class CPV3PushButton;
class CPV4CanvasControls;
class CProxyCanvas;
class CTxEdWidget;
struct CProjectInfo;

// The new painting pane: the size of the new painting with its units and
// resolution, its canvas settings (a working canvas preset: the default
// canvas or the active painting's, changed in the canvas settings panel or
// read from a canvas preset file) and an optional tracing image. Closing it
// with OK makes the painting as a new document, which becomes the active
// one; any other close puts the active document's modified flag back as it
// was and forgets the tracing image.
class CPV3NewFile : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 2000;
    // Controls of the pane: the size entry (its own fields and buttons) and the area under it.
    static constexpr uint32_t kSizeEntry = 102009, kUnderSize = 102010, kButtonArea = 2001;
    static constexpr uint32_t kCanvasButton = 2012, kTraceButton = 2013, kPresetMenuButton = 2014,
                              kTraceMenuButton = 2015, kNoTraceWidget = 2016, kBottomWidget = 102035;
    // The tracing image menu and its items.
    static constexpr uint32_t kTraceMenu = 2017, kPresetMenu = 2018;
    static constexpr uint32_t kItemChooseTrace = 3000000414u, kItemRemoveTrace = 3000000415u;
    static constexpr uint32_t kItemCanvasSettings = 150850;
    // A canvas preset file chosen in the canvas preset menu (value: its gCFRef*).
    static constexpr int kDataCanvasPresetFile = int(0xFF00113F);
    // The detail of a canvas preset file that cannot be read.
    static constexpr uint32_t kStrPresetReadFailed = 3000000237u;
    // The sizes a painting may have.
    static constexpr int32_t kMinSide = 50, kMaxSide = 32000;
    // The file location of tracing images.
    static constexpr uint32_t kTraceLocation = 0xFF004102;
    // The tracing button's and the canvas preview's size (interface units).
    static constexpr int32_t kTraceImageWidth = 96, kTraceImageHeight = 72;
    static constexpr int32_t kPreviewWidth = 120, kPreviewHeight = 90;
    // The preview's sample crayon stroke.
    static constexpr uint32_t kPreviewStrokeColour = 0xFF6060FF;

    CPV3NewFile();
    ~CPV3NewFile() override;
    CPV3NewFile(const CPV3NewFile&) = delete;
    CPV3NewFile& operator=(const CPV3NewFile&) = delete;

    // The pane's hooks. Set-up builds the size entry from the active
    // painting's size, or from the size of an image on the clipboard:
    // kErrCreateObject without an active painting or when the size entry
    // cannot be made.
    int LocalSetup(int64_t value) override;
    // Keeps the active document's modified flag, takes the active painting's
    // canvas settings, makes the preview and forgets an earlier tracing
    // image: kErrNone, or kErrCreateObject when the canvas settings cannot be had.
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int PrepareForHide(int animate, int redraw, int64_t value) override;
    int DoPostShowOperations() override;
    // OK makes the painting; anything else restores the modified flag.
    int DoPostHideOperations(int64_t result) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    // The size entry's questions about the tracing image, and the canvas
    // settings panel's and the canvas preset menu's answers.
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    // A field of the size entry that loses the keyboard takes what it holds.
    int LocalRootMessage(void* user, CWidget* widget, uint32_t id, void* data, uint64_t value) override;
    // The size entry follows the interface's lighting too.
    int LocalUpdatePanelForUILightingModeChange(int mode) override;

    // The canvas settings shown on the preview canvas with a crayon stroke.
    int UpdateCanvasProxy(int redraw);
    // Opens the canvas settings panel on a copy of the working preset.
    int DoCanvasPicker();
    // The canvas preset manager's menu of presets (list 2018) at the widget.
    int ShowPresetMenu(CWidget* at);
    // The working preset takes the preset's settings (null: no change).
    int HandleCanvasPickerSelection(CPV3CanvasPreset* preset);
    // The working preset is read from the canvas preset file (null: no
    // change); a file that cannot be read is reported and changes nothing.
    int HandlePopupCanvasPresetSelection(gCFRef* file);
    // The tracing image: chosen in the open dialog, forgotten, and shown
    // letterboxed in the tracing button's image.
    int PreloadTracingPaper();
    int ClearTracingPaper(int redraw);
    int UpdateTracePreview(CImage* image, int redraw);
    // The menu of the tracing button, at the point (backdrop pixels).
    int ShowTraceMenu(gCPoint at);

    // The width and height of an image on the clipboard: kErrNone, or
    // kErrHandled when it holds none with pixels.
    static int ClipboardImageSize(int32_t& width, int32_t& height);
    // Where an image of that size is drawn inside an area: its proportions,
    // centred, scaled down to fit.
    static gCRect LetterboxRect(int32_t imageWidth, int32_t imageHeight, const gCRect& area);
    // The new painting's description, its canvas settings pointing into this pane.
    int BuildProjectInfo(CProjectInfo& info);

    CPV4XYMeasure* SizeEntry() const { return m_pSizeEntry.get(); }
    // The edit widget of the size entry's field on the page shown that
    // stands where the pixel page's field of the id stands.
    CTxEdWidget* Field(uint32_t id) const;
    const gCFRef* TracingFile() const { return m_pTracingFile.get(); }
    gCPoint TracingSize() const { return {m_nTraceWidth, m_nTraceHeight}; }
    CImage& TracePreview() { return m_TracePreview; }
    CImage& CanvasPreview() { return m_PreviewImage; }
    CProxyCanvas* PreviewCanvas() const { return m_pPreview.get(); }
    int NoTraceWidgetShown() const { return m_pTracingFile ? 0 : 1; }
    int32_t SavedModifiedFlag() const { return m_fSavedModified; }
    CPV3CanvasPreset* WorkingPreset() const { return m_pWorkingPreset.get(); }
    const CCanvasInfo* WorkingCanvasInfo() const;
    CPV4CanvasControls* CanvasPanel() const { return m_pCanvasPanel.get(); }

private:
    // The content's widgets and what they show.
    int BuildContent(const CPV4XYMeasureSetup& size);
    // The button of the canvas preset menu at the place in the area.
    CPV3PushButton* AddPresetMenuButton(CWidget* area, float x, float y);
    void ShowImageIn(uint32_t id, CImage& image);
    int MakePreviewCanvas();
    // The chosen file read as tracing image: kErrNone, or the failure shown
    // with its detail text.
    int ReadTracingImage(const gCFRef& file);
    void ForgetTracingImage();
    static void ShowError(int code, uint32_t detail);
    static void RedrawMainWindow();
    // The working preset from the canvas preset manager's current preset, or
    // else from the active painting's canvas settings, its paper fully shown.
    int TakeStartingCanvas();
    int TakeActiveCanvas();
    // The canvas settings panel's and the canvas preset menu's data ids:
    // kErrHandled when taken, else kErrNone.
    int ProcessCanvasData(int id, const void* data, int64_t size);
    // The canvas settings panel closes: it is deleted once its call has returned.
    void ForgetCanvasPanel();

    std::unique_ptr<CPV4XYMeasure> m_pSizeEntry;
    std::unique_ptr<CPV3CanvasPreset> m_pWorkingPreset;
    std::unique_ptr<CPV4CanvasControls> m_pCanvasPanel;
    // A closed panel waits here until no call of its own can be under way.
    std::unique_ptr<CPV4CanvasControls> m_pClosedPanel;
    std::unique_ptr<gCFRef> m_pTracingFile;
    int32_t m_nTraceWidth = -1;
    int32_t m_nTraceHeight = -1;
    int32_t m_fSavedModified = 0;
    CImage m_TracePreview;
    std::unique_ptr<CProxyCanvas> m_pPreview;
    CImage m_PreviewImage;
};
