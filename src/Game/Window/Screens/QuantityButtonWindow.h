#pragma once
// A composer button for one number of the quest: its time limit, one price
// or reward amount, or the number of things to destroy. The caption is the
// parameter's "label" text with the value ("%.0f"; minutes for the time
// limit). Presses change the value only for a quest offered to the pirates
// (step and range per parameter; the pirates' payment levels for the
// credits they are paid); for a player the values come from the mission's
// level and validation only keeps them within the local player's means.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/Screens/MissionButton.h"

namespace Kvar
{
    class QuantityButtonWindow final : public MissionButton
    {
    public:
        enum Parameter
        {
            Invalid = -1,
            TimeLimit = 0,
            PriceCredits = 1,
            PriceMetal = 2,
            PriceCrystal = 3,
            RewardCredits = 4,
            RewardMetal = 5,
            RewardCrystal = 6,
            KillShips = 7,
            KillCapitalShips = 8,
            KillTacticalStructures = 9,
            KillCivilianStructures = 10,
            ParameterCount = 11,
        };

        class ButtonLabelDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedString<257> label;
            BrushRef brush;
        };

        // The composer's "quantityButtonSharedDef": one label per parameter, under its name.
        class SharedDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedArray<ButtonLabelDef, ParameterCount> labels;
        };

        static const char16_t* GetParameterName(int parameter);
        // The mission card's kind of the parameter.
        static int GetParameterKind(int parameter);
        static float GetDefault(int parameter, bool isPirateQuest);

        QuantityButtonWindow(Def& def, const SharedDef& shared, OfferMissionWindowInterface& part, Parameter parameter,
                             ValidateMissionCallback& composer);

        Parameter GetParameter() const { return m_Parameter; }
        float GetValue() const { return m_Value; }
        // Takes the value without writing it into the quest.
        void SetValue(float value) { m_Value = value; }

        void Validate() override;
        void Apply() override;
        void Reset() override;

        const char16_t* GetText() override;
        Brush* GetIconBrush() override;

    protected:
        void OnPress(bool forward) override;

    private:
        // The most the local player may offer now; the largest float without a bound.
        float GetMeansLimit() const;
        void PressPirateCredits(bool forward);

        const SharedDef& m_Shared;
        Parameter m_Parameter;
        float m_Value = 0.0f;
        FixedString<300> m_Caption;
    };
}
