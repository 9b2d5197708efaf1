#pragma once
// Told when the save-type selector's type changed (the list to show changes
// with it).

namespace Kvar
{
    class SelectGameSaveTypeWindow;

    class SelectGameSaveTypeWindowCallback
    {
    public:
        virtual void OnSaveTypeChanged(SelectGameSaveTypeWindow& window) = 0;

    protected:
        ~SelectGameSaveTypeWindowCallback() = default;
    };
}
