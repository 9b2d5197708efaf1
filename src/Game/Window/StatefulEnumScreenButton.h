#pragma once
// A button that cycles through the values of an enumeration (the scope T
// made by KVAR_NAMED_ENUM): a primary press (enter, cursor button 0, the
// gamepad's accept) steps forward, cursor button 1 (and any other source)
// steps back, wrapping at both ends. Each value has its own icon and text,
// read after the button's own keys from one sub-object per value, labelled
// with the value's name, in value order. The owner is told once at
// construction and after every press, and reads the value from the button.
//
// The buttons of the game's option enumerations have fixed window names
// (StatefulEnumScreenButtonName); any button may be given its own.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Game/Core/BuildSpeed.h"
#include "Game/Core/CultureSpeed.h"
#include "Game/Core/DiplomaticPointsSpeed.h"
#include "Game/Core/FleetSupplyScalar.h"
#include "Game/Core/IncomeSpeed.h"
#include "Game/Core/NumberOfVictors.h"
#include "Game/Core/ResearchSpeed.h"
#include "Game/Core/ShipPhysicsSpeed.h"
#include "Game/Entity/Support/QuestType.h"
#include "Game/Galaxy/GalaxyScenarioFileLocation.h"
#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/StatefulScreenButtonCallback.h"
#include "Game/Window/StatefulScreenButtonStateDef.h"
#include "Game/Window/Screens/OrvixFriendsOnlyState.h"

namespace Kvar
{
    // The fixed window name of the button of T; none for an enumeration
    // whose owners name their buttons themselves (QuestType).
    template <class T>
    struct StatefulEnumScreenButtonName;

#define KVAR_STATEFUL_ENUM_BUTTON_NAME(T, NAME)                   \
    template <>                                                    \
    struct StatefulEnumScreenButtonName<T>                         \
    {                                                              \
        static constexpr const char16_t* VALUE = NAME;             \
    };
    KVAR_STATEFUL_ENUM_BUTTON_NAME(BuildSpeed, u"buildSpeedButton")
    KVAR_STATEFUL_ENUM_BUTTON_NAME(CultureSpeed, u"cultureSpeedButton")
    KVAR_STATEFUL_ENUM_BUTTON_NAME(ResearchSpeed, u"researchSpeedButton")
    KVAR_STATEFUL_ENUM_BUTTON_NAME(IncomeSpeed, u"incomeSpeedButton")
    KVAR_STATEFUL_ENUM_BUTTON_NAME(ShipPhysicsSpeed, u"shipPhysicsSpeedButton")
    KVAR_STATEFUL_ENUM_BUTTON_NAME(DiplomaticPointsSpeed, u"diplomaticPointsSpeedButton")
    KVAR_STATEFUL_ENUM_BUTTON_NAME(FleetSupplyScalar, u"fleetSupplyScalarButton")
    KVAR_STATEFUL_ENUM_BUTTON_NAME(NumberOfVictors, u"numberOfVictorsButton")
    KVAR_STATEFUL_ENUM_BUTTON_NAME(GalaxyScenarioFileLocation, u"ScenarioFileLocationButton")
    KVAR_STATEFUL_ENUM_BUTTON_NAME(OrvixFriendsOnlyState, u"OrvixFriendsOnlyButton")
#undef KVAR_STATEFUL_ENUM_BUTTON_NAME

    template <class T>
    class StatefulEnumScreenButton : public ScreenButton, public ScreenButtonCallback
    {
    public:
        static constexpr int N = T::EnumSize;

        // Only for an enumeration with a fixed window name (a template, so
        // that the instance of an enumeration without one never makes it).
        template <class U = T>
        explicit StatefulEnumScreenButton(StatefulScreenButtonCallback* ownerCallback)
            : StatefulEnumScreenButton(StatefulEnumScreenButtonName<U>::VALUE, ownerCallback)
        {
        }

        StatefulEnumScreenButton(const char16_t* windowName, StatefulScreenButtonCallback* ownerCallback)
            : ScreenButton(windowName, nullptr), owner(ownerCallback)
        {
            ScreenButton::callback = this;
            if (owner != nullptr)
            {
                owner->OnStateChanged(this);
            }
        }

        ~StatefulEnumScreenButton() override = default;

        void Read(Archive& archive) override
        {
            ScreenButton::Read(archive);
            for (int i = 0; i < N; ++i)
            {
                archive.ReadObject(T::NAMES[i], states[i]);
            }
        }

        const char16_t* GetText() override { return GetState().GetText(); }
        Brush* GetIconBrush() override { return GetState().icon.GetBrush(); }

        void OnButtonPressed(ScreenButton* screenButton, int source) override
        {
            VerifyText(screenButton == this, u"screenButton == this");
            const int step = Button::IsPrimaryPress(source) ? 1 : -1;
            // A value set out of range by its owner comes back in range here.
            value = static_cast<typename T::Enum>(((static_cast<int>(value) + step) % N + N) % N);
            if (owner != nullptr)
            {
                owner->OnStateChanged(this);
            }
        }
        using ScreenButton::OnButtonPressed;

        // The state of the value; the first for a value out of range.
        StatefulScreenButtonStateDef& GetState()
        {
            const int index = static_cast<int>(value);
            return states[index >= 0 && index < N ? index : 0];
        }

        StatefulScreenButtonCallback* owner;
        FixedArray<StatefulScreenButtonStateDef, N> states;
        typename T::Enum value = static_cast<typename T::Enum>(0);
    };

    extern template class StatefulEnumScreenButton<BuildSpeed>;
    extern template class StatefulEnumScreenButton<CultureSpeed>;
    extern template class StatefulEnumScreenButton<ResearchSpeed>;
    extern template class StatefulEnumScreenButton<IncomeSpeed>;
    extern template class StatefulEnumScreenButton<ShipPhysicsSpeed>;
    extern template class StatefulEnumScreenButton<DiplomaticPointsSpeed>;
    extern template class StatefulEnumScreenButton<FleetSupplyScalar>;
    extern template class StatefulEnumScreenButton<NumberOfVictors>;
    extern template class StatefulEnumScreenButton<GalaxyScenarioFileLocation>;
    extern template class StatefulEnumScreenButton<OrvixFriendsOnlyState>;
    extern template class StatefulEnumScreenButton<QuestType>;
}
