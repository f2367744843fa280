#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>
#include <vector>

class gCFRef;

// The modal question what dropped images become: a new painting (from the
// first), new layers, the tracing image (the first that opens) or
// reference images. The dialog keeps its own copies of the images' file
// references; the choice runs once the dialog has gone. Cancel, Escape and
// the close box choose nothing.
class CPV3DropDialog : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 128500;
    enum EControl : int32_t { kNewPainting = 128501, kNewLayers = 128502, kTracingImage = 128503,
                              kReferenceImages = 128504, kMessage = 128510, kCancel = 128511 };
    static constexpr uint32_t kStrTitle = 3000000521u, kStrMessage = 3000000520u, kStrFirstChoice = 3000000522u, kStrCancel = 3000000015u;
    // The commands the choices run.
    static constexpr uint32_t kCmdReferenceImage = 3001000377u, kCmdTraceFromStream = 3001000504u,
                              kCmdLayerFromStream = 3001000506u, kCmdFileImportFromStream = 3001000507u;

    CPV3DropDialog();
    ~CPV3DropDialog() override;

    const std::vector<std::unique_ptr<gCFRef>>& Files() const { return m_aFiles; }
    int32_t Choice() const { return m_nChoice; }

protected:
    int LocalSetup(int64_t value) override;
    // value: the address of a gCArray<gCFRef*> of the dropped images.
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostShowOperations() override;
    int DoPostHideOperations(int64_t value) override;
    int HideAnimationComplete() override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;

private:
    // Runs the command with each image that opens (only the first with first).
    int RunWithOpenedFiles(uint32_t command, bool first, bool finishTransforms);

    std::vector<std::unique_ptr<gCFRef>> m_aFiles;
    int32_t m_nChoice = 0;
};
