// Which menu items are greyed out, by menu and item, read from the
// program's state each time it is asked.
#include "ui/CPV3MenuManager.h"
#include "app/AppDataIDs.h"
#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "canvas/CLayerBase.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/CUIScriptHost.h"
#include "ui/MenuRuleState.h"
#include "ui/ZER3AVAzoride.h"
#include <vector>

namespace {

using namespace menurules;

constexpr int kDataCanUndo = int(0xFF001086), kDataCanRedo = int(0xFF001087), kDataCanPaste = int(0xFF001024),
              kDataHasSelection = int(0xFF001134), kDataRecentCount = int(0xFF0010D2);
// IsItemDisabled greys this item by its id alone, whatever menu it stands in.
constexpr uint32_t kFriendsPlaceholder = 3000000973u;
// The menus of the menu bar that a modal pane turns off.
constexpr int32_t kFirstBarMenu = 100000, kLastBarMenu = 100004;
constexpr int32_t kFileMenu = 100000, kEditMenu = 100001, kLockMenu = 10056, kRecentMenu = 100011;
// kDisableRules copies this list, and kTraceMenus, while the program starts. Objects of one source
// file are initialised in the order they are defined, so both must stay above that table or it
// would copy lists not yet built.
const std::vector<int32_t> kFileMenus{kFileMenu, int32_t(3001000299u)};

constexpr int kDataTraceLoaded = int(0xFF000030), kDataTraceScaleMode = int(0xFF000032),
              kDataStencilCount = int(0xFF0010AF), kDataSymmetryOn = int(0xFF001187),
              kDataSymmetryMode = int(0xFF001188), kDataSymmetryAxes = int(0xFF001189),
              kDataLoggedIn = int(0xFF001264), kDataSessionDocument = int(0xFF00127F);
constexpr int32_t kStencilMenu = 100007, kViewMenu = 100032, kSymmetryMenu = 100050, kCoopMenu = 100110,
                  kWindowMenu = 100002, kActionsMenu = 100152;
// The reference windows of the active painting, counted by their manager.
constexpr int kDataActiveReferenceCount = int(0xFF00F101);
const std::vector<int32_t> kTraceMenus{100008, 100020};

// The layer's type and its group's start; its type is kUnset when it cannot be read.
CLayerGroupProperties GroupProps(int32_t layer)
{
    CLayerGroupProperties props;
    // The question travels in the same record as the answer: the layer's index goes in through
    // m_nUnused, so the field is in use here despite its name.
    props.m_nUnused = layer;
    props.m_nLayerType = CLayerBase::kUnset;
    // A failed call sets the type back to kUnset, so a value written before the failure cannot
    // pass for a real type.
    if (gCCmdTarget::GetBackboneData(int(kLayerMsgGroupProps), &props, sizeof props) != kErrNone)
        props.m_nLayerType = CLayerBase::kUnset;
    return props;
}

// A paint, text or sticker layer lies below the layer to take its content.
bool CanMergeDown(int32_t layer)
{
    // The layer below is layer - 1, so index 0 has none; for layer 3 the type of layer 2 decides.
    // A type that cannot be read comes back as kUnset, matches none of the three and greys the
    // item.
    if (layer <= 0)
        return false;
    const int32_t below = GroupProps(layer - 1).m_nLayerType;
    return below == CLayerBase::kPaint || below == CLayerBase::kText || below == CLayerBase::kSticker;
}

// Only a group's layers, and the group's own markers, have a group to close.
bool InGroup(int32_t layer)
{
    const CLayerGroupProperties props = GroupProps(layer);
    if (props.m_nLayerType != CLayerBase::kPaint)
        return true;
    // A negative start index is ruled out first, as it would otherwise be sent on as a layer to
    // look up. The layer it names must itself be the opening marker of a group.
    return props.m_nGroupStartIndex >= 0 &&
           GroupProps(props.m_nGroupStartIndex).m_nLayerType == CLayerBase::kGroupOpen;
}

// The tracing image is answered as its pointer: a 4-byte question gets no answer.
bool TracingLoaded()
{
    // Starts as null so that a question left unanswered reads as no image loaded.
    const void* image = nullptr;
    (void)gCCmdTarget::GetBackboneData(kDataTraceLoaded, &image, sizeof image);
    return image != nullptr;
}

bool ActiveLayerIsPaint()
{
    // Asks about the active layer rather than the layer handed to a rule, so the tracing rules
    // that use it ignore their argument.
    const int32_t active = BackboneInt(int(kLayerMsgActive));
    return GroupProps(active).m_nLayerType == CLayerBase::kPaint;
}

bool ModalPaneOpen()
{
    // Without a state manager no pane counts as modal, and the check holds nothing back.
    CPV3PanelStateManager* states = CPV3PanelStateManager::Of(ZER3AVAzoride::Current());
    return states && states->ModalPaneCount() > 0;
}

// A rule: the items it holds back in its menus (and, unless it is for its
// menus only, for any menu), and when.
struct SRule {
    std::vector<int32_t> menus;
    std::vector<uint32_t> items;
    // True keeps the rule out of questions asked with kAnyMenu, where the item's id is the only
    // thing to match.
    bool namedOnly;
    // Receives MenuLayer of the menu asked about; rules on program-wide state ignore it. As a
    // plain function pointer it takes only lambdas that capture nothing.
    bool (*disabled)(int32_t layer);
};

int32_t LayerCount()
{
    return BackboneInt(int(kLayerMsgCount));
}

// The rules add up: one matching rule that says so is enough to grey an item, so an item may have
// several and their order does not change the answer. Item 3001000362 has two in kCoopMenu: it is
// greyed when PaintLinkEnabled is 0 and also when the login value is not 0.
const SRule kDisableRules[] = {
    {{kEditMenu}, {3001000110u}, false, [](int32_t) { return BackboneInt(kDataCanUndo) == 0; }},
    {{kEditMenu}, {3001000111u}, false, [](int32_t) { return BackboneInt(kDataCanRedo) == 0; }},
    {{kEditMenu}, {3001000114u}, false, [](int32_t) { return BackboneInt(kDataCanPaste) == 0; }},
    {{kEditMenu}, {3001000115u, 3001000116u, 3001000248u, 3001000250u, 3001000575u}, false,
     [](int32_t) { return BackboneInt(kDataHasSelection) == 0; }},
    {{kEditMenu}, {3001000251u}, false,
     [](int32_t layer) { return LayerProp(int(kLayerMsgIsEmpty), layer, 0).m_nValue > 0; }},
    {kLayerMenus, {3001000022u}, false,
     [](int32_t layer) { return LayerCount() < 2 || LayerProp(int(kLayerMsgCanDelete), layer, 0).m_nValue == 0; }},
    {kLayerMenus, {3001000023u}, false,
     [](int32_t layer) { return LayerProp(int(kLayerMsgCanActOn), layer, 0).m_nValue == 0; }},
    {kLayerMenus, {3001000027u}, false,
     [](int32_t layer) {
         return LayerFlag(int(kLayerMsgLockAll), layer) || LayerFlag(int(kLayerMsgPreservePosition), layer);
     }},
    {kLayerMenus, {3001000029u}, false,
     [](int32_t layer) { return LayerProp(int(kLayerMsgIsEmpty), layer, 0).m_nValue == 1; }},
    {kLayerMenus, {3001000030u}, false, [](int32_t layer) { return !CanMergeDown(layer); }},
    {kLayerMenus, {3001000031u}, false, [](int32_t) { return LayerCount() < 2; }},
    {kLayerMenus, {3001000032u, 3001000037u, 3001000546u, 3001000548u}, false,
     [](int32_t layer) {
         return LayerFlag(int(kLayerMsgLockAll), layer) || LayerFlag(int(kLayerMsgPreservePixels), layer);
     }},
    {kLayerMenus, {3001000048u}, false,
     [](int32_t layer) { return LayerCount() < 2 || !LayerFlag(int(kLayerMsgVisible), layer); }},
    {{kLockMenu}, {3001000042u}, true,
     [](int32_t layer) {
         // The tick rules tie this item to the transparency lock, which a lock on the pixels
         // already covers, so it is greyed under that lock as well as under the lock on
         // everything.
         return LayerFlag(int(kLayerMsgLockAll), layer) || LayerFlag(int(kLayerMsgPreservePixels), layer);
     }},
    {{kLockMenu}, {3001000043u, 3001000044u}, true,
     [](int32_t layer) { return LayerFlag(int(kLayerMsgLockAll), layer); }},
    {kLayerMenus, {3001000034u}, false, [](int32_t layer) { return !InGroup(layer); }},
    {kLayerMenus, {3001000051u}, false,
     [](int32_t) {
         // A session of 0 is ruled out before the comparison; otherwise it would equal an active
         // document that also reads 0 and leave the item enabled.
         const int32_t session = BackboneInt(kDataSessionDocument);
         return session == 0 || session != BackboneInt(int(kDataActiveDocument));
     }},
    {kFileMenus, {3001000012u}, false, [](int32_t) { return BackboneInt(int(kDataDocumentCount)) < 2; }},
    {kTraceMenus, {3001000209u, 3001000210u, 3001000212u, 3001000215u, 3001000216u, 3001000217u, 3001000218u,
                   3001000219u, 3001000321u, 3001000550u},
     false, [](int32_t) { return !TracingLoaded(); }},
    {kTraceMenus, {3001000213u}, false, [](int32_t) { return !TracingLoaded() || !ActiveLayerIsPaint(); }},
    {kTraceMenus, {3001000545u}, false, [](int32_t) { return !ActiveLayerIsPaint(); }},
    {kTraceMenus, {3001000214u}, false,
     [](int32_t) {
         // 3 and 4 are the scale modes that the tick rules give to items 3001000215 and
         // 3001000217. In modes 0, 1 and 2 this item is greyed even with an image loaded.
         const int32_t mode = BackboneInt(kDataTraceScaleMode);
         return !TracingLoaded() || (mode != 3 && mode != 4);
     }},
    {{kStencilMenu}, {3001000224u, 3001000225u, 3001000226u}, false,
     [](int32_t) { return UIInt(kDataStencilCount) < 1; }},
    {{kStencilMenu, kViewMenu}, {3001000229u}, false, [](int32_t) { return BackboneInt(kDataHasSelection) == 0; }},
    {{kWindowMenu}, {3001000015u, 3001000016u}, false, [](int32_t) { return UIInt(kDataActiveReferenceCount) < 1; }},
    {{100003}, {3001000557u}, false,
     [](int32_t) {
         const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
         return !ui || ui->UIMode() != ZER3AVAzoride::kModePods;
     }},
    {{kSymmetryMenu}, {3001000306u, 3001000307u, 3001000308u, 3001000309u, 3001000310u, 3001000311u, 3001000313u,
                       3001000314u, 3001000315u},
     false, [](int32_t) { return BackboneInt(kDataSymmetryOn) == 0; }},
    {{kSymmetryMenu}, {3001000312u}, false,
     [](int32_t) {
         // Mode 4 needs three axes, any other mode two. With symmetry on and two axes the item is
         // greyed in mode 4, since 2 < 3, but enabled in mode 3, since 2 < 2 fails.
         const int32_t fewest = BackboneInt(kDataSymmetryMode) == 4 ? 3 : 2;
         return BackboneInt(kDataSymmetryOn) == 0 || BackboneInt(kDataSymmetryAxes) < fewest;
     }},
    // Live painting turned off in the preferences leaves its menu greyed.
    {{kCoopMenu},
     {3001000362u, 3001000363u, 3001000364u, 3001000365u, 3001000366u, 3001000367u, 3001000368u, 3001000369u,
      3001000370u, 160132u, 160133u},
     true, [](int32_t) { return CHFMApp::PaintLinkEnabled() == 0; }},
    {{kCoopMenu}, {3001000362u}, true, [](int32_t) { return BackboneInt(kDataLoggedIn) != 0; }},
    {{kCoopMenu}, {3001000363u}, true, [](int32_t) { return BackboneInt(kDataLoggedIn) == 0; }},
    // No new action while the painting's script records, plays or waits.
    {{kActionsMenu}, {3001000375u}, true,
     [](int32_t) { return !CUIScriptHost::Current() || !CUIScriptHost::Current()->CanRecordAction(); }},
};

} // namespace

// Returns 1 at the first reason that holds. The early checks settle a whole menu or a single id
// without the table; an item that passes them is looked up in kDisableRules.
int CPV3MenuManager::IsItemDisabled(int32_t menuID, uint32_t itemID)
{
    // Greys every item of menus 100000 to 100004, both ends included, even those that have no rule
    // of their own.
    if (menuID >= kFirstBarMenu && menuID <= kLastBarMenu && ModalPaneOpen())
        return 1;
    if (PopupListed(s_aPopupDisabled, itemID) || itemID == kFriendsPlaceholder)
        return 1;
    if (menuID == kRecentMenu && BackboneInt(kDataRecentCount) == 0)
        return 1;
    for (const SRule& rule : kDisableRules) {
        // kAnyMenu asks about an item without naming a menu, so its id decides alone. Asked that
        // way, item 3001000110 is still greyed when nothing can be undone, but 3001000042 is not
        // greyed by its lock rule, which is namedOnly.
        const bool applies = In(rule.menus, menuID) || (menuID == kAnyMenu && !rule.namedOnly);
        const bool names = In(rule.items, itemID);
        // The predicate comes last so that only a rule matching both menu and item queries the
        // program's state.
        if (applies && names && rule.disabled(MenuLayer(menuID)))
            return 1;
    }
    return 0;
}
