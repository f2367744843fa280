/*
 * Gives dialogs their texts and measurements, their link to the shared hub, and loops that keep
 * events running during long work or a held button. JoinHub and LeaveHub bracket a question's time
 * on screen; in between, AnnounceGone sends the notice that ForgetTarget checks on the receiving
 * side. The hub functions and loops do nothing when there is no application object.
 */
#include "ui/DialogSupport.h"
#include "app/AppStrings.h"
#include "framework/CAppBase.h"
#include "raster/CColourSpace.h"
#include "text/CTxWidget.h"
#include "widgets/CWidget.h"
#include <cmath>
#include "ui/UIUnits.h"
#include "ui/ZER3AVAzoride.h"

namespace dialogs {

gCString TitleText(int32_t stringID)
{
    if (stringID == -1)
        return gCString();
    gCString text = AppString(uint32_t(stringID));
    // Titles test for one leading "%": the table's missing-text marker starts with it.
    return !text.IsEmpty() && text.Units()[0] == u'%' ? gCString() : text;
}

gCString MessageText(uint32_t stringID)
{
    gCString text = AppString(stringID);
    (void)text.Replace(TextOf(u"@"), TextOf(u"\n"));
    return text;
}

void JoinHub(gCCmdTarget* question)
{
    if (CAppBase::m_pApp)
        (void)CAppBase::m_pApp->AddHubTarget(ZER3AVAzoride::kYesNoHub, question);
}

void LeaveHub(gCCmdTarget* question)
{
    if (CAppBase::m_pApp)
        (void)CAppBase::m_pApp->RemoveHubTarget(ZER3AVAzoride::kYesNoHub, question);
}

bool ForgetTarget(uint32_t id, const void* data, gCCmdTarget*& target)
{
    // The address is only compared and not followed, so the notice may come from an object already
    // being destroyed.
    if (id != kDataTargetGone || !data || data != target)
        return false;
    target = nullptr;
    return true;
}

void AnnounceGone(gCCmdTarget* object)
{
    if (CAppBase::m_pApp)
        (void)CAppBase::m_pApp->SetHubData(ZER3AVAzoride::kYesNoHub, kDataTargetGone, object, 0, 0);
}

gCString WorkTitle(int64_t value)
{
    constexpr uint32_t kStrWorking = 3000000203u;
    const auto* given = reinterpret_cast<const gCString*>(intptr_t(value));
    return given && !given->IsEmpty() ? *given : AppString(kStrWorking);
}

int TextWidth(CTxWidget* label, const gCString& text)
{
    const float scale = label->UIScale() > 0 ? label->UIScale() : 1.0f;
    // The measured width is divided by the scale: 150 at scale 1.5 becomes 100. A scale of zero or
    // less counts as 1, which avoids dividing by zero.
    return int(std::lround(float(label->TextRenderer().CalcTextWidth(text)) / scale));
}

void ColourHLS(CPixel colour, float& hue, float& lightness, float& saturation)
{
    CColourSpace::RGBtoHLS(float(colour.Red()) / 255.0f, float(colour.Green()) / 255.0f,
                           float(colour.Blue()) / 255.0f, hue, lightness, saturation);
}

void PumpEvents(int times)
{
    CAppBase* app = CAppBase::m_pApp;
    // Stops early as soon as PumpMessage returns anything but 0.
    for (int i = 0; app && i < times; ++i)
        if (app->PumpMessage() != 0)
            return;
}

void FollowPress(CWidget* root, const std::function<void(gCPoint)>& step)
{
    CAppBase* app = CAppBase::m_pApp;
    if (!app)
        return;
    // A place no pointer is expected to have, so that the first call runs the step even if the
    // pointer never moves.
    gCPoint last{-100000, -100000};
    const auto follow = [&] {
        const gCPoint at = app->CursorLoc();
        if (SamePoint(at, last))
            return;
        last = at;
        step(at);
    };
    follow();
    // The token expires when the root is destroyed. Without a root it is expired from the start,
    // so only the first step runs.
    const std::weak_ptr<int> life = root ? root->LifeToken() : std::weak_ptr<int>();
    while (app->LButtonStillDown() && !app->IsAppClosing() && !life.expired()) {
        app->LoopHeart(1);
        // Events handled in LoopHeart may have destroyed the root, so it is checked again before
        // the step can use it.
        if (!life.expired())
            follow();
    }
}

} // namespace dialogs
