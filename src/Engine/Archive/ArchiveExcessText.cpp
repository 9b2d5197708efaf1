/*
 * Builds the message for an overfull list: 12 items for 8 places gives "12 requested but only 8
 * allowed" after the key.
 */
#include "Engine/Archive/ArchiveExcessText.h"

#include "Engine/String/String.h"

namespace Kvar
{
    void FormatExcessText(ReportText& text, const char16_t* countKey, int count, int capacity)
    {
        String::Format(text,
                       u"%s exceeds the maximum allowed. %d requested but only %d allowed. If a larger number is "
                       u"needed bug a programmer!",
                       countKey, count, capacity);
    }
}
