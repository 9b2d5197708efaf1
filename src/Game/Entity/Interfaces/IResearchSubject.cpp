/*
 * Keeps one research subject's levels for its owning player: what is researched, what is queued
 * and how far the running level has come. GetUpgradeStatus is the gate; StartUpgrade checks it,
 * pays and hands over to StartPaidUpgrade, which queues the subject with the owner or completes
 * the level at once. UpdateUpgradeProgress then advances the fraction step by step until
 * CompleteLevel raises the level and has the owner recalculate its modifiers. Artifact subjects
 * take their level from an ownership count and pact bonuses from ChangePactBonusLevel. The
 * modifier queries read the definition's tables, and Load, Save and GetCheckSum cover the same
 * eight fields.
 */
#include "Game/Entity/Interfaces/IResearchSubject.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/EntityLookups.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Research/ModifierMultiplier.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // Upgrade progress is stamped in game seconds, the same clock GetUpgradeProgress reads, so
        // stamps and readings can be subtracted.
        float Now() { return float(g_TimeSystem.GetGameSeconds()); }

        // Game events go to the local player only; nothing (and no text
        // looked up) without one.
        bool CanPost(const Entity* about)
        {
            const Galaxy* galaxy = GalaxyOf(about);
            return galaxy != nullptr && galaxy->GetGameEventSystem() != nullptr &&
                galaxy->GetGame().GetLocalPlayerIndex() != -1;
        }

        // Takes finished text and checks the galaxy, event system and local player again, so it
        // can be called without CanPost. The event holds a mutable entity pointer, hence the cast;
        // nothing is changed here.
        void Post(const Entity* about, GameEventType::Enum type, const char16_t* text)
        {
            Galaxy* galaxy = GalaxyOf(about);
            GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
            if (events != nullptr && galaxy->GetGame().GetLocalPlayerIndex() != -1)
            {
                events->AddGameEvent(GameEvent(type, text, const_cast<Entity*>(about)));
            }
        }

        void PostNamed(const Entity* about, GameEventType::Enum type, const char16_t* key, const char16_t* nameID)
        {
            if (!CanPost(about))
            {
                return;
            }
            // The string found under key is the format and the string found under nameID fills its
            // one placeholder, so a localized text for key must keep exactly that argument.
            FixedString<512> text;
            String::Format(text, g_StringSystem.GetString(key), g_StringSystem.GetString(nameID));
            Post(about, type, text.Get());
        }

        // The name of the first module in the race's group for a role, taken from the entity
        // reference for that player. Null when the race, role, group or definition is absent, so a
        // caller must test it before formatting.
        const char16_t* ModuleName(const IPlayerDef* race, PlanetModuleRoleType::Enum role, int playerIndex)
        {
            // The role indexes roleGroups below, so its range has to be settled first.
            if (race == nullptr || role < 0 || role >= PlanetModuleRoleType::EnumSize || g_EntitySystem == nullptr)
            {
                return nullptr;
            }
            const PlayerDefEntities::Group& group = race->entities.planetModuleInfo.roleGroups[role];
            if (group.Size() == 0)
            {
                return nullptr;
            }
            const Entity* module = g_EntitySystem->GetEntityRefForPlayer(group[0], playerIndex);
            const IPlanetModule* planetModule = module != nullptr ? module->GetIPlanetModulePtr() : nullptr;
            const IPlanetModuleDefinition* def = planetModule != nullptr ? planetModule->GetPlanetModuleDefinition() : nullptr;
            return def != nullptr ? g_StringSystem.GetString(def->nameStringID.Get()) : nullptr;
        }

        // Two tables are the same modifier when type and all three links agree. The values are
        // left out on purpose of the comparison: subjects with different amounts still match and
        // can be summed.
        bool IsSameTable(const ResearchFloatModifierTable& a, const ResearchFloatModifierTable& b)
        {
            return a.modifierType == b.modifierType && a.linkedPlanetType == b.linkedPlanetType &&
                   a.linkedPlanetUpgradeType == b.linkedPlanetUpgradeType && a.linkedWeaponClass == b.linkedWeaponClass;
        }
    }

    // Resolved anew on each call through the entity's player, so no owner pointer is kept here.
    // Any missing link gives null, and the callers below treat that as a case of its own.
    IPlayer* IResearchSubject::GetOwner() const
    {
        const IPlayerOwned* owned = m_pThisEntity != nullptr ? m_pThisEntity->GetIPlayerOwnedPtr() : nullptr;
        Entity* player = owned != nullptr ? owned->GetPlayer() : nullptr;
        return player != nullptr ? player->GetIPlayerPtr() : nullptr;
    }

    int IResearchSubject::GetMaxLevel() const { return m_pDefinition != nullptr ? m_pDefinition->maxNumResearchLevels : 0; }

    // False without a definition, so a true answer also tells the caller that m_pDefinition may be
    // dereferenced.
    bool IResearchSubject::IsField(int field) const
    {
        return m_pDefinition != nullptr && m_pDefinition->researchField == field;
    }

    // The level that counts now, as opposed to m_CurrentLevel, the level researched. An artifact
    // is all or nothing: with a maximum of 1 it is at level 1 while at least one is owned, else at
    // 0. A subject whose tier is lost reads 0 but keeps its stored level, which counts again once
    // the tier is back.
    int IResearchSubject::GetCurrentLevel() const
    {
        if (IsField(ResearchField::Artifact))
        {
            return m_ArtifactOwnershipCount > 0 ? GetMaxLevel() : 0;
        }
        return IsDisabledByTier() ? 0 : m_CurrentLevel;
    }

    // Applies only to subjects flagged onlyWorksIfTierLabsExist that have a level to lose. A tier
    // 3 subject is disabled while its owner's current tier in that field is 2. It must read
    // m_CurrentLevel directly, because GetCurrentLevel calls this method and would recurse.
    bool IResearchSubject::IsDisabledByTier() const
    {
        if (m_pDefinition == nullptr || !m_pDefinition->onlyWorksIfTierLabsExist || m_CurrentLevel <= 0)
        {
            return false;
        }
        const IPlayer* owner = GetOwner();
        const int field = m_pDefinition->researchField;
        return owner != nullptr && field >= 0 && field < PlayerResearch::FIELD_COUNT &&
               m_pDefinition->tier > owner->GetCurrentTier(field);
    }

    // Compares the subject's tier with the owner's current or future tier of its field. Without an
    // owner or with a field outside the player's range the answer is false, as there is no tier to
    // compare with.
    bool IResearchSubject::IsTierAvailable(bool useFutureTier) const
    {
        const IPlayer* owner = GetOwner();
        const int field = m_pDefinition != nullptr ? m_pDefinition->researchField : -1;
        if (owner == nullptr || field < 0 || field >= PlayerResearch::FIELD_COUNT)
        {
            return false;
        }
        return m_pDefinition->tier <= (useFutureTier ? owner->GetFutureTier(field) : owner->GetCurrentTier(field));
    }

    // The simulation's count goes through the pending changes, which answer for the context asked.
    // Code that changes the simulation uses m_QueuedLevels or the Simulation context.
    int IResearchSubject::GetQueuedLevels(UISimulationContext::Enum context) const
    {
        return m_PendingQueuedLevelChanges.InContext(m_QueuedLevels, context);
    }

    void IResearchSubject::RemoveOldestPendingQueuedLevelChange()
    {
        m_PendingQueuedLevelChanges.RemoveOldest();
    }

    int IResearchSubject::GetNeededLabCount() const
    {
        const int field = m_pDefinition != nullptr ? m_pDefinition->researchField : -1;
        // A field without lab module roles needs no labs whatever the tier. The range test comes
        // first because the field selects the roles.
        if (field < 0 || field >= PlayerResearch::FIELD_COUNT || ResearchField::GetLabModuleRoles(field).Size() == 0)
        {
            return 0;
        }
        const Galaxy* galaxy = GalaxyOf(m_pThisEntity);
        const GameplayConstants* constants = galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        return constants != nullptr ? constants->GetTierLabCount(m_pDefinition->tier) : 0;
    }

    const char16_t* IResearchSubject::GetLabModuleName(PlanetModuleRoleType::Enum role) const
    {
        const IPlayer* owner = GetOwner();
        if (owner == nullptr)
        {
            return nullptr;
        }
        // The player's own definition is preferred and GetDefinition is the fallback;
        // PostLabMessage chooses the same way, so both name the same module.
        const IPlayerDef* race = owner->GetPlayerDef() != nullptr ? owner->GetPlayerDef() : owner->GetDefinition();
        return ModuleName(race, role, owner->GetPlayerIndex());
    }

    bool IResearchSubject::IsMaxLevel() const { return GetCurrentLevel() >= GetMaxLevel(); }

    bool IResearchSubject::IsArtifactNotOwned() const
    {
        return IsField(ResearchField::Artifact) && m_ArtifactOwnershipCount < 1;
    }

    // Uses the highest count, which losing an artifact does not lower: after one was gained and
    // lost, IsArtifactNotOwned is true and this is false.
    bool IResearchSubject::IsArtifactNeverOwned() const
    {
        return IsField(ResearchField::Artifact) && m_HighestArtifactOwnershipCount < 1;
    }

    // The fraction to show between simulation steps. It runs one step behind, moving from the
    // previous value to the latest over the length of the last step. With 0.40 at 10.0 s and 0.50
    // at 10.5 s, a call at 10.75 s gives t = 0.25 / 0.5 = 0.5 and returns 0.45.
    float IResearchSubject::GetUpgradeProgress() const
    {
        const float span = m_NextUpgradePercTime - m_PrevUpgradePercTime;
        // The span is zero right after a level starts or completes, when both stamps are equal;
        // the test keeps the division below from running on it.
        if (m_QueuedLevels <= 0 || !(span > 0.0f))
        {
            return m_PrevUpgradePerc;
        }
        // Capped so that a late next step holds the shown value at the latest fraction instead of
        // running past it.
        const float t = std::min(1.0f, (Now() - m_NextUpgradePercTime) / span);
        return m_PrevUpgradePerc + (m_NextUpgradePerc - m_PrevUpgradePerc) * t;
    }

    // Measured in real time, unlike the upgrade stamps, which are in game seconds. Valid only
    // while IsRequiredAsPrerequisiteForUI holds.
    float IResearchSubject::GetRequiredAsPrerequisiteElapsedTime() const
    {
        VerifyText(IsRequiredAsPrerequisiteForUI(), u"IsRequiredAsPrerequisiteForUI()");
        return g_TimeSystem.GetRealTime() - m_RequiredAsPrerequisiteTime;
    }

    // levelCount is the number of levels already held or queued before the one being priced, so
    // the first level costs the base price alone. With a base of 400 credits, 100 more per level,
    // levelCount 2 and an adjustment of -0.25, the price is (400 + 200) * 0.75 = 450.
    Price IResearchSubject::GetUpgradePrice(int levelCount) const
    {
        const IPlayer* owner = GetOwner();
        VerifyText(owner != nullptr, u"m_pThisEntity->GetIPlayerOwnedPtr()->GetPlayer() != NULL");
        if (m_pDefinition == nullptr)
        {
            return Price();
        }
        const float adjustment =
            owner != nullptr ? owner->GetResearchFloatModifier(ResearchFloatModifierType::ResearchCostAdjustment) : 0.0f;
        // An adjustment below -1 would make the price negative and turn a purchase into income;
        // the floor makes it free instead.
        const float factor = std::max(0.0f, 1.0f + adjustment);
        const Price& base = m_pDefinition->baseCost;
        const Price& perLevel = m_pDefinition->perLevelCostIncrease;
        const float levels = float(levelCount);
        return Price((base.m_Credits + perLevel.m_Credits * levels) * factor,
                     (base.m_Metal + perLevel.m_Metal * levels) * factor,
                     (base.m_Crystal + perLevel.m_Crystal * levels) * factor);
    }

    // Base time plus the per level time for each level already held, then divided by the
    // multipliers of the game's research speed and of the owner's build rate. With a base of 30,
    // 10 per level and levelCount 2 it is 50 before the divisions.
    float IResearchSubject::GetUpgradeTime(int levelCount) const
    {
        if (m_pDefinition == nullptr)
        {
            return 0.0f;
        }
        const Galaxy* galaxy = GalaxyOf(m_pThisEntity);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        const IPlayer* owner = GetOwner();
        // The galaxy is dereferenced only when constants were found, and those come from the
        // galaxy, so it is not null here.
        const float speed = constants != nullptr ? constants->GetResearchSpeedModifier(*galaxy) : 0.0f;
        const float rate =
            owner != nullptr ? owner->GetResearchFloatModifier(ResearchFloatModifierType::ResearchBuildRateAdjustment)
                             : 0.0f;
        return (m_pDefinition->perLevelUpgradeTime * float(levelCount) + m_pDefinition->baseUpgradeTime) /
               GetModifierMultiplier(speed) / GetModifierMultiplier(rate);
    }

    // The caller must have checked the definition, which is read without a test, and that have is
    // below needed. The wording depends on the field having one or two lab roles and on the number
    // missing: needed 3 and have 1 gives 2 missing and the plural text.
    void IResearchSubject::PostLabMessage(int needed, int have) const
    {
        const IPlayer* owner = GetOwner();
        const IPlayerDef* race = owner != nullptr ? (owner->GetPlayerDef() != nullptr ? owner->GetPlayerDef()
                                                                                      : owner->GetDefinition())
                                                  : nullptr;
        const int ownerIndex = owner != nullptr ? owner->GetPlayerIndex() : -1;
        const ResearchLabModuleRoles roles = ResearchField::GetLabModuleRoles(m_pDefinition->researchField);
        const int missing = needed - have;
        FixedString<512> text;
        if (roles.Size() == 1)
        {
            const char16_t* module = ModuleName(race, roles[0], ownerIndex);
            if (module != nullptr)
            {
                const char16_t* key = missing > 1 ? u"IDS_GAMEMESSAGE_RESEARCHNEEDMORELABMODULES"
                                                  : u"IDS_GAMEMESSAGE_RESEARCHNEEDONEMORELABMODULE";
                String::Format(text, g_StringSystem.GetString(key), missing, module);
            }
        }
        else if (roles.Size() == 2)
        {
            const char16_t* first = ModuleName(race, roles[0], ownerIndex);
            const char16_t* second = ModuleName(race, roles[1], ownerIndex);
            if (first != nullptr && second != nullptr)
            {
                const char16_t* key = missing > 1 ? u"IDS_GAMEMESSAGE_RESEARCHNEEDMORELABMODULESMANYTYPES"
                                                  : u"IDS_GAMEMESSAGE_RESEARCHNEEDONEMORELABMODULEMANYTYPES";
                String::Format(text, g_StringSystem.GetString(key), missing, first, second);
            }
        }
        Post(m_pThisEntity, GameEventType::ResearchNeedMoreLabModules, text.Get());
    }

    // Returns the first obstacle found, so the order of the checks decides which status and
    // message the player gets: artifact, levels, prerequisites, labs, price. levelInProgress asks
    // whether a level already paid for may go on; that skips the level and price checks and counts
    // only labs that are built. showMessage posts the reason where a post is made here, or is
    // passed on to the owner's checks.
    IResearchSubject::UpgradeStatus::Enum IResearchSubject::GetUpgradeStatus(bool showMessage, bool levelInProgress,
                                                                             UISimulationContext::Enum context) const
    {
        if (m_pDefinition == nullptr)
        {
            return UpgradeStatus::ALREADY_AT_MAX_LEVEL;
        }
        if (IsField(ResearchField::Artifact) && m_ArtifactOwnershipCount <= 0)
        {
            return UpgradeStatus::ARTIFACT_NOT_OWNED;
        }
        const int maxLevel = GetMaxLevel();
        if (!levelInProgress)
        {
            // An owned artifact counts as complete, so outside a level in progress it ends here
            // and cannot be bought. Other subjects use the stored level, so one disabled by tier
            // still reports that it is fully researched.
            const int level = IsField(ResearchField::Artifact) ? maxLevel : m_CurrentLevel;
            if (level >= maxLevel)
            {
                if (showMessage)
                {
                    PostNamed(m_pThisEntity, GameEventType::ResearchAlreadyMaxLevel,
                              u"IDS_GAMEMESSAGE_RESEARCHALREADYMAXLEVEL", m_pDefinition->nameStringID.Get());
                }
                return UpgradeStatus::ALREADY_AT_MAX_LEVEL;
            }
            // Queued levels count as taken. At level 1 of 3 with two queued, 2 + 1 reaches the
            // maximum and no further level can be added.
            if (GetQueuedLevels(context) + GetCurrentLevel() >= maxLevel)
            {
                if (showMessage)
                {
                    PostNamed(m_pThisEntity, GameEventType::ResearchMaxLevelQueued,
                              u"IDS_GAMEMESSAGE_RESEARCHMAXLEVELQUEUED", m_pDefinition->nameStringID.Get());
                }
                return UpgradeStatus::MAX_LEVEL_QUEUED;
            }
        }
        const IPlayer* owner = GetOwner();
        if (owner == nullptr)
        {
            return UpgradeStatus::PREREQUISITES_NOT_MET;
        }
        if (!owner->ArePrerequisitesMet(m_pDefinition->prerequisites, !levelInProgress, showMessage))
        {
            return UpgradeStatus::PREREQUISITES_NOT_MET;
        }
        const int field = m_pDefinition->researchField;
        if (field >= 0 && field < PlayerResearch::FIELD_COUNT && ResearchField::GetLabModuleRoles(field).Size() > 0)
        {
            const Galaxy* galaxy = GalaxyOf(m_pThisEntity);
            const GameplayConstants* constants =
                galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
            const int needed = constants != nullptr ? constants->GetTierLabCount(m_pDefinition->tier) : 0;
            // A new level may rely on labs still in the queue, while a running one needs them
            // built. With 3 needed, 2 built and 1 queued, a level can be ordered but the check for
            // progress answers NEED_MORE_LAB_MODULES.
            const int have = levelInProgress ? owner->GetBuiltLabCount(field) : owner->GetBuiltAndQueuedLabCount(field);
            if (have < needed)
            {
                if (showMessage && CanPost(m_pThisEntity))
                {
                    PostLabMessage(needed, have);
                }
                return UpgradeStatus::NEED_MORE_LAB_MODULES;
            }
        }
        if (!levelInProgress)
        {
            // Priced at the levels held plus those queued, the same index StartUpgrade pays for,
            // so the check and the purchase agree on the amount. The context lets the interface
            // include its pending changes.
            const Price price = GetUpgradePrice(GetQueuedLevels(context) + GetCurrentLevel());
            if (!owner->CanMakePurchase(price, showMessage, context))
            {
                return UpgradeStatus::CANNOT_AFFORD;
            }
        }
        return UpgradeStatus::CAN_BE_UPGRADED;
    }

    // Pays for one more level and then starts it. The owner must exist; StartPaidUpgrade is the
    // entry for a level whose price is already settled.
    void IResearchSubject::StartUpgrade(bool queueIt)
    {
        IPlayer* owner = GetOwner();
        if (!VerifyText(owner != nullptr && m_pDefinition != nullptr,
                        u"m_pThisEntity->GetIPlayerOwnedPtr()->GetPlayer() != NULL"))
        {
            return;
        }
        Galaxy* galaxy = GalaxyOf(m_pThisEntity);
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        const Entity* pirate = players != nullptr ? players->GetPiratePlayer() : nullptr;
        // The pirate player is exempt from the status check but still goes through the purchase
        // below.
        if (pirate == nullptr || pirate != owner->GetEntity())
        {
            VerifyText(GetUpgradeStatus(false, false, UISimulationContext::Simulation) == UpgradeStatus::CAN_BE_UPGRADED,
                       u"GetUpgradeStatus(false,false, UISimulationContext::Simulation) == "
                       u"IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED");
        }
        // Must be computed before StartPaidUpgrade, which raises m_QueuedLevels and would move the
        // price on to the next level.
        const Price price = GetUpgradePrice(m_QueuedLevels + GetCurrentLevel());
        owner->MakePurchase(price, ResourceChangeContext::LostToResearchSubjectPurchase);
        StartPaidUpgrade(queueIt);
    }

    void IResearchSubject::StartPaidUpgrade(bool queueIt)
    {
        IPlayer* owner = GetOwner();
        if (!VerifyText(owner != nullptr && m_pDefinition != nullptr,
                        u"m_pThisEntity->GetIPlayerOwnedPtr()->GetPlayer() != NULL"))
        {
            return;
        }
        Galaxy* galaxy = GalaxyOf(m_pThisEntity);
        // Counted as queued even when it completes at once: CompleteLevel takes one queued level
        // off again, and without this the count would have nothing to give.
        ChangeQueuedLevels(true);
        if (queueIt)
        {
            owner->AddToUpgradeQueue(*m_pThisEntity);
        }
        else
        {
            CompleteLevel();
        }
        if (galaxy != nullptr && m_pThisEntity->GetDef() != nullptr)
        {
            // Sent for both paths, so a level completed at once also reports ResearchQueued.
            galaxy->GetTutorialNotices().NotifyTutorialEvent(GalaxyTutorialEventType::ResearchQueued,
                                                             m_pThisEntity->GetDef()->name, owner->GetPlayerIndex());
        }
    }

    // Takes back the level queued last: refund first, then the count, then the owner's queue. The
    // refund is computed from the count before it drops.
    void IResearchSubject::CancelQueuedLevel()
    {
        IPlayer* owner = GetOwner();
        if (!VerifyText(owner != nullptr, u"m_pThisEntity->GetIPlayerOwnedPtr()->GetPlayer() != NULL"))
        {
            return;
        }
        // The index the last queued level was bought at. At level 1 with two queued, the second
        // was priced at 1 + 1 = 2, and 1 + (2 - 1) gives 2 again.
        const Price price = GetUpgradePrice(GetCurrentLevel() + std::max(m_QueuedLevels - 1, 0));
        // Progress belongs to the level being worked on. With more than one queued, the one
        // cancelled has not begun and is refunded with a progress of 0; with a single one, its
        // fraction is passed to the refund.
        const float progress = m_QueuedLevels == 1 ? GetUpgradeProgress() : 0.0f;
        owner->RefundPurchase(m_pThisEntity, price, progress);
        ChangeQueuedLevels(false);
        owner->RemoveFromUpgradeQueue(*m_pThisEntity);
    }

    void IResearchSubject::ChangeQueuedLevels(bool add)
    {
        if (add)
        {
            // The first level queued starts from a clean slate, so a fraction left by a cancelled
            // level does not carry over. Further levels leave the running one's progress alone.
            if (++m_QueuedLevels == 1)
            {
                m_PrevUpgradePerc = 0.0f;
                m_NextUpgradePerc = 0.0f;
                m_PrevUpgradePercTime = Now();
                m_NextUpgradePercTime = m_PrevUpgradePercTime;
            }
            VerifyText(m_CurrentLevel + m_QueuedLevels <= GetMaxLevel(),
                       u"m_CurrentLevel + m_QueuedLevels <= GetDefinition().m_MaxNumResearchLevels");
        }
        else if (VerifyText(m_QueuedLevels > 0, u"m_QueuedLevels >= 0"))
        {
            --m_QueuedLevels;
        }
    }

    // One simulation step of the running level; returns true when that step completed it. Needs a
    // queued level and a status that allows a level in progress.
    bool IResearchSubject::UpdateUpgradeProgress(float timeStep)
    {
        VerifyText(m_QueuedLevels > 0, u"IsUpgrading(UISimulationContext::Simulation)");
        VerifyText(GetUpgradeStatus(false, true, UISimulationContext::Simulation) == UpgradeStatus::CAN_BE_UPGRADED,
                   u"GetUpgradeStatus(false, true, UISimulationContext::Simulation) == UpgradeStatus::CAN_BE_UPGRADED");
        const Galaxy* galaxy = GalaxyOf(m_pThisEntity);
        // Recomputed at each step, so a change in build rate or research speed affects the rest of
        // the level and not the part already done.
        const float time = GetUpgradeTime(GetCurrentLevel());
        // A level that takes no time (or a time that is not a number above
        // 0) completes at its first step rather than never.
        float step = time > 0.0f ? timeStep / time : 1.0f;
        if (galaxy != nullptr && galaxy->GetDebugSwitches().AreBuildTimesInstant())
        {
            step = 1.0f;
        }
        // The old latest value becomes the previous one before the new is written;
        // GetUpgradeProgress interpolates between the pair. For a level of 20 s, a step of 0.5 s
        // adds 0.025.
        m_PrevUpgradePerc = m_NextUpgradePerc;
        m_PrevUpgradePercTime = m_NextUpgradePercTime;
        m_NextUpgradePerc += step;
        m_NextUpgradePercTime = Now();
        // What exceeds 1 is dropped: 0.98 plus 0.05 completes the level, and the next one starts
        // at 0 because CompleteLevel clears the fraction.
        if (m_NextUpgradePerc >= 1.0f)
        {
            CompleteLevel();
            return true;
        }
        return false;
    }

    // Moves one level from queued to researched, for a finished upgrade or one that skips the
    // queue. The counters are settled before the owner is asked for anything, so what it
    // recalculates sees the new level.
    void IResearchSubject::CompleteLevel()
    {
        if (m_pDefinition == nullptr)
        {
            return;
        }
        // Pact bonus levels go up and down through ChangePactBonusLevel and are not researched.
        VerifyText(m_pDefinition->researchField != ResearchField::PactBonus,
                   u"m_pDefinition->m_ResearchField != ResearchField::PactBonus");
        ++m_CurrentLevel;
        m_PrevUpgradePerc = 0.0f;
        m_NextUpgradePerc = 0.0f;
        m_PrevUpgradePercTime = Now();
        m_NextUpgradePercTime = m_PrevUpgradePercTime;
        // Follows the increase of m_CurrentLevel, so the sum of held and queued levels is the same
        // afterwards as before the call.
        ChangeQueuedLevels(false);
        VerifyText(m_CurrentLevel <= GetMaxLevel(), u"m_CurrentLevel <= GetDefinition().m_MaxNumResearchLevels");
        IPlayer* owner = GetOwner();
        if (owner == nullptr)
        {
            return;
        }
        // Both variants are needed; the new level can affect the modifiers of either.
        owner->RecalculateModifiers(true);
        owner->RecalculateModifiers(false);
        const int field = m_pDefinition->researchField;
        if (field != ResearchField::Artifact && field != ResearchField::PactBonus && field >= 0)
        {
            // The research fields have consecutive statistics starting at 28, so field 2 adds to
            // statistic 30. Reordering the fields would shift which one is counted.
            owner->AddMiscStat(28 + field, 1.0f);
        }
        const Galaxy* galaxy = GalaxyOf(m_pThisEntity);
        // Only the player at this machine is told, and only about their own research. The test for
        // -1 keeps a game without a local player from matching an owner with that index.
        if (galaxy != nullptr && galaxy->GetGame().GetLocalPlayerIndex() != -1 &&
            galaxy->GetGame().GetLocalPlayerIndex() == owner->GetPlayerIndex())
        {
            PostNamed(m_pThisEntity, GameEventType::ResearchComplete, u"IDS_GAMEMESSAGE_RESEARCHCOMPLETE",
                      m_pDefinition->nameStringID.Get());
        }
    }

    // Called once for each artifact gained or lost. Two gained and one lost leave a count of 1 and
    // a highest of 2. The highest is never below the count after this, which Load relies on when
    // it checks a saved game.
    void IResearchSubject::ChangeArtifactOwnershipCount(bool gained)
    {
        if (!VerifyText(IsField(ResearchField::Artifact), u"m_pDefinition->m_ResearchField == ResearchField::Artifact"))
        {
            return;
        }
        if (gained)
        {
            ++m_ArtifactOwnershipCount;
        }
        else if (VerifyText(m_ArtifactOwnershipCount > 0, u"artifactOwnershipCount >= 0"))
        {
            --m_ArtifactOwnershipCount;
        }
        m_HighestArtifactOwnershipCount = std::max(m_HighestArtifactOwnershipCount, m_ArtifactOwnershipCount);
    }

    void IResearchSubject::ChangePactBonusLevel(bool up)
    {
        if (!VerifyText(IsField(ResearchField::PactBonus),
                        u"m_pDefinition->m_ResearchField == ResearchField::PactBonus"))
        {
            return;
        }
        // The level stays between 0 and the maximum, so a step past either end has no effect. The
        // upper bound is held at 0 or more because std::clamp requires that it is not below the
        // lower one.
        m_CurrentLevel = std::clamp(m_CurrentLevel + (up ? 1 : -1), 0, std::max(GetMaxLevel(), 0));
    }

    // Asks what the definition offers, not what is active: true for a matching table even at level
    // 0.
    bool IResearchSubject::HasFloatModifier(ResearchFloatModifierType::Enum type) const
    {
        if (m_pDefinition != nullptr)
        {
            for (const ResearchFloatModifierTable& table : m_pDefinition->floatModifierTables)
            {
                if (table.modifierType == type)
                {
                    return true;
                }
            }
        }
        return false;
    }

    bool IResearchSubject::HasBoolModifier(ResearchBoolModifierType::Enum type) const
    {
        if (m_pDefinition != nullptr)
        {
            for (const ResearchBoolModifierTable& table : m_pDefinition->boolModifierTables)
            {
                if (table.modifierType == type)
                {
                    return true;
                }
            }
        }
        return false;
    }

    // If several tables have the type, the last one's base value is returned; without one, 0.
    float IResearchSubject::GetFloatModifierBaseValue(ResearchFloatModifierType::Enum type) const
    {
        float value = 0.0f;
        if (m_pDefinition != nullptr)
        {
            for (const ResearchFloatModifierTable& table : m_pDefinition->floatModifierTables)
            {
                if (table.modifierType == type)
                {
                    value = table.baseValue;
                }
            }
        }
        return value;
    }

    // What another subject adds to the same modifier when fully researched, whatever its level
    // now. The first matching table counts: base 0.05 and 0.1 per level with a maximum of 3 give
    // 0.35. No match adds 0, so the result can be summed freely.
    float IResearchSubject::GetMatchingFloatModifierValueAtMaxLevel(const ResearchFloatModifierTable& table,
                                                                    const IResearchSubject& subject)
    {
        if (subject.m_pDefinition == nullptr)
        {
            return 0.0f;
        }
        for (const ResearchFloatModifierTable& candidate : subject.m_pDefinition->floatModifierTables)
        {
            if (IsSameTable(candidate, table))
            {
                return candidate.baseValue + candidate.perLevelValue * float(subject.GetMaxLevel());
            }
        }
        return 0.0f;
    }

    // Sums, over all direct and indirect prerequisites, what each adds to this modifier at its
    // maximum level. This subject's own share is left out; GetTotalFloatModifierValueAtMaxLevel
    // adds it.
    float IResearchSubject::GetPrerequisiteChainFloatModifierValue(const ResearchFloatModifierTable& table) const
    {
        if (m_pDefinition == nullptr || g_EntitySystem == nullptr)
        {
            return 0.0f;
        }
        // Breadth first over the reference subjects; each counted once, and
        // a chain that leads back here does not count this subject. The
        // research cards ask this every frame: the list keeps its block.
        static DynamicVector<const IResearchSubject*, 1> visited;
        visited.Clear();
        visited.Add(this);
        float sum = 0.0f;
        // The list is both the queue and the record of what was seen. Subjects added in the body
        // are reached later by the index, which stays valid when the list grows.
        for (int next = 0; next < visited.Size(); ++next)
        {
            const IResearchSubjectDefinition* def = visited[next]->m_pDefinition;
            if (def == nullptr)
            {
                continue;
            }
            for (const ResearchPrerequisite& prerequisite : def->prerequisites.prerequisites)
            {
                const Entity* reference = g_EntitySystem->GetEntityRef(prerequisite.subject);
                const IResearchSubject* subject = reference != nullptr ? reference->GetIResearchSubjectPtr() : nullptr;
                if (subject == nullptr || visited.Find(subject) != visited.End())
                {
                    continue;
                }
                bool seenDefinition = false;
                // Comparing pointers is not enough: a prerequisite leads to the reference entity,
                // while the walk may have started at a player's own subject with the same
                // definition. Comparing definitions ends a loop back to the start.
                for (const IResearchSubject* seen : visited)
                {
                    seenDefinition = seenDefinition || seen->m_pDefinition == subject->m_pDefinition;
                }
                if (seenDefinition)
                {
                    continue;
                }
                visited.Add(subject);
                sum += GetMatchingFloatModifierValueAtMaxLevel(table, *subject);
            }
        }
        return sum;
    }

    // The value the modifier reaches with this subject and its whole prerequisite chain fully
    // researched. The first table of the type decides which links the others have to match.
    float IResearchSubject::GetTotalFloatModifierValueAtMaxLevel(ResearchFloatModifierType::Enum type) const
    {
        if (m_pDefinition != nullptr)
        {
            for (const ResearchFloatModifierTable& table : m_pDefinition->floatModifierTables)
            {
                if (table.modifierType == type)
                {
                    return GetMatchingFloatModifierValueAtMaxLevel(table, *this) +
                           GetPrerequisiteChainFloatModifierValue(table);
                }
            }
        }
        return 0.0f;
    }

    // One list of fields serves reading and writing, so the keys and their order cannot drift
    // apart. A field added here changes the saved format and belongs in GetCheckSum too if the
    // simulation depends on it.
    template <class IO>
    void IResearchSubject::Transfer(IO& io)
    {
        io.Int(u"CurrentLevel", m_CurrentLevel);
        io.Int(u"QueuedLevels", m_QueuedLevels);
        io.Float(u"prevUpgradePerc", m_PrevUpgradePerc);
        io.Float(u"nextUpgradePerc", m_NextUpgradePerc);
        io.Float(u"prevUpgradePercTime", m_PrevUpgradePercTime);
        io.Float(u"nextUpgradePercTime", m_NextUpgradePercTime);
        io.Int(u"artifactOwnershipCount", m_ArtifactOwnershipCount);
        io.Int(u"highestArtifactOwnershipCount", m_HighestArtifactOwnershipCount);
    }

    // The definition must be set beforehand: without it the maximum is 0 and any saved level above
    // 0 is refused.
    void IResearchSubject::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        // The levels index the subject's tables and are summed with others:
        // a saved game's must lie within the subject's levels.
        const int maxLevel = GetMaxLevel();
        // With a maximum of 3, a level of 4 or a queue of -1 fails the read. Both are reset to 0
        // so that the subject holds usable values even after the failure.
        if (m_CurrentLevel < 0 || m_QueuedLevels < 0 || m_CurrentLevel > maxLevel || m_QueuedLevels > maxLevel)
        {
            archive.FailRead(u"CurrentLevel", u"The research levels lie outside the subject's levels.");
            m_CurrentLevel = 0;
            m_QueuedLevels = 0;
        }
        // Artifacts owned are counted up and down as planets change hands,
        // and the highest count only grows: a count below zero or above the
        // highest one was never played.
        else if (m_ArtifactOwnershipCount < 0 || m_ArtifactOwnershipCount > m_HighestArtifactOwnershipCount)
        {
            archive.FailRead(u"artifactOwnershipCount", u"The artifacts owned lie outside the counts played.");
            m_ArtifactOwnershipCount = 0;
            m_HighestArtifactOwnershipCount = 0;
        }
    }

    void IResearchSubject::Save(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Adds up the same fields Transfer saves, for comparing simulation state. The sum is unsigned,
    // so overflow wraps in a defined way and gives the same result everywhere.
    uint32_t IResearchSubject::GetCheckSum() const
    {
        return uint32_t(m_CurrentLevel) + uint32_t(m_QueuedLevels) + uint32_t(m_ArtifactOwnershipCount) +
               uint32_t(m_HighestArtifactOwnershipCount) + CalculateCheckSum(m_PrevUpgradePerc) +
               CalculateCheckSum(m_NextUpgradePerc) + CalculateCheckSum(m_PrevUpgradePercTime) +
               CalculateCheckSum(m_NextUpgradePercTime);
    }
}
