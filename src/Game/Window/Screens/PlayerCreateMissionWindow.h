#pragma once
// The mission composer: the window in which the local player composes a
// quest for the receiver of its mission-offer part and sends it. Its buttons
// each show one property of the quest and change it; after every change the
// composer validates the whole quest again. A validation asked for while one
// runs only asks for one more pass of the running loop (never a nested
// one); the loop ends when a pass changes nothing, when the composer closed
// (no quest type is allowed), or, if buttons keep changing each other, after
// MAX_VALIDATION_PASSES with a report.
//
// For a pirate quest the reward metal, reward crystal, time limit and level
// buttons exist but are never shown; the text over the buttons names the
// pirate fleet strength the reward credits buy.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Window/Screens/ChangeMissionLevelButtonWindow.h"
#include "Game/Window/Screens/MissionStateButtonWindow.h"
#include "Game/Window/Screens/PlanetTargetButtonWindow.h"
#include "Game/Window/Screens/PlayerCreateMissionButtonWindow.h"
#include "Game/Window/Screens/PlayerTargetButtonWindow.h"
#include "Game/Window/Screens/QuantityButtonWindow.h"
#include "Game/Window/Screens/ValidateMissionCallback.h"

namespace Kvar
{
    class OfferMissionWindowInterface;

    class PlayerCreateMissionWindowDef final : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        Rectangle area;
        BrushRef buttonsBackdrop;
        Rectangle buttonsArea;
        int labelFont = -1;
        int strengthFont = -1;
        Rectangle typeLabelArea;
        Rectangle targetLabelArea;
        Rectangle durationLabelArea;
        Rectangle amountLabelArea;
        Rectangle rewardLabelArea;
        Rectangle pirateFleetTextArea;
        Rectangle starLabelArea;
        Rectangle planetTypeLabelArea;
        Rectangle planetNameLabelArea;
        MissionButton::IconAndTextDef cancelOfferMissionDef;
        MissionButton::IconAndTextDef submitOfferMissionDef;
        MissionStateButtonWindow<QuestType>::Def changeMissionTypeDef;
        MissionButton::Def playerTargetDef;
        QuantityButtonWindow::SharedDef quantityButtonSharedDef;
        // In parameter order, TimeLimit to KillCivilianStructures.
        MissionButton::Def quantityDefs[QuantityButtonWindow::ParameterCount];
        MissionButton::Def planetStarDef;
        MissionButton::Def planetTypeDef;
        MissionButton::Def planetNameDef;
        MissionButton::IconAndTextDef changeLevelDef;
    };

    class PlayerCreateMissionWindow final : public Window, public ValidateMissionCallback
    {
    public:
        static constexpr int MAX_VALIDATION_PASSES = 32;

        PlayerCreateMissionWindow(PlayerCreateMissionWindowDef& def, OfferMissionWindowInterface& part);
        ~PlayerCreateMissionWindow() override;

        void ValidateMission() override;
        void RefreshFromQuest() override;

        PlayerCreateMissionWindowDef& GetDef() { return m_Def; }
        // The passes the last validation ran.
        int GetLastPassCount() const { return m_LastPassCount; }

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

        // The buttons' visibility for the quest's type (and pirate flag).
        void UpdateButtonVisibility();

        QuantityButtonWindow& Quantity(int parameter) { return *m_Quantities[parameter]; }

        PlayerCreateMissionButtonWindow cancelButton;
        PlayerCreateMissionButtonWindow submitButton;
        MissionStateButtonWindow<QuestType> missionTypeButton;
        PlayerTargetButtonWindow targetButton;
        QuantityButtonWindow timeLimitButton;
        QuantityButtonWindow priceCreditsButton;
        QuantityButtonWindow priceMetalButton;
        QuantityButtonWindow priceCrystalButton;
        QuantityButtonWindow rewardCreditsButton;
        QuantityButtonWindow rewardMetalButton;
        QuantityButtonWindow rewardCrystalButton;
        QuantityButtonWindow killShipsButton;
        QuantityButtonWindow killCapitalShipsButton;
        QuantityButtonWindow killTacticalStructuresButton;
        QuantityButtonWindow killCivilianStructuresButton;
        PlanetTargetButtonWindow planetStarButton;
        PlanetTargetButtonWindow planetTypeButton;
        PlanetTargetButtonWindow planetNameButton;
        ChangeMissionLevelButtonWindow levelButton;

    private:
        // Every button but cancel and submit, in the order they are reset.
        MissionButton* m_Resettable[17];
        QuantityButtonWindow* m_Quantities[QuantityButtonWindow::ParameterCount];
        PlayerCreateMissionWindowDef& m_Def;
        OfferMissionWindowInterface& m_Part;
        bool m_IsValidating = false;
        bool m_ValidateAgain = false;
        int m_LastPassCount = 0;
    };
}
