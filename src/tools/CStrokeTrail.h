#pragma once
#include <string>
#include <string_view>

// What a stroke's point generator decided by the clock, in the order it
// decided: which resting points it laid, where a render loop gave the
// application its time back and which moves took no sample. While a script
// records, the tool notes the steps between two recorded samples and the
// recording carries them with the later sample; a replay hands them back
// and the tool decides alike, so that the replayed stroke lays the same
// points whatever the replay's own clock says.
class CStrokeTrail {
public:
    // The steps, one character each.
    static constexpr char kSpaced = 'p';   // a point laid at the tool's spacing along the path
    static constexpr char kRest = 's';     // a point laid where the pen rests
    static constexpr char kNoRest = 'n';   // a place where the pen rested too briefly for a point
    static constexpr char kDry = '.';      // the generator ran out of samples
    static constexpr char kNoSample = 'g'; // a move whose sample the tool did not take
    static constexpr char kPolled = 'q';   // the sample came while the tool was painting (last step of its trail)
    static constexpr char kPenUp = '|';    // the pen went up; what follows is its flush

    // A new stroke: noting while it records, following nothing.
    void Start(bool recording);
    // While recording: one step.
    void Note(char step);
    bool Noting() const { return m_fNoting; }
    // The steps noted since the last take.
    std::string Take();

    // Replay: the steps the recording holds for what comes next (nothing
    // once the stroke has gone another way).
    void Follow(std::string_view steps);
    bool Following() const { return m_fFollowing; }
    // Following, and the next step is a render loop's (not a move without a sample).
    bool WantsPoints() const;
    // Following: takes the next step when it is the given one.
    bool Skip(char step);
    // Following: takes the next step, which is to be the given one; a
    // replay that went another way (moved, scaled, turned) stops following
    // for the rest of the stroke and leaves it to the clock.
    void Expect(char step);
    void Lose();

    // The kinds of steps a recorded trail may hold.
    static bool Valid(std::u16string_view steps);

private:
    std::string m_sNoted;
    std::string m_sPlan;
    size_t m_nAt = 0;
    bool m_fNoting = false;
    bool m_fFollowing = false;
    bool m_fLost = false;
};
