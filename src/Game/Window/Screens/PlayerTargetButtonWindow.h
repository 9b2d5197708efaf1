#pragma once
// The composer's target player button (kind 3): the player the quest is
// against, shown by name and theme icon in the player's colour. It only
// stops on players the local player's quest manager accepts as the target
// of the quest's type for the receiver; after one round of the players
// without one it stays where it started.

#include "Engine/String/FixedString.h"
#include "Game/Window/Screens/MissionButton.h"

namespace Kvar
{
    class PlayerTargetButtonWindow final : public MissionButton
    {
    public:
        PlayerTargetButtonWindow(Def& def, OfferMissionWindowInterface& part, ValidateMissionCallback& composer);

        int GetSelected() const { return m_Selected; }
        void SetSelected(int playerIndex) { m_Selected = playerIndex; }
        bool IsValidTarget(int playerIndex) const;

        void Validate() override;
        void Apply() override;
        void Reset() override;

        const char16_t* GetText() override;
        Brush* GetIconBrush() override;
        Color GetTextColor() override;
        Color GetIconColor() override;

    protected:
        void OnPress(bool forward) override;

    private:
        // One round of the players at most; Apply when the index moved.
        void Move(bool forward, bool checkCurrentFirst);

        int m_Selected = 0;
        FixedString<256> m_Name;
    };
}
