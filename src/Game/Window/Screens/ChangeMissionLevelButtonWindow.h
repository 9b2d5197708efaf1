#pragma once
// The composer's level button (kind 9, quests for players only): steps the
// quest's level among the levels of its type the local player can afford
// (wrapping), and loading a level fills the quest from that level's
// definition and refreshes every button from the quest.

#include "Game/Window/Screens/MissionButton.h"

namespace Kvar
{
    class ChangeMissionLevelButtonWindow final : public MissionButton
    {
    public:
        ChangeMissionLevelButtonWindow(IconAndTextDef& def, OfferMissionWindowInterface& part,
                                       ValidateMissionCallback& composer);

        bool IsLevelAvailable(int type, int level) const;
        // Fills the quest from the level's definition when the level or the
        // type differs from what was loaded last.
        void LoadLevel(int level);

        void Validate() override;
        void Reset() override { LoadLevel(0); }
        void Apply() override {}

        const char16_t* GetText() override;
        Brush* GetIconBrush() override { return m_IconDef.buttonIcon.GetBrush(); }

    protected:
        void OnPress(bool forward) override;

    private:
        IconAndTextDef& m_IconDef;
        int m_LoadedType = -1;
        int m_LoadedLevel = -1;
    };
}
