#pragma once
// A button over a texture quality setting (an INT, levels 0 "Low" to 3
// "Highest"): it shows the text and icon of the current level (nothing for
// a value outside 0..3, as an edited settings file may hold), and a press
// steps the level forward (a right click backward), wrapping within 0..3,
// writes and saves it and marks the button changed until the owner applies
// the change (new quality takes effect when textures are reloaded).
// Definition: the button's keys, then "textureQualityInfo-<level name>"
// with "text" and "icon" per level.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"

namespace Kvar
{
    class TextureQualitySettingButton : public ScreenButton, public ScreenButtonCallback
    {
    public:
        static constexpr int LEVEL_COUNT = 4;

        struct TextureQualityInfo : public Archivable
        {
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedString<256> text;
            BrushRef icon;
        };

        TextureQualitySettingButton(const char16_t* windowName, int setting);

        void Read(Archive& archive) override;
        const char16_t* GetText() override;
        Brush* GetIconBrush() override;
        using ScreenButton::OnButtonPressed;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;

        const int settingIndex;
        FixedArray<TextureQualityInfo, LEVEL_COUNT> infos;
        bool isChanged = false;

    private:
        // NULL for a level outside 0..3.
        TextureQualityInfo* GetCurrentInfo();
    };
}
