#pragma once
// The owner of a game options dialog decides where its options come from and
// go: the galaxy setup of a new game remembers them in the settings, a lobby
// shows the host's options (read-only on the other machines) and sends them.

namespace Kvar
{
    class GameOptionsDialogWindowCallback
    {
    public:
        // True: the dialog loads and stores the "LastSelected..." settings.
        virtual bool UsesRememberedOptions() = 0;
        // True: every option button is disabled.
        virtual bool AreOptionsReadOnly() = 0;
        // The dialog was accepted; its options are read from it.
        virtual void OnGameOptionsChanged() = 0;

    protected:
        ~GameOptionsDialogWindowCallback() = default;
    };
}
