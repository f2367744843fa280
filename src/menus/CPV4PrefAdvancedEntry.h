#pragma once
#include "base/gCFolderRef.h"
#include "menus/CPV3PreferenceEntry.h"
#include <memory>

// The technical settings: the folder that keeps the undo files (shown in
// a label of fixed width, shrunk and then shortened to fit), processing on
// several threads (only offered with two processors or more), whole-pixel
// positioning, the quality of exported JPEG files, how many earlier
// versions of a painting file stay on disk (0 to 26), live painting (on
// unless the user turns it off; a change takes effect at the next start)
// and whether the R key rather than Alt turns a stencil in a drag.
class CPV4PrefAdvancedEntry : public CPV3PreferenceEntry {
public:
    static constexpr int32_t kEntryID = 150000;
    enum EWidget : uint32_t {
        kFolderGroup = 150001,
        kFolderGroupLabel = 150002,
        kFolderText = 150003,
        kChooseButton = 150004,
        kClearButton = 150005,
        kFolderBackground = 150006,
        kThreadsGroup = 150010,
        kThreadsLabel = 150011,
        kThreadsToggle = 150012,
        kQualityGroup = 150015,
        kQualitySlider = 150016,
        kWholePixelToggle = 150020,
        kTurnKeyToggle = 150021,
        kLivePaintingToggle = 150022,
        kGenerationsGroup = 150025,
        kGenerationsSlider = 150026,
    };
    static constexpr int kDataScratchFolder = int(0xFF0011AE), kDataGenerations = int(0xFF0011C8),
                         kDataWholePixels = int(0xFF001156);
    // The key that turns a stencil in a drag, which the stencils keep: Alt,
    // or the R key held for those whose window manager keeps Alt-drags.
    static constexpr int kDataStencilTurnKey = int(0xFF0012A5);
    static constexpr int32_t kKeyAlt = 131, kKeyR = 82;
    static constexpr uint32_t kStrNoFolder = 3000000685u, kStrChoose = 3000000684u;
    static constexpr int kMaxGenerations = 26;
    static constexpr float kLargestPoints = 14, kSmallestPoints = 10;

    CPV4PrefAdvancedEntry() : CPV3PreferenceEntry(kEntryID) {}
    ~CPV4PrefAdvancedEntry() override;

    int LocalSetup(int light) override;
    int PrepareForShow() override;
    int ApplyChanges() override;
    int HandleLocalButton(CPV2Control* control, int64_t value) override;
    // Takes the folder as the one shown: 6 for null.
    int SetStoredFolder(const gCFolderRef* folder, int redraw);
    // Shows the path in the label at 14 points down to 10, and when even
    // that is too wide as "<volume>\...\<name>".
    int SetFolderText(const gCString& text, int redraw);
    const gCFolderRef* StoredFolder() const { return m_pStoredFolder.get(); }
    // The mount point that holds the path, "/" at the least.
    static gCString VolumeOf(const gCString& path);

private:
    // Each showing starts from the backbone's folder; only a choice or a
    // clear of the user's is sent back.
    std::unique_ptr<gCFolderRef> m_pStoredFolder;
    int32_t m_fFolderChanged = 0;
};
