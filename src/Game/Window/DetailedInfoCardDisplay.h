#pragma once
// What the info cards need of the HUD's detail card window: show the card
// whose context has this entry as its source (a fresh context copied into
// the window, the window marked visible and told OnOpenChanged). The HUD
// installs its window's face once it exists; until then no card is shown
// (Kvar::Test::TestDetailedInfoCardDisplay stands in).

namespace Kvar
{
    struct WindowInfoCard;

    class DetailedInfoCardDisplay
    {
    public:
        virtual void Show(const WindowInfoCard& source) = 0;

        // NULL uninstalls; the previous one is returned. The installer keeps
        // ownership and uninstalls before destroying it.
        static DetailedInfoCardDisplay* Install(DetailedInfoCardDisplay* display);
        // NULL when none is installed.
        static DetailedInfoCardDisplay* Get();

    protected:
        ~DetailedInfoCardDisplay() = default;
    };
}
