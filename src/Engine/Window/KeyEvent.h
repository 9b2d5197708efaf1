#pragma once
// A key as the input layer hands it to windows: the kind of key (KeyKind),
// the typed character and how often it repeated.

namespace Kvar
{
    // The kinds of key the toolkit answers.
    namespace KeyKind
    {
        inline constexpr int CHARACTER = 0;
        inline constexpr int BACKSPACE = 1;
        inline constexpr int ENTER = 2;
        inline constexpr int ESCAPE = 3;
        inline constexpr int TAB = 4;
        inline constexpr int UP = 6;
        inline constexpr int DOWN = 7;
        inline constexpr int LEFT = 8;
        inline constexpr int RIGHT = 9;
        inline constexpr int DELETE_KEY = 10;
        inline constexpr int HOME = 11;
        inline constexpr int END = 12;
        inline constexpr int SPACE = 14;
        inline constexpr int CUT = 15;
        inline constexpr int COPY = 16;
        inline constexpr int PASTE = 17;
    }

    struct KeyEvent
    {
        int kind = 0;
        char16_t character = 0;
        int repeatCount = 0;
    };
}
