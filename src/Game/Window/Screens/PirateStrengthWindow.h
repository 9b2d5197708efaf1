#pragma once
// The pirate page's strength panel: the level of the coming raid (0 to 4,
// from the summed strength shares against the raid definition's
// thresholds) as a picture and a text of its level definition, or the
// definition for dead pirates while the raid state is 0.
//
// Definition (a sub-object of the page's): "area", "textArea", "textFont",
// "backdrop", "overlay", "level-0" to "level-4", "levelDefWhenDead"; a
// level is "brush" and "text" (a string ID). Writing it is refused.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"

namespace Kvar
{
    class PirateRaidSystem;

    class PirateStrengthWindow final : public Window
    {
    public:
        static constexpr int LEVEL_COUNT = 5;

        class LevelDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            BrushRef brush;
            FixedString<257> text;
        };

        class Def final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            Rectangle textArea;
            int textFont = -1;
            BrushRef backdrop;
            BrushRef overlay;
            FixedArray<LevelDef, LEVEL_COUNT> levels;
            LevelDef levelDefWhenDead;
        };

        explicit PirateStrengthWindow(Def& def);

        // The level shown for the raids (NULL: no pirates).
        static LevelDef& GetShownLevel(Def& def, const PirateRaidSystem* raids);

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

    private:
        Def& m_Def;
    };
}
