#pragma once

class gCString;

// Whole days from a date such as "Dec 12 2026" (three-letter English month,
// a space, the day in two characters, a space, a four-digit year) until now,
// taking the date at local noon without daylight saving time; rounded half
// away from zero, negative for a future date. A text of 10 units or fewer or
// one that does not begin with a month abbreviation gives 0.
int DaysSince(const gCString& sDate);
