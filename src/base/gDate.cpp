#include "base/gDate.h"

#include <cmath>
#include <ctime>

#include "base/gCString.h"
#include "platform/PlatformBackend.h"

namespace {

const char16_t* const csMonthStrings[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                            u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

// The month from 0 named by the first three units, or -1.
int MonthIndex(const uint16_t* pUnits)
{
    for (int nMonth = 0; nMonth < 12; ++nMonth) {
        const char16_t* pName = csMonthStrings[nMonth];
        if (pUnits[0] == pName[0] && pUnits[1] == pName[1] && pUnits[2] == pName[2])
            return nMonth;
    }
    return -1;
}

} // namespace

int DaysSince(const gCString& sDate)
{
    if (sDate.Length() <= 10)
        return 0;
    const int nMonth = MonthIndex(sDate.Units());
    if (nMonth < 0)
        return 0;
    std::tm date{};
    date.tm_mday = sDate.GetMid(4, 2).Int32();
    date.tm_mon = nMonth;
    date.tm_year = sDate.GetMid(7, 4).Int32() - 1900;
    date.tm_hour = 12;
    date.tm_isdst = 0;
    const std::time_t moment = std::mktime(&date);
    const std::time_t now = std::time_t(platform::PlatformBackend::Get().Clock().WallSeconds());
    return int(std::lround(std::difftime(now, moment) / 60 / 60 / 24));
}
