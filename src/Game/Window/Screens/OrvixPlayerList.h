#pragma once
// The login screen's list of the account's players (the lobby characters).
// A refresh keeps the selected line's place: clamped to the new last line
// when the list got shorter, else the first line is selected.

#include "Game/Window/ScreenTextList.h"

namespace Kvar
{
    class OrvixClient;

    class OrvixPlayerList final : public ScreenTextList
    {
    public:
        OrvixPlayerList() : ScreenTextList(u"OrvixPlayerList") {}
        ~OrvixPlayerList() override = default;

        // NULL or a client not logged in: the list is emptied.
        void Refresh(const OrvixClient* client);
        // The selected name; NULL when none.
        const char16_t* GetSelectedName() const;

        int pendingSelection = -1;
    };
}
