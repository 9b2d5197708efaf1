#pragma once
// What a name typed or pasted by the user may hold when it becomes part of
// a path. A file-name text entry refuses every character that
// IsFileNameCharacter refuses; a screen that turns an entered name into a
// path checks the whole name with IsPlainFileName first, so the name can
// only ever name a file in the folder the screen chose.

namespace Kvar
{
    // False for control characters and for '\\', '/', ':', '*', '?', '"',
    // '<', '>' and '|'.
    bool IsFileNameCharacter(char16_t c);
    // A non-empty name of file-name characters only (so without a folder
    // separator or a drive prefix) that is neither "." nor "..".
    bool IsPlainFileName(const char16_t* name);
}
