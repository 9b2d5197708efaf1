#pragma once
// The composer's cancel (kind 0) and submit (kind 1) buttons: the text of
// "buttonTextId" with "buttonIcon"; a press is their action (MissionButton::Apply).

#include "Game/Window/Screens/MissionButton.h"

namespace Kvar
{
    class PlayerCreateMissionButtonWindow final : public MissionButton
    {
    public:
        PlayerCreateMissionButtonWindow(IconAndTextDef& def, OfferMissionWindowInterface& part, int kind,
                                        ValidateMissionCallback& composer);

        const char16_t* GetText() override;
        Brush* GetIconBrush() override { return m_IconDef.buttonIcon.GetBrush(); }

    private:
        IconAndTextDef& m_IconDef;
    };
}
