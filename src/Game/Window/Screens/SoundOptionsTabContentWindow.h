#pragma once
// The sound page: whether sounds stop while the window is in the
// background, whether the music changes in battle, and the four volumes.
// Its reset restores the sound group of the settings and saves.

#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/Screens/OptionControls.h"
#include "Game/Window/Screens/OptionsTabContentWindow.h"

namespace Kvar
{
    class SoundOptionsTabContentWindow : public OptionsTabContentWindow
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"SoundOptionsTabContent";
        static constexpr OptionControlEntry CHECK_BOXES[] = {
            {u"stopSoundsWhenWindowLosesFocusCheckBox", Settings::Index::SoundStopWhenWindowLosesFocus},
            {u"changeMusicVolumeInBattleCheckBox", Settings::Index::ChangeMusicVolumeInBattle}};
        static constexpr OptionControlEntry SCROLL_BARS[] = {
            {u"musicVolumeScrollBar", Settings::Index::SoundMusicVolume},
            {u"effectVolumeScrollBar", Settings::Index::SoundEffectVolume},
            {u"dialogueVolumeScrollBar", Settings::Index::SoundDialogueVolume},
            {u"uiVolumeScrollBar", Settings::Index::SoundUIVolume}};

        explicit SoundOptionsTabContentWindow(OptionsScreenSharedDef& sharedDef);

        void OnButtonPressed(ScreenButton* screenButton, int source) override;

        FixedIconAndTextScreenButton resetButton{u"resetButton", this};
        std::array<BoolSettingCheckBox, std::size(CHECK_BOXES)> checkBoxes;
        std::array<PercentageSettingScrollBar, std::size(SCROLL_BARS)> scrollBars;
    };
}
