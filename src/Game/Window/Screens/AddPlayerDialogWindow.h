#pragma once
// The login screen's dialog that adds a player to the account
// ("OrvixAddPlayerDialog"): a name of at most 19 characters, sent to the
// lobby client on accept. The server's refusal comes back as the game
// setup's message, an accepted name as a new player list.

#include "Game/Window/FixedTitleDialogWindow.h"
#include "Game/Window/ScreenTextEntry.h"

namespace Kvar
{
    class OrvixScreenServices;
    class ScreenTextEntryDef;

    class AddPlayerDialogWindow final : public FixedTitleDialogWindow
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"OrvixAddPlayerDialog";
        static constexpr int MAX_NAME_LENGTH = 19;

        AddPlayerDialogWindow(ScreenTextEntryDef* entryDef, OrvixScreenServices& services);
        ~AddPlayerDialogWindow() override;

        void Read(Archive& archive) override;
        bool GetIsAcceptButtonEnabled() override;
        bool OnAccept() override;
        void OnDialogOpened() override;
        void OnParentAreaChanged() override;

        ScreenTextEntry nameTextEntry;

    private:
        OrvixScreenServices& m_Services;
    };
}
