#pragma once
// The profile page's large emblem and name: a backdrop chosen by the theme
// index (the last entry whose range holds it, else the first), the emblem of
// "PlayerThemeIndex" in the default theme group in the colour of
// "PlayerColorIndex", and the local player's name in that colour. The
// settings are read at every paint; an index outside its table draws no
// emblem.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/ScreenWindow.h"

namespace Kvar
{
    class SetupPanelServices;

    class PlayerBigNameAndIconWindow : public ScreenWindow
    {
    public:
        static constexpr int MAX_BACKDROPS = 3;
        // The big emblem picture of a theme.
        static constexpr int BIG_THEME_PICTURE_KIND = 2;

        class IconBackdropDef : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            BrushRef backdropBrush;
            unsigned int themeIndexStart = 0;
            unsigned int themeIndexStop = 0;
        };

        explicit PlayerBigNameAndIconWindow(const SetupPanelServices& services);

        void Read(Archive& archive) override;
        void Paint(const Point& cursorPosition) override;

        // The backdrop for the theme index; null with no backdrops.
        const IconBackdropDef* FindBackdrop(int themeIndex) const;

        Rectangle iconBackdropArea;
        Rectangle iconArea;
        Rectangle nameArea;
        int nameFont = -1;
        FixedVector<IconBackdropDef, MAX_BACKDROPS> iconBackdropDefs;

    private:
        const SetupPanelServices& m_Services;
    };
}
