/*
 * Matches a literal string character by character; after a mismatch the remaining calls do
 * nothing.
 */
#include "Engine/Archive/TextLineScanner.h"

namespace Kvar
{
    TextLineScanner& TextLineScanner::Literal(const char* text)
    {
        for (const char* c = text; *c != 0; ++c)
        {
            Literal(*c);
        }
        return *this;
    }
}
