/*
 * Works out how much culture an orbit body sends into its phase lanes, and reads back what the
 * culture on those lanes does to it. Going out, the rates of modules, star bases and buffs are
 * summed per player, split over the lanes and then reduced to one leader's net rate; the rate
 * array and the leader index belong together and are set in the same pass. Coming in, culture
 * values and penalties are taken from both sides of the lanes. The static hooks find a source's
 * body and rerun the outgoing half only; the penalties wait for their own call.
 */
#include "Game/Entity/Support/OrbitBodyCultureInfo.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/ICultureRepel.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/UISimulationContext.h"
#include "Game/Research/ResearchFloatModifierType.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        constexpr int PLAYER_COUNT = MAX_NORMAL_PLAYERS;

        // The range test for a player index before it is used on the per-player arrays. The -1
        // that stands for no owner fails it.
        bool IsNormalPlayer(int playerIndex) { return playerIndex >= 0 && playerIndex < PLAYER_COUNT; }

        // An entity without a damage part counts as alive.
        bool IsMarkedDead(const Entity& entity)
        {
            const IDamage* damage = entity.GetIDamagePtr();
            return damage != nullptr && damage->IsDead();
        }

        // Gives NULL for -1 or when no galaxy is found. Any other index goes to the galaxy as it
        // is, so callers keep it in range.
        Entity* PlayerEntityOf(const Entity* anyEntity, int playerIndex)
        {
            const Galaxy* galaxy = GalaxyOf(anyEntity);
            return galaxy != nullptr && playerIndex != -1 ? galaxy->GetPlayer(playerIndex) : nullptr;
        }

        // The entity serves only to reach the galaxy; it need not have anything to do with the
        // player.
        const IPlayer* PlayerOfIndex(const Entity* anyEntity, int playerIndex)
        {
            return PlayerOf(PlayerEntityOf(anyEntity, playerIndex));
        }

        // NULL means there is no orbit body to ask, which is not the same as an empty list:
        // callers test for NULL before they read the size.
        const EntityList* PhaseLanesOf(Entity* orbitBody)
        {
            IOrbitBody* body = orbitBody != nullptr ? orbitBody->GetIOrbitBodyPtr() : nullptr;
            return body != nullptr ? &body->GetPhaseLaneConnections() : nullptr;
        }
    }

    // The body is borrowed: nothing here deletes it, and it is not among the saved values, so a
    // record must be given its body before it is loaded.
    OrbitBodyCultureInfo::OrbitBodyCultureInfo(Entity* orbitBody) : m_pOrbitBody(orbitBody) {}

    OrbitBodyCultureInfo::~OrbitBodyCultureInfo() = default;

    // Scales a source's base rate by the planet's bonus, then by the sum of the research and buff
    // factors: with factors 1.1 and 0.2, a rate of 2 becomes 2 * 1.3 = 2.6. The body is used
    // without a test, so the caller must have ruled out NULL.
    float OrbitBodyCultureInfo::AdjustCultureRate(const Entity& source, float rate) const
    {
        if (IsMarkedDead(source))
        {
            return 0.0f;
        }
        if (const IPlanet* planet = m_pOrbitBody->GetIPlanetPtr())
        {
            rate *= GameplayConstants::ModifierAsMultiplier(
                planet->GetPlanetFloatBonus(PlanetBonusType::AdditiveCultureSpreadPerc));
        }
        const IPlayer* owner = OwnerPlayerOf(&source);
        // With no owner there is no research to ask, so only the planet's bonus applies.
        if (owner == nullptr)
        {
            return rate;
        }
        // These are the buffs on the body, not on the source. A body without a buff container adds
        // 0 and leaves the research factor alone.
        const IBuffContainer* buffs = m_pOrbitBody->GetIBuffContainerPtr();
        const float ownerBonus =
            buffs != nullptr ? buffs->GetFloatModifierAsMultiplier(BuffEntityModifierType::CultureSpreadRateForOwner)
                             : 0.0f;
        // The research factor and the buffs' factor add up: neither scales the other.
        const float research = GameplayConstants::ModifierAsMultiplier(
            owner->GetResearchFloatModifier(ResearchFloatModifierType::CultureSpreadRateAdjustment));
        return rate * (research + ownerBonus);
    }

    // Builds the gross rates from zero, so repeated calls do not pile up. It overwrites the net
    // rate but leaves the leader index as it was, so it has to be followed by the choice of a
    // leader, as in UpdateDominantCulture.
    void OrbitBodyCultureInfo::UpdateCultureRates()
    {
        m_CultureRatePerConnectionPerPlayer.Reset();
        if (m_pOrbitBody == nullptr)
        {
            return;
        }
        FixedArray<float, PLAYER_COUNT>& rates = m_CultureRatePerConnectionPerPlayer;

        if (const IPlanet* planet = m_pOrbitBody->GetIPlanetPtr())
        {
            for (const Entity* module : planet->GetPlanetModules())
            {
                const IPlanetModule* part = module != nullptr ? module->GetIPlanetModulePtr() : nullptr;
                const IPlanetModuleDefinition* definition =
                    part != nullptr ? part->GetPlanetModuleDefinition() : nullptr;
                // A dead module may still be in the planet's list; skipping it lets an update made
                // while it dies already give the rates without it.
                if (definition == nullptr || definition->planetModuleRoleType != PlanetModuleRoleType::CULTURE ||
                    IsMarkedDead(*module))
                {
                    continue;
                }
                const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(module);
                // A module with no owner, or an owner outside the normal players, has no slot in
                // the array and spreads nothing.
                if (IsNormalPlayer(owner))
                {
                    rates[owner] += AdjustCultureRate(*module, definition->cultureSpreadRate);
                }
            }
        }

        IOrbitBody* body = m_pOrbitBody->GetIOrbitBodyPtr();
        const AllPlayerOrbitBodyInfo* knowledge = body != nullptr ? body->GetAllPlayerOrbitBodyInfo() : nullptr;
        // The smaller of the two sizes keeps p inside both the knowledge list and the rates; a
        // body without that knowledge gives 0 and skips the loop.
        const int knownPlayers = knowledge != nullptr ? std::min(knowledge->Size(), PLAYER_COUNT) : 0;
        for (int p = 0; p < knownPlayers; ++p)
        {
            for (const Entity* starBase : knowledge->Get(p).GetOwnedStarBases())
            {
                const IStarBase* part = starBase != nullptr ? starBase->GetIStarBasePtr() : nullptr;
                if (part != nullptr)
                {
                    // The rate comes from the star base's upgrades, not from a definition as with
                    // modules, but it is scaled in the same way.
                    rates[p] += AdjustCultureRate(
                        *starBase, part->GetUpgradePropertyValue(StarBaseUpgradePropertyType::CultureSpreadRate, false));
                }
            }
        }

        const IBuffContainer* buffs = m_pOrbitBody->GetIBuffContainerPtr();
        // When no buff carries this modifier, the sums per player are skipped.
        if (buffs != nullptr && buffs->GetFirstBuffWithFloatModifier(BuffEntityModifierType::CultureSpread) != nullptr)
        {
            for (int p = 0; p < PLAYER_COUNT; ++p)
            {
                if (const Entity* player = PlayerEntityOf(m_pOrbitBody, p))
                {
                    // Buff culture is added as it stands: the planet bonus and the owner factors
                    // of AdjustCultureRate do not touch it.
                    rates[p] += buffs->GetFloatModifierSumForPlayer(BuffEntityModifierType::CultureSpread, player, false);
                }
            }
        }

        const int laneCount = body != nullptr ? body->GetPhaseLaneConnections().Size() : 0;
        // The total is shared out evenly, so a rate of 6 over 3 lanes is 2 for each. Without lanes
        // it stays undivided, which also avoids a division by zero.
        if (laneCount >= 1)
        {
            for (float& rate : rates)
            {
                rate /= float(laneCount);
            }
        }
    }

    // Leaves a single player's rate standing. With rates 0.5, 0.2 and 0.1, where the second player
    // is at peace with the first and the third is not, the first keeps 0.5 - 0.1 = 0.4 and the
    // others drop to 0.
    void OrbitBodyCultureInfo::UpdateDominantCulture()
    {
        // The last run left only the leader's net rate in the array, so the gross rates must be
        // rebuilt before players can be compared.
        UpdateCultureRates();
        FixedArray<float, PLAYER_COUNT>& rates = m_CultureRatePerConnectionPerPlayer;
        int highest = 0;
        for (int p = 1; p < PLAYER_COUNT; ++p)
        {
            // The strict comparison gives a tie to the lower index. When nobody spreads culture,
            // player 0 is the leader with a rate of 0, so the index is valid even then.
            if (rates[p] > rates[highest])
            {
                highest = p;
            }
        }
        m_HighestCultureRatePlayerIndex = highest;

        const IPlayer* leader = PlayerOfIndex(m_pOrbitBody, highest);
        for (int f = 0; f < PLAYER_COUNT; ++f)
        {
            if (f == highest)
            {
                continue;
            }
            // A cease-fire, a peace treaty or a grace period is enough for peace. If the leader's
            // player cannot be found, every other player counts as a rival.
            const bool isAtPeace =
                leader != nullptr &&
                (leader->IsAllied(f, AllianceType::CeaseFire, UISimulationContext::Simulation) ||
                 leader->IsAllied(f, AllianceType::PeaceTreaty, UISimulationContext::Simulation) ||
                 leader->IsInGracePeriod(f));
            if (!isAtPeace)
            {
                rates[highest] -= rates[f];
            }
            // Peace only spares the leader the subtraction; the other player's own rate is dropped
            // either way.
            rates[f] = 0.0f;
        }
    }

    // A module that spreads nothing, or has no planet, is ignored here, so the rates are not
    // worked out again for it.
    void OrbitBodyCultureInfo::OnCultureModuleChanged(const Entity& module)
    {
        const IPlanetModule* part = module.GetIPlanetModulePtr();
        const IPlanetModuleDefinition* definition = part != nullptr ? part->GetPlanetModuleDefinition() : nullptr;
        Entity* planet = part != nullptr ? part->GetPlanet() : nullptr;
        IOrbitBody* body = planet != nullptr ? planet->GetIOrbitBodyPtr() : nullptr;
        if (definition != nullptr && definition->cultureSpreadRate > 0.0f && body != nullptr)
        {
            body->GetCultureInfo().UpdateDominantCulture();
        }
    }

    // The test reads the upgrade value at the time of the call, so a star base without culture
    // upgrades causes no update.
    void OrbitBodyCultureInfo::OnCultureStarBaseChanged(const Entity& starBase)
    {
        const IStarBase* part = starBase.GetIStarBasePtr();
        if (part != nullptr &&
            part->GetUpgradePropertyValue(StarBaseUpgradePropertyType::CultureSpreadRate, false) > 0.0f)
        {
            UpdateDominantCultureAround(starBase);
        }
    }

    // Looks up the entity's ancestors for its orbit body. An entity that is no child, or has no
    // such ancestor, changes nothing.
    void OrbitBodyCultureInfo::UpdateDominantCultureAround(const Entity& entity)
    {
        const IChild* child = entity.GetIChildPtr();
        Entity* orbitBody = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        if (IOrbitBody* body = orbitBody != nullptr ? orbitBody->GetIOrbitBodyPtr() : nullptr)
        {
            body->GetCultureInfo().UpdateDominantCulture();
        }
    }

    // The index is used without a range test: UpdateDominantCulture sets it from the loop over the
    // players, and Read replaces a bad one.
    void OrbitBodyCultureInfo::GetHighestCultureRate(int& playerIndex, float& rate) const
    {
        playerIndex = m_HighestCultureRatePlayerIndex;
        rate = m_CultureRatePerConnectionPerPlayer[m_HighestCultureRatePlayerIndex];
    }

    float OrbitBodyCultureInfo::GetHighestCultureRateTimes10() const
    {
        return m_CultureRatePerConnectionPerPlayer[m_HighestCultureRatePlayerIndex] * 10.0f;
    }

    // Adds the player's values on both sides of each lane and averages over the lanes. With two
    // lanes, one holding 0.5 and 0.25 and the other nothing, the result is 0.75 / 2 = 0.375.
    float OrbitBodyCultureInfo::GetPlayerCulture(int playerIndex) const
    {
        const EntityList* lanes = PhaseLanesOf(m_pOrbitBody);
        if (!IsNormalPlayer(playerIndex) || lanes == nullptr || lanes->Size() == 0)
        {
            return 0.0f;
        }
        float sum = 0.0f;
        for (const Entity* lane : *lanes)
        {
            const IPlanetConnection* connection = lane != nullptr ? lane->GetIPlanetConnectionPtr() : nullptr;
            if (connection != nullptr)
            {
                sum += connection->GetCultureValueForPlayer(IPlanetConnection::Side::A, playerIndex) +
                       connection->GetCultureValueForPlayer(IPlanetConnection::Side::B, playerIndex);
            }
        }
        // The divisor is the whole list, so an entry that is no connection still pulls the average
        // towards 0. The clamp is needed because two sides are added per lane.
        return std::clamp(sum / float(lanes->Size()), -1.0f, 1.0f);
    }

    // The owner's resistance is a share of the incoming rate, while each repeller adds a fixed
    // amount. At rate 0.5, a resistance of 0.2 and one repeller of 0.05 give 0.1 + 0.05 = 0.15.
    float OrbitBodyCultureInfo::GetCultureRepel(int playerIndex, float rate) const
    {
        if (m_pOrbitBody == nullptr)
        {
            return 0.0f;
        }
        float repel = 0.0f;
        const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOrbitBody);
        const IPlayer* owner = OwnerPlayerOf(m_pOrbitBody);
        // The owner does not resist its own culture.
        if (owner != nullptr && playerIndex != ownerIndex)
        {
            repel = owner->GetResearchFloatModifier(ResearchFloatModifierType::CultureResistPercent) * rate;
        }
        // Only capital ships and star bases are asked. This part also runs for the owner's own
        // index and for a body without an owner; the repeller decides what it gives against that
        // player.
        if (const IParent* well = m_pOrbitBody->GetIParentPtr())
        {
            for (const EntityList* children : {&well->GetCapitalShips(), &well->GetStarBases()})
            {
                for (const Entity* child : *children)
                {
                    if (const ICultureRepel* repeller = child != nullptr ? child->GetICultureRepelPtr() : nullptr)
                    {
                        repel += repeller->GetCultureRepelRateAgainstPlayer(playerIndex);
                    }
                }
            }
        }
        return repel;
    }

    // Adds one lane side's share to its leader's slot: the part of the maximum points held, times
    // the enemy's research modifier, over the connection count. Half the points, a modifier of 0.2
    // and 4 lanes give 0.5 * 0.2 / 4 = 0.025.
    void OrbitBodyCultureInfo::AddEnemyPenalty(const IPlanetConnection::PlayerCultureInfo& leader, int ownerIndex,
                                               int connectionCount)
    {
        // A side may have no leader among the normal players, and the index is used on the array
        // below.
        if (!IsNormalPlayer(leader.playerIndex))
        {
            return;
        }
        const IPlayer* owner = PlayerOfIndex(m_pOrbitBody, ownerIndex);
        const IPlayer* enemy = PlayerOfIndex(m_pOrbitBody, leader.playerIndex);
        // Culture led by the owner's friends costs nothing.
        if (owner == nullptr || owner->IsFriendlyPlayer(leader.playerIndex) || enemy == nullptr)
        {
            return;
        }
        float penalty = leader.culturePoints / IPlanetConnection::MAX_CULTURE_POINTS *
                        enemy->GetResearchFloatModifier(ResearchFloatModifierType::CultureEnemyBuildRateAdjustment);
        if (VerifyText(connectionCount > 0, u"numConnections > 0"))
        {
            penalty /= float(connectionCount);
        }
        m_EnemyCultureBuildRatePenalty[leader.playerIndex] += penalty;
    }

    // Starts from zero and goes over both sides of each lane, so one enemy leading several sides
    // adds up in its slot. A body without an owner or lanes ends with no penalty at all.
    void OrbitBodyCultureInfo::UpdateEnemyCultureBuildRatePenalty()
    {
        m_EnemyCultureBuildRatePenalty.Reset();
        const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOrbitBody);
        const EntityList* lanes = PhaseLanesOf(m_pOrbitBody);
        if (ownerIndex != -1 && lanes != nullptr)
        {
            for (const Entity* lane : *lanes)
            {
                const IPlanetConnection* connection = lane != nullptr ? lane->GetIPlanetConnectionPtr() : nullptr;
                if (connection == nullptr)
                {
                    continue;
                }
                AddEnemyPenalty(connection->GetLeaderInfo(IPlanetConnection::Side::A), ownerIndex, lanes->Size());
                AddEnemyPenalty(connection->GetLeaderInfo(IPlanetConnection::Side::B), ownerIndex, lanes->Size());
            }
        }
        float sum = 0.0f;
        for (float penalty : static_cast<const FixedArray<float, PLAYER_COUNT>&>(m_EnemyCultureBuildRatePenalty))
        {
            sum += penalty;
        }
        // The total is kept so that its getter need not add up the slots; it is only as fresh as
        // the last call of this method.
        m_CachedEnemyCultureBuildRatePenalty = sum;
    }

    // Walks all connections, not just the phase lanes that the culture values and penalties use.
    // The range test turns -1 away first, since it could otherwise match a side without a leader.
    bool OrbitBodyCultureInfo::IsPlayerLeadingOnAConnection(int playerIndex) const
    {
        IOrbitBody* body = m_pOrbitBody != nullptr ? m_pOrbitBody->GetIOrbitBodyPtr() : nullptr;
        if (body == nullptr || !IsNormalPlayer(playerIndex))
        {
            return false;
        }
        for (const Entity* entity : body->GetAllConnections())
        {
            const IPlanetConnection* connection = entity != nullptr ? entity->GetIPlanetConnectionPtr() : nullptr;
            if (connection != nullptr &&
                (connection->GetPlayerCultureInfo(IPlanetConnection::Side::A).leaderIndex == playerIndex ||
                 connection->GetPlayerCultureInfo(IPlanetConnection::Side::B).leaderIndex == playerIndex))
            {
                return true;
            }
        }
        return false;
    }

    // After UpdateDominantCulture this is 0 for everyone but the leader, so it tells what a player
    // spreads from here, not what its sources would give alone.
    float OrbitBodyCultureInfo::GetCultureRatePerConnection(int playerIndex) const
    {
        return IsNormalPlayer(playerIndex) ? m_CultureRatePerConnectionPerPlayer[playerIndex] : 0.0f;
    }

    float OrbitBodyCultureInfo::GetEnemyCultureBuildRatePenalty(int playerIndex) const
    {
        return IsNormalPlayer(playerIndex) ? m_EnemyCultureBuildRatePenalty[playerIndex] : 0.0f;
    }

    // One list of names and fields serves both reading and writing, so the two cannot drift apart.
    // A new saved field belongs here.
    template <class IO>
    void OrbitBodyCultureInfo::Transfer(IO& io)
    {
        io.Object(u"cultureRatePerConnectionPerPlayer", m_CultureRatePerConnectionPerPlayer);
        io.Object(u"enemyCultureBuildRatePenalty", m_EnemyCultureBuildRatePenalty);
        io.Float(u"cachedEnemyCultureBuildRatePenalty", m_CachedEnemyCultureBuildRatePenalty);
        io.Object(u"doesPlayerHaveFullCultureConnectionArray", m_DoesPlayerHaveFullCultureConnection);
        io.Int(u"highestCultureRatePlayerIndex", m_HighestCultureRatePlayerIndex);
    }

    // The saved results are taken as they are; nothing is worked out again from the culture
    // sources.
    void OrbitBodyCultureInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        // Every reader indexes the rates by it.
        if (!VerifyText(IsNormalPlayer(m_HighestCultureRatePlayerIndex),
                        u"highestCultureRatePlayerIndex < MaxNormalPlayers"))
        {
            m_HighestCultureRatePlayerIndex = 0;
        }
    }

    void OrbitBodyCultureInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
