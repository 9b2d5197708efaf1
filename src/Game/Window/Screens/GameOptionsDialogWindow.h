#pragma once
// The modal dialog in which a game's options are chosen: twelve stateful
// buttons over GameOptions, coupled so that the options stay consistent:
// locked teams mean the victors are Locked and there is no diplomatic
// victory; unlocked teams never show Locked victors (stepping past Nine
// gives One, back from One gives Nine). The coupling acts only once the
// dialog has been opened: the buttons report their starting values while
// the dialog is built.
//
// With remembered options (the galaxy setup of a new game) opening loads the
// "LastSelected..." settings, a value outside its enumeration (an edited
// settings file) taking its default first, and accepting writes all twelve
// and saves the settings file; cancelling changes nothing.

#include "Engine/String/FixedString.h"
#include "Game/Core/GameOptions.h"
#include "Game/Window/DialogWindow.h"
#include "Game/Window/StatefulBoolScreenButton.h"
#include "Game/Window/StatefulEnumScreenButton.h"
#include "Game/Window/StatefulScreenButtonCallback.h"

namespace Kvar
{
    class GameOptionsDialogWindowCallback;

    class GameOptionsDialogWindow : public DialogWindow, public StatefulScreenButtonCallback
    {
    public:
        static constexpr int OPTION_BUTTON_COUNT = 12;

        explicit GameOptionsDialogWindow(GameOptionsDialogWindowCallback* owner);
        ~GameOptionsDialogWindow() override;

        void Read(Archive& archive) override;

        GameOptions GetGameOptions() const;
        // Each button takes its field, in the record's field order, and the
        // coupling runs after each (once the dialog has been opened).
        void SetGameOptions(const GameOptions& options);
        // The "LastSelected..." settings into the buttons (remembered options only).
        void LoadRememberedOptions();

        const char16_t* GetTitleText() override;
        bool GetIsAcceptButtonEnabled() override { return true; }
        bool OnAccept() override;
        void OnDialogOpened() override;
        bool IsWindowEnabled(const Window* window) const override;
        void OnParentAreaChanged() override;
        void OnStateChanged(ScreenButton* button) override;

        GameOptionsDialogWindowCallback* callback;
        FixedString<256> titleStringId;
        StatefulBoolScreenButton areTeamsLockedButton;
        StatefulBoolScreenButton arePiratesActiveButton;
        StatefulBoolScreenButton useQuickStartButton;
        StatefulEnumScreenButton<BuildSpeed> buildSpeedButton;
        StatefulEnumScreenButton<CultureSpeed> cultureSpeedButton;
        StatefulEnumScreenButton<ResearchSpeed> researchSpeedButton;
        StatefulEnumScreenButton<IncomeSpeed> incomeSpeedButton;
        StatefulEnumScreenButton<ShipPhysicsSpeed> shipPhysicsSpeedButton;
        StatefulEnumScreenButton<FleetSupplyScalar> fleetSupplyScalarButton;
        StatefulBoolScreenButton diplomaticVictoryEnabledButton;
        StatefulEnumScreenButton<NumberOfVictors> numberOfVictorsButton;
        StatefulEnumScreenButton<DiplomaticPointsSpeed> diplomaticPointsSpeedButton;

    private:
        // In the order they are made, added and remembered.
        ScreenButton* OptionButton(int i);
        bool IsOptionButton(const Window* window) const;
        void SaveRememberedOptions();

        NumberOfVictors::Enum m_PreviousNumberOfVictors = NumberOfVictors::One;
        bool m_IsCoupling = false;
    };
}
