#pragma once
// The achievements of the user of this machine: one row per achievement
// (in "positive" when completed, else "subValue"), the share completed, and
// for the selected row its name, its state, its icon (its own once
// completed) and its description. It reads the achievements and changes
// nothing. The list is rebuilt by its owner (each time the tab is shown);
// the selection is kept by row, and nothing is selected at first.
//
// Definition keys, in order: "achievementsList", "percCompleteLabel",
// "percCompleteValue", "selectedName", "selectedIsCompletedLabel",
// "selectedIsCompletedValue", "selectedDesc" ("area", "font"),
// "selectedIsCompletedLabelString", "isCompletedString",
// "isNotCompletedString", "iconBackdrop", "notCompletedIcon", "iconArea",
// "iconBackdropArea". Read only (Write reports "false").

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Window/FixedTextScreenLabel.h"
#include "Game/Window/ScreenLabel.h"
#include "Game/Window/ScreenLabelCallback.h"
#include "Game/Window/ScreenTextList.h"

namespace Kvar
{
    class Achievements;

    class AchievementsWindow : public Window, public Archivable, public ScreenLabelCallback
    {
    public:
        struct DescDef : public Archivable
        {
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            int font = -1;
        };

        // Its icons are resolved through the definitions, hence not const.
        explicit AchievementsWindow(Achievements& achievements);
        ~AchievementsWindow() override;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        void Rebuild();
        // -1 when no row is selected.
        int GetSelected() const { return achievementsList.GetFirstSelected(); }

        const char16_t* GetLabelText(ScreenLabel* label) override;
        Color GetLabelTextColor(ScreenLabel* label) override;
        void Paint(const Point& cursorPosition) override;

        ScreenTextList achievementsList{u"AchievementsList"};
        FixedTextScreenLabel percCompleteLabel{u"percCompleteLabel"};
        ScreenLabel percCompleteValue{u"percCompleteValue", this};
        ScreenLabel selectedName{u"selectedName", this};
        ScreenLabel selectedIsCompletedLabel{u"selectedIsCompletedLabel", this};
        ScreenLabel selectedIsCompletedValue{u"selectedIsCompletedValue", this};
        DescDef selectedDesc;
        FixedString<256> selectedIsCompletedLabelString;
        FixedString<256> isCompletedString;
        FixedString<256> isNotCompletedString;
        BrushRef iconBackdrop;
        BrushRef notCompletedIcon;
        Rectangle iconArea;
        Rectangle iconBackdropArea;

    private:
        Rectangle Map(const Rectangle& relative) const;

        Achievements& m_Achievements;
        FixedString<32> m_PercentText;
    };
}
