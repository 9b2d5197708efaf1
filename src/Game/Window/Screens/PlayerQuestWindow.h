#pragma once
// The panel of another player's page that shows the quest (mission) that
// player has offered the local player: title, target, planet, status,
// rewards, penalty and time left, and one button that refuses it. Having no
// quest is a valid state: the panel then shows its backdrop alone. The
// refusal is a RespondToMissionCommand with response 0 in which the local
// player answers (the command's sender) the page's player, the quest's
// sender; the command layer checks the sender, and the quest ends on every
// machine when it runs. A quest can be refused only during the first
// "questTimeoutRatio" part of its time.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenButtonInternals.h"
#include "Game/Window/Screens/PlayerTradeResourceButton.h"

namespace Kvar
{
    class Color;
    class Entity;
    class IQuest;
    class PlayerScreenInfoCard;

    class PlayerQuestWindow final : public Window
    {
    public:
        class LabelDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            FixedString<257> text;
            int font = -1;
        };

        class TextValueDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            int font = -1;
        };

        class TextAndIconValueDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            unsigned int textOffsetFromLeft = 0;
            int font = -1;
        };

        class TimeDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            BrushRef backdrop;
            BrushRef overlay;
            int font = -1;
        };

        class RejectMissionButtonDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            ScreenButtonInternals buttonInternals;
            BrushRef buttonIcon;
            FixedString<257> buttonTextId;
        };

        class Def final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            BrushRef backdrop;
            LabelDef titleLabelDef, statusLabelDef, targetLabelDef, rewardLabelDef, penaltyLabelDef, planetLabelDef;
            TextAndIconValueDef targetDef, planetDef, happinessRewardDef, happinessPenaltyDef, creditRewardDef,
                metalRewardDef, crystalRewardDef, status1Def, status2Def, status3Def;
            BrushRef happinessRewardIcon, happinessPenaltyIcon, creditRewardIcon, metalRewardIcon, crystalRewardIcon;
            TextValueDef titleDef;
            TimeDef timeDef;
            RejectMissionButtonDef rejectMissionButtonDef;
        };

        class RejectMissionButton final : public ScreenButton, public ScreenButtonCallback
        {
        public:
            RejectMissionButton(PlayerQuestWindow& panel, RejectMissionButtonDef& def);

            using ScreenButton::OnButtonPressed;

            const char16_t* GetText() override;
            Brush* GetIconBrush() override { return m_Def.buttonIcon.GetBrush(); }
            bool IsWindowEnabled(const Window* window) const override;
            void OnButtonPressed(ScreenButton* screenButton, int source) override;
            bool OnCursorOver(const Point& position) override;

        private:
            PlayerQuestWindow& m_Panel;
            RejectMissionButtonDef& m_Def;
        };

        // The card is the page's.
        PlayerQuestWindow(Def& def, const PlayerTradeResourceButton::Page& page, PlayerScreenInfoCard& card);
        ~PlayerQuestWindow() override;

        // The quest the page's player has sent the local player (ended or
        // not); NULL when there is none.
        Entity* GetShownQuest() const;
        // Whether the quest may still be refused: remaining / duration above
        // 1 - questTimeoutRatio (the page player's diplomacy tuning); a quest
        // without a duration cannot be weighed and is not refusable.
        static bool IsRejectAllowed(const IQuest& quest, float questTimeoutRatio);

        void OnParentAreaChanged() override;
        bool OnCursorOver(const Point& position) override;
        void Paint(const Point& cursorPosition) override;

        RejectMissionButton rejectButton;

    private:
        void PaintLabel(const LabelDef& label, const Color& colour);
        void PaintValue(const TextAndIconValueDef& line, const char16_t* text, const Color& textColour, Brush* icon,
                        const Color& iconColour);
        void PaintQuest(const IQuest& quest);
        Rectangle Placed(const Rectangle& relative) const;

        Def& m_Def;
        const PlayerTradeResourceButton::Page& m_Page;
        PlayerScreenInfoCard& m_Card;
    };
}
