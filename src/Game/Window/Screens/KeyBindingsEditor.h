#pragma once
// What the key bindings page changes in the user input system: every
// binding back to the defaults, one input's bindings cleared, the input
// whose next pressed key or button becomes its binding, and the bindings
// file written.

namespace Kvar
{
    class KeyBindingsEditor
    {
    public:
        virtual void SetDefaultMappings() = 0;
        virtual void ClearMappings(int userInputId) = 0;
        // The user input system binds the next key or button pressed to the
        // input and saves the bindings itself.
        virtual void AwaitMapping(int userInputId) = 0;
        virtual void SaveMappings() = 0;

    protected:
        ~KeyBindingsEditor() = default;
    };
}
