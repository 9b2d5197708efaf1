#pragma once
// The lobby friends page's dialog that adds a friend ("OrvixAddFriendDialog"):
// a name of at most 19 characters, sent to the lobby client on accept. The
// answer comes back as the game setup's message and a new friend list.

#include "Game/Window/FixedTitleDialogWindow.h"
#include "Game/Window/ScreenTextEntry.h"

namespace Kvar
{
    class OrvixScreenServices;
    class ScreenTextEntryDef;

    class AddFriendDialogWindow final : public FixedTitleDialogWindow
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"OrvixAddFriendDialog";
        static constexpr int MAX_NAME_LENGTH = 19;

        AddFriendDialogWindow(ScreenTextEntryDef* entryDef, OrvixScreenServices& services);
        ~AddFriendDialogWindow() override;

        void Read(Archive& archive) override;
        bool GetIsAcceptButtonEnabled() override;
        bool OnAccept() override;
        void OnParentAreaChanged() override;

        ScreenTextEntry friendNameTextEntry;

    private:
        OrvixScreenServices& m_Services;
    };
}
