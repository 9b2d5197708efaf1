/*
 * Moves a capital ship up its levels, charges for bought levels, spends ability points, and saves
 * and checksums the result. A level comes either from AddExperience crossing thresholds or from
 * SetExperienceLevel, which UpdateLevelPurchase calls when a bought level's time has run out. Both
 * end in ChangeLevel, which settles queued purchases, grants ability points and rescales hull,
 * shield and antimatter. The callers must store m_RefundExperiencePoints before ChangeLevel, since
 * a purchase consumed there is priced from it. One timer serves the whole purchase queue and
 * measures just the purchase at its front.
 */
#include "Game/Entity/Interfaces/ICapitalShip.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/CheckSumTerms.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxySelectionNotices.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Render/Effect/AttachedEffect.h"
#include "Game/Render/Effect/AttachedEffectSpawnInfo.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Space/GalaxyOrientation.h"
#include "Game/Space/GalaxyPositionOffset.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        // Levels are indices 0 to 9; a ship on 9 takes no further experience and has no bought
        // level delivered.
        constexpr int TOP_LEVEL = ICapitalShip::MAX_NUM_EXPERIENCE_LEVELS - 1;
        // Misc statistics of the player: experience gained, levels bought.
        constexpr int STAT_EXPERIENCE = 20;
        constexpr int STAT_LEVELS = 21;


        // An entity that is NULL or has no IName gives an empty text, so callers can hand the
        // result straight to String::Format.
        const char16_t* NameOf(const Entity* entity)
        {
            const IName* name = entity != nullptr ? entity->GetINamePtr() : nullptr;
            return name != nullptr ? name->GetName().Get() : u"";
        }

        // Without a galaxy or an event system the message is dropped, so callers need not test for
        // either.
        void PostEvent(const Galaxy* galaxy, GameEventType::Enum type, const char16_t* text, Entity* about)
        {
            GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
            if (events != nullptr)
            {
                events->AddGameEvent(GameEvent(type, text, about));
            }
        }
    }

    // Both pointers are kept and not owned, so the entity and the definition must outlive this
    // part. The timer runs from here although nothing is queued yet; QueueLevelPurchase restarts
    // it for the first purchase, so this idle time does not count.
    ICapitalShip::ICapitalShip(Entity* owner, const ICapitalShipDefinition* definition)
        : m_pThisEntity(owner)
        , m_pDefinition(definition)
    {
        m_PurchaseNextLevelTimer.Start();
    }

    // The entity's own galaxy comes first and the running one is the fallback. Callers still test
    // the result for NULL.
    const Galaxy* ICapitalShip::OwnGalaxy() const
    {
        const Galaxy* galaxy = m_pThisEntity != nullptr ? m_pThisEntity->GetGalaxy() : nullptr;
        return galaxy != nullptr ? galaxy : Galaxy::GetRunningGalaxy();
    }

    // Falls back to a default-constructed set when no galaxy or no constants are at hand, so
    // callers can use the reference untested. The set is static because the returned reference has
    // to outlive the call.
    const GameplayConstants& ICapitalShip::Constants() const
    {
        static const GameplayConstants neutral;
        const Galaxy* galaxy = OwnGalaxy();
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        return constants != nullptr ? *constants : neutral;
    }

    IPlayer* ICapitalShip::OwnPlayer() const
    {
        Entity* player = IPlayerOwned::GetEntityPlayerOwner(m_pThisEntity);
        return player != nullptr ? player->GetIPlayerPtr() : nullptr;
    }

    // The thresholds are running totals from level 0, not amounts per level: the span of level 2
    // goes from Need(1) to Need(2). A level past the table is reported and answered with the entry
    // of level 9.
    float ICapitalShip::Need(int level) const
    {
        // Only levels of the table are read: below it nothing is needed.
        if (level < 0)
        {
            return 0.0f;
        }
        Verify(level < MAX_NUM_EXPERIENCE_LEVELS);
        return Constants().GetCapitalShipLevelData(level < MAX_NUM_EXPERIENCE_LEVELS ? level : TOP_LEVEL)
            .experienceNeededForNextLevel;
    }

    // The test against -1 matters because an entity without an owner also has the index -1:
    // without it, a command from no player would match a ship of no player.
    bool ICapitalShip::IsActedOnByOwner(int actingPlayerIndex) const
    {
        return m_pThisEntity != nullptr && actingPlayerIndex != -1 &&
               IPlayerOwned::GetEntityPlayerOwnerIndex(m_pThisEntity) == actingPlayerIndex;
    }

    // To be called once per ship: each call grants another ability point. The owner is set first,
    // then hull, shield and antimatter are filled to their maxima, and FinishNewShip runs last so
    // that the entity type's hook finds the ship owned, filled and with its first point.
    void ICapitalShip::InitializeNewShip(int playerIndex)
    {
        if (m_pThisEntity == nullptr)
        {
            return;
        }
        if (IPlayerOwned* owned = m_pThisEntity->GetIPlayerOwnedPtr();
            owned != nullptr && owned->GetPlayerIndex() != playerIndex)
        {
            owned->SetPlayerIndex(playerIndex, 0);
        }
        if (IDamage* damage = m_pThisEntity->GetIDamagePtr())
        {
            const float hull = damage->GetMaxHullPoints(OwnGalaxy());
            damage->SetCurrentHullPoints(hull);
            // A ship whose maximum hull is 0 or less has no hull to live on, so it is marked dead
            // at once, as ChangeLevel does too.
            if (hull <= 0.0f)
            {
                damage->SetIsDead();
            }
            damage->SetCurrentShieldPoints(damage->GetMaxShieldPoints(OwnGalaxy()));
        }
        if (IAntiMatterPool* pool = m_pThisEntity->GetIAntiMatterPoolPtr())
        {
            pool->SetAntiMatter(pool->GetMaxAntiMatter(OwnGalaxy()));
        }
        // A level below 0 is not in the table; such a ship starts at level 0 with no experience.
        if (m_ExperienceLevel < 0)
        {
            m_ExperienceLevel = 0;
            m_ExperiencePoints = 0.0f;
        }
        ++m_UnspentAbilityPoints;
        FinishNewShip();
    }

    float ICapitalShip::GetExperienceNeededForNextLevel() const { return Need(m_ExperienceLevel); }

    // One gain can cross several thresholds. With Need(0) = 100, Need(1) = 300 and Need(2) = 600,
    // a gain of 350 from 0 raises the ship to level 1, then to level 2, and leaves it there with
    // 350 points. Reaching a threshold exactly is enough. At level 9 the gain is dropped and not
    // counted in the statistic either.
    void ICapitalShip::AddExperience(float amount)
    {
        if (m_ExperienceLevel >= TOP_LEVEL)
        {
            return;
        }
        if (IPlayer* player = OwnPlayer())
        {
            player->AddMiscStat(STAT_EXPERIENCE, amount);
        }
        // A purchase this gain consumes is refunded at the price it had
        // before the gain: priced after it, the level just reached would
        // cost (and refund) nothing.
        m_RefundExperiencePoints = m_ExperiencePoints;
        m_ExperiencePoints += amount;
        while (m_ExperienceLevel < TOP_LEVEL && Need(m_ExperienceLevel) <= m_ExperiencePoints)
        {
            // The statistic of bought levels stays untouched, since this level was earned.
            ChangeLevel(m_ExperienceLevel + 1, false);
            m_RefundExperiencePoints = m_ExperiencePoints;
        }
    }

    // Refuses, with a report, a level that is not above the present one or not in the table.
    // ChangeLevel runs between the two experience assignments because it needs the old points to
    // price a refund.
    void ICapitalShip::SetExperienceLevel(int level, bool recordStatistic)
    {
        if (!VerifyText(level > m_ExperienceLevel, u"level > m_ExperienceLevel") ||
            !VerifyText(level < MAX_NUM_EXPERIENCE_LEVELS, u"level < GameConstants::MAX_NUM_EXPERIENCE_LEVELS"))
        {
            return;
        }
        m_RefundExperiencePoints = m_ExperiencePoints;
        ChangeLevel(level, recordStatistic);
        // The ship starts its new level with exactly the total that reaches it: going from level 1
        // with 150 points to level 2 sets the points to Need(1), say 300. Keeping 150 would leave
        // them below the start of the new level's span, which PriceAt measures from.
        m_ExperiencePoints = Need(level - 1);
    }

    // The order matters. Queued purchases are settled while m_ExperienceLevel is still the old
    // one, the fractions of hull, shield and antimatter are read against the old maxima, and only
    // then does the level change. m_ExperiencePoints is left to the callers.
    void ICapitalShip::ChangeLevel(int level, bool recordStatistic)
    {
        if (!VerifyText(m_ExperienceLevel < level, u"m_ExperienceLevel < level"))
        {
            return;
        }
        const int gained = level - m_ExperienceLevel;
        IPlayer* player = OwnPlayer();
        if (recordStatistic && player != nullptr)
        {
            player->AddMiscStat(STAT_LEVELS, float(gained));
        }
        // A level gained by any means uses up a bought one, so the queue shrinks by at most the
        // number of levels gained and stops at 0.
        for (int i = 0; i < gained && m_QueuedPurchasedLevels > 0; ++i)
        {
            ConsumeQueuedPurchase();
        }
        IDamage* damage = m_pThisEntity != nullptr ? m_pThisEntity->GetIDamagePtr() : nullptr;
        const Galaxy* galaxy = OwnGalaxy();
        // Hull and shield keep their fraction, not their points: 500 of 1000 hull is 0.5, and with
        // a new maximum of 1200 the ship ends at 600. Read after the level change, the fraction
        // could be taken against the new maximum.
        const float hullFraction = damage != nullptr ? damage->GetHullPointsPerc() : 0.0f;
        const float shieldFraction = damage != nullptr ? damage->GetShieldPointsPerc() : 0.0f;
        IAntiMatterPool* pool = m_pThisEntity != nullptr ? m_pThisEntity->GetIAntiMatterPoolPtr() : nullptr;
        const float antiMatterFraction = pool != nullptr ? pool->GetAntiMatterPerc() : 0.0f;

        m_UnspentAbilityPoints += gained;
        m_ExperienceLevel = level;

        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pThisEntity);
        // Only the machine whose local player owns the ship shows the message. An owner of -1
        // means no player and is left out.
        if (galaxy != nullptr && owner != -1 && owner == galaxy->GetGame().GetLocalPlayerIndex())
        {
            FixedString<256> text;
            // Levels count from 0 here but from 1 in messages, so reaching level 2 reads as 3.
            String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_CAPITALSHIPLEVELEDUP"),
                           NameOf(m_pThisEntity), level + 1);
            PostEvent(galaxy, GameEventType::CapitalShipLevelUp, text.Get(), m_pThisEntity);
        }
        if (damage != nullptr)
        {
            damage->SetCurrentHullPoints(damage->GetMaxHullPoints(galaxy) * hullFraction);
            if (damage->GetCurrentHullPoints() <= 0.0f)
            {
                damage->SetIsDead();
            }
            damage->SetCurrentShieldPoints(damage->GetMaxShieldPoints(galaxy) * shieldFraction);
        }
        // Set outright: a lower maximum must not pass through a negative addition.
        if (pool != nullptr)
        {
            pool->SetAntiMatter(pool->GetMaxAntiMatter(galaxy) * antiMatterFraction);
        }

        const ParticleSimulationDefinitionRef* effect = Constants().GetLevelUpEffect();
        // A ship already being released gets no effect, since the effect would be attached to an
        // entity that is going away.
        if (effect != nullptr && galaxy != nullptr && !galaxy->IsEntityBeingReleased(*m_pThisEntity))
        {
            AttachedEffectSpawnInfo spawnInfo;
            spawnInfo.Init(GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, Vector3()), 0, effect,
                           m_pThisEntity, GalaxyOrientation{GalaxyOrientation::LOCAL_SPACE, Matrix33()},
                           Constants().GetLevelUpEffectSoundID());
            g_AttachedBuffEffectSystem.CreateEffect(0.0f, spawnInfo);
        }
    }

    // Takes the front purchase off the queue because its level has arrived. If the timer had run
    // out, the player got what was paid for and nothing is refunded. If experience came first, the
    // refund gets the price and the progress so far: at a price of 500 with a quarter of the time
    // gone, it gets 500 and 0.25. Must run before m_ExperienceLevel changes, since PriceAt
    // discounts only the current level.
    void ICapitalShip::ConsumeQueuedPurchase()
    {
        VerifyText(GetIsPurchasingNextLevel(UISimulationContext::Simulation),
                   u"GetIsPurchasingNextLevel(UISimulationContext::Simulation)");
        const float progress = GetLevelPurchaseProgress();
        if (progress < 1.0f)
        {
            if (IPlayer* player = OwnPlayer())
            {
                player->RefundPurchase(
                    nullptr, Price(PriceAt(m_ExperienceLevel, m_RefundExperiencePoints), 0.0f, 0.0f), progress);
            }
        }
        --m_QueuedPurchasedLevels;
        VerifyText(m_QueuedPurchasedLevels >= 0, u"m_QueuedPurchasedLevels >= 0");
        // The next purchase in the queue begins its full time now; time run past the end of the
        // last one is not carried over.
        m_PurchaseNextLevelTimer.Start();
    }

    int ICapitalShip::GetUnspentAbilityPoints(UISimulationContext::Enum context) const
    {
        return m_PendingAbilityPointChanges.InContext(m_UnspentAbilityPoints, context);
    }

    int ICapitalShip::GetQueuedPurchasedLevels(UISimulationContext::Enum context) const
    {
        return m_PendingLevelPurchases.InContext(m_QueuedPurchasedLevels, context);
    }

    // The list belongs to the ability, so the pointer is good only as long as that ability's
    // entity lives.
    UISimulationValue<int>* ICapitalShip::GetPendingAbilityLevels(int abilityIndex) const
    {
        if (!VerifyText(abilityIndex >= 0, u"i >= 0") || !VerifyText(abilityIndex < MAX_ABILITIES, u"i < MAX_SIZE"))
        {
            return nullptr;
        }
        const IAbilityContainer* container = m_pThisEntity != nullptr ? m_pThisEntity->GetIAbilityContainerPtr() : nullptr;
        Entity* entity = container != nullptr ? container->GetAbility(abilityIndex) : nullptr;
        IAbility* ability = entity != nullptr ? entity->GetIAbilityPtr() : nullptr;
        return VerifyText(ability != nullptr, u"ability != NULL") ? &ability->GetPendingLevelIncreases() : nullptr;
    }

    // The checks run from the most lasting obstacle to the least: no level left, then ship level
    // too low, then no point to spend. The first that applies decides both the result and the
    // message, and showMessage = false gives the same result silently. A slot without an ability
    // is reported and counts as already at its maximum.
    int ICapitalShip::GetCanIncreaseAbilityLevelStatus(int abilityIndex, bool showMessage,
                                                       UISimulationContext::Enum context) const
    {
        const AbilityLevels ability = GetAbilityLevels(abilityIndex, context);
        if (!VerifyText(ability.exists, u"ability != NULL"))
        {
            return CanIncreaseAbilityLevelStatus::ALREADY_MAX_LEVEL;
        }
        const Galaxy* galaxy = OwnGalaxy();
        FixedString<256> text;
        // Ability levels are indices: with a levelCount of 4 the highest level is 3, and an
        // ability on 3 is refused.
        if (ability.level >= ability.levelCount - 1)
        {
            if (showMessage)
            {
                String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_ABILITYUPGRADEALREADYMAXLEVEL"),
                               g_StringSystem.GetString(ability.displayNameID));
                PostEvent(galaxy, GameEventType::AbilityUpgradeAlreadyMaxLevel, text.Get(), m_pThisEntity);
            }
            return CanIncreaseAbilityLevelStatus::ALREADY_MAX_LEVEL;
        }
        if (ability.requiredExperienceLevel > m_ExperienceLevel)
        {
            if (showMessage)
            {
                String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_ABILITYUPGRADEREQUIRESHIGHERLEVEL"),
                               NameOf(m_pThisEntity), ability.requiredExperienceLevel + 1, g_StringSystem.GetString(ability.displayNameID));
                PostEvent(galaxy, GameEventType::AbilityUpgradeRequiresHigherLevel, text.Get(), m_pThisEntity);
            }
            return CanIncreaseAbilityLevelStatus::REQUIRES_HIGHER_LEVEL;
        }
        if (GetUnspentAbilityPoints(context) <= 0)
        {
            if (showMessage)
            {
                PostEvent(galaxy, GameEventType::AbilityUpgradeNoUnspentPoints,
                          g_StringSystem.GetString(u"IDS_GAMEMESSAGE_ABILITYUPGRADENOUNSPENTPOINTS"), m_pThisEntity);
            }
            return CanIncreaseAbilityLevelStatus::NO_UNSPENT_POINTS;
        }
        return CanIncreaseAbilityLevelStatus::CAN_INCREASE;
    }

    bool ICapitalShip::IncreaseAbilityLevel(int abilityIndex, int actingPlayerIndex)
    {
        // An upgrade that cannot be had would spend a point the ship does not have.
        if (!IsActedOnByOwner(actingPlayerIndex) || abilityIndex < 0 || abilityIndex >= MAX_ABILITIES ||
            GetCanIncreaseAbilityLevelStatus(abilityIndex, false, UISimulationContext::Simulation) !=
                CanIncreaseAbilityLevelStatus::CAN_INCREASE)
        {
            return false;
        }
        // Taken before the level is raised; the definition index is needed for the player's record
        // further down.
        const AbilityLevels ability = GetAbilityLevels(abilityIndex, UISimulationContext::Simulation);
        RaiseAbilityLevel(abilityIndex);
        --m_UnspentAbilityPoints;
        // A user picking this ship's upgrades has nothing left to pick: the
        // interface of each machine decides whether that concerns it.
        const Galaxy* galaxy = OwnGalaxy();
        if (m_UnspentAbilityPoints == 0 && galaxy != nullptr && m_pThisEntity != nullptr)
        {
            galaxy->GetSelectionNotices().OnLastAbilityPointSpent(*m_pThisEntity);
        }
        if (IPlayer* player = OwnPlayer())
        {
            player->AddUpgradedAbility(ability.definitionIndex);
        }
        return true;
    }

    // The limit is an index like the levels: a research value of 3 lets a ship be bought up to
    // level 3. Levels already queued count toward it, so a ship on level 1 with two queued is
    // refused at that limit. The two refusals have separate messages, one for levels reached and
    // one for levels merely queued. Without an owning player the answer is false.
    bool ICapitalShip::CanQueueLevelPurchase(bool showMessage, UISimulationContext::Enum context) const
    {
        const IPlayer* player = OwnPlayer();
        if (player == nullptr)
        {
            return false;
        }
        // Fractions are rounded down, so 3.9 still allows level 3 only. Computer players on the
        // two difficulties named below get 2 or 3 levels more: a value of 3 becomes 5 on
        // Nightmare. The result is then held to level 9.
        int max = int(std::floor(player->GetResearchFloatModifier(ResearchFloatModifierType::CapitalShipMaxTrainableLevel)));
        if (player->IsComputerPlayerOn())
        {
            const int difficulty = player->GetComputerPlayerDifficulty();
            max += difficulty == PlayerAIDifficulty::Nightmare ? 2 : difficulty == PlayerAIDifficulty::Impossible ? 3 : 0;
        }
        if (max > TOP_LEVEL)
        {
            max = TOP_LEVEL;
        }
        const Galaxy* galaxy = OwnGalaxy();
        FixedString<256> text;
        if (m_ExperienceLevel >= max)
        {
            if (showMessage)
            {
                String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_SHIPUPGRADEALREADYMAXLEVEL"),
                               NameOf(m_pThisEntity));
                PostEvent(galaxy, GameEventType::ShipUpgradeAlreadyMaxLevel, text.Get(), m_pThisEntity);
            }
            return false;
        }
        const int queued = GetQueuedPurchasedLevels(context);
        if (m_ExperienceLevel + queued >= max)
        {
            if (showMessage)
            {
                String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_SHIPUPGRADEALREADYQUEUEDMAXLEVEL"),
                               NameOf(m_pThisEntity));
                PostEvent(galaxy, GameEventType::ShipUpgradeAlreadyQueuedMaxLevel, text.Get(), m_pThisEntity);
            }
            return false;
        }
        // The next purchase continues from the end of the queue: on level 2 with one queued, it is
        // the step out of level 3 that is priced.
        return player->CanMakePurchase(Price(GetLevelPurchasePrice(m_ExperienceLevel + queued), 0.0f, 0.0f),
                                       showMessage, context);
    }

    // Buying appends to the end of the queue and pays at once; cancelling removes from the end.
    // Neither changes the level: that happens in UpdateLevelPurchase or through experience.
    bool ICapitalShip::QueueLevelPurchase(bool add, int actingPlayerIndex)
    {
        IPlayer* player = OwnPlayer();
        if (!IsActedOnByOwner(actingPlayerIndex) || player == nullptr)
        {
            return false;
        }
        if (add)
        {
            if (m_ExperienceLevel + m_QueuedPurchasedLevels >= MAX_NUM_EXPERIENCE_LEVELS)
            {
                return false;
            }
            // Must be worked out before the queue grows, since the count selects the level being
            // bought.
            const Price price(GetLevelPurchasePrice(m_ExperienceLevel + m_QueuedPurchasedLevels), 0.0f, 0.0f);
            // Paying what the player cannot afford would run it into debt.
            if (!player->CanMakePurchase(price, false, UISimulationContext::Simulation))
            {
                return false;
            }
            player->MakePurchase(price, ResourceChangeContext::LostToCapitalShipLevelPurchase);
            ++m_QueuedPurchasedLevels;
            VerifyText(m_ExperienceLevel + m_QueuedPurchasedLevels < MAX_NUM_EXPERIENCE_LEVELS,
                       u"m_ExperienceLevel + m_QueuedPurchasedLevels < GameConstants::MAX_NUM_EXPERIENCE_LEVELS");
            // Only the first purchase starts the timer. Restarting it for later ones would throw
            // away the progress of the one under way; those are started in ConsumeQueuedPurchase
            // when their turn comes.
            if (m_QueuedPurchasedLevels == 1)
            {
                m_PurchaseNextLevelTimer.Start();
            }
            return true;
        }
        if (m_QueuedPurchasedLevels <= 0)
        {
            return false;
        }
        // The level the last queued purchase starts from: on level 2 with three queued, the
        // purchases start from 2, 3 and 4, so this is 4.
        const int last = m_ExperienceLevel + (m_QueuedPurchasedLevels - 1 > 0 ? m_QueuedPurchasedLevels - 1 : 0);
        // Only the front purchase makes progress. With more than one queued, the cancelled one is
        // still waiting, so its progress is 0.
        const float progress = m_QueuedPurchasedLevels == 1 ? GetLevelPurchaseProgress() : 0.0f;
        player->RefundPurchase(nullptr, Price(GetLevelPurchasePrice(last), 0.0f, 0.0f), progress);
        --m_QueuedPurchasedLevels;
        return true;
    }

    float ICapitalShip::GetLevelPurchasePrice(int level) const { return PriceAt(level, m_ExperiencePoints); }

    // Experience already earned toward the next level lowers the price, but only for the current
    // level; later ones cost the full table price. With a price of 1000, Need(1) = 300, Need(2) =
    // 600 and 450 points on level 2, half the span is earned and the price is 500. The points must
    // lie within the span for the result to stay between 0 and the full price. A level outside the
    // table is reported and costs 0.
    float ICapitalShip::PriceAt(int level, float experiencePoints) const
    {
        if (level < 0 || level >= MAX_NUM_EXPERIENCE_LEVELS)
        {
            Verify(false);
            return 0.0f;
        }
        float price = Constants().GetCapitalShipLevelData(level).upgradePriceForNextLevel;
        if (level == m_ExperienceLevel)
        {
            const float from = level > 0 ? Need(level - 1) : 0.0f;
            const float span = Need(level) - from;
            // A span of 0 or less has nothing earned toward it: the full price.
            if (span > 0.0f)
            {
                price *= 1.0f - (experiencePoints - from) / span;
            }
        }
        return price;
    }

    // With nothing queued this is the price of the next level, as the offset is held at 0.
    float ICapitalShip::GetLastQueuedLevelPurchasePrice(UISimulationContext::Enum context) const
    {
        const int queued = GetQueuedPurchasedLevels(context);
        return GetLevelPurchasePrice(m_ExperienceLevel + (queued - 1 > 0 ? queued - 1 : 0));
    }

    // The share of the purchase time that the front purchase has used: 15 elapsed of 60 gives
    // 0.25. An empty queue gives 0, whatever the timer says. A purchase time of 0 or less, which
    // could not be divided by, gives 1, so the level is ready at once.
    float ICapitalShip::GetLevelPurchaseProgress() const
    {
        if (m_QueuedPurchasedLevels <= 0)
        {
            return 0.0f;
        }
        const Galaxy* galaxy = OwnGalaxy();
        if (galaxy != nullptr && galaxy->GetDebugSwitches().AreBuildTimesInstant())
        {
            return 1.0f;
        }
        const float time = Constants().GetPurchaseNextLevelTime();
        return time > 0.0f ? m_PurchaseNextLevelTimer.GetElapsedTime() / time : 1.0f;
    }

    // Delivers at most one level per call. SetExperienceLevel leads to ConsumeQueuedPurchase,
    // which shortens the queue and restarts the timer, so the next level has to wait its own full
    // time unless purchase times are instant or 0.
    void ICapitalShip::UpdateLevelPurchase()
    {
        if (m_QueuedPurchasedLevels > 0 && GetLevelPurchaseProgress() >= 1.0f && m_ExperienceLevel < TOP_LEVEL)
        {
            SetExperienceLevel(m_ExperienceLevel + 1, true);
        }
    }

    // A tie counts against the ship: if another has the same level, both get false. The ship
    // itself, NULL entries and entities that are not capital ships are passed over, so an empty
    // list gives true.
    bool ICapitalShip::IsHighestLevelAmong(const EntityList& entities) const
    {
        for (const Entity* entity : entities)
        {
            const ICapitalShip* other = entity != nullptr ? entity->GetICapitalShipPtr() : nullptr;
            if (other != nullptr && other != this && other->GetExperienceLevel() >= GetExperienceLevel())
            {
                return false;
            }
        }
        return true;
    }

    void ICapitalShip::SetAutoSpendAbilityPoints(bool enabled, int actingPlayerIndex)
    {
        if (IsActedOnByOwner(actingPlayerIndex))
        {
            m_IsAutoSpendAbilityPointsEnabled = enabled;
        }
    }

    // One routine for both directions keeps the names and order of the fields the same in Load and
    // Save. The three counts travel as unsigned values in locals and are put back into the members
    // only when reading.
    template <class IO>
    void ICapitalShip::Transfer(IO& io)
    {
        io.Float(u"ExperiencePoints", m_ExperiencePoints);
        unsigned int level = static_cast<unsigned int>(m_ExperienceLevel);
        unsigned int points = static_cast<unsigned int>(m_UnspentAbilityPoints);
        unsigned int queued = static_cast<unsigned int>(m_QueuedPurchasedLevels);
        io.UnsignedInt(u"ExperienceLevel", level);
        io.UnsignedInt(u"UnspentAbilityPoints", points);
        io.UnsignedInt(u"QueuedPurchasedLevels", queued);
        if constexpr (IO::IS_READING)
        {
            // A saved game is input: a level outside the table is kept inside it.
            m_ExperienceLevel = level < unsigned(MAX_NUM_EXPERIENCE_LEVELS) ? int(level) : TOP_LEVEL;
            // A count that does not fit an int becomes 0, and so does a queue of 10 or more.
            // Unlike the level, neither is held at its upper limit, so a damaged value grants no
            // points and no levels.
            m_UnspentAbilityPoints = points <= 0x7fffffffu ? int(points) : 0;
            m_QueuedPurchasedLevels = queued < unsigned(MAX_NUM_EXPERIENCE_LEVELS) ? int(queued) : 0;
        }
        io.Object(u"PurchaseNextLevelTimer", m_PurchaseNextLevelTimer);
        io.Bool(u"m_isKing", m_isKing);
        io.Bool(u"m_IsAutoSpendAbilityPointsEnabled", m_IsAutoSpendAbilityPointsEnabled);
    }

    void ICapitalShip::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ICapitalShip::Save(Archive& archive) const
    {
        ArchiveWriter io{archive};
        // Transfer is not const because reading fills the members. With a writer, the block that
        // assigns the counts is compiled out.
        const_cast<ICapitalShip*>(this)->Transfer(io);
    }

    // Covers the state that has to agree between machines. The pending changes are left out
    // because they belong to one machine's interface and would make the sums differ. The labels
    // carry their own leading spaces, which separate the terms in the text line.
    template <class Terms>
    void ICapitalShip::ListCheckSumTerms(Terms& terms) const
    {
        // A timer that is not valid counts as 0 elapsed.
        const float elapsed = m_PurchaseNextLevelTimer.IsValid() ? m_PurchaseNextLevelTimer.GetElapsedTime() : 0.0f;
        terms.Term(u"ExP:", CalculateCheckSum(m_ExperiencePoints));
        terms.Term(u" ExL:", uint32_t(m_ExperienceLevel));
        terms.Term(u" UAP:", uint32_t(m_UnspentAbilityPoints));
        terms.Term(u" QPL:", uint32_t(m_QueuedPurchasedLevels));
        terms.Term(u" PNLT:", CalculateCheckSum(elapsed));
        terms.Term(u" IK:", m_isKing ? 1u : 0u);
        terms.Term(u" IASAP:", m_IsAutoSpendAbilityPointsEnabled ? 1u : 0u);
    }

    uint32_t ICapitalShip::GetCheckSum() const
    {
        CheckSumTermTotal total;
        ListCheckSumTerms(total);
        return total.Get();
    }

    // Writes the same terms that GetCheckSum adds up, so a difference between two machines' sums
    // can be traced to a single term. Without a checksum system nothing is built or written.
    void ICapitalShip::WriteCheckSumText() const
    {
        const Galaxy* galaxy = OwnGalaxy();
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log == nullptr)
        {
            return;
        }
        CheckSumTermLine line;
        ListCheckSumTerms(line);
        line.Text(u"\n");
        log->WriteSyncLog(line.Get());
    }
}
