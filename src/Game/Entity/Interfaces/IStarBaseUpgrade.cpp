/*
 * Carries one upgrade of a star base through its stages: buying, waiting, progressing and taking
 * effect. QueueNextStage checks, charges and stamps a purchase with the time; UpdateQueue then
 * adds progress until CompleteStage raises the current stage, and CancelQueue takes the latest
 * purchase back. The state is the current stage, the number of queued stages behind it and two
 * progress samples for the stage under way. Checks take a context, so the interface can count
 * requests still on their way while the simulation counts executed ones. Ownership, points and
 * build speed are read through the star base, which has to be linked first.
 */
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/EntityLookups.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameMessage.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/IStarBaseDef.h"
#include "Game/Entity/Interfaces/IStarBaseUpgradeDef.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSetupSlotStatus.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // Purchase times and progress samples all come from this clock, which is what makes them
        // comparable across upgrades and within GetQueueProgress.
        float StarBaseUpgradeNow() { return float(g_TimeSystem.GetGameSeconds()); }

        IStarBase* StarBaseOf(Entity* starBase) { return starBase != nullptr ? starBase->GetIStarBasePtr() : nullptr; }

        // The extra upgrade points of a computer player by its difficulty.
        int ComputerPlayerBonusPoints(const Entity* player)
        {
            const IPlayer* iPlayer = player != nullptr ? player->GetIPlayerPtr() : nullptr;
            const PlayerSetupSlot* slot = iPlayer != nullptr ? iPlayer->GetPlayerSetupSlot() : nullptr;
            // The bonus goes to slots played by the computer. A human player, or a player without
            // a slot, gets none.
            if (slot == nullptr || slot->status != PlayerSetupSlotStatus::AI)
            {
                return 0;
            }
            switch (slot->aiDifficulty)
            {
            case PlayerAIDifficulty::Unfair:
                return 1;
            case PlayerAIDifficulty::Nightmare:
                return 3;
            case PlayerAIDifficulty::Impossible:
                return 6;
            default:
                return 0;
            }
        }

        // A maximum of 0 counts as full, which avoids a division by zero and lets a shield or pool
        // that first appears with a stage start full.
        float Fraction(float current, float maximum) { return maximum > 0.0f ? current / maximum : 1.0f; }
    }

    IStarBaseUpgrade::IStarBaseUpgrade(Entity* owner, const IStarBaseUpgradeDef* definition)
        : m_pOwner(owner)
        , m_pDefinition(definition)
    {
        // GetCheckSum adds every slot, used or not, so all of them need a known starting value.
        for (float& queuedTime : m_queuedTimes)
        {
            queuedTime = 0.0f;
        }
        ResetQueueTiming();
    }

    // Without a definition there are no stages. GetStage then gives null for any index, and the
    // last-stage tests hold, so nothing can be bought.
    int IStarBaseUpgrade::GetStageCount() const { return m_pDefinition != nullptr ? m_pDefinition->stages.Size() : 0; }

    const StarBaseUpgradeStageDef* IStarBaseUpgrade::GetStage(int stage) const
    {
        if (stage < 0 || stage >= GetStageCount())
        {
            return nullptr;
        }
        return &m_pDefinition->stages[stage];
    }

    // The stored count is adjusted for requests still pending in the given context. The lower
    // limit of 0 keeps callers from seeing a negative queue.
    int IStarBaseUpgrade::GetQueuedStageCount(UISimulationContext::Enum context) const
    {
        return std::max(m_pendingQueueRequests.InContext(m_queuedStageCount, context), 0);
    }

    // Requests leave in the order they were made. Once one is executed its effect is in
    // m_queuedStageCount, and keeping it here would count it twice for the interface.
    void IStarBaseUpgrade::OnPendingQueueRequestExecuted()
    {
        m_pendingQueueRequests.RemoveOldest();
    }

    // With includeQueued the value is the one the upgrade will have once its executed purchases
    // are done; pending requests are not counted.
    float IStarBaseUpgrade::GetPropertyValue(StarBaseUpgradePropertyType::Enum type, bool includeQueued) const
    {
        const int stage = includeQueued ? m_currentStage + m_queuedStageCount : m_currentStage;
        // Limited to the last stage: with four stages, current stage 2 and two queued, stage 4
        // becomes 3. With no stages the index is -1 and the result is 0.
        const StarBaseUpgradeStageDef* def = GetStage(std::min(stage, GetStageCount() - 1));
        if (def == nullptr || !Verify(type >= 0 && type < StarBaseUpgradePropertyType::EnumSize))
        {
            return 0.0f;
        }
        return def->GetPropertyValue(type);
    }

    // Uses the current stage alone, so a property set on one stage is lost again if the next stage
    // does not set it too.
    bool IStarBaseUpgrade::GetBoolPropertyValue(StarBaseUpgradeBoolPropertyType::Enum type) const
    {
        const StarBaseUpgradeStageDef* def = GetStage(m_currentStage);
        if (def == nullptr || !Verify(type >= 0 && type < StarBaseUpgradeBoolPropertyType::EnumSize))
        {
            return false;
        }
        return def->GetBoolPropertyValue(type);
    }

    // Counts on from the end of the queue: current stage 1 with one queued gives 3. With three
    // stages this is held at 2, so the index alone does not show that a stage is left to buy;
    // IsLastStageQueued does.
    int IStarBaseUpgrade::GetNextStageIndex(UISimulationContext::Enum context) const
    {
        return std::min(GetStageCount() - 1, m_currentStage + GetQueuedStageCount(context) + 1);
    }

    const StarBaseUpgradeStageDef* IStarBaseUpgrade::GetNextStageDef(UISimulationContext::Enum context) const
    {
        return GetStage(GetNextStageIndex(context));
    }

    Price IStarBaseUpgrade::GetNextStagePrice(UISimulationContext::Enum context) const
    {
        const StarBaseUpgradeStageDef* def = GetNextStageDef(context);
        return def != nullptr ? def->price : Price();
    }

    // With an empty queue this gives the price of the current stage, so CancelQueue makes sure
    // something is queued before using it.
    Price IStarBaseUpgrade::GetLastQueuedStagePrice(UISimulationContext::Enum context) const
    {
        const StarBaseUpgradeStageDef* def = GetStage(m_currentStage + GetQueuedStageCount(context));
        return def != nullptr ? def->price : Price();
    }

    Entity* IStarBaseUpgrade::GetOwnerPlayer() const
    {
        // The upgrade belongs to whoever owns its star base.
        return IPlayerOwned::GetEntityPlayerOwner(m_starBase != nullptr ? m_starBase : m_pOwner);
    }

    void IStarBaseUpgrade::PostMessage(int type, const char16_t* textKey) const
    {
        const char16_t* name = m_pOwner != nullptr && m_pOwner->GetDef() != nullptr
                                   ? m_pOwner->GetDef()->name.GetText()
                                   : u"";
        PostGameMessageWithText(GameEventType::Enum(type), textKey, name);
    }

    // Points are shared by all upgrades of the star base, and queued stages already hold theirs.
    // Without a star base or its definition the answer is no, and no message is posted.
    bool IStarBaseUpgrade::HasEnoughUpgradePoints(bool postMessages, UISimulationContext::Enum context) const
    {
        const IStarBase* starBase = StarBaseOf(m_starBase);
        const IStarBaseDef* starBaseDef = starBase != nullptr ? starBase->GetStarBaseDef() : nullptr;
        if (starBase == nullptr || starBaseDef == nullptr)
        {
            return false;
        }
        // With a maximum of 8 and the Nightmare bonus of 3, 11 points are available: 10 used still
        // allows a purchase, 11 does not.
        const int available = int(starBaseDef->maxUpgradeLevelCount) + ComputerPlayerBonusPoints(GetOwnerPlayer());
        const int used = starBase->GetUsedUpgradePoints(true, context);
        const Galaxy* galaxy = GalaxyOf(m_starBase);
        if (used < available || (galaxy != nullptr && galaxy->GetDebugSwitches().AreUpgradeSlotsUnrestricted()))
        {
            return true;
        }
        if (postMessages)
        {
            PostMessage(GameEventType::StarBaseUpgradeNotEnoughUpgradePoints,
                        u"IDS_GAMEMESSAGE_STARBASEUPGRADENOTENOUGHUPGRADEPOINTS");
        }
        return false;
    }

    // Stages count from 0, so four stages end at 3. An upgrade without stages counts as finished.
    bool IStarBaseUpgrade::IsLastStageUpgraded(bool postMessages) const
    {
        const bool last = m_currentStage >= GetStageCount() - 1;
        if (last && postMessages)
        {
            PostMessage(GameEventType::StarBaseUpgradeAlreadyMaxLevel, u"IDS_GAMEMESSAGE_STARBASEUPGRADEALREADYMAXLEVEL");
        }
        return last;
    }

    // True when the queue already reaches the end: with four stages, current stage 1 and two
    // queued, 1 + 2 is 3. It also holds for a finished upgrade, so callers that tell the two apart
    // ask IsLastStageUpgraded first.
    bool IStarBaseUpgrade::IsLastStageQueued(bool postMessages, UISimulationContext::Enum context) const
    {
        const bool last = m_currentStage + GetQueuedStageCount(context) >= GetStageCount() - 1;
        if (last && postMessages)
        {
            PostMessage(GameEventType::StarBaseUpgradeMaxLevelQueued, u"IDS_GAMEMESSAGE_STARBASEUPGRADEMAXLEVELQUEUED");
        }
        return last;
    }

    bool IStarBaseUpgrade::CanAffordNextStage(bool postMessages, UISimulationContext::Enum context) const
    {
        Entity* player = GetOwnerPlayer();
        const IPlayer* iPlayer = player != nullptr ? player->GetIPlayerPtr() : nullptr;
        return iPlayer != nullptr && iPlayer->CanMakePurchase(GetNextStagePrice(context), postMessages, context);
    }

    // Two different stages can be meant. A purchase asks about the stage after the whole queue,
    // while UpdateQueue passes useUpgradedStage to ask about the stage now being built. Without a
    // player or a stage the answer is no.
    bool IStarBaseUpgrade::AreNextStageResearchPrerequisitesMet(bool useUpgradedStage, bool postMessages,
                                                                UISimulationContext::Enum context) const
    {
        int stage = GetNextStageIndex(context);
        if (useUpgradedStage)
        {
            stage = IsLastStageUpgraded(false) ? m_currentStage : m_currentStage + 1;
        }
        const StarBaseUpgradeStageDef* def = GetStage(stage);
        Entity* player = GetOwnerPlayer();
        const IPlayer* iPlayer = player != nullptr ? player->GetIPlayerPtr() : nullptr;
        return def != nullptr && iPlayer != nullptr &&
               iPlayer->ArePrerequisitesMet(def->researchPrerequisites, false, postMessages);
    }

    // Evaluation stops at the first failed check, so later checks post no message.
    // GetCanQueueNextStageStatus tests in the same order; the two have to be changed together or
    // the shown reason will not match the refusal.
    bool IStarBaseUpgrade::CanQueueNextStage(bool postMessages, UISimulationContext::Enum context) const
    {
        return HasEnoughUpgradePoints(postMessages, context) && !IsLastStageUpgraded(postMessages) &&
               !IsLastStageQueued(postMessages, context) && CanAffordNextStage(postMessages, context) &&
               AreNextStageResearchPrerequisitesMet(false, postMessages, context);
    }

    bool IStarBaseUpgrade::CanCancelQueue(UISimulationContext::Enum context) const
    {
        return GetQueuedStageCount(context) > 0;
    }

    // Gives the first reason against a purchase without posting anything. Missing research is
    // named once the price can be paid; until then the missing resource is.
    CanQueueNextStageStatus::Enum IStarBaseUpgrade::GetCanQueueNextStageStatus(UISimulationContext::Enum context) const
    {
        namespace Status = CanQueueNextStageStatus;
        if (!HasEnoughUpgradePoints(false, context))
        {
            return Status::NotEnoughUpgradePoints;
        }
        if (IsLastStageUpgraded(false))
        {
            return Status::LastStageUpgraded;
        }
        if (IsLastStageQueued(false, context))
        {
            return Status::LastStageQueued;
        }
        if (CanAffordNextStage(false, context))
        {
            return AreNextStageResearchPrerequisitesMet(false, false, context) ? Status::CanQueue
                                                                              : Status::ResearchNeeded;
        }
        Entity* player = GetOwnerPlayer();
        const IPlayer* iPlayer = player != nullptr ? player->GetIPlayerPtr() : nullptr;
        const Price price = GetNextStagePrice(context);
        if (iPlayer != nullptr)
        {
            // The position in this table is the value cast to Resource and passed to GetAmount, so
            // it has to follow that order. If several resources are short, the first one is named.
            static constexpr Status::Enum SHORT_OF[] = {Status::NotEnoughCredits, Status::NotEnoughMetal,
                                                         Status::NotEnoughCrystal};
            for (int resource = 0; resource < 3; ++resource)
            {
                if (iPlayer->GetResourceAmount(Resource::Enum(resource)) < price.GetAmount(resource))
                {
                    return SHORT_OF[resource];
                }
            }
        }
        // Reached when the purchase was refused though no single resource is short, or when there
        // is no player. This is reported, and the missing credits serve as the answer.
        VerifyText(false, u"false");
        return Status::NotEnoughCredits;
    }

    // Everything is checked before anything changes, so a refused call costs nothing and leaves
    // the queue alone.
    bool IStarBaseUpgrade::QueueNextStage(int actingPlayerIndex)
    {
        // Only the owner buys stages, and only stages that exist and it can pay.
        if (!VerifyText(actingPlayerIndex != -1 && IPlayerOwned::GetEntityPlayerOwnerIndex(m_starBase) == actingPlayerIndex,
                        u"the acting player owns the star base") ||
            !VerifyText(CanQueueNextStage(false, UISimulationContext::Simulation),
                        u"CanQueueNextStage(false, false, UISimulationContext::Simulation)"))
        {
            return false;
        }
        Entity* player = GetOwnerPlayer();
        if (IPlayer* iPlayer = player != nullptr ? player->GetIPlayerPtr() : nullptr)
        {
            // Paid before the count goes up, because the next stage's price depends on the queue
            // length; afterwards it would be the price of the stage after this one.
            iPlayer->MakePurchase(GetNextStagePrice(UISimulationContext::Simulation),
                                  ResourceChangeContext::LostToStarBaseUpgradePurchase);
        }
        // Progress starts afresh only for an empty queue. With a stage under way, a reset here
        // would throw its progress away.
        if (m_queuedStageCount == 0)
        {
            ResetQueueTiming();
        }
        ++m_queuedStageCount;
        // A purchase is stored under the index of the stage before it. At current stage 1, the
        // first purchase goes to slot 1 and the second to slot 2. When stage 2 is reached, slot 2
        // is the next one to read, so nothing has to be moved.
        const int index = m_currentStage + m_queuedStageCount - 1;
        if (Verify(index >= 0 && index < MAX_QUEUED_TIMES))
        {
            m_queuedTimes[index] = StarBaseUpgradeNow();
        }
        return true;
    }

    // Takes back the most recently bought stage, not the one under way, unless they are the same.
    // Further stages need further calls.
    bool IStarBaseUpgrade::CancelQueue(int playerIndex)
    {
        if (!VerifyText(playerIndex != -1 && IPlayerOwned::GetEntityPlayerOwnerIndex(m_starBase) == playerIndex,
                        u"the acting player owns the star base") ||
            !VerifyText(CanCancelQueue(UISimulationContext::Simulation),
                        u"CanCancelQueue(false, UISimulationContext::Simulation)"))
        {
            return false;
        }
        // Read before the count goes down, since the price is looked up at the end of the queue.
        const Price price = GetLastQueuedStagePrice(UISimulationContext::Simulation);
        float progress = 0.0f;
        // With a single queued stage, the cancelled one is the stage being built, so its progress
        // goes into the refund and has to be read before the reset clears it. With more queued,
        // the cancelled stage has not begun: its progress is 0 and the running stage keeps its
        // own.
        if (m_queuedStageCount == 1)
        {
            progress = GetQueueProgress(UISimulationContext::Simulation);
            ResetQueueTiming();
        }
        Entity* player = GetOwnerPlayer();
        if (IPlayer* iPlayer = player != nullptr ? player->GetIPlayerPtr() : nullptr)
        {
            iPlayer->RefundPurchase(m_pOwner, price, progress);
        }
        --m_queuedStageCount;
        return true;
    }

    // Both samples get the same time, so the interval is 0 and GetQueueProgress gives 0 until the
    // next update.
    void IStarBaseUpgrade::ResetQueueTiming()
    {
        m_prevQueuedPerc = 0.0f;
        m_nextQueuedPerc = 0.0f;
        m_prevQueuedTime = StarBaseUpgradeNow();
        m_nextQueuedTime = m_prevQueuedTime;
    }

    // Called by the star base for the one upgrade whose turn it is. The others keep their progress
    // while they wait.
    void IStarBaseUpgrade::UpdateQueue(float timeStep)
    {
        if (m_queuedStageCount <= 0 || IsLastStageUpgraded(false))
        {
            return;
        }
        // Research is tested again while building. If it is not met the stage pauses: nothing is
        // lost or refunded, and progress goes on once it is met.
        if (!AreNextStageResearchPrerequisitesMet(true, false, UISimulationContext::Simulation))
        {
            return;
        }
        const float upgradeTime = GetStageUpgradeTime(m_currentStage + 1);
        const Galaxy* galaxy = GalaxyOf(m_starBase);
        // A full step of 1 finishes the stage in this update, which is what instant build times
        // need.
        float step = 1.0f;
        if (galaxy == nullptr || !galaxy->GetDebugSwitches().AreBuildTimesInstant())
        {
            // A stage without a time is done in one step rather than never.
            step = VerifyText(upgradeTime > 0.0f, u"upgradeTime > 0.f") ? timeStep / upgradeTime : 1.0f;
        }
        // The last sample becomes the earlier one before the new one is added, so that
        // GetQueueProgress can blend between them. A step of 0.5 seconds on a 50 second stage adds
        // 0.01.
        m_prevQueuedPerc = m_nextQueuedPerc;
        m_prevQueuedTime = m_nextQueuedTime;
        m_nextQueuedPerc += step;
        m_nextQueuedTime = StarBaseUpgradeNow();
        if (m_nextQueuedPerc >= 1.0f)
        {
            // The stage goes up and the queue down together, so 1 + 2 becomes 2 + 1 and the used
            // upgrade points stay the same. Progress beyond 1 is dropped and not carried into the
            // next stage.
            CompleteStage();
            --m_queuedStageCount;
            ResetQueueTiming();
            Entity* player = GetOwnerPlayer();
            if (IPlayer* iPlayer = player != nullptr ? player->GetIPlayerPtr() : nullptr)
            {
                iPlayer->AddMiscStat(COMPLETED_STAGES_STAT, 1.0f);
            }
        }
    }

    // Works in three parts: note the old fractions and rates, raise the stage, then apply the
    // fractions to the new maxima. The maxima and rates can depend on the current stage, so
    // everything noted must be read before the change.
    void IStarBaseUpgrade::CompleteStage()
    {
        IStarBase* starBase = StarBaseOf(m_starBase);
        IDamage* damage = m_starBase != nullptr ? m_starBase->GetIDamagePtr() : nullptr;
        IAntiMatterPool* pool = m_starBase != nullptr ? m_starBase->GetIAntiMatterPoolPtr() : nullptr;
        const Galaxy* galaxy = GalaxyOf(m_starBase);

        const float oldMaxAntiMatter = pool != nullptr ? pool->GetMaxAntiMatter(galaxy) : 0.0f;
        const float antiMatterFraction = pool != nullptr ? Fraction(pool->GetAntiMatter(), oldMaxAntiMatter) : 0.0f;
        // This is the total over all upgrades of the star base, not this one's share. A second
        // upgrade that adds trade income therefore does not start the trade port again.
        const float oldTradeRate =
            starBase != nullptr ? starBase->GetUpgradePropertyValue(StarBaseUpgradePropertyType::BaseTradeIncomeRate, false)
                                : 0.0f;
        const float oldCultureRate =
            starBase != nullptr ? starBase->GetUpgradePropertyValue(StarBaseUpgradePropertyType::CultureSpreadRate, false)
                                : 0.0f;
        float hullFraction = 0.0f;
        float shieldFraction = 1.0f;
        if (damage != nullptr)
        {
            const float maxHull = damage->GetMaxHullPoints(galaxy);
            // Unlike the shields, a hull without a maximum counts as empty, which leads to the
            // death branch below.
            hullFraction = maxHull > 0.0f ? damage->GetCurrentHullPoints() / maxHull : 0.0f;
            shieldFraction = Fraction(damage->GetCurrentShieldPoints(), damage->GetMaxShieldPoints(galaxy));
        }

        // The point where the new stage takes effect. Reads above see the old values and reads
        // below the new ones.
        m_currentStage = std::min(m_currentStage + 1, GetStageCount() - 1);

        if (damage != nullptr)
        {
            // The damage share is kept, not the points: 1500 of 2000 becomes 2250 when the maximum
            // rises to 3000. An upgrade neither repairs the star base in proportion nor hurts it.
            const float hull = damage->GetMaxHullPoints(galaxy) * hullFraction;
            damage->SetCurrentHullPoints(hull);
            if (hull <= 0.0f)
            {
                damage->SetIsDead();
            }
            damage->SetCurrentShieldPoints(damage->GetMaxShieldPoints(galaxy) * shieldFraction);
            VerifyText(Math::IsFinite(damage->GetCurrentShieldPoints()), u"Math::IsFinite(m_CurrentShieldPoints)");
        }
        if (pool != nullptr)
        {
            const float newMaxAntiMatter = pool->GetMaxAntiMatter(galaxy);
            // A pool that had no capacity before starts full. Otherwise the old fraction is kept,
            // and an unchanged maximum leaves the pool untouched.
            if (oldMaxAntiMatter == 0.0f && newMaxAntiMatter > 0.0f)
            {
                pool->SetAntiMatter(newMaxAntiMatter);
            }
            else if (newMaxAntiMatter != oldMaxAntiMatter)
            {
                // Set outright: a lowered maximum must not become a negative addition.
                pool->SetAntiMatter(newMaxAntiMatter * antiMatterFraction);
            }
        }
        if (starBase != nullptr)
        {
            const float tradeRate =
                starBase->GetUpgradePropertyValue(StarBaseUpgradePropertyType::BaseTradeIncomeRate, false);
            // The hooks answer to crossing zero. A change from one positive rate to another calls
            // neither, so starts and stops alternate.
            if (oldTradeRate <= 0.0f && tradeRate > 0.0f)
            {
                starBase->OnTradePortStarted();
            }
            else if (oldTradeRate > 0.0f && tradeRate <= 0.0f)
            {
                starBase->OnTradePortStopped();
            }
            // Any difference counts here, up or down, because the leading culture depends on the
            // amount and not just on whether there is some.
            if (starBase->GetUpgradePropertyValue(StarBaseUpgradePropertyType::CultureSpreadRate, false) !=
                oldCultureRate)
            {
                starBase->OnCultureSpreadRateChanged();
            }
        }
    }

    // The purchase time of the stage to be built next, by which the star base ranks its upgrades.
    // It has a meaning only while something is queued.
    float IStarBaseUpgrade::GetFirstQueuedTime() const
    {
        VerifyText(m_queuedStageCount > 0, u"queuedStageCount > 0");
        return m_currentStage >= 0 && m_currentStage < MAX_QUEUED_TIMES ? m_queuedTimes[m_currentStage] : 0.0f;
    }

    // Blends between the last two samples. With 0.40 at 100.0 and 0.42 at 100.5, the clock at
    // 100.25 gives 0.41; from 100.5 on it stays at 0.42 until the next update, which also holds
    // for a paused stage.
    float IStarBaseUpgrade::GetQueueProgress(UISimulationContext::Enum context) const
    {
        const float interval = m_nextQueuedTime - m_prevQueuedTime;
        // The interval is 0 after a reset, and the negated test also turns away a value that is
        // not a number, so the division below is sound.
        if (GetQueuedStageCount(context) <= 0 || !(interval > 0.0f))
        {
            return 0.0f;
        }
        const float t = std::min(1.0f, (StarBaseUpgradeNow() - m_prevQueuedTime) / interval);
        return m_prevQueuedPerc + (m_nextQueuedPerc - m_prevQueuedPerc) * t;
    }

    // The stage's own time is stretched by who owns the well and shortened by the game's build
    // rate: 60 seconds with a scalar of 1.5 and a multiplier of 1.2 take 75. Without constants the
    // rate is 0, and an unknown stage gives 0.
    float IStarBaseUpgrade::GetStageUpgradeTime(int stage) const
    {
        const StarBaseUpgradeStageDef* def = GetStage(stage);
        if (def == nullptr)
        {
            return 0.0f;
        }
        const IStarBase* starBase = StarBaseOf(m_starBase);
        const float scalar = starBase != nullptr ? starBase->GetBuildTimeScalar() : 1.0f;
        const Galaxy* galaxy = GalaxyOf(m_starBase);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        const float rate = constants != nullptr ? constants->GetModuleBuildRateGameSpeedScalar(*galaxy) : 0.0f;
        return def->upgradeTime * scalar / GameplayConstants::ModifierAsMultiplier(rate);
    }

    Price IStarBaseUpgrade::GetSpentPrice() const
    {
        Price spent;
        // With no definition this is -1, so the loop does not run and the definition pointer is
        // not used.
        const int last = std::min(GetStageCount() - 1, m_currentStage + m_queuedStageCount);
        const float progress = GetQueueProgress(UISimulationContext::Simulation);
        for (int stage = 0; stage <= last; ++stage)
        {
            const Price& price = m_pDefinition->stages[stage].price;
            // The stage under way counts for the part not yet done: at a progress of 0.25, a price
            // of 400 adds 300. Finished stages, stage 0 included, and those further back in the
            // queue count in full.
            const float share = stage == m_currentStage + 1 ? 1.0f - progress : 1.0f;
            spent.m_Credits += price.m_Credits * share;
            spent.m_Metal += price.m_Metal * share;
            spent.m_Crystal += price.m_Crystal * share;
        }
        return spent;
    }

    // Shared by Load and Save, so the keys and their order stay the same for both. The pending
    // requests are left out, as they have not changed the simulation yet.
    template <class IO>
    void IStarBaseUpgrade::Transfer(IO& io)
    {
        TransferEntityPtr(io, u"starBase", m_starBase);
        io.Int(u"currentStage", m_currentStage);
        io.Int(u"queuedStageCount", m_queuedStageCount);
        io.Float(u"prevQueuedPerc", m_prevQueuedPerc);
        io.Float(u"prevQueuedTime", m_prevQueuedTime);
        io.Float(u"nextQueuedPerc", m_nextQueuedPerc);
        io.Float(u"nextQueuedTime", m_nextQueuedTime);
        io.Counted(u"queuedTimesCount", u"queuedTime", m_queuedTimes);
    }

    void IStarBaseUpgrade::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IStarBaseUpgrade::Save(Archive& archive) const
    {
        ArchiveWriter io{archive};
        // Transfer cannot be const because loading writes through it. The cast relies on the
        // ArchiveWriter just reading the fields.
        const_cast<IStarBaseUpgrade*>(this)->Transfer(io);
    }

    // Covers the same fields as Transfer, so a difference in any saved value can show up here. The
    // pending requests are left out because they count for the interface alone.
    uint32_t IStarBaseUpgrade::GetCheckSum() const
    {
        uint32_t sum = uint32_t(m_starBase != nullptr ? m_starBase->GetEntityID() : 0) + uint32_t(m_currentStage) +
                       uint32_t(m_queuedStageCount);
        sum += CalculateCheckSum(m_prevQueuedPerc) + CalculateCheckSum(m_nextQueuedPerc) +
               CalculateCheckSum(m_prevQueuedTime) + CalculateCheckSum(m_nextQueuedTime);
        for (const float& queuedTime : m_queuedTimes)
        {
            sum += CalculateCheckSum(queuedTime);
        }
        return sum;
    }
}
