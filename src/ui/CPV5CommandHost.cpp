#include "ui/CPV5CommandHost.h"
#include "app/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"

int CPV5CommandHost::ExecuteCommand(uint32_t command, void*, void*)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->ExecuteCommand(command, 0) : int(kErrNone);
}
