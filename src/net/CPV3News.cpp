#include "net/CPV3News.h"
#include "net/NetText.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFileIO.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "net/CPV3NewsBundle.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/UIUnits.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CCoWidget.h"
#include <algorithm>
#include <charconv>
#include <new>
#include <string>

using nettext::Trimmed;
using nettext::Upper;
using nettext::IntegerOf;

namespace {

constexpr int kContentWidth = 420, kMargin = 10, kItemPadding = 10, kListTop = 64;
constexpr int kMinContentHeight = 120, kMaxContentHeight = 400;
constexpr int kLightWidth = 14, kLightHeight = 8, kLightGap = 6;
constexpr uint32_t kLitColour = 0xFFD0D0D0, kUnlit = 0x00000000;
constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kDarkGrey = 0xFF303030;
// The commands a news item may run: panes that show something and change nothing.
constexpr uint32_t kAllowedCommands[] = {3001000121u, 3001000140u, 3001000143u, 3001000150u};

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t at = 0;
    for (;;) {
        const size_t next = text.find(separator, at);
        parts.push_back(text.substr(at, next - at));
        if (next == std::string::npos)
            return parts;
        at = next + 1;
    }
}

uint32_t Byte(int value)
{
    return uint32_t(value) & 0xFF;
}

gCString Text(const std::string& utf8)
{
    gCString text;
    text.CopyStringUtf8(utf8);
    return text;
}

bool IsSecureLink(const gCString& link)
{
    return link.Utf8().rfind("https://", 0) == 0;
}

} // namespace

CPV3News::CPV3News()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    // The download button has the OK/Cancel area to itself.
    m_fOKCancel = 1;
    m_nOKCancelButtons = 0;
}

CPV3News::~CPV3News() = default;

int CPV3News::ParseColour(const gCString& text, uint32_t& colour)
{
    const std::string s = text.Utf8();
    const size_t dash = s.find('-');
    const std::string kind = Upper(Trimmed(s.substr(0, dash)));
    const std::string values = dash == std::string::npos ? std::string() : Trimmed(s.substr(dash + 1));
    if (kind == "RGB") {
        const std::vector<std::string> parts = Split(values, ',');
        if (parts.size() != 3)
            return kErrBadParam;
        colour = (colour & 0xFF000000) | Byte(IntegerOf(Trimmed(parts[0]))) << 16 | Byte(IntegerOf(Trimmed(parts[1]))) << 8 |
                 Byte(IntegerOf(Trimmed(parts[2])));
        return kErrNone;
    }
    if (kind == "GREY" || kind == "GRAY") {
        const uint32_t v = Byte(IntegerOf(Trimmed(values)));
        colour = 0xFF000000 | v << 16 | v << 8 | v;
        return kErrNone;
    }
    return kErrBadParam;
}

bool CPV3News::CommandAllowed(uint32_t command)
{
    return std::find(std::begin(kAllowedCommands), std::end(kAllowedCommands), command) != std::end(kAllowedCommands);
}

std::vector<CPV3News::SNewsItem> CPV3News::ParseNewsItems(const gCString& news, int lightingMode)
{
    std::vector<SNewsItem> items;
    for (const std::string& part : Split(news.Utf8(), '_')) {
        const std::string whole = Trimmed(part);
        SNewsItem item;
        std::string text = whole, settings;
        if (whole.find('{') != std::string::npos) {
            const size_t close = whole.find('}');
            settings = Trimmed(whole.substr(0, close));
            text = close == std::string::npos ? std::string() : Trimmed(whole.substr(close + 1));
        }
        if (text.empty())
            continue;
        settings.erase(std::remove(settings.begin(), settings.end(), '{'), settings.end());
        for (const std::string& assignment : Split(settings, ';')) {
            const size_t equals = assignment.find('=');
            const std::string key = Upper(Trimmed(assignment.substr(0, equals)));
            const gCString value =
                Text(equals == std::string::npos ? std::string() : Trimmed(assignment.substr(equals + 1)));
            if (key == "URL")
                item.sLink = value;
            else if (key == "COMMAND")
                item.sCommand = value;
            else if (key == "TEXTCOL" && ParseColour(value, item.nTextColour) != kErrNone)
                item.nTextColour = lightingMode == 0 ? kBlack : kWhite;
            else if (key == "BACKCOL" && ParseColour(value, item.nBackColour) != kErrNone)
                item.nBackColour = lightingMode == 0 ? kWhite : kDarkGrey;
        }
        item.fMarker = Upper(text).find("MERKO") != std::string::npos;
        item.sText = Text(text);
        items.push_back(std::move(item));
    }
    return items;
}

int CPV3News::LocalSetup(int64_t)
{
    CTxWidget* waiting = AddContentLabel(kWaitingText, 16.0f);
    CTxWidget* version = AddContentLabel(kVersionText, 12.0f);
    m_pStatus = AddContentLabel(kVersionStatus, 34.0f);
    auto indicator = std::make_unique<CWidget>();
    auto list = std::make_unique<CWidget>();
    if (!waiting || !version || !m_pStatus || !indicator || !list)
        return kErrResourceNotFound;
    waiting->SetText(AppString(kStrChecking), 1, 0);
    gCString running = AppString(kStrRunningVersion);
    if (IsMissingText(running))
        running = gCString();
    if (CAppBase::m_pApp)
        running = running + CAppBase::m_pApp->AppVersionStringBuild();
    const gCString build = AppString(kStrBuildLabel);
    if (build.Length() > 1 && !IsMissingText(build))
        running = running + (u" " + build);
    version->SetText(running, 1, 0);

    indicator->SetResourceID(kWaitingIndicator);
    indicator->SetVisibility(1, 0);
    indicator->Positioner().m_rX = float(kMargin);
    indicator->Positioner().m_rY = 44.0f;
    indicator->Positioner().m_rWidth = float(kIndicatorLights * (kLightWidth + kLightGap));
    indicator->Positioner().m_rHeight = float(kLightHeight);
    for (int i = 0; i < kIndicatorLights; ++i) {
        auto light = std::make_unique<CCoWidget>();
        light->SetVisibility(1, 0);
        light->Positioner().m_rX = float(i * (kLightWidth + kLightGap));
        light->Positioner().m_rWidth = float(kLightWidth);
        light->Positioner().m_rHeight = float(kLightHeight);
        light->SetClientColour(CPixel(kUnlit), 0);
        if (indicator->AddChild(light.get(), 0) != kErrNone)
            return kErrCreateObject;
        light.release();
    }
    m_pIndicator = indicator.get();
    if (m_pContent->AddChild(indicator.release(), 0) != kErrNone)
        return kErrCreateObject;
    m_pIndicator->EnableEvent(CWidget::kEventHeartbeat, 1);
    m_pIndicator->SetHeartbeat(&WaitHeart, this);

    list->SetResourceID(kNewsList);
    list->SetVisibility(1, 0);
    list->Positioner().m_rX = float(kMargin);
    list->Positioner().m_rY = float(kListTop);
    list->Positioner().m_rWidth = float(kContentWidth - 2 * kMargin);
    m_pNewsList = list.get();
    if (m_pContent->AddChild(list.release(), 0) != kErrNone)
        return kErrCreateObject;

    CPV3Control* download = AddButtonToRootControlArea(kAreaOKCancel, kDownloadButton, kStrUpToDate, 1, 0, -1);
    if (!download)
        return kErrCreateObject;
    download->SetActive(0, 1, 0);
    m_aWaiting = {waiting, m_pIndicator};
    m_aResult = {version, m_pStatus, m_pNewsList};
    m_pContent->RecalcSizePosition(0);
    return SetContentSize(kContentWidth, kMinContentHeight, 0, 0);
}

int CPV3News::PrepareForShow(int, int, int64_t value)
{
    const auto* bundle = reinterpret_cast<const CPV3NewsBundle*>(intptr_t(value));
    return SetUIState(bundle ? 1 : 0, bundle, 0);
}

int CPV3News::DoPostShowOperations()
{
    if (m_nUIState == 0)
        (void)SetBackboneData(kDataCheckVersion, nullptr, 0);
    return kErrNone;
}

int CPV3News::PrepareForHide(int, int, int64_t)
{
    (void)SetBackboneData(kDataAbortCheck, nullptr, 0);
    return kErrNone;
}

int CPV3News::DoPostHideOperations(int64_t value)
{
    if (m_pUIManager && value > 0 && CommandAllowed(uint32_t(value)))
        return m_pUIManager->ExecuteCommand(uint32_t(value), 0);
    return kErrNone;
}

int CPV3News::ProcessLocalData(int id, const void*, int64_t size, int)
{
    if (id == kDataCheckFailed)
        return ReportNewsCheckError(uint32_t(size));
    if (id == kDataNewsBundle)
        return SetUIState(1, reinterpret_cast<const CPV3NewsBundle*>(intptr_t(size)), 1);
    return kErrNone;
}

int CPV3News::ReportNewsCheckError(uint32_t textID)
{
    (void)gMessageBox(AppString(textID), TextOf(u"Message"));
    return kErrNone;
}

int CPV3News::SetUIState(int32_t state, const CPV3NewsBundle* bundle, int redraw)
{
    if (!m_pNewsList)
        return kErrResourceNotFound;
    m_nUIState = state;
    if (state != 0) {
        if (!bundle) {
            ShowAppError(kErrBadParam, kStrNoResult);
        } else {
            (void)HandleVersionData(*bundle);
            (void)HandleNewsData(*bundle);
        }
    }
    for (CWidget* widget : m_aWaiting)
        widget->SetVisibility(state == 0, 0);
    for (CWidget* widget : m_aResult)
        widget->SetVisibility(state != 0, 0);
    if (state == 0)
        m_cTimer.StartTimer();
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

int CPV3News::HandleVersionData(const CPV3NewsBundle& bundle)
{
    auto* download = dynamic_cast<CPV3PushButton*>(GetControl(kDownloadButton));
    if (bundle.m_nNewVersion == 0) {
        m_pStatus->SetText(AppString(kStrUpToDate), 1, 0);
        if (download) {
            download->SetText(AppString(kStrUpToDate), 0);
            download->SetActive(0, 1, 0);
        }
        return kErrNone;
    }
    gCString status = AppString(kStrNewerVersion);
    if (IsMissingText(status))
        status = gCString();
    m_pStatus->SetText(status + bundle.m_sLatestVersion, 1, 0);
    if (download) {
        gCString caption = AppString(kStrDownloadCaption);
        if (IsMissingText(caption))
            caption = TextOf(u"Download New Version");
        download->SetText(caption, 0);
        download->SetActive(1, 1, 0);
    }
    return kErrNone;
}

void CPV3News::ClearNewsList()
{
    m_aItemButtons.clear();
    m_aItemURLs.clear();
    m_aItemWidgets.clear();
    if (m_pNewsList)
        m_pNewsList->RemoveChildren(0);
}

int CPV3News::HandleNewsData(const CPV3NewsBundle& bundle)
{
    ClearNewsList();
    int y = 0;
    for (const SNewsItem& item : ParseNewsItems(bundle.m_sNews, LightingModeApplied()))
        (void)AddNewsItem(item, y);
    m_pNewsList->Positioner().m_rHeight = float(y);
    m_pNewsList->RecalcSizePosition(0);
    return SetContentSize(kContentWidth, std::clamp(kListTop + y + kMargin, kMinContentHeight, kMaxContentHeight),
                          0, 0);
}

int CPV3News::AddNewsItem(const SNewsItem& item, int& y)
{
    const float scale = m_pRoot && m_pRoot->UIScale() > 0 ? m_pRoot->UIScale() : 1.0f;
    const int width = kContentWidth - 2 * kMargin;
    auto row = std::make_unique<CCoWidget>();
    auto text = std::make_unique<CTxWidget>();
    row->SetResourceID(kNewsItem);
    row->SetVisibility(1, 0);
    row->SetUIScale(scale, 0);
    row->SetClientColour(CPixel(item.nBackColour), 0);
    text->SetResourceID(kNewsItemText);
    text->SetVisibility(1, 0);
    text->SetUIScale(scale, 0);
    text->SetAutoSizeImage(0);
    text->SetWordWrap(1, 0, 0);
    text->SetClientColour(CPixel(item.nTextColour), 0);
    text->SetText(item.sText, 0, 0);
    const int textHeight = std::max(1, text->CalcUITextHeight(item.sText, width - 2 * kItemPadding));
    row->SetSize(Scaled(*row, width), Scaled(*row, textHeight + 2 * kItemPadding), 0);
    row->SetPosition(0, Scaled(*row, y), 0);
    text->SetSize(Scaled(*row, width - 2 * kItemPadding), Scaled(*row, textHeight), 0);
    text->SetPosition(Scaled(*row, kItemPadding), Scaled(*row, kItemPadding), 0);
    if (row->AddChild(text.release(), 0) != kErrNone || m_pNewsList->AddChild(row.get(), 0) != kErrNone)
        return kErrCreateObject;
    // The whole item takes the click: a text widget is hit only on its letters.
    CWidget* shown = row.release();
    m_aItemWidgets.push_back(shown);
    y += textHeight + 2 * kItemPadding + 1;
    const uint32_t command = item.sCommand.IsEmpty() ? 0 : cidPV3Commands::GetCommandIDForCommandString(item.sCommand);
    const bool linked = IsSecureLink(item.sLink);
    if (!linked && !CommandAllowed(command))
        return kErrNone;
    shown->EnableEvent(CWidget::kEventLeftButton, 1);
    auto button = std::unique_ptr<CPV5BorderlessButton>(new (std::nothrow) CPV5BorderlessButton);
    if (!button || button->SetupRoot(shown, this, 0, int32_t(kNewsItem)) != kErrNone)
        return kErrCreateObject;
    m_aItemButtons.push_back(std::move(button));
    if (linked) {
        m_aItemURLs.push_back(item.sLink);
        shown->SetUserData(0, m_aItemURLs.size());
    }
    if (CommandAllowed(command))
        shown->SetUserData(1, command);
    return kErrNone;
}

int CPV3News::OpenItem(CWidget* text)
{
    const uint64_t link = text->GetUserData(0);
    if (link >= 1 && link <= m_aItemURLs.size()) {
        if (int rc = gCFileIO::URLExecute(m_aItemURLs[size_t(link - 1)]))
            ShowAppError(rc, kStrLinkFailed);
    }
    const auto command = uint32_t(text->GetUserData(1));
    return CommandAllowed(command) ? Hide(0, 1, command) : int(kErrNone);
}

int CPV3News::ClickItem(int i)
{
    return i >= 0 && i < ItemCount() ? OpenItem(m_aItemWidgets[size_t(i)]) : int(kErrBadParam);
}

int CPV3News::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    const int32_t id = control ? control->ControlID() : 0;
    if (id == int32_t(kNewsItem))
        return OpenItem(control->Widget());
    if (id == int32_t(kDownloadButton)) {
        const gCString page = AppString(kStrDownloadPage);
        if (!IsMissingText(page))
            if (int rc = gCFileIO::URLExecute(page))
                ShowAppError(rc, kStrPageFailed);
    }
    return kErrNone;
}

int CPV3News::WaitHeart(void* user, CWidget*)
{
    return static_cast<CPV3News*>(user)->StepIndicator();
}

int CPV3News::StepIndicator()
{
    CWidget* parent = m_pIndicator ? m_pIndicator->Parent() : nullptr;
    if (!parent || !m_pIndicator->Visible() || m_cTimer.ElapsedMilliSeconds() < kStepMs)
        return kErrNone;
    const int last = m_pIndicator->ChildCount() - 1;
    for (int i = 0; i <= last; ++i)
        if (auto* light = dynamic_cast<CCoWidget*>(m_pIndicator->Child(i)))
            light->SetClientColour(CPixel(i == m_nLit ? kLitColour : kUnlit), 0);
    m_pIndicator->InvalidateTotal(1);
    if (m_nLit == 0)
        m_nDirection = 0;
    else if (m_nLit == last)
        m_nDirection = 1;
    m_nLit = m_nDirection == 0 ? std::min(m_nLit + 1, last) : m_nLit - 1;
    m_cTimer.StartTimer();
    return kErrNone;
}
