#pragma once
// The named colour (Color::GetNamedColor) the windows draw their plain text
// and dumps in.

namespace Kvar
{
    inline constexpr int WINDOW_TEXT_WHITE = 135;
}
