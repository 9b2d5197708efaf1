/*
 * Edits one number of a quest under composition, chosen by the parameter: its duration, a price, a
 * reward or a kill count. The button keeps its own m_Value, and Apply copies it into the quest and
 * then has the composer validate the mission. Reset and the presses change the value and end in
 * Apply. Validate pulls the value back within the player's means and calls Apply only if that
 * changed something, so repeated validation settles.
 */
#include "Game/Window/Screens/QuantityButtonWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/Window/InputState.h"
#include "Game/Entity/Support/QuestInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/Screens/OfferMissionWindowInterface.h"
#include "Game/Window/Screens/ValidateMissionCallback.h"

#include <algorithm>
#include <limits>

namespace Kvar
{
    namespace
    {
        // Stands for no upper limit: std::min against it leaves any ordinary value as it is.
        constexpr float NO_BOUND = std::numeric_limits<float>::max();

        // Indexed by parameter, so the order must match the enum. The names are also the keys
        // under which SharedDef reads its labels, so changing one changes the data format.
        constexpr const char16_t* PARAMETER_NAMES[QuantityButtonWindow::ParameterCount] = {
            u"TimeLimit",   u"PriceCredits", u"PriceMetal",       u"PriceCrystal",           u"RewardCredits",
            u"RewardMetal", u"RewardCrystal", u"KillShips",       u"KillCapitalShips",       u"KillTacticalStructures",
            u"KillCivilianStructures"};

        bool IsValidParameter(int parameter)
        {
            return parameter >= 0 && parameter < QuantityButtonWindow::ParameterCount;
        }

        // Everything that is not metal or crystal falls to credits, even a time or kill parameter,
        // so callers must first make sure they hold a price or a reward.
        Resource::Enum ResourceOf(int parameter)
        {
            switch (parameter)
            {
            case QuantityButtonWindow::PriceMetal:
            case QuantityButtonWindow::RewardMetal: return Resource::Metal;
            case QuantityButtonWindow::PriceCrystal:
            case QuantityButtonWindow::RewardCrystal: return Resource::Crystal;
            default: return Resource::Credits;
            }
        }

        // This test and the two below rely on each group's enumerators being adjacent, with the
        // first and last ones named here at its ends.
        bool IsPrice(int parameter)
        {
            return parameter >= QuantityButtonWindow::PriceCredits && parameter <= QuantityButtonWindow::PriceCrystal;
        }

        bool IsReward(int parameter)
        {
            return parameter >= QuantityButtonWindow::RewardCredits && parameter <= QuantityButtonWindow::RewardCrystal;
        }

        bool IsKill(int parameter)
        {
            return parameter >= QuantityButtonWindow::KillShips && parameter <= QuantityButtonWindow::KillCivilianStructures;
        }

        // A missing local player or a negative amount counts as an empty stock, so limits built on
        // it never drop below 0.
        float LocalStock(Resource::Enum resource)
        {
            const IPlayer* local = HUDWindowPaint::LocalPlayer();
            return local != nullptr
                       ? std::max(local->GetResourceAmountInContext(resource, UISimulationContext::UserInterface), 0.0f)
                       : 0.0f;
        }

        PirateRaidSystem* Pirates()
        {
            Galaxy* galaxy = Galaxy::GetRunningGalaxy();
            return galaxy != nullptr ? galaxy->GetPirateRaidSystem() : nullptr;
        }
    }

    void QuantityButtonWindow::ButtonLabelDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.String(u"label", label);
        io.SingleLine(u"brush", brush);
    }

    void QuantityButtonWindow::ButtonLabelDef::Write(Archive&) { Verify(false); }

    void QuantityButtonWindow::SharedDef::Read(Archive& archive)
    {
        for (int i = 0; i < ParameterCount; ++i)
        {
            archive.ReadObject(PARAMETER_NAMES[i], labels[i]);
        }
    }

    void QuantityButtonWindow::SharedDef::Write(Archive&) { Verify(false); }

    const char16_t* QuantityButtonWindow::GetParameterName(int parameter)
    {
        return IsValidParameter(parameter) ? PARAMETER_NAMES[parameter] : u"Invalid";
    }

    // Supplies an argument of the base constructor, before m_Parameter is set, and so works from
    // its argument alone.
    int QuantityButtonWindow::GetParameterKind(int parameter)
    {
        if (parameter == TimeLimit)
        {
            return MissionButton::TimeLimit;
        }
        if (IsPrice(parameter))
        {
            return MissionButton::Price;
        }
        if (IsReward(parameter))
        {
            return MissionButton::Reward;
        }
        VerifyText(IsKill(parameter), u"false");
        return MissionButton::KillAmount;
    }

    float QuantityButtonWindow::GetDefault(int parameter, bool isPirateQuest)
    {
        switch (parameter)
        {
        // Durations are in seconds; GetText divides by 60, so this default shows as 5.
        case TimeLimit: return 300.0f;
        case PriceCredits: return 50.0f;
        case RewardCredits:
            if (isPirateQuest)
            {
                const PirateRaidSystem* pirates = Pirates();
                // A pirate quest starts at the lowest raid cost, or at 0 when there is no running
                // galaxy to ask.
                return pirates != nullptr ? float(pirates->GetMinRaidCost()) : 0.0f;
            }
            return 50.0f;
        case PriceMetal:
        case PriceCrystal:
        case RewardMetal:
        case RewardCrystal: return 0.0f;
        default: return IsKill(parameter) ? 1.0f : 0.0f;
        }
    }

    QuantityButtonWindow::QuantityButtonWindow(Def& def, const SharedDef& shared, OfferMissionWindowInterface& part,
                                               Parameter parameter, ValidateMissionCallback& composer)
        : MissionButton(u"QuantityButtonWindow", def, part, GetParameterKind(parameter), composer), m_Shared(shared),
          m_Parameter(parameter)
    {
    }

    const char16_t* QuantityButtonWindow::GetText()
    {
        m_Caption.Clear();
        if (!IsValidParameter(m_Parameter))
        {
            return m_Caption.Get();
        }
        FixedString<64> value;
        // Rounds to a whole number for display only; m_Value keeps its fraction.
        String::Format(value, u"%.0f", double(m_Parameter == TimeLimit ? m_Value / 60.0f : m_Value));
        const ButtonLabelDef& label = m_Shared.labels[m_Parameter];
        // The number is passed on as finished text, so a label needs a text placeholder, not a
        // numeric one. An empty label shows the bare number.
        String::FormatWithOneText(m_Caption, label.label.IsEmpty() ? u"%s" : HUDWindowPaint::Text(label.label.Get()),
                                  value.Get());
        return m_Caption.Get();
    }

    Brush* QuantityButtonWindow::GetIconBrush()
    {
        return IsValidParameter(m_Parameter) ? const_cast<BrushRef&>(m_Shared.labels[m_Parameter].brush).GetBrush()
                                             : nullptr;
    }

    void QuantityButtonWindow::Apply()
    {
        QuestInfo& quest = Quest();
        if (m_Parameter == TimeLimit)
        {
            quest.duration = m_Value;
        }
        else if (IsPrice(m_Parameter))
        {
            quest.price.SetAmount(ResourceOf(m_Parameter), m_Value);
        }
        else if (IsReward(m_Parameter))
        {
            quest.reward.SetAmount(ResourceOf(m_Parameter), m_Value);
        }
        else if (IsKill(m_Parameter))
        {
            quest.killValue = m_Value;
        }
        else
        {
            VerifyText(false, u"false");
            // Leaves before the composer is called, since no quest field was written.
            return;
        }
        m_Composer.ValidateMission();
    }

    void QuantityButtonWindow::Reset()
    {
        // The default is written without regard to the player's stock. A credit reward of 50 with
        // only 20 in stock stays at 50 until Validate lowers it to 20.
        m_Value = GetDefault(m_Parameter, Quest().isPirateQuest);
        Apply();
    }

    // Only rewards are bounded, by the local player's stock. For pirates the credit limit is the
    // raid cost which that stock affords, not the stock itself.
    float QuantityButtonWindow::GetMeansLimit() const
    {
        switch (m_Parameter)
        {
        case RewardCredits:
            if (Quest().isPirateQuest)
            {
                const PirateRaidSystem* pirates = Pirates();
                return pirates != nullptr ? float(pirates->GetAffordableRaidCost(LocalStock(Resource::Credits))) : 0.0f;
            }
            return LocalStock(Resource::Credits);
        case RewardMetal: return LocalStock(Resource::Metal);
        case RewardCrystal: return LocalStock(Resource::Crystal);
        default: return NO_BOUND;
        }
    }

    void QuantityButtonWindow::Validate()
    {
        float value = std::min(m_Value, GetMeansLimit());
        if (m_Parameter == KillShips || m_Parameter == KillTacticalStructures || m_Parameter == KillCivilianStructures)
        {
            value = std::max(value, 1.0f);
        }
        // Apply asks the composer to validate again, so calling it for an unchanged value could go
        // round without end.
        if (value != m_Value)
        {
            m_Value = value;
            Apply();
        }
    }

    void QuantityButtonWindow::OnPress(bool forward)
    {
        // A player's quest takes its numbers from its level.
        if (!Quest().isPirateQuest || !IsValidParameter(m_Parameter))
        {
            return;
        }
        // Pirate payments move between raid levels, not by a fixed step, and have their own
        // bounds.
        if (m_Parameter == RewardCredits)
        {
            PressPirateCredits(forward);
            return;
        }
        const bool large = InputState::Get().IsShiftHeld();
        float step = large ? 500.0f : 50.0f;
        float minimum = 0.0f;
        float maximum = NO_BOUND;
        if (m_Parameter == TimeLimit)
        {
            // In seconds: one minute a press, or five with Shift, kept between one minute and an
            // hour.
            step = large ? 300.0f : 60.0f;
            minimum = 60.0f;
            maximum = 3600.0f;
        }
        else if (IsKill(m_Parameter))
        {
            step = large ? 5.0f : 1.0f;
            minimum = 1.0f;
        }
        else if (m_Parameter == RewardMetal || m_Parameter == RewardCrystal)
        {
            // The stock is read at each press, so the ceiling follows what the player holds now.
            maximum = LocalStock(ResourceOf(m_Parameter));
        }
        // The maximum is applied last and wins over the minimum. With 30 metal in stock, a press
        // up from 0 gives 50 and is cut to 30; a press down from there gives -20 and is raised to
        // 0.
        m_Value = std::min(std::max(forward ? m_Value + step : m_Value - step, minimum), maximum);
        Apply();
    }

    void QuantityButtonWindow::PressPirateCredits(bool forward)
    {
        const PirateRaidSystem* pirates = Pirates();
        if (pirates == nullptr)
        {
            return;
        }
        const float minimum = float(pirates->GetMinRaidCost());
        // The ceiling is the smaller of what the local player's credits afford and the current
        // raid cost, so a rich player cannot go past the latter.
        const float maximum = std::min(float(pirates->GetAffordableRaidCost(LocalStock(Resource::Credits))),
                                       float(pirates->GetCurrentRaidCost()));
        // The level the value pays for (-1 below the first): up to the next
        // level's payment (nothing once at the pirates' level), down to the
        // previous one's.
        const int level = pirates->GetAffordableLevel(m_Value);
        const float step = forward ? float(pirates->GetNextLevelCost(level)) : float(pirates->GetRaidCostIncrease(level));
        // As in OnPress the maximum wins: if the affordable cost is 0, the value becomes 0 even
        // though the minimum is higher.
        m_Value = std::min(std::max(forward ? m_Value + step : m_Value - step, minimum), maximum);
        Apply();
    }
}
