#pragma once
// The cinematic page: whether the opening cinematic plays. It has no reset.

#include "Game/Window/Screens/OptionControls.h"
#include "Game/Window/Screens/OptionsTabContentWindow.h"

namespace Kvar
{
    class CinematicOptionsTabContentWindow : public OptionsTabContentWindow
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"CinematicOptionsTabContent";

        explicit CinematicOptionsTabContentWindow(OptionsScreenSharedDef& sharedDef);

        BoolSettingCheckBox showOpeningCinematicCheckBox;
    };
}
