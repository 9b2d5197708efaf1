#pragma once
// The composer's mission type button (kind 2): one state per quest type with
// its own icon and text. A press steps the type (backward for the secondary
// button), then the button moves on, in the direction of the last press, to
// the first type the local player may offer the receiver (and, for a
// player, whose first level the local player can afford); when no type is
// allowed the composer closes. A new type takes the kill count of its kill
// button (1 for bombing, 0 for gifts and envoys) and level 0.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/Support/QuestType.h"
#include "Game/Window/Screens/MissionButton.h"
#include "Game/Window/StatefulScreenButtonStateDef.h"

namespace Kvar
{
    class QuantityButtonWindow;

    template <class T>
    class MissionStateButtonWindow;

    template <>
    class MissionStateButtonWindow<QuestType> final : public MissionButton
    {
    public:
        class Def final : public MissionButton::Def
        {
        public:
            void Read(Archive& archive) override;

            FixedArray<StatefulScreenButtonStateDef, QuestType::EnumSize> states;
        };

        // killButtons: the kill ships, capital ships, tactical and civilian structures buttons.
        MissionStateButtonWindow(Def& def, OfferMissionWindowInterface& part, ValidateMissionCallback& composer,
                                 const QuantityButtonWindow* const (&killButtons)[4]);

        QuestType::Enum GetState() const { return m_State; }
        void SetState(int type);
        // The local player may offer a quest of the type to the receiver.
        bool IsAllowed(int type) const;

        void Validate() override;
        void Apply() override;
        void Reset() override;

        const char16_t* GetText() override;
        Brush* GetIconBrush() override;

    protected:
        void OnPress(bool forward) override;

    private:
        void MakeStateAllowed();

        Def& m_StateDef;
        const QuantityButtonWindow* m_KillButtons[4];
        QuestType::Enum m_State = QuestType::BombAnyPlanet;
        bool m_LastPressForward = true;
    };
}
