#pragma once
// The pirate page's target panel: while the raids have a current target,
// that player's picture, the bounty on it (the local player's pending
// raises included) beside the credits icon, its emblem and name in its
// display colour, and the "wanted" text; without a target only the
// backdrop and the overlay.
//
// Definition: "area", "wantedTextArea", "bountyAmountAreas",
// "playerNameAndIconAreas", "playerPortraitArea", "backdrop", "overlay",
// "wantedTextString", "bountyAmountFont", "wantedTextFont",
// "playerNameFont". Writing it is refused.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Window/IconAndTextAreas.h"

namespace Kvar
{
    class PirateTargetWindow final : public Window
    {
    public:
        class Def final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            Rectangle wantedTextArea;
            IconAndTextAreas bountyAmountAreas;
            IconAndTextAreas playerNameAndIconAreas;
            Rectangle playerPortraitArea;
            BrushRef backdrop;
            BrushRef overlay;
            FixedString<257> wantedTextString;
            int bountyAmountFont = -1;
            int wantedTextFont = -1;
            int playerNameFont = -1;
        };

        explicit PirateTargetWindow(Def& def);

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

    private:
        Def& m_Def;
    };
}
