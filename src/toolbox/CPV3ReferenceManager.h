#pragma once
#include "base/gCString.h"
#include "ui/CPV3UIBaseObject.h"
#include <cstdint>
#include <memory>
#include <vector>

class CDocument;
class CImage;
class CPV2Reference;
class ZER3AVAzoride;
class gCStream;
struct CRefBlock;

// Every reference window of every open painting, in the order they were
// made: it makes them from image files, images and painting files, removes
// them, shows only those of the active painting and finds them by id. The
// windows are panes that the interface's manager keeps; this list names them.
class CPV3ReferenceManager : public CPV3UIBaseObject {
public:
    enum EData : int {
        kDataCount = int(0xFF0010BF),       // get: the count into the int32
        kDataRemove = int(0xFF0010C0),      // set: remove the window (null: all)
        kDataDeleteAll = int(0xFF0010C1),
        kDataAt = int(0xFF0010C2),          // get: {int32 index; window}
        kDataFromStream = int(0xFF0010C5),  // set: a window from the image file's stream
        kDataFromImage = int(0xFF0010C8),   // set: a window from the image (taken over)
        kDataAdded = int(0xFF0010C6),       // UI: a window was added
        kDataListChanged = int(0xFF0010CC), // UI: the active painting's list changed
        kDataPaintingChanged = int(0xFF00000D),
        kDataActiveCount = int(0xFF00F101), // get: the active painting's count into the int32
    };
    static constexpr uint32_t kCmdLoadReferenceImage = 3001000014u, kCmdHideAll = 3001000015u,
                              kCmdShowAll = 3001000016u, kCmdCreateFromStream = 3001000501u,
                              kCmdAddScrap = 3001000018u, kCmdAddView = 3001000019u;
    static constexpr uint32_t kLocationReferences = 0xFF004102u;
    // The references pod and its text: alone, after a count of 1, after other counts.
    static constexpr int32_t kRefsPod = 109035;
    static constexpr uint32_t kStrPod = 109035u;
    static constexpr uint32_t kStrNotAnImage = 3000000239u, kStrNoFileChosen = 3000000241u,
                              kStrNotMade = 3000000243u;

    CPV3ReferenceManager() { s_pCurrent = this; }
    ~CPV3ReferenceManager() override;

    // Makes the interface's manager make this one, and the painting files keep its windows.
    static void InstallLayer();
    static CPV3ReferenceManager* Current() { return s_pCurrent; }

    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CPV3UIBaseObject::ProcessData;

    // The user's Load Reference Image: the chooser (no stream) or the stream.
    int LoadReferenceImage(gCStream* stream);
    // A new window of the painting: 0, 3000000239 for a stream that holds
    // no image, 3000000243 when the window cannot be made.
    int CreateFromStream(gCStream& stream, CDocument* document);
    int CreateFromImage(CImage* image, CDocument* document);
    // A window read from a painting file (the painting is not marked
    // changed), of the block's kind; a view needs the painting's canvas (else 6).
    int CreateFromBlock(CRefBlock& block, CDocument* document);
    // A new scrap window, a scratch canvas to try paint on, and a new view
    // of the painting to paint in: 0, 3000000243 when it cannot be made.
    int CreateScrapReference(CDocument* document);
    int CreateSubCanvasReference(CDocument* document);
    // Removes the window (null: every window). 0.
    int RemoveReferenceImage(CPV2Reference* window);
    // The windows of the active painting show, the others hide.
    int ChangeMDIState(CDocument* active);
    // The windows of a painting that was closed go.
    void DocumentClosed(uint64_t documentID);
    // Shows or hides the active painting's window at the index of its list (-1: all).
    int SetReferenceVisibility(int visible, int index);

    int ReferenceCountForDocument(const CDocument* document) const;
    std::vector<CPV2Reference*> ReferencesOf(const CDocument* document) const;
    CPV2Reference* ReferenceByUID(uint32_t uid) const;
    CPV2Reference* ReferenceByLastUID(uint32_t uid) const;
    const std::vector<CPV2Reference*>& References() const { return m_aReferences; }
    // The references pod's caption for the count of the active painting's windows.
    static gCString PodCaption(int count, const gCString& alone, const gCString& one, const gCString& many);
    // The pod shows the active painting's count.
    void UpdatePodCount();
    // Lists a window (the manager's tests), or takes a window that goes off the list.
    void Adopt(CPV2Reference* window) { m_aReferences.push_back(window); }
    void Forget(CPV2Reference* window);

    // A recorded window event played back: 0, or the placing's code. The
    // clone brush's questions are answered in the event.
    int Replay(struct SRefImageEvent& event);

private:
    static std::unique_ptr<gCCmdTarget> Make(ZER3AVAzoride& manager);
    // While a script records: a window opened at the index, or one (or
    // every one, -1) taken away. The recording's code.
    static int ScriptLoad(int32_t index, gCStream* stream, CImage* image);
    static void ScriptRemove(int32_t index);
    int Create(void* record, CDocument* document, bool announce);
    int RunCommand(uint32_t command, int64_t argument);

    std::vector<CPV2Reference*> m_aReferences; // the interface's manager owns the panes
    static inline CPV3ReferenceManager* s_pCurrent = nullptr;
};
