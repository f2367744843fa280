/*
 * Turns four-character asset kinds into display names and readable text, numbers new asset
 * records, and keeps the table that maps a kind to the procedure that uses it. Name lookup tries
 * the fixed names first and then the resource table, which also decides what counts as a resource
 * kind. The procedure table is shared by the whole program: SetUser has to fill in a kind before
 * User can find it.
 */
#include "app/CCollabAsset.h"
#include "app/AppStrings.h"
#include "framework/ErrorReport.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImage.h"
#include <map>
#include <utility>

namespace {

// The resource kinds and the string whose second part names each.
constexpr std::pair<uint32_t, uint32_t> kResourceNames[] = {
    {CCollabAsset::kActions, 150195},     {CCollabAsset::kBrushBitmap, 150174}, {CCollabAsset::kCanvasGrain, 223},
    {CCollabAsset::kColourPicker, 220},   {CCollabAsset::kCanvasPreset, 221},   {CCollabAsset::kCustomStencil, 231},
    {CCollabAsset::kGradient, 150156},    {CCollabAsset::kToolPreset, 234},     {CCollabAsset::kPattern, 150165},
};

std::map<uint32_t, CCollabAsset::UseProc>& Users()
{
    // Built on the first call, so a part of the program may register its procedure during static
    // initialisation.
    static std::map<uint32_t, CCollabAsset::UseProc> s_Users;
    return s_Users;
}

} // namespace

CCollabAsset::CCollabAsset() : m_nAssetID(++s_nAssetIDSeed) {}

// Defined here because deleting the held preview needs the complete CImage, which the header only
// declares.
CCollabAsset::~CCollabAsset() = default;

gCString CCollabAsset::GetAssetNameFromType(uint32_t kind)
{
    gCString name;
    switch (kind) {
    case kColour: name = u"Colour"; break;
    case kDocumentPreview: name = u"Painting Preview"; break;
    case kImage: name = u"Image"; break;
    case kGrid: name = u"Grid"; break;
    case kGuides: name = u"Guides"; break;
    case kPerspective: name = u"Perspective"; break;
    case kPackage: name = u"Package"; break;
    case kReference: name = u"Reference Image"; break;
    case kSelection: name = u"Selection"; break;
    case kStickerSheet: name = u"Sticker Sheet"; break;
    case kStencil: name = u"Stencil"; break;
    case kSymmetry: name = u"Symmetry"; break;
    case kTool: name = u"Tool Settings"; break;
    case kTracing: name = u"Tracing Image"; break;
    case kGeneral:
    case kNone: name = u"File"; break;
    default:
        // A kind found neither above nor in this table leaves the name empty.
        for (const auto& [resource, text] : kResourceNames)
            if (resource == kind) {
                name = AppString(text, 1);
                // Without the string table the kind's four characters name it.
                return name.IsEmpty() ? KindText(kind) : name;
            }
        break;
    }
    return name;
}

int32_t CCollabAsset::ChosenContact(uint32_t contact)
{
    constexpr int kDataSelectedContact = int(0xFF001269);
    constexpr uint32_t kStrNoContact = 3000000945u;
    auto id = int32_t(contact);
    if (id == 0)
        (void)gCCmdTarget::GetUIData(kDataSelectedContact, &id, sizeof id);
    // A contact above 0x7FFFFFFF turns negative in the cast; it skips the lookup and ends in the
    // message too.
    if (id > 0)
        return id;
    (void)gMessageBox(AppEntry(kStrNoContact), TextOf(u"Message"));
    return 0;
}

int CCollabAsset::IsResourceKind(uint32_t kind)
{
    for (const auto& entry : kResourceNames)
        if (entry.first == kind)
            return 1;
    return 0;
}

gCString CCollabAsset::KindText(uint32_t kind)
{
    char16_t units[5] = {};
    int count = 0;
    // 0x636F6C72 yields 0x63, 0x6F, 0x6C, 0x72, which is "colr". A zero byte ends the text early,
    // so kind 0 gives an empty one; the fifth unit stays zero as terminator.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = char16_t((kind >> shift) & 0xFF);
        if (byte == 0)
            break;
        units[count++] = byte;
    }
    gCString text;
    text = units;
    return text;
}

const CImage* CCollabAsset::Preview() const
{
    // The held preview wins even when a sender's is set; dropping it brings the sender's back.
    return m_pHeldPreview ? m_pHeldPreview.get() : m_pPreview;
}

void CCollabAsset::HoldPreview(std::unique_ptr<CImage> preview)
{
    // Deletes the preview held before, so a pointer that Preview returned for it must no longer be
    // used.
    m_pHeldPreview = std::move(preview);
}

void CCollabAsset::SetUser(uint32_t kind, UseProc use)
{
    Users()[kind] = use;
}

CCollabAsset::UseProc CCollabAsset::User(uint32_t kind)
{
    // Uses find because operator[] would add an empty entry for each unknown kind asked about.
    const auto found = Users().find(kind);
    return found == Users().end() ? nullptr : found->second;
}
