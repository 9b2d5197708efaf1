#pragma once
// The achievements as a tab page (of the single-player setup screen): the
// tab's icon and text, then "achievementsWindow", the window's definition.
// Showing the tab rebuilds the list, so it shows completions of the game
// just played. Read only (Write reports "false").

#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/Screens/AchievementsWindow.h"
#include "Game/Window/Screens/ArchivableWindowDef.h"

namespace Kvar
{
    class AchievementsTabContentWindow : public FixedIconAndTextTabContentWindow
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"AchievementsTabContent";

        explicit AchievementsTabContentWindow(Achievements& achievements);
        ~AchievementsTabContentWindow() override;

        void Read(Archive& archive) override;
        void OnAreaChanged() override;
        void OnTabActivated() override { achievementsWindow.Rebuild(); }

        AchievementsWindow achievementsWindow;
        // What the owning screen registers.
        ArchivableWindowDef windowDef{*this};
    };
}
