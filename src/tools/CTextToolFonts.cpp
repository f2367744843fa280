// The text tool's font list: the installed families, and the shared text
// list the font control shows kept in step with them.
#include "tools/CTextTool.h"
#include "base/ErrorCodes.h"
#include "raster/gCImageList.h"
#include "text/CRichTextFontList.h"
#include "text/CTextList.h"

namespace {

// The list already names the fonts in order.
bool NamesMatch(const CTextList& list, const std::vector<STextFont>& fonts)
{
    if (list.GetCount() != int32_t(fonts.size()))
        return false;
    for (size_t i = 0; i < fonts.size(); ++i)
        if (!(list.GetTextByIndex(int32_t(i)) == fonts[i].m_sName))
            return false;
    return true;
}

} // namespace

int CTextTool::RebuildFontList()
{
    CRichTextFontList installed;
    if (int rc = installed.RebuildFontList())
        return rc;
    std::vector<STextFont> fonts;
    fonts.reserve(size_t(installed.GetCount()));
    for (int i = 0; i < installed.GetCount(); ++i)
        fonts.push_back(STextFont{installed.FamilyName(i), CCurrentTextProperties::kNoFontID});
    m_aFonts = std::move(fonts);
    CTextList* names = CTextList::CreateSharedFromRes(kFontNameListID);
    if (!names)
        return kErrOutOfMemory;
    if (NamesMatch(*names, m_aFonts))
        return kErrNone;
    if (int rc = names->Clear())
        return rc;
    for (size_t i = 0; i < m_aFonts.size(); ++i)
        if (int rc = names->Add(m_aFonts[i].m_sName, kFontItemID + int32_t(i)))
            return rc;
    // The font control's images; the control does without them when they are missing.
    gCImageList::CreateSharedFromRes(kFontImageListID);
    return kErrNone;
}

int CTextTool::ToolSelected()
{
    // A missing list resource leaves the font control without names; the
    // families are read all the same.
    if (m_aFonts.empty())
        (void)RebuildFontList();
    return kErrNone;
}
