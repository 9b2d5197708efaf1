/*
 * Spends a computer player's money on star base upgrade stages. Step is the entry point: it draws
 * an owned star base that still has something to buy, tries to buy one stage there, and repeats up
 * to the player's style value. The filter for candidates and the purchase both go through
 * ChooseUpgrade, so a drawn star base is one the purchase can find an upgrade for. The status of a
 * purchase travels back to Step, which turns it into staying current or handing over to another
 * updater.
 */
#include "Game/AI/BuildStarBaseUpgradesAI.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Game/AI/BuildAI.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Support/CanQueueNextStageStatus.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/Price.h"

namespace Kvar
{
    void BuildStarBaseUpgradesAI::Read(Archive& archive) { archive.ReadBool(u"stateSkipped", m_StateSkipped); }

    void BuildStarBaseUpgradesAI::Write(Archive& archive) { archive.WriteBool(u"stateSkipped", m_StateSkipped); }

    // Returns true to hand over and false to stay current. Running through the whole count also
    // ends in false, so the updater is still current after a full round of purchases.
    bool BuildStarBaseUpgradesAI::Step()
    {
        const IPlayer* player = GetPlayer();
        if (player == nullptr || GetBuildAI()->DoesAnyStateWantToRun())
        {
            return true;
        }
        const int count = player->GetStyleValue(PlayerAIStyleEntry::UpgradeStarBase);
        if (count == 0)
        {
            return true;
        }
        // Candidates are collected afresh on every pass, because a purchase queues a stage and so
        // changes what ChooseUpgrade finds. With a count of 3, one star base may be drawn twice:
        // its upgrade 0 then has a queued stage, and the second purchase goes to the next upgrade
        // that qualifies.
        for (int i = 0; i < count; ++i)
        {
            Entity* starBase = ChooseStarBase();
            if (starBase == nullptr)
            {
                return true;
            }
            const int status = TryUpgradeStarBase(*starBase);
            if (status == CanQueueNextStageStatus::CanQueue)
            {
                continue;
            }
            // Short of money: stay current and save up.
            return !(status == CanQueueNextStageStatus::NotEnoughCredits ||
                     status == CanQueueNextStageStatus::NotEnoughMetal ||
                     status == CanQueueNextStageStatus::NotEnoughCrystal);
        }
        return false;
    }

    Entity* BuildStarBaseUpgradesAI::ChooseStarBase() const
    {
        EntityList candidates;
        CollectUpgradableStarBases(candidates);
        // Leaving before the draw keeps the random index within a non-empty list and leaves the
        // deterministic stream where it was.
        if (candidates.IsEmpty())
        {
            return nullptr;
        }
        return *candidates.GetIterator(g_Core.GetDeterministicRandomStream().RandomIndex(candidates.Size()));
    }

    // Expects an empty list. The check's result is not used, so entries already present would stay
    // and take part in the draw.
    void BuildStarBaseUpgradesAI::CollectUpgradableStarBases(EntityList& starBases) const
    {
        VerifyText(starBases.Size() == 0, u"validStarBases->Size() == 0");
        const IPlayer* player = GetPlayer();
        if (player == nullptr)
        {
            return;
        }
        for (Entity* starBase : player->GetOwnedStarBases())
        {
            if (starBase != nullptr && ChooseUpgrade(*starBase) != -1)
            {
                starBases.PushBack(starBase);
            }
        }
    }

    int BuildStarBaseUpgradesAI::ChooseUpgrade(const Entity& starBase)
    {
        const IStarBase* base = starBase.GetIStarBasePtr();
        if (base == nullptr)
        {
            return -1;
        }
        for (int i = 0; i < base->GetStarBaseUpgradeCount(); ++i)
        {
            const Entity* entity = base->GetStarBaseUpgrade(i);
            const IStarBaseUpgrade* upgrade = entity != nullptr ? entity->GetIStarBaseUpgradePtr() : nullptr;
            if (!VerifyText(upgrade != nullptr, u"upgrade != 0"))
            {
                continue;
            }
            // Stages count from 0: with 3 stages, an upgrade at stage 0 or 1 qualifies and one at
            // stage 2 is complete. An upgrade with a queued stage is passed over, not waited for,
            // so a later one in the list can be chosen.
            if (upgrade->GetCurrentStage() < upgrade->GetStageCount() - 1 &&
                upgrade->GetQueuedStageCount(UISimulationContext::Simulation) == 0)
            {
                return i;
            }
        }
        return -1;
    }

    int BuildStarBaseUpgradesAI::TryUpgradeStarBase(Entity& starBase)
    {
        const int index = ChooseUpgrade(starBase);
        const IStarBase* base = starBase.GetIStarBasePtr();
        Entity* entity = index != -1 && base != nullptr ? base->GetStarBaseUpgrade(index) : nullptr;
        IStarBaseUpgrade* upgrade = entity != nullptr ? entity->GetIStarBaseUpgradePtr() : nullptr;
        const IPlayer* player = GetPlayer();
        if (index == -1 || !VerifyText(upgrade != nullptr, u"starBaseUpgrade != 0") || player == nullptr)
        {
            return -1;
        }
        BuildAI& buildAI = *GetBuildAI();
        // The market help needs the price first, and the status is asked only after the trades,
        // since they change the credits, metal and crystal it judges. Asked earlier, it could
        // report a shortage that the trades have just covered.
        const Price price = upgrade->GetNextStagePrice(UISimulationContext::Simulation);
        buildAI.BuyMissingResource(Resource::Metal, price);
        buildAI.BuyMissingResource(Resource::Crystal, price);
        buildAI.SellResourcesForCredits(price);
        const int status = upgrade->GetCanQueueNextStageStatus(UISimulationContext::Simulation);
        if (status == CanQueueNextStageStatus::CanQueue)
        {
            // The spending is recorded before the stage is queued, while the next stage is still
            // the one being bought. Only its credits are counted.
            buildAI.AddSpending(BuildSpendingType::StarBaseUpgrade,
                                upgrade->GetNextStagePrice(UISimulationContext::Simulation).m_Credits);
            upgrade->QueueNextStage(player->GetPlayerIndex());
        }
        return status;
    }

    void BuildStarBaseUpgradesAI::DebugRender(int x, const Color& color) const
    {
        const IPlayer* player = GetPlayer();
        const int count = player != nullptr ? player->GetStyleValue(PlayerAIStyleEntry::UpgradeStarBase) : 0;
        if (count <= 0)
        {
            return;
        }
        Color background = Color::GetNamedColor(7);
        // Zero alpha leaves the text without a visible backdrop.
        background.a = 0.0f;
        DebugTextRender::StringList lines;
        FixedString<256> text;
        String::Format(text, u"StarBaseUpgrade Count: %d", count);
        DebugTextRender::AddString(lines, text.Get(), color, background);
        DebugTextRender::RenderStrings(lines, Point(x, 10), DebugTextRender::Placement::TopLeft, false, u' ');
    }
}
