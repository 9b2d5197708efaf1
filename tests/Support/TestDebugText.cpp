/*
 * Measures a block by its longest line: lines of 3 and 5 characters give 40 pixels.
 */
#include "Support/TestDebugText.h"

namespace Kvar::Test
{
    int TestDebugText::GetBlockWidth() const
    {
        size_t widest = 0;
        for (const std::u16string& line : lines)
        {
            widest = line.size() > widest ? line.size() : widest;
        }
        return int(widest) * CHARACTER_WIDTH;
    }
}
