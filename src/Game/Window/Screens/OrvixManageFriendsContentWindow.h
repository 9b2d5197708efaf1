#pragma once
// The lobby screen's friends page: the lobby friends with their online state
// (offline in HUD "subValue", online "normal", in a game "positive"), adding
// and removing them, and going to a friend's channel or game. The selected
// friend's record is copied at every selection change, and every refresh
// re-makes the selection, so a friend's new status shows at once.

#include "Game/Network/OrvixRecords.h"
#include "Engine/Window/TextListCallback.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/FixedTextScreenLabel.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenTextList.h"
#include "Game/Window/Screens/AddFriendDialogWindow.h"
#include "Game/Window/Screens/OrvixPlayerInfoWindow.h"

namespace Kvar
{
    class OrvixLobbyScreen;
    class OrvixScreenServices;

    class OrvixManageFriendsContentWindow final : public FixedIconAndTextTabContentWindow,
                                                  public ScreenButtonCallback,
                                                  public TextListCallback,
                                                  public OrvixPlayerInfoWindowCallback
    {
    public:
        OrvixManageFriendsContentWindow(OrvixLobbyScreen& screen, OrvixScreenServices& services,
                                        ScreenTextEntryDef* entryDef);
        ~OrvixManageFriendsContentWindow() override;

        void Read(Archive& archive) override;

        void RefreshFriendList();
        void UpdateSelectedFriend();

        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        void OnTextListSelectionChanged(TextList* list) override;
        // The information window shows the selected friend's record.
        const OrvixPlayerInfo& GetPlayerInfo() override { return selectedFriend; }

        OrvixPlayerInfo selectedFriend;
        FixedTextScreenLabel friendNameListLabel;
        ScreenTextList friendNameList;
        FixedIconAndTextScreenButton addFriendButton;
        FixedIconAndTextScreenButton removeFriendButton;
        FixedIconAndTextScreenButton joinFriendChannel;
        FixedIconAndTextScreenButton joinFriendGame;
        OrvixPlayerInfoWindow friendInfoWindow{this};
        // A child of the lobby screen, so that it covers it.
        AddFriendDialogWindow addFriendDialog;

    private:
        bool HasSelectedCharacter() const;

        OrvixLobbyScreen& m_Screen;
        OrvixScreenServices& m_Services;
    };
}
