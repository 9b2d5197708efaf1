/*
 * Keeps the clipboard text and two failure switches in one shared state object. Opening only
 * consults a switch and closing does nothing, so neither locks the state or checks that calls come
 * in pairs.
 */
#include "Engine/Platform/SystemClipboard.h"

#include <string>

namespace Kvar::Platform
{
    namespace
    {
        struct ClipboardState
        {
            std::u16string text;
            // Tells an empty text that was set from no text at all, which GetClipboardText reports
            // as null.
            bool hasText = false;
            bool openFails = false;
            bool allocationFails = false;
        };

        // Made at first use: a run that never touches the clipboard builds nothing.
        ClipboardState& State()
        {
            static ClipboardState s_State;
            return s_State;
        }
    }

    bool OpenClipboard()
    {
        return !State().openFails;
    }

    void CloseClipboard()
    {
    }

    void EmptyClipboard()
    {
        ClipboardState& state = State();
        state.text.clear();
        state.hasText = false;
    }

    bool SetClipboardText(const char16_t* text, int length)
    {
        ClipboardState& state = State();
        // A refusal leaves the stored text as it was, so the clipboard is empty afterwards only if
        // EmptyClipboard ran before.
        if (state.allocationFails || text == nullptr || length < 0)
        {
            return false;
        }
        state.text.assign(text, size_t(length));
        state.hasText = true;
        return true;
    }

    const char16_t* GetClipboardText()
    {
        const ClipboardState& state = State();
        return state.hasText ? state.text.c_str() : nullptr;
    }

    void SetClipboardFailures(bool openFails, bool allocationFails)
    {
        ClipboardState& state = State();
        state.openFails = openFails;
        state.allocationFails = allocationFails;
    }
}
