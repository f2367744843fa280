#include "app/CCollabAsset.h"

gCString CCollabAsset::GetAssetNameFromType(uint32_t kind)
{
    gCString name;
    if (kind == kColour)
        name = u"Colour";
    return name;
}
