#pragma once
// The login screen's dialog that removes the selected player from the
// account ("OrvixRemovePlayerDialog"): accepted only once the player's name
// is typed again exactly.

#include "Game/Window/FixedTitleDialogWindow.h"
#include "Game/Window/ScreenTextEntry.h"

namespace Kvar
{
    class OrvixPlayerList;
    class OrvixScreenServices;
    class ScreenTextEntryDef;

    class RemovePlayerDialogWindow final : public FixedTitleDialogWindow
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"OrvixRemovePlayerDialog";
        static constexpr int MAX_NAME_LENGTH = 19;

        RemovePlayerDialogWindow(ScreenTextEntryDef* entryDef, OrvixScreenServices& services,
                                 const OrvixPlayerList& playerList);
        ~RemovePlayerDialogWindow() override;

        void Read(Archive& archive) override;
        bool GetIsAcceptButtonEnabled() override;
        bool OnAccept() override;
        void OnDialogOpened() override;
        void OnParentAreaChanged() override;

        ScreenTextEntry confirmNameTextEntry;

    private:
        OrvixScreenServices& m_Services;
        const OrvixPlayerList& m_PlayerList;
    };
}
