/*
 * Shows the game options as a set of buttons, whose values are the only copy of the options this
 * code works on. SetGameOptions and LoadRememberedOptions write them, GetGameOptions reads them,
 * and OnAccept informs the callback and may store them in the settings. OnStateChanged ties the
 * locked teams, number of victors and diplomatic victory options together, but only once
 * m_IsCoupling is set by the first opening. Assigning a button's value notifies nobody, so code
 * that sets one calls OnStateChanged itself.
 */
#include "Game/Window/Screens/GameOptionsDialogWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Engine/String/StringSystem.h"
#include "Game/Window/Screens/GameOptionsDialogWindowCallback.h"

namespace Kvar
{
    namespace
    {
        // A remembered enumeration value, its default when the settings file
        // holds one outside the enumeration.
        template <class T>
        typename T::Enum RememberedValue(int settingIndex, typename T::Enum fallback)
        {
            // The number is tested before the cast, so no value outside the enumeration is ever
            // formed. EnumSize itself is already out of range: with a size of 4, 3 is kept and 4
            // gives the fallback.
            const int value = g_Settings.GetInt(settingIndex);
            return value >= 0 && value < T::EnumSize ? static_cast<typename T::Enum>(value) : fallback;
        }
    }

    // The callback may be null; the methods that use it check for that. It is not owned and has to
    // stay valid as long as the dialog can call it.
    GameOptionsDialogWindow::GameOptionsDialogWindow(GameOptionsDialogWindowCallback* owner)
        : DialogWindow(u"GameOptionsDialogWindow", BothButtons), callback(owner),
          areTeamsLockedButton(u"areTeamsLockedButton", nullptr),
          arePiratesActiveButton(u"arePiratesActiveButton", nullptr),
          useQuickStartButton(u"useQuickStartButton", nullptr), buildSpeedButton(nullptr),
          cultureSpeedButton(nullptr), researchSpeedButton(nullptr), incomeSpeedButton(nullptr),
          shipPhysicsSpeedButton(nullptr), fleetSupplyScalarButton(nullptr),
          diplomaticVictoryEnabledButton(u"diplomaticVictoryEnabledButton", nullptr), numberOfVictorsButton(nullptr),
          diplomaticPointsSpeedButton(nullptr)
    {
        // The owner is set only now: a button tells its owner of its state
        // as it is made, before this dialog is whole.
        areTeamsLockedButton.owner = this;
        arePiratesActiveButton.owner = this;
        useQuickStartButton.owner = this;
        buildSpeedButton.owner = this;
        cultureSpeedButton.owner = this;
        researchSpeedButton.owner = this;
        incomeSpeedButton.owner = this;
        shipPhysicsSpeedButton.owner = this;
        fleetSupplyScalarButton.owner = this;
        diplomaticVictoryEnabledButton.owner = this;
        numberOfVictorsButton.owner = this;
        diplomaticPointsSpeedButton.owner = this;
        // The game's defaults until the options are set or remembered ones loaded.
        SetGameOptions(GameOptions());
        for (int i = 0; i < OPTION_BUTTON_COUNT; ++i)
        {
            ScreenButton* button = OptionButton(i);
            button->consumesCursorButtons = false;
            // These buttons are placed by this dialog's OnParentAreaChanged.
            button->usesDefinitionArea = false;
            AddChild(button);
        }
    }

    // The buttons are members that die right after this body, so they are removed as children
    // first, last added first.
    GameOptionsDialogWindow::~GameOptionsDialogWindow()
    {
        for (int i = OPTION_BUTTON_COUNT - 1; i >= 0; --i)
        {
            RemoveChild(OptionButton(i));
        }
    }

    // This table is the one list of option buttons for adding, removing, placing and recognising
    // them. The index is not checked and must lie from 0 to OPTION_BUTTON_COUNT - 1. A new option
    // needs an entry here and a matching count, since a place left without an entry would hold
    // null, and it also needs its line in the methods that read, get, set, load and save the
    // options.
    ScreenButton* GameOptionsDialogWindow::OptionButton(int i)
    {
        ScreenButton* const buttons[OPTION_BUTTON_COUNT] = {
            &areTeamsLockedButton,    &arePiratesActiveButton,         &useQuickStartButton,
            &buildSpeedButton,        &cultureSpeedButton,             &researchSpeedButton,
            &incomeSpeedButton,       &shipPhysicsSpeedButton,         &fleetSupplyScalarButton,
            &diplomaticVictoryEnabledButton, &numberOfVictorsButton, &diplomaticPointsSpeedButton,
        };
        return buttons[i];
    }

    bool GameOptionsDialogWindow::IsOptionButton(const Window* window) const
    {
        for (int i = 0; i < OPTION_BUTTON_COUNT; ++i)
        {
            // The cast is needed because OptionButton is not const; the pointer is only compared,
            // and nothing is changed through it.
            if (window == const_cast<GameOptionsDialogWindow*>(this)->OptionButton(i))
            {
                return true;
            }
        }
        return false;
    }

    void GameOptionsDialogWindow::Read(Archive& archive)
    {
        DialogWindow::Read(archive);
        ArchiveReader io{archive};
        io.String(u"titleStringId", titleStringId);
        io.Object(u"areTeamsLockedButton", areTeamsLockedButton);
        io.Object(u"arePiratesActiveButton", arePiratesActiveButton);
        io.Object(u"useQuickStartButton", useQuickStartButton);
        io.Object(u"diplomaticVictoryEnabledButton", diplomaticVictoryEnabledButton);
        io.Object(u"buildSpeedButton", buildSpeedButton);
        io.Object(u"cultureSpeedButton", cultureSpeedButton);
        io.Object(u"researchSpeedButton", researchSpeedButton);
        io.Object(u"incomeSpeedButton", incomeSpeedButton);
        io.Object(u"shipPhysicsSpeedButton", shipPhysicsSpeedButton);
        io.Object(u"fleetSupplyScalarButton", fleetSupplyScalarButton);
        io.Object(u"numberOfVictorsButton", numberOfVictorsButton);
        io.Object(u"diplomaticPointsSpeedButton", diplomaticPointsSpeedButton);
    }

    // The values are those the buttons hold at the moment of the call, whether or not the dialog
    // has been accepted.
    GameOptions GameOptionsDialogWindow::GetGameOptions() const
    {
        GameOptions options;
        options.arePiratesActive = arePiratesActiveButton.value;
        options.areTeamsLocked = areTeamsLockedButton.value;
        options.buildSpeed = buildSpeedButton.value;
        options.cultureSpeed = cultureSpeedButton.value;
        options.researchSpeed = researchSpeedButton.value;
        options.incomeSpeed = incomeSpeedButton.value;
        options.shipPhysicsSpeed = shipPhysicsSpeedButton.value;
        options.fleetSupplyScalar = fleetSupplyScalarButton.value;
        options.useQuickStart = useQuickStartButton.value;
        options.diplomaticVictoryEnabled = diplomaticVictoryEnabledButton.value;
        options.numberOfVictors = numberOfVictorsButton.value;
        options.diplomaticPointsSpeed = diplomaticPointsSpeedButton.value;
        return options;
    }

    // The order matters once the coupling is on. The teams step overwrites the number of victors,
    // and with locked teams also the diplomatic victory, so both are assigned after it. With
    // unlocked teams and Nine victors, the teams step sets One and the later step brings back
    // Nine; in the reverse order One would remain. With locked teams, the later steps are turned
    // back to Locked and false, whatever the options say.
    void GameOptionsDialogWindow::SetGameOptions(const GameOptions& options)
    {
        arePiratesActiveButton.value = options.arePiratesActive;
        OnStateChanged(&arePiratesActiveButton);
        areTeamsLockedButton.value = options.areTeamsLocked;
        OnStateChanged(&areTeamsLockedButton);
        buildSpeedButton.value = options.buildSpeed;
        OnStateChanged(&buildSpeedButton);
        cultureSpeedButton.value = options.cultureSpeed;
        OnStateChanged(&cultureSpeedButton);
        researchSpeedButton.value = options.researchSpeed;
        OnStateChanged(&researchSpeedButton);
        incomeSpeedButton.value = options.incomeSpeed;
        OnStateChanged(&incomeSpeedButton);
        shipPhysicsSpeedButton.value = options.shipPhysicsSpeed;
        OnStateChanged(&shipPhysicsSpeedButton);
        fleetSupplyScalarButton.value = options.fleetSupplyScalar;
        OnStateChanged(&fleetSupplyScalarButton);
        useQuickStartButton.value = options.useQuickStart;
        OnStateChanged(&useQuickStartButton);
        diplomaticVictoryEnabledButton.value = options.diplomaticVictoryEnabled;
        OnStateChanged(&diplomaticVictoryEnabledButton);
        numberOfVictorsButton.value = options.numberOfVictors;
        OnStateChanged(&numberOfVictorsButton);
        diplomaticPointsSpeedButton.value = options.diplomaticPointsSpeed;
        OnStateChanged(&diplomaticPointsSpeedButton);
    }

    void GameOptionsDialogWindow::LoadRememberedOptions()
    {
        // An owner that doesn't use remembered options keeps the values last set on the buttons.
        if (callback == nullptr || !callback->UsesRememberedOptions())
        {
            return;
        }
        using I = Settings::Index;
        // The teams come before the victors and the diplomatic victory for the same reason as in
        // SetGameOptions: their handler would overwrite values already loaded.
        areTeamsLockedButton.value = g_Settings.GetBool(I::LastSelectedAreTeamsLocked);
        OnStateChanged(&areTeamsLockedButton);
        arePiratesActiveButton.value = g_Settings.GetBool(I::LastSelectedArePiratesActive);
        OnStateChanged(&arePiratesActiveButton);
        useQuickStartButton.value = g_Settings.GetBool(I::LastSelectedUseQuickStart);
        OnStateChanged(&useQuickStartButton);
        buildSpeedButton.value = RememberedValue<BuildSpeed>(I::LastSelectedBuildSpeed, BuildSpeed::Normal);
        OnStateChanged(&buildSpeedButton);
        cultureSpeedButton.value = RememberedValue<CultureSpeed>(I::LastSelectedCultureSpeed, CultureSpeed::Normal);
        OnStateChanged(&cultureSpeedButton);
        researchSpeedButton.value =
            RememberedValue<ResearchSpeed>(I::LastSelectedResearchSpeed, ResearchSpeed::Normal);
        OnStateChanged(&researchSpeedButton);
        incomeSpeedButton.value = RememberedValue<IncomeSpeed>(I::LastSelectedIncomeSpeed, IncomeSpeed::Normal);
        OnStateChanged(&incomeSpeedButton);
        shipPhysicsSpeedButton.value =
            RememberedValue<ShipPhysicsSpeed>(I::LastSelectedShipPhysicsSpeed, ShipPhysicsSpeed::Normal);
        OnStateChanged(&shipPhysicsSpeedButton);
        fleetSupplyScalarButton.value =
            RememberedValue<FleetSupplyScalar>(I::LastSelectedFleetSupply, FleetSupplyScalar::Normal);
        OnStateChanged(&fleetSupplyScalarButton);
        diplomaticVictoryEnabledButton.value = g_Settings.GetBool(I::LastSelectedDiplomaticVictoryEnabled);
        OnStateChanged(&diplomaticVictoryEnabledButton);
        // The fallback is One rather than Normal, as this enumeration counts victors and has no
        // middle speed.
        numberOfVictorsButton.value =
            RememberedValue<NumberOfVictors>(I::LastSelectedNumberOfVictors, NumberOfVictors::One);
        OnStateChanged(&numberOfVictorsButton);
        diplomaticPointsSpeedButton.value = RememberedValue<DiplomaticPointsSpeed>(
            I::LastSelectedDiplomaticPointsSpeed, DiplomaticPointsSpeed::Normal);
        OnStateChanged(&diplomaticPointsSpeedButton);
    }

    // Writes the same settings that LoadRememberedOptions reads, so the two must change together.
    // Enumerations are stored as their numbers; reordering one would give settings already saved
    // another meaning. The file is saved once, after all values are set.
    void GameOptionsDialogWindow::SaveRememberedOptions()
    {
        using I = Settings::Index;
        g_Settings.SetBool(I::LastSelectedAreTeamsLocked, areTeamsLockedButton.value);
        g_Settings.SetBool(I::LastSelectedArePiratesActive, arePiratesActiveButton.value);
        g_Settings.SetBool(I::LastSelectedUseQuickStart, useQuickStartButton.value);
        g_Settings.SetInt(I::LastSelectedBuildSpeed, buildSpeedButton.value);
        g_Settings.SetInt(I::LastSelectedCultureSpeed, cultureSpeedButton.value);
        g_Settings.SetInt(I::LastSelectedResearchSpeed, researchSpeedButton.value);
        g_Settings.SetInt(I::LastSelectedIncomeSpeed, incomeSpeedButton.value);
        g_Settings.SetInt(I::LastSelectedShipPhysicsSpeed, shipPhysicsSpeedButton.value);
        g_Settings.SetInt(I::LastSelectedFleetSupply, fleetSupplyScalarButton.value);
        g_Settings.SetBool(I::LastSelectedDiplomaticVictoryEnabled, diplomaticVictoryEnabledButton.value);
        g_Settings.SetInt(I::LastSelectedNumberOfVictors, numberOfVictorsButton.value);
        g_Settings.SetInt(I::LastSelectedDiplomaticPointsSpeed, diplomaticPointsSpeedButton.value);
        g_Settings.Save();
    }

    const char16_t* GameOptionsDialogWindow::GetTitleText() { return g_StringSystem.GetString(titleStringId.Get()); }

    bool GameOptionsDialogWindow::OnAccept()
    {
        if (callback != nullptr)
        {
            // The callback is told first and can fetch the new values with GetGameOptions; at that
            // moment the settings still hold the earlier ones.
            callback->OnGameOptionsChanged();
            if (callback->UsesRememberedOptions())
            {
                // The same question guards loading, so an owner that doesn't use remembered
                // options neither reads nor changes them.
                SaveRememberedOptions();
            }
        }
        return true;
    }

    void GameOptionsDialogWindow::OnDialogOpened()
    {
        // For an owner with remembered options, each opening starts from the stored values and
        // drops changes that were never saved. At the first opening this load still runs
        // uncoupled, so the values arrive exactly as stored, apart from the range check.
        LoadRememberedOptions();
        if (!m_IsCoupling)
        {
            // The teams handler is left out on purpose: with unlocked teams it would reset the
            // victors to One. Stored Nine victors thus stay Nine when teams are unlocked, and
            // become Locked when teams are locked.
            m_IsCoupling = true;
            // What was set before the first opening is made consistent now,
            // keeping every value the teams rule allows.
            OnStateChanged(&numberOfVictorsButton);
            OnStateChanged(&diplomaticVictoryEnabledButton);
        }
    }

    bool GameOptionsDialogWindow::IsWindowEnabled(const Window* window) const
    {
        if (IsOptionButton(window))
        {
            // Read-only options lock just the option buttons; the dialog's other children follow
            // the base rule. Without a callback the options can be edited.
            return callback == nullptr || !callback->AreOptionsReadOnly();
        }
        return DialogWindow::IsWindowEnabled(window);
    }

    void GameOptionsDialogWindow::OnParentAreaChanged()
    {
        // The base goes first, so that the buttons are mapped after the dialog has handled its own
        // change.
        DialogWindow::OnParentAreaChanged();
        for (int i = 0; i < OPTION_BUTTON_COUNT; ++i)
        {
            ScreenButton* button = OptionButton(i);
            button->SetArea(MapRefArea(button->GetInternals().area));
        }
    }

    void GameOptionsDialogWindow::OnStateChanged(ScreenButton* button)
    {
        // Until the first opening a change is left as it is, which lets the constructor and early
        // loads set values in peace.
        if (!m_IsCoupling)
        {
            return;
        }
        // The teams option leads and the other two follow. This branch calls the handler again for
        // each value it sets, and those branches make no further calls, so the recursion ends
        // after one level.
        if (button == &areTeamsLockedButton)
        {
            if (areTeamsLockedButton.value)
            {
                numberOfVictorsButton.value = NumberOfVictors::Locked;
                OnStateChanged(&numberOfVictorsButton);
                diplomaticVictoryEnabledButton.value = false;
                OnStateChanged(&diplomaticVictoryEnabledButton);
            }
            else
            {
                // Locked is not a valid number once teams are unlocked, so the count starts again
                // at One. The diplomatic victory stays off until it is switched on again.
                numberOfVictorsButton.value = NumberOfVictors::One;
                OnStateChanged(&numberOfVictorsButton);
            }
        }
        else if (button == &numberOfVictorsButton)
        {
            // A reference, so the corrections below go straight into the button.
            NumberOfVictors::Enum& value = numberOfVictorsButton.value;
            if (areTeamsLockedButton.value)
            {
                value = NumberOfVictors::Locked;
            }
            else if (value == NumberOfVictors::Locked)
            {
                // Locked is skipped while teams are unlocked, and the previous value tells where
                // to go on: reaching Locked from Nine gives One, and reaching it from One gives
                // Nine. That way the button can pass it in both directions.
                value = m_PreviousNumberOfVictors == NumberOfVictors::Nine ? NumberOfVictors::One
                                                                           : NumberOfVictors::Nine;
            }
            // The corrected value is recorded, not the one the button arrived with, so the next
            // step is judged from what was really shown.
            m_PreviousNumberOfVictors = value;
        }
        else if (button == &diplomaticVictoryEnabledButton)
        {
            // Locked teams rule out the diplomatic victory, so an attempt to switch it on is
            // undone here; switching it off is always accepted.
            if (diplomaticVictoryEnabledButton.value && areTeamsLockedButton.value)
            {
                diplomaticVictoryEnabledButton.value = false;
            }
        }
    }
}
