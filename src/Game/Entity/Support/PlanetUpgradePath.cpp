/*
 * Runs one upgrade path of a planet, from paying for a stage to applying its completion. The state
 * is a current stage plus a number of queued ones: the stage in work is current + 1, the last
 * queued is current + queued, and that sum has to stay below the stage count. QueueNextStage
 * charges the owner and extends the queue, UpdateProgress works on the first queued stage and
 * makes it current, and CancelLastQueuedStage shortens the queue from its end with a refund. A
 * change of owner empties the queue and picks a new current stage. Prices and times are worked out
 * on demand from the definition, research, bonuses and buffs.
 */
#include "Game/Entity/Support/PlanetUpgradePath.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/PlanetArtifacts.h"
#include "Game/Entity/Support/PlanetBonuses.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Player/IPlayer.h"
#include "Game/Research/ModifierMultiplier.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // The times stored in the path are all taken from here, so their differences are in game
        // seconds.
        float Now() { return float(g_TimeSystem.GetGameSeconds()); }

        const char16_t* NameOf(const Entity* entity)
        {
            const IName* name = entity != nullptr ? entity->GetINamePtr() : nullptr;
            return name != nullptr ? name->GetName().Get() : u"";
        }

        // A message about the planet to the local player, whose key's text
        // takes one string.
        void PostToLocalPlayer(Entity* planet, GameEventType::Enum type, const char16_t* textKey,
                               const char16_t* argument)
        {
            const Galaxy* galaxy = GalaxyOf(planet);
            GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
            // The event system is null whenever the galaxy is, so the second test can use the
            // galaxy. An index of -1 means there is no local player to tell.
            if (events == nullptr || galaxy->GetGame().GetLocalPlayerIndex() == -1)
            {
                return;
            }
            FixedString<512> text;
            String::Format(text, g_StringSystem.GetString(textKey), argument);
            events->AddGameEvent(GameEvent(type, text.Get(), planet));
        }

        MainViewInterface::DisplayName DisplayNameOf(const Entity* planet)
        {
            return planet != nullptr ? MainViewInterface::Get().GetEntityDisplayName(*planet)
                                     : MainViewInterface::DisplayName();
        }

        // A planet without buffs gives 0, which leaves the price factor alone and makes
        // GetStageUpgradeTime skip its buff rate.
        float BuffValue(const Entity* planet, BuffEntityModifierType::Enum type)
        {
            const IBuffContainer* buffs = planet != nullptr ? planet->GetIBuffContainerPtr() : nullptr;
            return buffs != nullptr ? buffs->GetFloatModifierValue(type) : 0.0f;
        }

        // Null for a missing entity, a non-planet or a planet without bonuses; the callers then
        // put in a neutral value themselves.
        const PlanetBonuses* BonusesOf(const Entity* planet)
        {
            const IPlanet* iPlanet = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
            return iPlanet != nullptr ? iPlanet->GetPlanetBonuses() : nullptr;
        }

        // Guards the per-player level array; an unowned planet's index of -1 fails here too.
        bool IsNormalPlayer(int playerIndex) { return playerIndex >= 0 && playerIndex < MAX_NORMAL_PLAYERS; }
    }

    const char16_t* PlanetUpgradePath::GetCanQueueNextStageStatusStringID(int status)
    {
        // Indexed by the status, so the entries must keep the order of the enum. The assertion
        // below notices a missing or extra entry but not two swapped ones.
        static constexpr const char16_t* IDS[] = {
            u"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_CANQUEUE",
            u"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_NOTOWNEDBYPLAYER",
            u"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_NOTENOUGHCREDITS",
            u"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_NOTENOUGHMETAL",
            u"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_NOTENOUGHCRYSTAL",
            u"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_LASTSTAGEUPGRADED",
            u"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_LASTSTAGEQUEUED",
        };
        static_assert(sizeof(IDS) / sizeof(IDS[0]) == CanQueueNextStageStatusCount);
        return status >= 0 && status < CanQueueNextStageStatusCount ? IDS[status] : nullptr;
    }

    PlanetUpgradePath::PlanetUpgradePath(Entity* planet, const PlanetUpgradePathDef* definition)
        : m_pPlanet(planet)
        , m_pDefinition(definition)
    {
        SetInitialState();
    }

    // Sets the two pointers only. Stages, queue and reached levels stay as they are, so this can
    // follow construction without resetting anything.
    void PlanetUpgradePath::Init(Entity* planet, const PlanetUpgradePathDef* definition)
    {
        m_pPlanet = planet;
        m_pDefinition = definition;
    }

    void PlanetUpgradePath::SetInitialState()
    {
        for (float& queuedTime : m_QueuedTimes)
        {
            queuedTime = 0.0f;
        }
        for (int& level : m_HighestLevelReachedPerPlayer)
        {
            // -1 means the player has not held the planet yet; a normal player who takes it over
            // is raised to at least 0.
            level = -1;
        }
    }

    PlanetUpgradePathType::Enum PlanetUpgradePath::GetPathType() const
    {
        // Without a definition the type is Invalid, so the checks for the Home and ArtifactLevel
        // paths simply fail.
        return m_pDefinition != nullptr ? m_pDefinition->pathType : PlanetUpgradePathType::Invalid;
    }

    int PlanetUpgradePath::GetStageCount() const
    {
        return m_pDefinition != nullptr ? m_pDefinition->stages.Size() : 0;
    }

    const PlanetUpgradePathStageDef* PlanetUpgradePath::GetStage(int stage) const
    {
        // The bounds check for all stage lookups. An index of -1 does occur: on a path without
        // stages, "stage count - 1" gives it, and the result is then nullptr.
        return stage >= 0 && stage < GetStageCount() ? &m_pDefinition->stages[stage] : nullptr;
    }

    IPlayer* PlanetUpgradePath::GetOwner() const { return OwnerPlayerOf(m_pPlanet); }

    int PlanetUpgradePath::GetOwnerIndex() const { return IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet); }

    int PlanetUpgradePath::GetQueuedStageCount(UISimulationContext::Enum context) const
    {
        // The pending changes are applied according to the context. The floor of 0 keeps the stage
        // indexes built on this count from falling below the current stage.
        return std::max(m_PendingQueueChanges.InContext(m_QueuedStageCount, context), 0);
    }

    int PlanetUpgradePath::GetHighestLevelReached(int playerIndex) const
    {
        return IsNormalPlayer(playerIndex) ? m_HighestLevelReachedPerPlayer[playerIndex] : -1;
    }

    Price PlanetUpgradePath::GetStagePrice(int stage) const
    {
        const PlanetUpgradePathStageDef* def = GetStage(stage);
        if (!VerifyText(def != nullptr, u"0 <= stageIndex < stage count"))
        {
            return Price();
        }
        float research = 0.0f;
        float bonus = 0.0f;
        // Research and planet bonuses need an owner; on an unowned planet only the buffs change
        // the price.
        if (const IPlayer* owner = GetOwner())
        {
            research = owner->GetPlanetUpgradeAdjustment(GetPathType(),
                                                         ResearchFloatModifierType::PlanetUpgradeCostAdjustment);
            const PlanetBonuses* bonuses = BonusesOf(m_pPlanet);
            bonus = bonuses != nullptr ? bonuses->GetFloatBonus(PlanetBonusType::PlanetUpgradeBuildCostPerc) : 0.0f;
        }
        // The adjustments are added up, not multiplied: a buff of 0.1, research of 0.3 and a bonus
        // of 0.1 give 0.1 + 1 - 0.3 + 0.1 = 0.9, so 500 credits become 450. Research lowers the
        // price, while positive buffs and bonuses raise it. The floor of 0 prevents a negative
        // price, which would pay the buyer.
        const float factor =
            std::max(0.0f, BuffValue(m_pPlanet, BuffEntityModifierType::PlanetUpgradeCost) + 1.0f - research + bonus);
        return Price(def->price.m_Credits * factor, def->price.m_Metal * factor, def->price.m_Crystal * factor);
    }

    float PlanetUpgradePath::GetStageUpgradeTime(int stage) const
    {
        const PlanetUpgradePathStageDef* def = GetStage(stage);
        if (!VerifyText(def != nullptr, u"0 <= stageIndex < stage count"))
        {
            return 0.0f;
        }
        // Rates divide the time one after another: 60 seconds with an owner's factor of 1.5, a
        // bonus factor of 1 and a buff rate of 2 become 40, stay 40, then become 20.
        float time = def->upgradeTime;
        if (const IPlayer* owner = GetOwner())
        {
            time /= owner->GetPlanetUpgradeBuildRateFactor(GetPathType());
            const PlanetBonuses* bonuses = BonusesOf(m_pPlanet);
            time /= bonuses != nullptr ? bonuses->GetFloatBonusFactor(PlanetBonusType::PlanetUpgradeBuildRatePerc)
                                       : 1.0f;
        }
        // A rate of 0 or below would make the time negative or infinite: it
        // leaves the time as it is.
        const float rate = BuffValue(m_pPlanet, BuffEntityModifierType::PlanetUpgradeBuildRateAdjustment);
        if (rate > 0.0f)
        {
            time /= rate;
        }
        return time;
    }

    Price PlanetUpgradePath::GetNextQueuePrice(UISimulationContext::Enum context) const
    {
        // The cap lets a full path still give a price, that of its last stage. With five stages,
        // current 3 and one queued, the index is min(4, 5) = 4.
        return GetStagePrice(std::min(GetStageCount() - 1, m_CurrentStage + GetQueuedStageCount(context) + 1));
    }

    Price PlanetUpgradePath::GetLastQueuedPrice(UISimulationContext::Enum context) const
    {
        // With nothing queued this is the price of the current stage.
        return GetStagePrice(m_CurrentStage + GetQueuedStageCount(context));
    }

    const PlanetUpgradePathStageDef* PlanetUpgradePath::GetCurrentStageDef() const { return GetStage(m_CurrentStage); }

    const PlanetUpgradePathStageDef* PlanetUpgradePath::GetLastQueuedStageDef() const
    {
        // Uses the queue count itself, without pending changes, unlike GetNextQueueStageDef, which
        // looks through the user interface's context.
        return GetStage(m_CurrentStage + m_QueuedStageCount);
    }

    const PlanetUpgradePathStageDef* PlanetUpgradePath::GetNextQueueStageDef() const
    {
        return GetStage(std::min(GetStageCount() - 1,
                                 m_CurrentStage + GetQueuedStageCount(UISimulationContext::UserInterface) + 1));
    }

    PlanetUpgradePath::CanQueueNextStageStatus
    PlanetUpgradePath::GetCanQueueNextStageStatus(bool showMessage, UISimulationContext::Enum context) const
    {
        // The tests run from ownership to path end, full queue and price, and the first that fails
        // decides the status. A missing owner posts no message even when showMessage is set.
        const IPlayer* owner = GetOwner();
        if (owner == nullptr)
        {
            return NotOwnedByPlayer;
        }
        // At or past the last stage: a path without stages has none to queue.
        if (m_CurrentStage + 1 >= GetStageCount())
        {
            if (showMessage)
            {
                PostToLocalPlayer(m_pPlanet, GameEventType::PlanetUpgradeAlreadyMaxLevel,
                                  u"IDS_GAMEMESSAGE_PLANETUPGRADEALREADYMAXLEVEL", DisplayNameOf(m_pPlanet).Get());
            }
            return LastStageUpgraded;
        }
        // Reached only while the path has stages left above the current one, so a finished path is
        // reported as upgraded and not as queued. With five stages, current 2 and two queued, 2 +
        // 2 + 1 = 5 leaves nothing more to queue.
        if (m_CurrentStage + GetQueuedStageCount(context) + 1 >= GetStageCount())
        {
            if (showMessage)
            {
                PostToLocalPlayer(m_pPlanet, GameEventType::PlanetUpgradeMaxLevelQueued,
                                  u"IDS_GAMEMESSAGE_PLANETUPGRADEMAXLEVELQUEUED", NameOf(m_pPlanet));
            }
            return LastStageQueued;
        }
        const Price price = GetNextQueuePrice(context);
        if (owner->CanMakePurchase(price, showMessage, context))
        {
            return CanQueue;
        }
        // Entries follow the resource indexes 0 to 2, and the first shortage wins: if both metal
        // and crystal are lacking, metal is reported.
        static constexpr CanQueueNextStageStatus SHORT_OF[] = {NotEnoughCredits, NotEnoughMetal, NotEnoughCrystal};
        for (int resource = 0; resource < 3; ++resource)
        {
            if (owner->GetResourceAmountInContext(Resource::Enum(resource), context) < price.GetAmount(resource))
            {
                return SHORT_OF[resource];
            }
        }
        // The economy refused what the stocks cover: still a refusal, never
        // a "yes" that would queue an unpaid stage.
        VerifyText(false, u"false");
        return NotEnoughCredits;
    }

    bool PlanetUpgradePath::QueueNextStage()
    {
        // Checked again in the simulation's context, whatever the caller tested before, so that a
        // stage which can't be paid for there changes nothing.
        if (!VerifyText(GetCanQueueNextStageStatus(false, UISimulationContext::Simulation) == CanQueue,
                        u"CanQueueNextStage(false, UISimulationContext::Simulation)"))
        {
            return false;
        }
        // Not null, because the check above returns NotOwnedByPlayer for a planet without an
        // owner.
        IPlayer* owner = GetOwner();
        // The purchase has to come before the count goes up: the index is that of the stage about
        // to be queued, and afterwards it would name the one behind it.
        owner->MakePurchase(GetStagePrice(std::min(GetStageCount() - 1, m_QueuedStageCount + m_CurrentStage + 1)),
                            ResourceChangeContext::LostToPlanetUpgradePurchase);
        // Work starts afresh only when the queue was empty; a stage added behind another must not
        // wipe the progress of the first. ResetProgress also clears the queued times, so it has to
        // run before the new time is stored.
        if (m_QueuedStageCount == 0)
        {
            ResetProgress();
        }
        // With current stage 2 and an empty queue, the count becomes 1 and the time goes to slot 2
        // + 1 - 1 = 2.
        ++m_QueuedStageCount;
        // Inside the path: the status check keeps current + queued below the stage count.
        m_QueuedTimes[m_CurrentStage + m_QueuedStageCount - 1] = Now();
        return true;
    }

    bool PlanetUpgradePath::CancelLastQueuedStage(int playerIndex)
    {
        if (!VerifyText(m_QueuedStageCount > 0, u"CanCancelQueue(false, UISimulationContext::Simulation)"))
        {
            return false;
        }
        // Worked out while the count still includes the stage being cancelled, since the index
        // depends on it.
        const Price price = GetStagePrice(m_CurrentStage + m_QueuedStageCount);
        float progress = 0.0f;
        // Only the stage in work has progress; a later one is refunded whole.
        if (m_QueuedStageCount == 1)
        {
            // Must be read before ResetProgress, which sets it back to 0.
            progress = GetProgress(UISimulationContext::Simulation);
            ResetProgress();
        }
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        // The refund goes to the player passed in, not to the current owner: when the planet
        // changes hands, the queue was paid for by the previous one.
        IPlayer* player = PlayerOf(galaxy != nullptr ? galaxy->GetPlayer(playerIndex) : nullptr);
        if (VerifyText(player != nullptr, u"the refunded player exists"))
        {
            player->RefundPurchase(nullptr, price, progress);
        }
        // The stage leaves the queue even if no player was found to refund. OnPlanetOwnerChanged
        // relies on this, as its loop ends only when the count reaches 0.
        --m_QueuedStageCount;
        return true;
    }

    void PlanetUpgradePath::ResetProgress()
    {
        m_PrevQueuedPerc = 0.0f;
        m_NextQueuedPerc = 0.0f;
        // Equal times make an interval of 0, for which GetProgress returns 0 until the next
        // UpdateProgress has moved the later time on.
        m_PrevQueuedTime = Now();
        m_NextQueuedTime = m_PrevQueuedTime;
        for (float& queuedTime : m_QueuedTimes)
        {
            queuedTime = 0.0f;
        }
    }

    float PlanetUpgradePath::GetProgress(UISimulationContext::Enum context) const
    {
        const float interval = m_NextQueuedTime - m_PrevQueuedTime;
        // Written as a negated comparison so that an interval of 0, a negative one and NaN all end
        // here instead of reaching the division.
        if (GetQueuedStageCount(context) == 0 || !(interval > 0.0f))
        {
            return 0.0f;
        }
        // Interpolates between the last two updates: with 0.2 at 10 seconds and 0.3 at 11 seconds,
        // the result at 10.5 is 0.25. From 11 seconds on it stays at 0.3, because t is capped at
        // 1.
        const float t = std::min(1.0f, (Now() - m_PrevQueuedTime) / interval);
        return m_PrevQueuedPerc + (m_NextQueuedPerc - m_PrevQueuedPerc) * t;
    }

    float PlanetUpgradePath::GetCurrentStageQueuedTime() const
    {
        VerifyText(m_QueuedStageCount > 0, u"queuedStageCount > 0");
        // The first stage queued on an empty queue puts its time in the slot of the current stage,
        // not in that of the stage it leads to.
        return m_QueuedTimes[m_CurrentStage];
    }

    float PlanetUpgradePath::ArtifactLevelValueOfStage(int stage) const
    {
        const int count = GetStageCount();
        if (stage < 0 || count < 1)
        {
            return 0.0f;
        }
        // Spreads the stages evenly from 0 to 1: with five stages, stage 2 gives 2 / 4 = 0.5 and
        // the last gives 1. A single stage counts as complete, which also avoids dividing by 0.
        return count == 1 ? 1.0f : float(stage) / float(count - 1);
    }

    float PlanetUpgradePath::GetArtifactLevelValue(int playerIndex) const
    {
        VerifyText(GetPathType() == PlanetUpgradePathType::ArtifactLevel,
                   u"def->pathType == PlanetUpgradePathType::ArtifactLevel");
        // The test for -1 keeps "no player" from matching the owner index of an unowned planet.
        // The owner's queued stages count as if they were done; any other player gets the highest
        // level reached, and 0 if there is none.
        if (playerIndex != -1 && playerIndex == GetOwnerIndex())
        {
            return ArtifactLevelValueOfStage(m_CurrentStage + m_QueuedStageCount);
        }
        return ArtifactLevelValueOfStage(GetHighestLevelReached(playerIndex));
    }

    float PlanetUpgradePath::GetNextArtifactLevelValue(int playerIndex) const
    {
        VerifyText(GetPathType() == PlanetUpgradePathType::ArtifactLevel,
                   u"def->pathType == PlanetUpgradePathType::ArtifactLevel");
        if (playerIndex != -1 && playerIndex == GetOwnerIndex())
        {
            // The cap keeps the value at 1 once the last stage is reached or queued. Players who
            // don't own the planet can't advance it, so their next value equals their present one.
            return ArtifactLevelValueOfStage(std::min(m_CurrentStage + m_QueuedStageCount + 1, GetStageCount() - 1));
        }
        return ArtifactLevelValueOfStage(GetHighestLevelReached(playerIndex));
    }

    void PlanetUpgradePath::UpdateProgress(float timeStep)
    {
        if (m_QueuedStageCount < 1)
        {
            return;
        }
        // Asked for anew on each update, so a change in research, bonuses or buffs affects the
        // work still to be done but not the progress already made.
        const float upgradeTime = GetStageUpgradeTime(m_CurrentStage + 1);
        // A stage without a time is done in this step rather than never (or
        // at once backwards).
        float step = VerifyText(upgradeTime > 0.0f, u"upgradeTime > 0.f") ? timeStep / upgradeTime : 1.0f;
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        if (galaxy != nullptr && galaxy->GetDebugSwitches().AreBuildTimesInstant())
        {
            step = 1.0f;
        }
        // The last update's end becomes the start of the new interval, which is what GetProgress
        // interpolates over. An update of 0.5 seconds on a 10-second stage adds 0.05.
        m_PrevQueuedPerc = m_NextQueuedPerc;
        m_PrevQueuedTime = m_NextQueuedTime;
        m_NextQueuedPerc += step;
        m_NextQueuedTime = Now();
        if (m_NextQueuedPerc < 1.0f)
        {
            return;
        }
        // At most one stage is completed per update, and the surplus is dropped: 0.98 + 0.05 =
        // 1.03 finishes the stage, and the next one starts from 0.
        AdvanceStages(1);
        --m_QueuedStageCount;
        ResetProgress();
        if (IPlayer* owner = GetOwner())
        {
            // Each path type has its own statistic, found by adding the type to the first one, so
            // those statistics must lie in the order of the path types.
            owner->AddMiscStat(COMPLETED_UPGRADES_STAT + GetPathType(), 1.0f);
        }
        // Comes after AdvanceStages because the bonuses are discovered at the level just reached,
        // which is read from the current stage.
        PostCompletionMessages();
    }

    void PlanetUpgradePath::AdvanceStages(int n)
    {
        const int owner = GetOwnerIndex();
        for (int i = 0; i < n; ++i)
        {
            // Ends quietly at the last stage, however large n is; a path without stages stops here
            // at once. The queue count is left to the caller.
            if (m_CurrentStage >= GetStageCount() - 1)
            {
                return;
            }
            ++m_CurrentStage;
            if (IsNormalPlayer(owner))
            {
                // A maximum, because a player may have reached a higher stage during an earlier
                // ownership.
                m_HighestLevelReachedPerPlayer[owner] = std::max(m_HighestLevelReachedPerPlayer[owner], m_CurrentStage);
                UpdateHomePlanet(owner);
            }
        }
    }

    void PlanetUpgradePath::PostCompletionMessages()
    {
        const int owner = GetOwnerIndex();
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        const bool ownerIsLocal = owner != -1 && galaxy != nullptr && owner == galaxy->GetGame().GetLocalPlayerIndex();
        // Other paths only tell the local owner. On the artifact level path the discoveries below
        // take place for any owner, and only the closing message depends on who is local.
        if (GetPathType() != PlanetUpgradePathType::ArtifactLevel)
        {
            if (ownerIsLocal)
            {
                PostToLocalPlayer(m_pPlanet, GameEventType::PlanetUpgradeComplete,
                                  u"IDS_GAMEMESSAGE_PLANETUPGRADECOMPLETE", DisplayNameOf(m_pPlanet).Get());
            }
            return;
        }
        IPlanet* planet = m_pPlanet != nullptr ? m_pPlanet->GetIPlanetPtr() : nullptr;
        PlanetArtifacts* artifacts = planet != nullptr ? planet->GetPlanetArtifacts() : nullptr;
        PlanetBonuses* bonuses = planet != nullptr ? planet->GetPlanetBonuses() : nullptr;
        bool found = false;
        if (artifacts != nullptr && owner != -1)
        {
            found = artifacts->DiscoverArtifact(owner, false);
        }
        // Tried even when an artifact was found, since finding one must not hold back the bonuses
        // of this level. The "nothing discovered" message needs both to come up empty.
        if (bonuses != nullptr && bonuses->DiscoverBonusesAtLevel(m_CurrentStage))
        {
            found = true;
        }
        if (!found && ownerIsLocal)
        {
            PostToLocalPlayer(m_pPlanet, GameEventType::NothingDiscovered, u"IDS_GAMEMESSAGE_NOTHINGDISCOVERED",
                              NameOf(m_pPlanet));
        }
    }

    void PlanetUpgradePath::UpdateHomePlanet(int playerIndex)
    {
        if (GetPathType() != PlanetUpgradePathType::Home || playerIndex == -1 || m_pPlanet == nullptr)
        {
            return;
        }
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        IPlayer* player = PlayerOf(galaxy != nullptr ? galaxy->GetPlayer(playerIndex) : nullptr);
        if (player == nullptr)
        {
            return;
        }
        // Stage 0 of the Home path means the planet is not a home. The player's entry is cleared
        // only if it names this planet, so a home elsewhere is kept.
        if (m_CurrentStage == 0)
        {
            if (player->GetHomePlanet() == m_pPlanet)
            {
                player->SetHomePlanet(nullptr);
            }
            return;
        }
        // Further Home stages on a planet that is already the home change nothing, and the other
        // planets needn't be gone through again.
        if (player->GetHomePlanet() == m_pPlanet)
        {
            return;
        }
        player->SetHomePlanet(m_pPlanet);
        // A player has one home planet, so the Home stage is cleared on the other planets the
        // player owns. This planet is skipped, or it would lose the stage it has just gained.
        for (Entity* other : player->GetOwnedPlanets())
        {
            IPlanet* otherPlanet = other != nullptr && other != m_pPlanet ? other->GetIPlanetPtr() : nullptr;
            if (PlanetUpgrade* upgrade = otherPlanet != nullptr ? otherPlanet->GetPlanetUpgrade() : nullptr)
            {
                upgrade->GetPath(PlanetUpgradePathType::Home).ClearHomeStage();
            }
        }
    }

    void PlanetUpgradePath::OnPlanetOwnerChanged(int previousOwnerIndex)
    {
        if (previousOwnerIndex != -1)
        {
            // Has to run before the current stage is reset: the prices are looked up at current +
            // queued, and from stage 0 the refunds would be for other stages. Without a previous
            // owner there is nobody to refund, and the queue is just dropped further down.
            while (m_QueuedStageCount > 0)
            {
                CancelLastQueuedStage(previousOwnerIndex);
            }
        }
        m_CurrentStage = 0;
        const int owner = GetOwnerIndex();
        if (IsNormalPlayer(owner))
        {
            int& highest = m_HighestLevelReachedPerPlayer[owner];
            highest = std::max(highest, 0);
            // On paths whose stage is kept per player, a returning owner resumes: someone who had
            // reached stage 3 starts at 3 again. On the others the new owner starts at 0.
            if (PlanetUpgradePathType::IsStagePerPlayer(GetPathType()))
            {
                m_CurrentStage = std::min(highest, std::max(GetStageCount() - 1, 0));
            }
        }
        m_QueuedStageCount = 0;
        ResetProgress();
        // Called for the previous owner: on a Home path now at stage 0, this takes the planet away
        // as that player's home.
        UpdateHomePlanet(previousOwnerIndex);
    }

    uint32_t PlanetUpgradePath::GetCheckSum() const
    {
        // The sum is unsigned and may wrap around, which is well defined; a level of -1 simply
        // counts as the largest 32-bit value. Pending queue changes are left out.
        uint32_t sum = CalculateCheckSum(m_PrevQueuedPerc) + CalculateCheckSum(m_PrevQueuedTime) +
                       CalculateCheckSum(m_NextQueuedPerc) + CalculateCheckSum(m_NextQueuedTime);
        sum += uint32_t(m_QueuedStageCount) + uint32_t(m_CurrentStage);
        for (const float& queuedTime : m_QueuedTimes)
        {
            sum += CalculateCheckSum(queuedTime);
        }
        for (int level : m_HighestLevelReachedPerPlayer)
        {
            sum += uint32_t(level);
        }
        return sum;
    }

    template <class IO>
    void PlanetUpgradePath::Transfer(IO& io)
    {
        // Read and Write share this list, so a field added here is both saved and loaded. Pending
        // queue changes are not part of it.
        io.Int(u"currentStage", m_CurrentStage);
        io.Int(u"queuedStageCount", m_QueuedStageCount);
        io.Float(u"prevQueuedPerc", m_PrevQueuedPerc);
        io.Float(u"prevQueuedTime", m_PrevQueuedTime);
        io.Float(u"nextQueuedPerc", m_NextQueuedPerc);
        io.Float(u"nextQueuedTime", m_NextQueuedTime);
        io.Counted(u"queuedTimesCount", u"queuedTime", m_QueuedTimes);
        io.Object(u"highestLevelReachedPerPlayer", m_HighestLevelReachedPerPlayer);
    }

    void PlanetUpgradePath::KeepStagesInsideDefinition()
    {
        // At least 0 even without stages, so that the clamps below always get a valid range.
        const int lastStage = std::max(GetStageCount() - 1, 0);
        if (!VerifyText(m_CurrentStage >= 0 && m_CurrentStage <= lastStage, u"currentStage < stage count"))
        {
            // Corrected before the queue, whose limit depends on it: with a last stage of 4, a
            // stored stage of 7 with two queued becomes stage 4 with none queued.
            m_CurrentStage = std::clamp(m_CurrentStage, 0, lastStage);
        }
        if (!VerifyText(m_QueuedStageCount >= 0 && m_CurrentStage + m_QueuedStageCount <= lastStage,
                        u"currentStage + queuedStageCount < stage count"))
        {
            m_QueuedStageCount = std::clamp(m_QueuedStageCount, 0, lastStage - m_CurrentStage);
        }
        for (int& level : m_HighestLevelReachedPerPlayer)
        {
            if (!VerifyText(level >= -1 && level <= lastStage, u"highestLevelReachedPerPlayer < stage count"))
            {
                level = std::clamp(level, -1, lastStage);
            }
        }
    }

    void PlanetUpgradePath::Read(Archive& archive)
    {
        // The definition must be set before reading. Without it the stage count is 0, and every
        // stored stage above 0 would be cut down to 0.
        ArchiveReader io{archive};
        Transfer(io);
        // The stage indexes address the definition's stages and the queued
        // times: a saved game cannot take them outside.
        KeepStagesInsideDefinition();
    }

    void PlanetUpgradePath::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
