#pragma once
#include "canvas/CCanvasTracing.h"
#include "canvas/CXFormOverlayManager.h"
#include "stencils/CTracingImageDef.h"

class CImage;
class gCFRef;
class gCStream;

// A document canvas's tracing image: it loads and removes the image, veils
// the canvas view with it, lends its colours, lets the transform overlay
// move and scale it, answers the tracing data ids and turns it into paint.
class CTracingManager : public CCanvasTracing {
public:
    // Data ids of the two buses.
    enum EData : int {
        kDataLoad = int(0xFF00002C),
        kDataImage = int(0xFF00002D),
        kDataVisible = int(0xFF00002E),
        kDataCloneColour = int(0xFF00002F),
        kDataImagePointer = int(0xFF000030),
        kDataRemove = int(0xFF000031),
        kDataFitMode = int(0xFF000032),
        kDataOpacity = int(0xFF000033),
        kDataScale = int(0xFF000034),
        kDataValue4 = int(0xFF000035),
        kDataOffset = int(0xFF000036),
        kDataName = int(0xFF000037),
        kDataDefinition = int(0xFF000038),
        kDataToPaint = int(0xFF00003D),
        kDataAttachOverlay = int(0xFF001151),
        kDataChanged = int(0xFF00000D),
        kDataCurrentColour = int(0xFF001193),
        kDataLayersChanged = int(0xFF001001),
        // The answer of the question about a file a painting names.
        kDialogAnswer = int(0xFF001145),
    };
    // The overlay's flags for the tracing image: move, scale, no perspective.
    static constexpr int32_t kOverlayFlags = 0x85;
    // The command that opens the transform pane with a set-up.
    static constexpr uint32_t kCmdTransformSpecific = 3001000379u;
    // The command that loads an image from an open stream.
    static constexpr uint32_t kCmdLoadFromStream = 3001000504u;

    explicit CTracingManager(CCanvas& canvas);
    ~CTracingManager() override;
    // The maker document canvases get their tracing image from.
    static void InstallLayer();
    // A friend's tracing image ('trce': the definition's records with its
    // image) becomes the active painting's, with the settings sent, and
    // shows; the sender's file name is never taken. 0, 17 for records
    // without an image, or the reader's or the canvas's code.
    static int UseAsset(gCStream& bytes, const gCFRef& file, int32_t friendID);
    // The active painting's tracing image and its settings go to the chat
    // contact (0: the one the chat has chosen; without one the user is
    // told), never the path of the user's file. 0, 6 without a tracing
    // image, or the write's or the sending's code.
    static int SendAssetToChatContact(uint32_t contact);
    // This canvas's tracing image to the contact of the id (above 0).
    int SendToChatContact(int32_t id);

    const CTracingImageDef& Definition() const { return m_Def; }

    // Loading: 0; 16 when the file cannot be opened or holds no image with
    // height; 6 without a stream; the backbone's refusal. A failed load keeps
    // the current image. A JPEG source keeps its bytes.
    int LoadCloneSource(const gCString& path);
    int LoadCloneSource(gCStream* stream);
    // The image, the kept file and the name go; the view is drawn again.
    int RemoveCloneSource(int redraw);
    // A copy of the image (null: none) becomes the tracing image.
    int CloneSourceChanged(const CImage* image);

    // --- CCanvasTracing ---
    int RenderNoRotation(const SCanvasView& view, const gCRect& area, CImNav& nav) const override;
    int RenderWithRotation(const SCanvasView& view, const gCRect& area, CImNav& nav) const override;
    CPixel GetCloneColourAtPoint(const gCPoint& view, int force) const override;
    // The same at a canvas point.
    CPixel CloneColourAtCanvasPoint(float x, float y, int force) const;
    // The colour under the view point becomes the current colour: 0.
    int CheckForCloneColour(const gCPoint& view) const override;

    // The transform overlay takes the image (free and tiled modes only, with
    // an image shown at some opacity): 0 or the pane command's code.
    int SetXFormOverlay();
    static int XFormCallbackProc(void* self, int64_t context, CXFormOverlayManager::CXFormParams& params, int code);

    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using gCCmdTarget::ProcessData;

private:
    // The definition with its image, without the file's name: 0 or the write's code.
    int WriteForFriend(gCStream& stream);
    int SetSetting(int id, const void* data, int64_t size);
    int GetSetting(int id, const void* data, int64_t size) const;
    int SetVisible(const void* data, int64_t size);
    int SetDefinition(const CTracingImageDef* def);
    int ToPaint();
    // The name set; while a painting is read, its image is read from there
    // (after asking, when the painting came from someone else).
    int TakeName(const gCString& name);
    int NamedFileAnswered(int32_t answer);
    int LoadNamedFile(const gCString& path);
    // The canvas view is drawn again (with an image; shownOnly: also shown).
    void Rerender(bool shownOnly);
    int XFormChange(const CXFormOverlayManager::CXFormParams& params, int code);
    // The canvas's middle, each half rounded half away from zero: where the
    // overlay's offset counts from.
    gCRPoint CanvasMiddle() const;

    CCanvas* m_pCanvas;
    CTracingImageDef m_Def;
    // The file a question asks about, until it is answered.
    gCString m_sAskedPath;
    // The placement before the overlay's edit, restored by a cancel.
    gCPoint m_ptOriginalOffset;
    float m_rOriginalScale = 0.5f;
};
