#pragma once
#include "base/gCString.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>

class CPV4XYMeasure;
class CScriptManager;
class CTxWidget;

// What the user sees of a script file before it plays: its name, author
// and comment, a warning when a newer program wrote it, the painting size
// it plays at, and how to play it (recorded timing or not, its own size or
// another, the canvas view kept, the playback strip hidden). OK makes a new
// painting, hands it the script and shows the playback strip; Cancel drops
// the script. The pane owns the script read for it until the playback
// takes it.
class CPV3ScriptPlayer : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 129800;
    enum EWidget : uint32_t {
        kNameGroup = 129015,
        kNameText = 129016,
        kAuthorText = 129017,
        kCommentGroup = 129020,
        kCommentText = 129021,
        kOptionsGroup = 129802,
        kSizeEntry = 129804,
        kIgnoreTiming = 129805,
        kScriptSize = 129806,
        kFixedSizeGroup = 129810,
        kFixedSizeText = 129811,
        kWarningGroup = 129812,
        kKeepView = 129813,
        kRule = 129814,
        kAutoHide = 129815,
    };
    static constexpr uint32_t kStrTitle = 129800, kStrAuthor = 3000000569u, kStrWarning = 3000000636u,
                              kStrNewer = 3000000671u, kStrFixedSize = 3000000619u, kStrPlay = 3000000620u,
                              kStrNewPaintingFailed = 3000000248u;
    // Feature flags whose low 16 bits are all set play at the recorded size only.
    static constexpr uint32_t kFixedSizeFlags = 0xFFFF;
    // The size entry's limits and the painting made without one.
    static constexpr int32_t kMinSide = 100, kMaxSide = 32000, kDefaultWidth = 1024, kDefaultHeight = 768;

    // True when the script comes from a newer program: a script version
    // above 1, else the writer's build against the program's, part by part
    // over the parts both have.
    static bool IsNewerScript(const gCString& scriptVersion, const gCString& writerBuild,
                              const gCString& programBuild);
    // "By" and the author, or the text for no author.
    static gCString AuthorLine(const gCString& author);
    // The note shown in place of the size entry for a script of a fixed size.
    static gCString FixedSizeLine(int32_t width, int32_t height);

    CPV3ScriptPlayer();
    ~CPV3ScriptPlayer() override;

    // Takes the script read for the pane (a script held before goes).
    void SetTmpLoadScriptManager(std::unique_ptr<CScriptManager> manager);
    CScriptManager* TmpScriptManager() const { return m_pTmpScriptManager.get(); }
    // The state of an option's check box; 0 when it is missing.
    int32_t OptionState(uint32_t id) const;
    CPV4XYMeasure* SizeEntry() const { return m_pSizeEntry.get(); }
    int64_t CloseCode() const { return m_nCloseCode; }

protected:
    int LocalSetup(int64_t value) override;
    int DoPostHideOperations(int64_t value) override;
    int HideAnimationComplete() override;
    int LocalCloseModalPane(int) override { return 0; }
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;

private:
    CTxWidget* AddText(CWidget* parent, uint32_t id, const gCString& text, float y, float size, int wrap);
    float AddNameGroup(float y);
    float AddTextGroup(uint32_t groupID, const gCString& text, float y);
    float AddOptions(float y);
    float AddSizeBlock(float y);
    int AddToggle(CWidget* parent, uint32_t id, float y, int32_t state, int active);
    gCString PaintingName() const;
    // OK: a new painting of the chosen size takes the script and plays it.
    int StartPlayback();
    int MakePainting(int32_t width, int32_t height);

    std::unique_ptr<CScriptManager> m_pTmpScriptManager;
    std::unique_ptr<CPV4XYMeasure> m_pSizeEntry;
    int64_t m_nCloseCode = 0;
};
