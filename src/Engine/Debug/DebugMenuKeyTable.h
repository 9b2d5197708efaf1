#pragma once
// The keys a debug menu page and the profiler card show for their entries:
// "a" to "z", "A" to "Z", then "0" to "9"; entry 62 and later have none.

namespace Kvar
{
    namespace DebugMenuKeyTable
    {
        inline constexpr int KEY_COUNT = 62;

        // The key of the entry, a blank past the table.
        constexpr char16_t GetKey(int index)
        {
            if (index < 0 || index >= KEY_COUNT)
            {
                return u' ';
            }
            if (index < 26)
            {
                return char16_t(u'a' + index);
            }
            if (index < 52)
            {
                return char16_t(u'A' + index - 26);
            }
            return char16_t(u'0' + index - 52);
        }

        // The entry the key names, -1 for none.
        constexpr int FindKey(char16_t key)
        {
            if (key >= u'a' && key <= u'z')
            {
                return key - u'a';
            }
            if (key >= u'A' && key <= u'Z')
            {
                return 26 + key - u'A';
            }
            if (key >= u'0' && key <= u'9')
            {
                return 52 + key - u'0';
            }
            return -1;
        }
    }
}
