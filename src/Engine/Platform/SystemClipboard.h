#pragma once
// The system clipboard's text. This platform has no clipboard shared with
// other programs, so the program keeps the text in-process: what was set is
// what is got, for as long as the program runs. The calls keep the shape of
// a system clipboard (open, empty, set, get, close) so that the toolkit's
// Clipboard reports the same failures a real one can give; tests make those
// failures happen with SetClipboardFailures.

namespace Kvar::Platform
{
    // False when the clipboard cannot be opened; nothing else may be called then.
    bool OpenClipboard();
    void CloseClipboard();
    void EmptyClipboard();
    // Copies length characters as the clipboard's Unicode text. False when
    // the memory for them cannot be had; the clipboard then stays empty.
    bool SetClipboardText(const char16_t* text, int length);
    // The clipboard's Unicode text, zero-terminated, or NULL when it holds
    // none. Valid until the clipboard is next changed.
    const char16_t* GetClipboardText();

    // Test switches: make opening, or allocating the text, fail.
    void SetClipboardFailures(bool openFails, bool allocationFails);
}
