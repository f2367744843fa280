// The pod tool picker's size: dragged sideways over the sample, or typed.
#include "ui/CPV3PodToolPicker.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "framework/CAppBase.h"
#include "ui/CModalScope.h"
#include "ui/CPV3Pod.h"
#include "ui/CPV3PodManager.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

// The integer division drops the odd point towards zero in both directions: from 0.50, dx 5 gives
// 0.52, dx -5 gives 0.48 and dx 1 gives 0.50. Dragging ends at 1.0, although a typed size may
// reach 5.0.
float CPV3PodToolPicker::DraggedSize(float s0, int dx)
{
    return std::clamp(s0 + float(dx / kPointsPerPercent) * 0.01f, 0.0f, 1.0f);
}

bool CPV3PodToolPicker::TypedSize(const gCString& text, float& size)
{
    std::string digits = text.Utf8();
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    // Blanks are trimmed at both ends because std::from_chars skips none and would refuse them.
    digits.erase(digits.begin(), std::find_if_not(digits.begin(), digits.end(), blank));
    digits.erase(std::find_if_not(digits.rbegin(), digits.rend(), blank).base(), digits.end());
    const char* first = digits.c_str();
    const char* last = first + digits.size();
    // std::from_chars accepts a minus but no plus, so a leading plus is stepped over: " +25 "
    // becomes 0.25.
    if (first != last && *first == '+')
        ++first;
    long long percent = 0;
    const auto [end, error] = std::from_chars(first, last, percent);
    // Requiring the parse to end at the last character refuses "12px" and "1.5". An overlong
    // number still passes, since its digits are consumed too.
    if (first == last || end != last || (error != std::errc() && error != std::errc::result_out_of_range))
        return false;
    // On overflow percent is left unset by the parse, so the sign picks the nearer limit.
    if (error == std::errc::result_out_of_range)
        percent = digits.find('-') == 0 ? 0 : kMaxTypedPercent;
    size = float(std::clamp<long long>(percent, 0, kMaxTypedPercent)) / 100.0f;
    return true;
}

int CPV3PodToolPicker::TakeTypedSize(const gCString& text)
{
    float size = 0;
    return TypedSize(text, size) ? CPV3PodManager::ApplyToolSize(size, 1) : int(kErrNone);
}

// Past the dead band the drag starts from its edge; every kPointsPerPercent
// points from there add 1 % to the size the drag started with. A release
// within the band asks for the size.
int CPV3PodToolPicker::DoSizeDrag()
{
    CAppBase* app = CAppBase::m_pApp;
    if (!app || !m_pSampleArea || !CPV3ToolPod::ToolHasSize() || CBackdrop::TopModal())
        return kErrNone;
    float s0 = 0;
    if (const int rc = GetBackboneData(CPV3ToolPod::kDataToolSize, &s0, sizeof s0))
        return rc;
    int last = CPV3PodManager::PointerX(m_pSampleArea), base = last;
    bool dragging = false;
    {
        // The scope ends before the size prompt is asked for, and also on the early return when
        // setting the size fails.
        CModalScope modal(m_pSampleArea);
        while (app->LButtonStillDown() && !app->IsAppClosing()) {
            app->LoopHeart(1);
            // The button may come up during the heartbeat; leaving here keeps pointer movement
            // after the release out of the size.
            if (!app->LButtonStillDown())
                break;
            const int x = CPV3PodManager::PointerX(m_pSampleArea);
            if (!dragging && std::abs(x - last) > kDeadBand) {
                dragging = true;
                // Starting from the band's edge avoids a jump: pressed at 100 and moved to 104,
                // base is 103 and dx 1, which is still 0 %; 105 gives the first 1 %.
                base = last = x < last ? last - kDeadBand : last + kDeadBand;
            }
            if (dragging && x != last) {
                if (const int rc = CPV3PodManager::ApplyToolSize(DraggedSize(s0, x - base), 1))
                    return rc;
                last = x;
            }
        }
    }
    app->LoopHeart(1);
    return dragging ? int(kErrNone) : AskForSize(s0);
}

int CPV3PodToolPicker::AskForSize(float size)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return kErrNone;
    gCPoint centre{m_pSampleArea->Width() / 2, m_pSampleArea->Height() / 2};
    m_pSampleArea->LocalToDesktop(centre);
    // The prompt takes integers, so 0.256 is offered as 26.
    const gCString text((long long)RoundHalfAway(double(size) * 100.0));
    CPV3StringPromptSetup setup(int32_t(kStrSampleTip), centre, text, CPV3StringPromptSetup::kIntegers, gCString(),
                                -1, 0);
    // The prompt gets the address of a local set-up, valid until this method returns. The answer
    // comes back to this pane as kDataText in ProcessLocalData.
    return ui->ExecuteCommand(kCmdShowStringPrompt, int64_t(intptr_t(&setup)), this, ECommandOrigin::kUser);
}
