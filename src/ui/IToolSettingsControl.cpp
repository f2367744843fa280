/*
 * Keeps one maker pointer per control type in a table indexed from 0 to kCtlLast, with no entry
 * set at first. Install and Installed both test the type with Known before they index it.
 */
#include "ui/IToolSettingsControl.h"
#include "base/ErrorCodes.h"
#include "tools/CToolProperty.h"
#include <array>

namespace {

std::array<IToolSettingsControl*, size_t(CToolProperty::kCtlLast) + 1> s_aMakers{};

bool Known(int32_t type)
{
    return type >= 0 && type <= CToolProperty::kCtlLast;
}

} // namespace

int IToolSettingsControl::ShowCurrentGradient(CPV2Control&, int, int) const
{
    return kErrBadParam;
}

IToolSettingsControl* IToolSettingsControl::Installed(int32_t type)
{
    return Known(type) ? s_aMakers[size_t(type)] : nullptr;
}

void IToolSettingsControl::Install(int32_t type, IToolSettingsControl* maker)
{
    if (Known(type))
        s_aMakers[size_t(type)] = maker;
}
