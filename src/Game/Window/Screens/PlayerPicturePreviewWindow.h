#pragma once
// The profile page's portrait preview: the picture of "PlayerPictureIndex"
// (modulo its group's count) for each of the first three playable races,
// between a backdrop and an overlay. A negative index (the setting starts at
// -1) shows no portrait.

#include "Engine/Window/BrushRef.h"
#include "Game/Window/ScreenWindow.h"

namespace Kvar
{
    class PlayerPicturePreviewWindow : public ScreenWindow
    {
    public:
        static constexpr int RACE_COUNT = 3;
        static constexpr int PORTRAIT_PICTURE_KIND = 0;

        PlayerPicturePreviewWindow() : ScreenWindow(u"PlayerPicturePreviewWindow") {}

        void Read(Archive& archive) override;
        void Paint(const Point& cursorPosition) override;

        // The race's portrait of the picture index; null when there is none.
        static Brush* GetRacePicture(int raceSlot, int pictureIndex);

        BrushRef backdrop;
        BrushRef overlay;
        Rectangle racePictureAreas[RACE_COUNT];
    };
}
