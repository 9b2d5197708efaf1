#pragma once
// The chat window's definition ("ChatWindow.window"): how long a line stays
// fully visible and then fades, the entry's height, where the line list
// starts below the window's top, and three areas: floating on screens less
// than 769 pixels high, floating on taller ones, and embedded while a
// full-screen window is open. Read only.

#include "Engine/Math/Point.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class ChatWindowDef final : public WindowDef
    {
    public:
        // One area: its top below the HUD's top, and its size, centred across the HUD.
        class AreasDef final : public WindowDef
        {
        public:
            void Read(Archive& archive) override;

            int offsetFromTop = 0;
            Point size;
        };

        void Read(Archive& archive) override;

        float messageVisibleTime = 0.0f;
        float messageFadeTime = 0.0f;
        int textEntryHeight = 0;
        int textListTopOffset = 0;
        AreasDef lowResFloatingAreasDef;
        AreasDef highResFloatingAreasDef;
        AreasDef embeddedAreasDef;
    };
}
