/*
 * Prints a string in test messages as UTF-8 between double quotes.
 */
#include "support/gCStringPrinter.h"

void PrintTo(const gCString& s, std::ostream* os) {
    *os << '"' << s.Utf8() << '"';
}
