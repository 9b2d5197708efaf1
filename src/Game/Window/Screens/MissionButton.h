#pragma once
// One button of the mission composer: it shows one property of the quest
// being composed and changes it. Validate moves the button's value to a
// valid one (writing it into the quest and asking the composer for another
// pass when it changed something), Apply writes the value into the quest,
// Reset goes back to the default. The button is placed by its definition's
// "area" from the composer's corner and looks as its "buttonInternals" say.
// Resting the cursor on a button of kind 2 to 7 shows its description in
// the mission card. Cancel (kind 0) and submit (kind 1) are the plain
// buttons whose Apply is their action.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenButtonInternals.h"

namespace Kvar
{
    class IPlayer;
    class OfferMissionWindowInterface;
    class QuestInfo;
    class ValidateMissionCallback;

    class MissionButton : public ScreenButton, public ScreenButtonCallback
    {
    public:
        enum Kind
        {
            Cancel = 0,
            Submit = 1,
            MissionType = 2,
            TargetPlayer = 3,
            Reward = 4,
            Price = 5,
            KillAmount = 6,
            TimeLimit = 7,
            Planet = 8,
            Level = 9,
        };

        // "area" and "buttonInternals".
        class Def : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            ScreenButtonInternals buttonInternals{false};
        };

        // The same with "buttonIcon" and "buttonTextId" (cancel, submit, level).
        class IconAndTextDef final : public Def
        {
        public:
            void Read(Archive& archive) override;

            BrushRef buttonIcon;
            FixedString<257> buttonTextId;
        };

        MissionButton(const char16_t* windowName, Def& def, OfferMissionWindowInterface& part, int kind,
                      ValidateMissionCallback& composer);

        virtual void Validate() {}
        // Cancel closes the composer, submit sends the quest; other kinds write their value.
        virtual void Apply();
        virtual void Reset() {}

        int GetKind() const { return m_Kind; }

        void OnParentAreaChanged() override;
        bool OnCursorOver(const Point& position) override;
        // The button, then its outline while "Show Window Areas" is on.
        void Paint(const Point& cursorPosition) override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        using ScreenButton::OnButtonPressed;

    protected:
        // A press forward (the primary button) or backward.
        virtual void OnPress(bool forward);
        QuestInfo& Quest();
        const QuestInfo& Quest() const;
        // The local player; NULL without one.
        static IPlayer* Local();

        Def& m_Def;
        OfferMissionWindowInterface& m_Part;
        int m_Kind;
        ValidateMissionCallback& m_Composer;
    };
}
