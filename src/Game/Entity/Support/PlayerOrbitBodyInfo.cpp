/*
 * Keeps what one player knows of one orbit body: the entities there that it owns, those on its
 * side or against it, and what it last detected. An added entity is reduced to ChildFacts, filed
 * by FilingOf as owned and as friendly, enemy or neither, and pushed to the lists that fit;
 * removal erases it again. Detection stamps the sensor frame and takes its fleet totals from those
 * lists, so they must be up to date before MarkDetected. After a read the lists are indexed again
 * at the first change. The hashed lookup of the orbit body's cached routes is here too.
 */
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/EntityLookups.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/LocalState.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/UnsignedIntField.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Game/Entity/Interfaces/IPlanetDefinition.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Player/HasPlayerSide.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Player/IPlayer.h"

#include <algorithm>
#include <cfloat>

namespace Kvar
{
    namespace
    {
        // The misc statistic of planets explored.
        constexpr int PLANETS_EXPLORED_STAT = 10;
        constexpr int MAX_NORMAL_PLAYER_COUNT = 10;

        // A mine comes in two forms: an entity with the space mine interface, or a planet module
        // whose definition has the SPACEMINE role. Adding and removing both use this test, so the
        // mine count stays balanced as long as the answer for an entity does not change in
        // between.
        bool IsMineEntity(const Entity& entity)
        {
            if (entity.GetISpaceMinePtr() != nullptr)
            {
                return true;
            }
            const IPlanetModule* module = entity.GetIPlanetModulePtr();
            const IPlanetModuleDefinition* definition = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
            return definition != nullptr && definition->planetModuleRoleType == PlanetModuleRoleType::SPACEMINE;
        }

        // A capturable structure that buffs make undamageable belongs to no
        // side while it lasts.
        bool IsProtectedCapturable(const Entity& entity)
        {
            const IBuffContainer* buffs = entity.GetIBuffContainerPtr();
            return buffs != nullptr && buffs->IsBoolModifierOn(BuffEntityBoolModifierType::CanBeCaptured) &&
                   buffs->IsCannotBeDamagedOn();
        }

        // An entity that is not built over time counts as begun. One that is counts once its
        // previous construction share is above 0; at exactly 0 it is still a placeholder.
        bool HasConstructionBegun(const Entity& entity)
        {
            const IBuildOverTime* build = entity.GetIBuildOverTimePtr();
            return build == nullptr || build->GetPrevConstructionPerc() > 0.0f;
        }

        // A read appends to the list itself; its index waits for the fix-ups.
        template <class IO>
        void TransferIndexedList(IO& io, const char16_t* label, IndexedEntityList& list)
        {
            if constexpr (IO::IS_READING)
            {
                TransferEntityPtrList(io, label, list.GetListToRead());
            }
            else
            {
                TransferEntityPtrList(io, label, list.GetList());
            }
        }

        // Gives an empty string for a null entity or one without a name, so the message formatting
        // below needs no null checks of its own.
        const char16_t* NameOf(const Entity* entity)
        {
            const IName* name = entity != nullptr ? entity->GetINamePtr() : nullptr;
            return name != nullptr ? name->GetName().Get() : u"";
        }

    }

    PlayerOrbitBodyInfo::~PlayerOrbitBodyInfo() = default;

    // One counter serves all entries, so two entries, or two states of one, do not share a stamp.
    // The first one given out is 1.
    uint64_t PlayerOrbitBodyInfo::NextKnownEntitiesStamp()
    {
        static uint64_t last = 0;
        return ++last;
    }

    // Only sets the pointers: entities already filed stay in the lists they got under an earlier
    // player. With a null player GetPlayerIndex gives -1 and SideOf gives None, so nothing is
    // filed as owned, friendly or enemy.
    void PlayerOrbitBodyInfo::SetOwners(Entity* orbitBody, Entity* player)
    {
        m_pOrbitBody = orbitBody;
        m_pPlayer = player;
    }

    int PlayerOrbitBodyInfo::GetPlayerIndex() const
    {
        const IPlayer* player = m_pPlayer != nullptr ? m_pPlayer->GetIPlayerPtr() : nullptr;
        return player != nullptr ? player->GetPlayerIndex() : -1;
    }

    float PlayerOrbitBodyInfo::GetCultureValue() const
    {
        const IOrbitBody* body = m_pOrbitBody != nullptr ? m_pOrbitBody->GetIOrbitBodyPtr() : nullptr;
        return body != nullptr ? body->GetCultureInfo().GetPlayerCulture(GetPlayerIndex()) : 0.0f;
    }

    // Rebuilds the indexes of the nine lists once after a read: Transfer clears the flag, the
    // first change sets it. A list added to Transfer belongs here too, or its lookups would work
    // on an index that does not match its contents.
    void PlayerOrbitBodyInfo::IndexReadLists()
    {
        if (m_AreListsIndexed)
        {
            return;
        }
        m_AreListsIndexed = true;
        for (IndexedEntityList* list : {&m_OwnedChildren, &m_OwnedCapitalShips, &m_OwnedCapitalShipsAndFrigates,
                                        &m_OwnedStarBases, &m_EnemyCapitalShips, &m_AttackableFriendlyChildren,
                                        &m_AttackableEnemyChildren, &m_AttackableEnemyColonyShips,
                                        &m_AttackableEnemySiegeShips})
        {
            list->Reindex();
        }
    }

    // Gathers what filing needs to ask of the entity itself. Nothing here depends on the entry's
    // player, so one result can serve the entries of several players.
    PlayerOrbitBodyInfo::ChildFacts PlayerOrbitBodyInfo::ChildFacts::Of(const Entity& entity)
    {
        ChildFacts facts;
        facts.ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
        facts.isCapitalShip = entity.GetICapitalShipPtr() != nullptr;
        facts.isFrigate = entity.GetIFrigatePtr() != nullptr;
        facts.isStarBase = entity.GetIStarBasePtr() != nullptr;
        facts.isMine = IsMineEntity(entity);
        const IDamage* damage = entity.GetIDamagePtr();
        // A target needs damage or a squad, must not be protected and must not be dead. A squad
        // without IDamage passes the last test; an entity with neither interface already fails the
        // first.
        facts.isAttackable = (damage != nullptr || entity.GetISquadPtr() != nullptr) &&
                             !IsProtectedCapturable(entity) && (damage == nullptr || !damage->IsDead());
        // For an entity that cannot be attacked these three keep their initial values; SideOf
        // gives it no side, so they are not read.
        if (facts.isAttackable)
        {
            facts.canBeEnemy = HasPlayerSide(&entity) && HasConstructionBegun(entity);
            facts.isColonyShip = DoesFrigateHaveRole(&entity, FrigateRoleType::Colony);
            facts.canBombPlanets = CanEntityBombPlanets(&entity);
        }
        return facts;
    }

    // Files the entity in one step. PrepareToAdd followed by AddPrepared does the same in two,
    // with the filing carried between them.
    void PlayerOrbitBodyInfo::OnEntityAdded(Entity& entity, const ChildFacts& facts)
    {
        IndexReadLists();
        AddPrepared(entity, facts, FilingOf(entity, facts));
    }

    // Decides the filing and prefetches the main lists it will touch, without adding anything. The
    // entity's owner and side must not change before AddPrepared, which uses the filing as given.
    PlayerOrbitBodyInfo::Filing PlayerOrbitBodyInfo::PrepareToAdd(const Entity& entity, const ChildFacts& facts)
    {
        IndexReadLists();
        const Filing filing = FilingOf(entity, facts);
        if (filing.isOwned)
        {
            m_OwnedChildren.Prefetch(entity);
        }
        if (filing.side == Side::Friendly)
        {
            m_AttackableFriendlyChildren.Prefetch(entity);
        }
        else if (filing.side == Side::Enemy)
        {
            m_AttackableEnemyChildren.Prefetch(entity);
        }
        return filing;
    }

    // Needs the lists indexed, which OnEntityAdded and PrepareToAdd see to, and a filing made from
    // the same facts. Ownership and side are separate: an own unit that cannot be attacked joins
    // the owned lists and no attackable one.
    void PlayerOrbitBodyInfo::AddPrepared(Entity& entity, const ChildFacts& facts, Filing filing)
    {
        if (filing.isOwned)
        {
            m_OwnedChildren.PushBack(entity);
            // The first kind that fits decides: a capital ship ends up in three owned lists, a
            // frigate or a star base in two, anything else in m_OwnedChildren alone.
            // OnEntityRemoved tests the kinds in the same order.
            if (facts.isCapitalShip)
            {
                m_OwnedCapitalShips.PushBack(entity);
                m_OwnedCapitalShipsAndFrigates.PushBack(entity);
            }
            else if (facts.isFrigate)
            {
                m_OwnedCapitalShipsAndFrigates.PushBack(entity);
            }
            else if (facts.isStarBase)
            {
                m_OwnedStarBases.PushBack(entity);
            }
            if (facts.isMine)
            {
                ++m_SpaceMineCount;
            }
        }
        AddToSide(entity, facts, filing.side);
    }

    // Files the entity by side only and leaves the owned lists and the mine count alone. After
    // ClearAttackableLists it can refile entities under the sides that hold now. Null is ignored.
    void PlayerOrbitBodyInfo::AddToAttackableLists(Entity* entity)
    {
        if (entity != nullptr)
        {
            AddToAttackableLists(*entity, ChildFacts::Of(*entity));
        }
    }

    PlayerOrbitBodyInfo::Filing PlayerOrbitBodyInfo::FilingOf(const Entity& entity, const ChildFacts& facts) const
    {
        const int playerIndex = GetPlayerIndex();
        // Without the -1 test an entry with no player would own every entity with no owner, as
        // both indices are then -1.
        return {playerIndex != -1 && facts.ownerIndex == playerIndex, SideOf(entity, facts)};
    }

    PlayerOrbitBodyInfo::Side PlayerOrbitBodyInfo::SideOf(const Entity& entity, const ChildFacts& facts) const
    {
        const IPlayer* player = m_pPlayer != nullptr ? m_pPlayer->GetIPlayerPtr() : nullptr;
        if (!facts.isAttackable || player == nullptr)
        {
            return Side::None;
        }
        if (player->IsFriendly(&entity))
        {
            return Side::Friendly;
        }
        // An enemy whose construction has not begun is a placeholder: it
        // joins no enemy list (so none holds it without the main one) until
        // the lists are rebuilt. Not friendly, it is an enemy when it has a
        // side (IsEnemy would ask IsFriendly again).
        return facts.canBeEnemy ? Side::Enemy : Side::None;
    }

    void PlayerOrbitBodyInfo::AddToSide(Entity& entity, const ChildFacts& facts, Side side)
    {
        if (side == Side::None)
        {
            return;
        }
        // AddToAttackableLists gets here without having indexed the lists.
        IndexReadLists();
        if (side == Side::Friendly)
        {
            m_AttackableFriendlyChildren.PushBack(entity);
            return;
        }
        m_AttackableEnemyChildren.PushBack(entity);
        // Only enemy changes move the stamp; a friendly entity has returned above.
        m_KnownEntitiesStamp = NextKnownEntitiesStamp();
        if (facts.isCapitalShip)
        {
            m_EnemyCapitalShips.PushBack(entity);
        }
        // These tests do not exclude each other: an enemy capital ship that can bomb planets is in
        // m_EnemyCapitalShips and in m_AttackableEnemySiegeShips, besides the main list.
        if (facts.isColonyShip)
        {
            m_AttackableEnemyColonyShips.PushBack(entity);
        }
        if (facts.canBombPlanets)
        {
            m_AttackableEnemySiegeShips.PushBack(entity);
        }
    }

    // Undoes OnEntityAdded. The erase from m_OwnedChildren tells whether the entity was filed as
    // owned, so its current owner is not asked and may already be another one.
    void PlayerOrbitBodyInfo::OnEntityRemoved(Entity& entity)
    {
        IndexReadLists();
        if (m_OwnedChildren.Erase(entity))
        {
            if (entity.GetICapitalShipPtr() != nullptr)
            {
                m_OwnedCapitalShips.Erase(entity);
                m_OwnedCapitalShipsAndFrigates.Erase(entity);
            }
            else if (entity.GetIFrigatePtr() != nullptr)
            {
                m_OwnedCapitalShipsAndFrigates.Erase(entity);
            }
            else if (entity.GetIStarBasePtr() != nullptr)
            {
                m_OwnedStarBases.Erase(entity);
            }
            // The count is unsigned and would wrap below zero, so the check comes before the
            // decrement. IsMineEntity stands first so that only a mine can trigger the report.
            if (IsMineEntity(entity) && VerifyText(m_SpaceMineCount > 0, u"spaceMineCount >= 0"))
            {
                --m_SpaceMineCount;
            }
        }
        RemoveFromAttackableLists(entity);
    }

    void PlayerOrbitBodyInfo::RemoveFromAttackableLists(Entity& entity)
    {
        IndexReadLists();
        // An entity is on one side of an entry at most.
        if (m_AttackableFriendlyChildren.Erase(entity) || !m_AttackableEnemyChildren.Erase(entity))
        {
            // Found as friendly or found in neither list: there is nothing to take from the enemy
            // sub-lists, and the stamp stays as it was.
            return;
        }
        m_KnownEntitiesStamp = NextKnownEntitiesStamp();
        // The kind tests are those of the add; an entity that changed kind
        // since is still found, since every sub-list holds only enemies.
        if (entity.GetICapitalShipPtr() != nullptr)
        {
            m_EnemyCapitalShips.Erase(entity);
        }
        if (entity.GetIFrigatePtr() != nullptr)
        {
            m_AttackableEnemyColonyShips.Erase(entity);
        }
        // Tried for every kind, because the add went by the ability to bomb planets and not by
        // kind.
        m_AttackableEnemySiegeShips.Erase(entity);
    }

    // Empties the lists by side and leaves the owned ones as they are. The stamp moves even when
    // no enemy was listed, so a new stamp means that the enemies may have changed, not that they
    // did.
    void PlayerOrbitBodyInfo::ClearAttackableLists()
    {
        IndexReadLists();
        m_EnemyCapitalShips.Clear();
        m_AttackableFriendlyChildren.Clear();
        m_AttackableEnemyChildren.Clear();
        m_KnownEntitiesStamp = NextKnownEntitiesStamp();
        m_AttackableEnemyColonyShips.Clear();
        m_AttackableEnemySiegeShips.Clear();
    }

    bool PlayerOrbitBodyInfo::IsLocalPlayer(const Galaxy& galaxy) const
    {
        const int local = galaxy.GetGame().GetLocalPlayerIndex();
        // The range test comes before GetPlayer, so an index of -1 or 10 gives false without a
        // lookup.
        if (local < 0 || local >= MAX_NORMAL_PLAYER_COUNT || m_pPlayer == nullptr)
        {
            return false;
        }
        return galaxy.GetPlayer(local) == m_pPlayer;
    }

    // Marks the orbit body explored once but records its owner on each call, so a change of owner
    // reaches m_LastDetectedPlayerOwnerIndex at the next call and not before.
    void PlayerOrbitBodyInfo::Explore()
    {
        if (!m_IsExplored)
        {
            // The flag, set just after, keeps the statistic and the event to one time per entry.
            OnFirstExplored();
            m_IsExplored = true;
            ++s_ExploredChanges;
        }
        m_LastDetectedPlayerOwnerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOrbitBody);
        IPlayer* player = m_pPlayer != nullptr ? m_pPlayer->GetIPlayerPtr() : nullptr;
        if (m_LastDetectedPlayerOwnerIndex != -1 && player != nullptr)
        {
            player->MarkPlayerDiscovered(m_LastDetectedPlayerOwnerIndex);
        }
    }

    // The two results have different conditions. The statistic counts for any player whose home
    // planet this is not; the event is for the local player only, at a colonizable planet where it
    // has an entity of its own. A body without the planet interface gives neither.
    void PlayerOrbitBodyInfo::OnFirstExplored()
    {
        const IPlanet* planet = m_pOrbitBody != nullptr ? m_pOrbitBody->GetIPlanetPtr() : nullptr;
        IPlayer* player = m_pPlayer != nullptr ? m_pPlayer->GetIPlayerPtr() : nullptr;
        if (planet == nullptr || player == nullptr || player->GetHomePlanet() == m_pOrbitBody)
        {
            return;
        }
        player->AddMiscStat(PLANETS_EXPLORED_STAT, 1.0f);
        const Galaxy* galaxy = GalaxyOf(m_pOrbitBody);
        const IPlanetDefinition* definition = planet->GetPlanetDef();
        if (galaxy == nullptr || !IsLocalPlayer(*galaxy) || m_OwnedChildren.IsEmpty() || definition == nullptr ||
            !definition->isColonizable)
        {
            return;
        }
        PostDiscoveryEvent(*galaxy);
    }

    // The orbit body must be a planet: OnFirstExplored has tested this before the call, and the
    // interface is used here without asking again.
    void PlayerOrbitBodyInfo::PostDiscoveryEvent(const Galaxy& galaxy)
    {
        GameEventSystem* events = galaxy.GetGameEventSystem();
        if (events == nullptr)
        {
            return;
        }
        const IPlanet& planet = *m_pOrbitBody->GetIPlanetPtr();
        const bool owned = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOrbitBody) != -1;
        const char16_t* titleKey =
            owned ? u"IDS_GAMEMESSAGE_NEWPLANETDISCOVERED_ENEMY" : u"IDS_GAMEMESSAGE_NEWPLANETDISCOVERED";
        FixedString<512> title;
        String::Format(title, g_StringSystem.GetString(titleKey), NameOf(m_pOrbitBody));
        const IChild* child = m_pOrbitBody->GetIChildPtr();
        FixedString<512> details;
        // The string behind this key has to take two strings, the planet's type name and then the
        // star's name; the title takes one.
        String::Format(details, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_NEWPLANETDISCOVEREDDETAILS"),
                       g_StringSystem.GetString(planet.GetTypeNameStringID()),
                       NameOf(child != nullptr ? child->GetStar() : nullptr));
        GameEvent event(GameEventType::NewPlanetDiscovered, title.Get(), m_pOrbitBody);
        event.detailsString = details.Get();
        events->AddGameEvent(event);
    }

    // Detection holds only for the sensor frame it was stamped in. When the galaxy's frame moves
    // on, the answer turns false with nothing to reset.
    bool PlayerOrbitBodyInfo::IsDetected() const
    {
        const Galaxy* galaxy = GalaxyOf(m_pOrbitBody);
        return galaxy != nullptr && m_SensorSystemLastDetectedFrame == galaxy->GetSensorFrame();
    }

    // May be called several times in one sensor frame: the first call stamps the frame and
    // refreshes the detected information, later ones only repeat Explore.
    void PlayerOrbitBodyInfo::MarkDetected()
    {
        Explore();
        const Galaxy* galaxy = GalaxyOf(m_pOrbitBody);
        if (galaxy == nullptr || m_SensorSystemLastDetectedFrame == galaxy->GetSensorFrame())
        {
            return;
        }
        m_SensorSystemLastDetectedFrame = galaxy->GetSensorFrame();
        VerifyText(IsDetected(), u"IsDetected()");
        UpdateDetectedInfo();
    }

    // Replaces what was last seen with the present state. Between calls the values stay as they
    // were, so the entry keeps the last seen population and fleets of a place now out of sight.
    void PlayerOrbitBodyInfo::UpdateDetectedInfo()
    {
        Explore();
        // Stays 0 for a body that is not a planet.
        m_LastDetectedMaxPopulation = 0.0f;
        if (const IPlanet* planet = m_pOrbitBody != nullptr ? m_pOrbitBody->GetIPlanetPtr() : nullptr)
        {
            m_LastDetectedMaxPopulation = planet->GetMaxPopulation();
        }
        UpdateFleetInfo();
        UpdateEntityGroup();
    }

    // Clears first, so an entry that is not the local player's ends up with an empty group. The -1
    // test keeps an entry without a player from matching a missing local player.
    void PlayerOrbitBodyInfo::UpdateEntityGroup()
    {
        m_LastDetectedEntityGroup.Clear();
        const Galaxy* galaxy = m_pOrbitBody != nullptr ? m_pOrbitBody->GetGalaxy() : nullptr;
        const int local = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        const IParent* parent = m_pOrbitBody != nullptr ? m_pOrbitBody->GetIParentPtr() : nullptr;
        if (local == -1 || local != GetPlayerIndex() || parent == nullptr)
        {
            return;
        }
        m_LastDetectedEntityGroup.Build(parent->GetShips(), true);
        m_LastDetectedEntityGroup.Build(parent->GetPlanetModules(), true);
    }

    // The totals are taken from the lists as they stand at this moment; an entity added later
    // shows up at the next refresh.
    void PlayerOrbitBodyInfo::UpdateFleetInfo()
    {
        m_OwnedFleetInfo.Reset();
        m_OwnedFleetInfo.AddEntities(m_OwnedChildren.GetList(), m_pPlayer, true, FleetInfo::NO_OWNER_LEFT_OUT);
        // The friendly list holds the player's own units too.
        m_AlliedFleetInfo.Reset();
        // Passing the player's own index leaves its units out, so that a unit in m_OwnedFleetInfo
        // is not counted as allied as well: of 5 friendly ships, 2 of them its own, 3 count here.
        m_AlliedFleetInfo.AddEntities(m_AttackableFriendlyChildren.GetList(), m_pPlayer, true, GetPlayerIndex());
        m_EnemyFleetInfo.Reset();
        m_EnemyFleetInfo.AddEntities(m_AttackableEnemyChildren.GetList(), m_pPlayer, true,
                                     FleetInfo::NO_OWNER_LEFT_OUT);
    }

    // Detected now gives 0 and never explored gives FLT_MAX. Otherwise the ticks since the last
    // stamp are scaled by 0.01, so 250 ticks give 2.5.
    float PlayerOrbitBodyInfo::GetTimeSinceDetected() const
    {
        const Galaxy* galaxy = GalaxyOf(m_pOrbitBody);
        if (galaxy != nullptr && m_SensorSystemLastDetectedFrame == galaxy->GetSensorFrame())
        {
            return 0.0f;
        }
        if (!m_IsExplored)
        {
            return FLT_MAX;
        }
        const unsigned int now = static_cast<unsigned int>(g_TimeSystem.GetGameTimeTick());
        return float(now - m_SensorSystemLastDetectedFrame) * 0.01f;
    }

    // The owner as of the last Explore, which may have lost the orbit body since. Null when none
    // was recorded.
    Entity* PlayerOrbitBodyInfo::GetLastDetectedOwner() const
    {
        if (m_LastDetectedPlayerOwnerIndex == -1)
        {
            return nullptr;
        }
        const Galaxy* galaxy = GalaxyOf(m_pOrbitBody);
        return galaxy != nullptr ? galaxy->GetPlayer(m_LastDetectedPlayerOwnerIndex) : nullptr;
    }

    // Stars and explored bodies are known at once, others when a phase lane links them to a body
    // the same player explored. This reaches one lane far: in a chain A, B, C with only A
    // explored, B is known and C is not.
    bool PlayerOrbitBodyInfo::IsKnownByConnection() const
    {
        if (m_pOrbitBody == nullptr)
        {
            return false;
        }
        if (m_pOrbitBody->GetIStarPtr() != nullptr || m_IsExplored)
        {
            return true;
        }
        IOrbitBody* body = m_pOrbitBody->GetIOrbitBodyPtr();
        const int playerIndex = GetPlayerIndex();
        if (body == nullptr || playerIndex == -1)
        {
            return false;
        }
        for (const Entity* connection : body->GetAllConnections())
        {
            const IPlanetConnection* link = connection != nullptr ? connection->GetIPlanetConnectionPtr() : nullptr;
            if (link == nullptr || link->GetConnectionType() != PlanetConnectionType::PhaseLane)
            {
                continue;
            }
            // This body may be either end of the lane, so the far end is whichever one it is not.
            const Entity* other = link->GetEndPointA() == m_pOrbitBody ? link->GetEndPointB() : link->GetEndPointA();
            const IOrbitBody* otherBody = other != nullptr ? other->GetIOrbitBodyPtr() : nullptr;
            const AllPlayerOrbitBodyInfo* all = otherBody != nullptr ? otherBody->GetAllPlayerOrbitBodyInfo() : nullptr;
            // The other body may hold fewer entries than this player's index needs; such a
            // neighbour is passed over.
            if (all == nullptr || playerIndex >= all->Size())
            {
                continue;
            }
            if (all->Get(playerIndex).IsExplored())
            {
                return true;
            }
        }
        return false;
    }

    void PlayerOrbitBodyInfo::ClearRouteCaches()
    {
        m_FindPathCache.Clear();
    }

    // Probes slot by slot from the destination's home slot and gives up at the first empty one.
    // Add keeps at least half of the slots empty, so the search ends. Null for a cache type out of
    // range, an empty table or a destination not listed.
    OrbitBodyFindPathCache::CacheItem* OrbitBodyFindPathCache::Find(int cacheType, const Entity* destination) const
    {
        if (!Verify(cacheType >= 0 && cacheType < CACHE_TYPE_COUNT))
        {
            return nullptr;
        }
        const std::vector<CacheItem*>& index = m_IndexOfType[cacheType];
        if (index.empty())
        {
            return nullptr;
        }
        // The mask wraps the probe and needs a power of two as size: with 16 slots, slot 15 is
        // followed by (15 + 1) & 15 = 0.
        const size_t mask = index.size() - 1;
        for (size_t slot = HomeSlotOfAddress(destination, index.size()); index[slot] != nullptr; slot = (slot + 1) & mask)
        {
            if (index[slot]->destination == destination)
            {
                return index[slot];
            }
        }
        return nullptr;
    }

    // Appends an item even when the destination is already listed; Find then gives the earlier
    // one, which comes first on the probe path. The table points at the listed items, so they must
    // not move while they are in it.
    OrbitBodyFindPathCache::CacheItem& OrbitBodyFindPathCache::Add(int cacheType, Entity* destination)
    {
        if (!Verify(cacheType >= 0 && cacheType < CACHE_TYPE_COUNT))
        {
            // A reference has to be returned, so a bad type falls back to 0 once it is reported.
            cacheType = 0;
        }
        CacheItemList& items = itemsOfType[cacheType];
        CacheItem& item = items.PushBack(CacheItem());
        item.destination = destination;
        std::vector<CacheItem*>& index = m_IndexOfType[cacheType];
        // The first item makes a table of 16 slots, the 9th (9 * 2 = 18 > 16) one of 32, the 17th
        // one of 64. Doubling from 16 keeps the size a power of two.
        if (size_t(items.Size()) * 2 > index.size())
        {
            // Every item again, in list order, so a destination listed twice
            // is still found first where it was listed first.
            index.assign(std::max<size_t>(16, index.size() * 2), nullptr);
            for (CacheItem& listed : items)
            {
                Index(cacheType, listed);
            }
        }
        else
        {
            Index(cacheType, item);
        }
        return item;
    }

    // Needs a free slot, which Add provides by growing the table first; on a full table the loop
    // would not end.
    void OrbitBodyFindPathCache::Index(int cacheType, CacheItem& item)
    {
        std::vector<CacheItem*>& index = m_IndexOfType[cacheType];
        const size_t mask = index.size() - 1;
        size_t slot = HomeSlotOfAddress(item.destination, index.size());
        while (index[slot] != nullptr)
        {
            slot = (slot + 1) & mask;
        }
        index[slot] = &item;
    }

    // The tables are emptied but keep their size, so a refill up to the former count does not grow
    // them again. A type without items is skipped, as its table holds no pointers either.
    void OrbitBodyFindPathCache::Clear()
    {
        for (int type = 0; type < CACHE_TYPE_COUNT; ++type)
        {
            if (!itemsOfType[type].IsEmpty())
            {
                std::fill(m_IndexOfType[type].begin(), m_IndexOfType[type].end(), nullptr);
                itemsOfType[type].Clear();
            }
        }
    }

    // Adds everything up in 32 bits, where overflow just wraps. m_LastDetectedEntityGroup stays
    // out because only the local player's entry fills it, and the sums of two machines would
    // differ.
    uint32_t PlayerOrbitBodyInfo::GetCheckSum() const
    {
        uint32_t sum = (m_pOrbitBody != nullptr ? uint32_t(m_pOrbitBody->GetEntityID()) : 0u) +
                       (m_pPlayer != nullptr ? uint32_t(m_pPlayer->GetEntityID()) : 0u);
        sum += CalculateEntityListCheckSum(m_OwnedChildren.GetList());
        sum += CalculateEntityListCheckSum(m_OwnedCapitalShips.GetList());
        sum += CalculateEntityListCheckSum(m_OwnedCapitalShipsAndFrigates.GetList());
        sum += CalculateEntityListCheckSum(m_OwnedStarBases.GetList());
        sum += CalculateEntityListCheckSum(m_EnemyCapitalShips.GetList());
        sum += CalculateEntityListCheckSum(m_AttackableFriendlyChildren.GetList());
        sum += CalculateEntityListCheckSum(m_AttackableEnemyChildren.GetList());
        sum += CalculateEntityListCheckSum(m_AttackableEnemyColonyShips.GetList());
        sum += CalculateEntityListCheckSum(m_AttackableEnemySiegeShips.GetList());
        // An owner index of -1 becomes 0xFFFFFFFF here, which lowers the sum by one.
        sum += (m_IsExplored ? 1u : 0u) + m_SensorSystemLastDetectedFrame + uint32_t(m_LastDetectedPlayerOwnerIndex);
        sum += CalculateCheckSum(m_LastDetectedMaxPopulation);
        sum += m_OwnedFleetInfo.GetCheckSum() + m_AlliedFleetInfo.GetCheckSum() + m_EnemyFleetInfo.GetCheckSum();
        return sum + m_StarShipCount + m_SpaceMineCount;
    }

    // Reading and writing share this one sequence, so the order and labels of the fields are the
    // saved format for both.
    template <class IO>
    void PlayerOrbitBodyInfo::Transfer(IO& io)
    {
        if constexpr (IO::IS_READING)
        {
            // The list reads append.
            for (IndexedEntityList* list : {&m_OwnedChildren, &m_OwnedCapitalShips, &m_OwnedCapitalShipsAndFrigates,
                                     &m_OwnedStarBases, &m_EnemyCapitalShips, &m_AttackableFriendlyChildren,
                                     &m_AttackableEnemyChildren, &m_AttackableEnemyColonyShips,
                                     &m_AttackableEnemySiegeShips})
            {
                list->Clear();
            }
            m_AreListsIndexed = false;
        }
        TransferEntityPtr(io, u"orbitBody", m_pOrbitBody);
        TransferEntityPtr(io, u"player", m_pPlayer);
        TransferIndexedList(io, u"ownedChildren", m_OwnedChildren);
        TransferIndexedList(io, u"ownedCapitalShips", m_OwnedCapitalShips);
        TransferIndexedList(io, u"ownedCapitalShipsAndFrigates", m_OwnedCapitalShipsAndFrigates);
        TransferIndexedList(io, u"ownedStarBases", m_OwnedStarBases);
        TransferIndexedList(io, u"enemyCapitalShips", m_EnemyCapitalShips);
        TransferIndexedList(io, u"attackableFriendlyChildren", m_AttackableFriendlyChildren);
        TransferIndexedList(io, u"attackableEnemyChildren", m_AttackableEnemyChildren);
        if constexpr (IO::IS_READING)
        {
            // The enemy list has new contents, so a stamp remembered from before the read must not
            // match.
            m_KnownEntitiesStamp = NextKnownEntitiesStamp();
        }
        TransferIndexedList(io, u"attackableEnemyColonyShips", m_AttackableEnemyColonyShips);
        TransferIndexedList(io, u"attackableEnemySiegeShips", m_AttackableEnemySiegeShips);
        io.Bool(u"isExplored", m_IsExplored);
        io.UnsignedInt(u"sensorSystemLastDetectedFrame", m_SensorSystemLastDetectedFrame);
        UnsignedIntField(io, u"lastDetectedPlayerOwnerIndex", m_LastDetectedPlayerOwnerIndex);
        io.Float(u"lastDetectedMaxPopulation", m_LastDetectedMaxPopulation);
        io.Object(u"lastDetectedFleetInfoOfOwnedEntities", m_OwnedFleetInfo);
        io.Object(u"lastDetectedFleetInfoOfAlliedEntities", m_AlliedFleetInfo);
        io.Object(u"lastDetectedFleetInfoOfEnemyEntities", m_EnemyFleetInfo);
        if constexpr (IO::IS_READING)
        {
            // A read takes the group as the archive holds it, empty or not. Both write branches
            // below use the same label, so the layout does not depend on the flag.
            io.Object(u"lastDetectedEntityGroup", m_LastDetectedEntityGroup);
        }
        else if (g_IsWritingLocalState)
        {
            io.Object(u"lastDetectedEntityGroup", m_LastDetectedEntityGroup);
        }
        else
        {
            // Only this machine's player has a group: what the machines
            // compare holds none.
            EntityGroup none;
            io.Object(u"lastDetectedEntityGroup", none);
        }
        io.UnsignedInt(u"starShipCount", m_StarShipCount);
        // The mine count is stored and not counted again after a read, so it has to agree with the
        // owned entities when written.
        io.UnsignedInt(u"spaceMineCount", m_SpaceMineCount);
    }

    void PlayerOrbitBodyInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerOrbitBodyInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
