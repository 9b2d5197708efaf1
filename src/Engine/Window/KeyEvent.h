#pragma once
// A key as the input layer hands it to windows: the kind of key, the typed
// character and how often it repeated. The kinds the toolkit answers:
// 0 a character, 1 backspace, 2 enter, 6 up, 7 down, 8 left, 9 right,
// 10 delete, 11 home, 12 end, 14 space, 15 cut, 16 copy, 17 paste.

namespace Kvar
{
    struct KeyEvent
    {
        int kind = 0;
        char16_t character = 0;
        int repeatCount = 0;
    };
}
