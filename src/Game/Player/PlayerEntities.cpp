/*
 * Keeps the lists of what one player owns, has detected and has travelled, along with the names
 * its next ships and star bases get. OnEntityOwnerChanged moves an entity between players' lists,
 * OnEntityRemoved takes a vanishing one out, and the detection methods fill and clear what the
 * player sees. Some lists have a lookup index, and counts and flags are derived from them; a read
 * leaves all of that stale, so these methods call IndexReadLists before they touch a list. Const
 * queries cannot do that and fall back on the plain lists. Orbit-body lists follow the trade
 * ports, extractors and refineries standing there.
 */
#include "Game/Player/PlayerEntities.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/NameSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/IsFrigateWithRole.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ITradePort.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/RefusedRead.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"

#include <algorithm>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Invalid for whatever is no planet module or has no definition, so AddModule and
        // RemoveModule treat it as a module without a special list.
        PlanetModuleRoleType::Enum RoleOf(const Entity& module)
        {
            const IPlanetModule* planetModule = module.GetIPlanetModulePtr();
            const IPlanetModuleDefinition* def =
                planetModule != nullptr ? planetModule->GetPlanetModuleDefinition() : nullptr;
            return def != nullptr ? def->planetModuleRoleType : PlanetModuleRoleType::Invalid;
        }

        bool IsExtractor(PlanetModuleRoleType::Enum role)
        {
            return role == PlanetModuleRoleType::METALEXTRACTOR || role == PlanetModuleRoleType::CRYSTALEXTRACTOR;
        }

        // Null both for an entity that is no child and for a child without an orbit body; callers
        // have to test for it.
        Entity* OrbitBodyOf(const Entity& entity)
        {
            const IChild* child = entity.GetIChildPtr();
            return child != nullptr ? child->GetOrbitBody() : nullptr;
        }

        // The kinds the owned lists are filled with.
        bool IsCapitalShip(const Entity& entity) { return entity.GetICapitalShipPtr() != nullptr; }
        bool IsFrigate(const Entity& entity) { return entity.GetIFrigatePtr() != nullptr; }
        bool IsFleet(const Entity& entity) { return entity.GetIFleetPtr() != nullptr; }
        bool IsPlanet(const Entity& entity) { return entity.GetIPlanetPtr() != nullptr; }
        bool IsTradePort(const Entity& entity) { return entity.GetITradePortPtr() != nullptr; }
        bool IsPlanetModule(const Entity& entity) { return entity.GetIPlanetModulePtr() != nullptr; }
        bool IsStarBase(const Entity& entity) { return entity.GetIStarBasePtr() != nullptr; }
    }

    // Expects that every entity has left through OnEntityOwnerChanged or OnEntityRemoved and that
    // the detected lists were cleared before the player goes.
    PlayerEntities::~PlayerEntities()
    {
        // Lists filled by a read that is being thrown away were never emptied that way, so the
        // checks below would report entries that are no fault.
        if (RefusedRead::IsDiscarding())
        {
            return;
        }
        VerifyText(m_pHomePlanet == nullptr, u"homePlanet == NULL");
        VerifyText(m_OwnedFleets.Size() == 0, u"ownedFleets.Size() == 0");
        VerifyText(m_OwnedPlanets.Size() == 0, u"ownedPlanets.Size() == 0");
        VerifyText(m_OwnedResourceExtractorPlanets.Size() == 0, u"ownedResourceExtractorPlanets.Size() == 0");
        VerifyText(m_OwnedTradePortOrbitBodies.Size() == 0, u"ownedTradePortOrbitBodies.Size() == 0");
        VerifyText(m_OwnedFrigates.Size() == 0, u"ownedFrigates.Size() == 0");
        VerifyText(m_OwnedCapitalShips.Size() == 0, u"ownedCapitalShips.Size() == 0");
        VerifyText(m_OwnedPlanetModules.Size() == 0, u"ownedPlanetModules.Size() == 0");
        VerifyText(m_OwnedResourceExtractors.Size() == 0, u"ownedResourceExtractors.Size() == 0");
        VerifyText(m_OwnedTradePorts.Size() == 0, u"ownedTradePorts.Size() == 0");
        VerifyText(m_OwnedRefineries.Size() == 0, u"ownedRefineries.Size() == 0");
        VerifyText(m_OwnedStarBases.Size() == 0, u"ownedStarBases.Size() == 0");
        VerifyText(m_TravelledWormHoleConnections.Size() == 0, u"travelledWormHoleConnections.Size() == 0");
        VerifyText(m_DetectedOrbitBodies.Size() == 0, u"detectedOrbitBodies.Size() == 0");
        VerifyText(m_DetectedShips.Size() == 0, u"detectedShips.Size() == 0");
        VerifyText(m_PhaseGateEndPoints.Size() == 0, u"phaseGateEndPoints.Size() == 0");
    }

    // One function serves both directions, so the keys and their order are the same in reading and
    // writing. A new field goes in here once, and into GetCheckSum if it is part of the game's
    // state.
    template <class IO>
    void PlayerEntities::Transfer(IO& io)
    {
        TransferEntityPtr(io, u"homePlanet", m_pHomePlanet);
        const struct
        {
            const char16_t* key;
            EntityList* list;
        } lists[] = {
            // The indexed lists' own lists, read or written as they are.
            {u"ownedFleets", &m_OwnedFleets.GetListToRead()},
            {u"ownedPlanets", &m_OwnedPlanets.GetListToRead()},
            {u"ownedResourceExtractorPlanets", &m_OwnedResourceExtractorPlanets},
            {u"ownedTradePortOrbitBodies", &m_OwnedTradePortOrbitBodies},
            {u"ownedRefineryPlanets", &m_OwnedRefineryPlanets},
            {u"ownedFrigates", &m_OwnedFrigates.GetListToRead()},
            {u"ownedCapitalShips", &m_OwnedCapitalShips.GetListToRead()},
            {u"ownedPlanetModules", &m_OwnedPlanetModules.GetListToRead()},
            {u"ownedResourceExtractors", &m_OwnedResourceExtractors},
            {u"ownedTradePorts", &m_OwnedTradePorts},
            {u"ownedRefineries", &m_OwnedRefineries},
            {u"ownedStarBases", &m_OwnedStarBases},
            {u"travelledWormHoleConnections", &m_TravelledWormHoleConnections},
            {u"detectedOrbitBodies", &m_DetectedOrbitBodies.GetListToRead()},
            {u"detectedShips", &m_DetectedShips.GetListToRead()},
            {u"phaseGateEndPoints", &m_PhaseGateEndPoints},
        };
        // The table above reaches only the plain lists inside these seven, so they are also named
        // here as a whole to be cleared together with their index.
        IndexedEntityList* const indexed[] = {&m_OwnedFleets,       &m_OwnedPlanets,        &m_OwnedFrigates,
                                              &m_OwnedCapitalShips, &m_OwnedPlanetModules,  &m_DetectedOrbitBodies,
                                              &m_DetectedShips};
        if constexpr (IO::IS_READING)
        {
            for (IndexedEntityList* list : indexed)
            {
                list->Clear();
            }
        }
        for (const auto& entry : lists)
        {
            // A read appends: a loaded player starts from empty lists.
            if constexpr (IO::IS_READING)
            {
                entry.list->Clear();
            }
            TransferEntityPtrList(io, entry.key, *entry.list);
        }
        if constexpr (IO::IS_READING)
        {
            // The lists now hold entities that no index, role count or flag knows about.
            // Everything derived goes back to its start value, and IndexReadLists builds it anew
            // before the next change.
            m_AreListsIndexed = false;
            m_OwnedFrigateRoles = FrigateRoleCounts();
            m_HoldsOtherKinds = false;
            m_OwnedHoldOtherKinds = false;
        }
        io.Counted(u"capitalShipRandomNameIndexCount", u"capitalShipRandomNameIndex", m_CapitalShipRandomNames);
        io.UnsignedInt(u"capitalShipNameIndex", m_CapitalShipNameIndex);
        // Saved games carry the star base names with the count's key on every item.
        io.Counted(u"starBaseRandomNameIndexCount", u"starBaseRandomNameIndexCount", m_StarBaseRandomNames);
        io.UnsignedInt(u"starBaseNameIndex", m_StarBaseNameIndex);
        io.UnsignedInt(u"maxOwnedPlanetsCount", m_MaxOwnedPlanetsCount);
        io.Bool(u"hasTravelledStarLane", m_HasTravelledStarLane);
    }

    void PlayerEntities::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerEntities::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Works on the plain lists and leaves out the index, the role counts and the two flags, as
    // those are derived. A player just read therefore gives the same sum before and after
    // IndexReadLists. The name indexes are merely added up, so their order does not show in the
    // sum.
    uint32_t PlayerEntities::GetCheckSum() const
    {
        uint32_t sum = m_pHomePlanet != nullptr ? static_cast<uint32_t>(m_pHomePlanet->GetEntityID()) : 0u;
        for (const EntityList* list :
             {&m_OwnedFleets.GetList(), &m_OwnedPlanets.GetList(), &m_OwnedResourceExtractorPlanets,
              &m_OwnedTradePortOrbitBodies, &m_OwnedRefineryPlanets, &m_OwnedFrigates.GetList(),
              &m_OwnedCapitalShips.GetList(), &m_OwnedPlanetModules.GetList(), &m_OwnedResourceExtractors,
              &m_OwnedTradePorts, &m_OwnedRefineries, &m_OwnedStarBases, &m_TravelledWormHoleConnections,
              &m_DetectedOrbitBodies.GetList(), &m_DetectedShips.GetList(), &m_PhaseGateEndPoints})
        {
            sum += CalculateEntityListCheckSum(*list);
        }
        for (unsigned int name : m_CapitalShipRandomNames)
        {
            sum += name;
        }
        sum += m_CapitalShipNameIndex;
        for (unsigned int name : m_StarBaseRandomNames)
        {
            sum += name;
        }
        sum += m_HasTravelledStarLane ? 1u : 0u;
        sum += m_MaxOwnedPlanetsCount;
        sum += m_StarBaseNameIndex;
        return sum;
    }

    // Looks the owner up in the entity's own galaxy, and in the running one if it has none. An
    // owner index of -1 means nobody and gives null.
    const Entity* PlayerEntities::OwningPlayer(const Entity& entity)
    {
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
        const Galaxy* galaxy = entity.GetGalaxy() != nullptr ? entity.GetGalaxy() : Galaxy::GetRunningGalaxy();
        return owner != -1 && galaxy != nullptr ? galaxy->GetPlayer(owner) : nullptr;
    }

    bool PlayerEntities::IsOwnedByThisPlayer(const Entity& entity) const
    {
        // Without the null test, an entity that nobody owns would count as owned by a
        // PlayerEntities that has no player, as both sides would be null.
        return m_pPlayer != nullptr && OwningPlayer(entity) == m_pPlayer;
    }

    // For the plain lists: an entity already listed is reported and not added a second time, so a
    // later removal leaves no copy behind.
    void PlayerEntities::Add(EntityList& list, Entity& entity)
    {
        if (VerifyText(!list.Contains(&entity), u"list.Find(entity) == list.ConstEnd()"))
        {
            list.PushBack(&entity);
        }
    }

    // The indexed list's PushBack refuses a duplicate itself and tells so by its result, so no
    // search is needed beforehand.
    void PlayerEntities::Add(IndexedEntityList& list, Entity& entity)
    {
        VerifyText(list.PushBack(entity), u"list.Find(entity) == list.ConstEnd()");
    }

    // The role counts must follow the list exactly. They change only if the list did, otherwise a
    // frigate added twice would be counted twice yet removed once.
    bool PlayerEntities::AddOwnedFrigate(Entity& frigate)
    {
        if (!m_OwnedFrigates.PushBack(frigate))
        {
            return false;
        }
        m_OwnedFrigateRoles.Add(frigate);
        return true;
    }

    // The counterpart of AddOwnedFrigate: a frigate that was not listed leaves the role counts
    // alone. Erasing from m_OwnedFrigates directly would let the counts drift.
    bool PlayerEntities::EraseOwnedFrigate(const Entity& frigate)
    {
        if (!m_OwnedFrigates.Erase(frigate))
        {
            return false;
        }
        m_OwnedFrigateRoles.Remove(frigate);
        return true;
    }

    // Does its work once after a read; from then on the methods that change the lists keep the
    // index, the counts and the flags up to date themselves, and a call costs one test.
    void PlayerEntities::IndexReadLists()
    {
        if (m_AreListsIndexed)
        {
            return;
        }
        m_AreListsIndexed = true;
        for (IndexedEntityList* list : {&m_OwnedFleets, &m_OwnedPlanets, &m_OwnedFrigates, &m_OwnedCapitalShips,
                                        &m_OwnedPlanetModules, &m_DetectedOrbitBodies, &m_DetectedShips})
        {
            list->Reindex();
        }
        m_OwnedFrigateRoles = FrigateRoleCounts(m_OwnedFrigates.GetList());
        // The owned lists are filled by kind (OnEntityOwnerChanged, the star
        // base's trade port); a read may have put any kind in any of them.
        const struct
        {
            const EntityList* list;
            bool (*isKind)(const Entity&);
        } ownedLists[] = {
            {&m_OwnedCapitalShips.GetList(), &IsCapitalShip}, {&m_OwnedFrigates.GetList(), &IsFrigate},
            {&m_OwnedFleets.GetList(), &IsFleet},             {&m_OwnedPlanets.GetList(), &IsPlanet},
            {&m_OwnedTradePorts, &IsTradePort},               {&m_OwnedPlanetModules.GetList(), &IsPlanetModule},
            {&m_OwnedStarBases, &IsStarBase},
        };
        for (const auto& owned : ownedLists)
        {
            for (const Entity* entity : *owned.list)
            {
                // A single entry of the wrong kind, or a null one, sets the flag for good. If a
                // read put a frigate into ownedPlanets, OnEntityRemoved then searches every owned
                // list for each entity that goes, and so finds that frigate among the planets too.
                m_OwnedHoldOtherKinds = m_OwnedHoldOtherKinds || entity == nullptr || !owned.isKind(*entity);
            }
        }
        // The home planet and the four lists below can name entities of other players, so they
        // have a flag of their own, m_HoldsOtherKinds, which OnEntityRemoved tests before it looks
        // at the owner.
        NoteListedByAnyPlayer(m_pHomePlanet);
        const EntityList* const listedByAnyPlayer[] = {&m_DetectedOrbitBodies.GetList(), &m_DetectedShips.GetList(),
                                                       &m_TravelledWormHoleConnections, &m_PhaseGateEndPoints};
        for (const EntityList* list : listedByAnyPlayer)
        {
            for (const Entity* entity : *list)
            {
                NoteListedByAnyPlayer(entity);
            }
        }
    }

    // Null is passed over, as a player may have no home planet. The flag is only raised here;
    // nothing but a read lowers it again.
    void PlayerEntities::NoteListedByAnyPlayer(const Entity* entity)
    {
        if (entity != nullptr && !IsListedByAnyPlayer(*entity))
        {
            m_HoldsOtherKinds = true;
        }
    }

    // The kinds that the home planet, the detected lists, the travelled connections and the phase
    // gate end points normally hold. OnEntityRemoved skips those lists for other entities, so a
    // new kind of entry has to be added here or noted with NoteListedByAnyPlayer, or its pointer
    // would outlive the entity.
    bool PlayerEntities::IsListedByAnyPlayer(const Entity& entity)
    {
        return entity.GetIOrbitBodyPtr() != nullptr || entity.GetIHyperspacePtr() != nullptr ||
               entity.GetIPlanetConnectionPtr() != nullptr;
    }

    // For const callers, which cannot build the index: until it exists, the plain list is
    // searched. The cast is needed only because Contains takes a non-const pointer; the entity is
    // not changed.
    bool PlayerEntities::Holds(const IndexedEntityList& list, const Entity& entity) const
    {
        return m_AreListsIndexed ? list.Contains(entity) : list.GetList().Contains(const_cast<Entity*>(&entity));
    }

    // Drops the leaving entity's orbit body from the planets unless another listed entity stands
    // there. With two extractors at one planet, the first to go leaves the planet listed and the
    // second takes it out. The leaving entity is skipped in the search, so it may still be in the
    // list, but it must still be at its orbit body, as otherwise there is nothing to look for.
    void PlayerEntities::RemoveOrbitBodyOf(EntityList& planets, const EntityList& entities, Entity& leaving)
    {
        Entity* orbitBody = OrbitBodyOf(leaving);
        if (orbitBody == nullptr)
        {
            return;
        }
        for (const Entity* other : entities)
        {
            if (other != &leaving && OrbitBodyOf(*other) == orbitBody)
            {
                return;
            }
        }
        planets.Remove(orbitBody);
    }

    // A port already listed is passed over without a report, so this may be called again for a
    // port that joined earlier; OnEntityOwnerChanged does its own reporting first. Several ports
    // at one body list that body once.
    void PlayerEntities::AddTradePort(Entity& port)
    {
        if (m_OwnedTradePorts.Contains(&port))
        {
            return;
        }
        m_OwnedTradePorts.PushBack(&port);
        if (Entity* orbitBody = OrbitBodyOf(port))
        {
            m_OwnedTradePortOrbitBodies.PushBackUnique(orbitBody);
        }
        // Comes last, when both lists already show the new port.
        OnTradePortsChanged();
    }

    // An entity may become a trade port, or find its orbit body, after it
    // changed hands: what was never listed is not missed. A port may also
    // leave after it left its orbit body (a release detaches it first), so
    // the bodies kept are those the remaining ports stand at.
    void PlayerEntities::RemoveTradePort(Entity& port)
    {
        if (!m_OwnedTradePorts.Contains(&port))
        {
            return;
        }
        m_OwnedTradePorts.Remove(&port);
        // The orbit bodies of the ports that remain. A port without one adds a null, which does no
        // harm in the search below.
        std::vector<const Entity*> bodiesInUse;
        bodiesInUse.reserve(size_t(m_OwnedTradePorts.Size()));
        for (const Entity* other : m_OwnedTradePorts)
        {
            bodiesInUse.push_back(OrbitBodyOf(*other));
        }
        // Sorted by address only to make the binary search work. The member list keeps its own
        // order, so nothing that is saved depends on where entities lie in memory.
        std::sort(bodiesInUse.begin(), bodiesInUse.end());
        auto body = m_OwnedTradePortOrbitBodies.Begin();
        while (body != m_OwnedTradePortOrbitBodies.End())
        {
            if (std::binary_search(bodiesInUse.begin(), bodiesInUse.end(), *body))
            {
                ++body;
            }
            else
            {
                // Erase gives the position after the erased body, so this branch must not step on
                // as well. If ports stood at A, B and A and the one at B goes, the bodies in use
                // are A and A: A is stepped over and B erased.
                body = m_OwnedTradePortOrbitBodies.Erase(body);
            }
        }
        OnTradePortsChanged();
    }

    // Files a module under all modules and, if its role is extractor or refinery, under a second
    // list together with its orbit body. Metal and crystal extractors share one list.
    void PlayerEntities::AddModule(Entity& module)
    {
        Add(m_OwnedPlanetModules, module);
        const PlanetModuleRoleType::Enum role = RoleOf(module);
        EntityList* modules = IsExtractor(role) ? &m_OwnedResourceExtractors
                              : role == PlanetModuleRoleType::REFINERY ? &m_OwnedRefineries
                                                                       : nullptr;
        // Must choose by the same roles as the line above it: only modules is tested for null
        // below, and planets is used on the strength of that test.
        EntityList* planets = IsExtractor(role) ? &m_OwnedResourceExtractorPlanets
                              : role == PlanetModuleRoleType::REFINERY ? &m_OwnedRefineryPlanets
                                                                       : nullptr;
        if (modules == nullptr)
        {
            return;
        }
        Add(*modules, module);
        if (Entity* orbitBody = OrbitBodyOf(module))
        {
            planets->PushBackUnique(orbitBody);
        }
        OnRefiningChanged();
    }

    // Undoes AddModule. The role is asked from the module again, so it must still have the
    // definition it was filed under. A module not in the list is reported, which is why
    // OnEntityRemoved checks for it beforehand.
    void PlayerEntities::RemoveModule(Entity& module)
    {
        VerifyText(m_OwnedPlanetModules.Erase(module), u"i != End()");
        const PlanetModuleRoleType::Enum role = RoleOf(module);
        if (IsExtractor(role))
        {
            RemoveOrbitBodyOf(m_OwnedResourceExtractorPlanets, m_OwnedResourceExtractors, module);
            m_OwnedResourceExtractors.Remove(&module);
            OnRefiningChanged();
        }
        else if (role == PlanetModuleRoleType::REFINERY)
        {
            RemoveOrbitBodyOf(m_OwnedRefineryPlanets, m_OwnedRefineries, module);
            m_OwnedRefineries.Remove(&module);
            OnRefiningChanged();
        }
    }

    // Names the seven kinds that OnEntityOwnerChanged files; a kind added to one has to be added
    // to the other.
    bool PlayerEntities::IsListedByOwner(const Entity& entity)
    {
        return IsCapitalShip(entity) || IsFrigate(entity) || IsTradePort(entity) || IsPlanetModule(entity) ||
               IsPlanet(entity) || IsFleet(entity) || IsStarBase(entity);
    }

    // Runs after the entity has its new owner: the old one comes as an index, the new one is read
    // from the entity. If a ship goes from player 2 to player 3, player 2 runs only the first half
    // and player 3 only the second, while for any other player neither applies. The kinds are
    // tested one by one without else, because an entity can be several at once, such as a star
    // base that is also a trade port.
    void PlayerEntities::OnEntityOwnerChanged(Entity& entity, int previousOwnerIndex)
    {
        IndexReadLists();
        // -1 means there was no previous owner, so there is nothing to take out.
        if (previousOwnerIndex != -1 && previousOwnerIndex == GetOwnPlayerIndex())
        {
            if (entity.GetICapitalShipPtr() != nullptr)
            {
                VerifyText(m_OwnedCapitalShips.Erase(entity), u"i != End()");
            }
            if (entity.GetIFrigatePtr() != nullptr)
            {
                VerifyText(EraseOwnedFrigate(entity), u"i != End()");
            }
            if (entity.GetITradePortPtr() != nullptr)
            {
                // No report if the port is not listed, as a port without trade income was never
                // added below.
                RemoveTradePort(entity);
            }
            if (entity.GetIPlanetModulePtr() != nullptr)
            {
                RemoveModule(entity);
            }
            if (entity.GetIPlanetPtr() != nullptr)
            {
                VerifyText(m_OwnedPlanets.Erase(entity), u"i != End()");
            }
            if (entity.GetIFleetPtr() != nullptr)
            {
                // A fleet is not expected to pass from one player to another, so this reports
                // every time. It is still erased, or the old owner would keep a fleet that is no
                // longer its own.
                VerifyText(false, u"false");
                m_OwnedFleets.Erase(entity);
            }
            if (entity.GetIStarBasePtr() != nullptr)
            {
                m_OwnedStarBases.Remove(&entity);
            }
        }
        if (!IsOwnedByThisPlayer(entity))
        {
            return;
        }
        if (entity.GetICapitalShipPtr() != nullptr)
        {
            Add(m_OwnedCapitalShips, entity);
        }
        if (entity.GetIFrigatePtr() != nullptr)
        {
            VerifyText(AddOwnedFrigate(entity), u"list.Find(entity) == list.ConstEnd()");
        }
        // A star base has a trade port from the start but trades only once
        // an upgrade gives it income; it joins then (StarBase's hooks).
        if (const ITradePort* port = entity.GetITradePortPtr(); port != nullptr && port->GetBaseTradeIncomeRate() > 0.0f)
        {
            VerifyText(!m_OwnedTradePorts.Contains(&entity), u"ownedTradePorts.Find(entity) == ownedTradePorts.ConstEnd()");
            AddTradePort(entity);
        }
        if (entity.GetIPlanetModulePtr() != nullptr)
        {
            AddModule(entity);
        }
        if (entity.GetIPlanetPtr() != nullptr)
        {
            Add(m_OwnedPlanets, entity);
            // The most planets held at one time. It never falls: after 5 planets, losing 2 and
            // gaining 1 leaves it at 5.
            m_MaxOwnedPlanetsCount = std::max(m_MaxOwnedPlanetsCount, static_cast<unsigned int>(m_OwnedPlanets.Size()));
        }
        if (entity.GetIFleetPtr() != nullptr)
        {
            Add(m_OwnedFleets, entity);
        }
        if (entity.GetIStarBasePtr() != nullptr)
        {
            Add(m_OwnedStarBases, entity);
        }
    }

    // Each list is asked only for the kinds it may hold: a fighter or a
    // weapon would otherwise cost a lookup in every long list, each in its
    // own table, for every one that goes.
    void PlayerEntities::OnEntityRemoved(Entity& entity)
    {
        IndexReadLists();
        Entity* removed = &entity;
        // Comes before the question of ownership, as a player can have detected, travelled or
        // linked what belongs to somebody else.
        if (m_HoldsOtherKinds || IsListedByAnyPlayer(entity))
        {
            m_DetectedOrbitBodies.Erase(entity);
            m_DetectedShips.Erase(entity);
            m_TravelledWormHoleConnections.RemoveIfPresent(removed);
            m_PhaseGateEndPoints.RemoveIfPresent(removed);
            if (m_pHomePlanet == removed)
            {
                m_pHomePlanet = nullptr;
            }
        }
        // The entity must still have its owner when this is called; without one, the owned lists
        // would keep a pointer to it.
        if (!IsOwnedByThisPlayer(entity))
        {
            return;
        }
        // Set only when a read left an entity in a list of another kind; then no list can be ruled
        // out by kind. The erasing below makes no report, as an entity need not be in each list
        // searched.
        const bool anyKind = m_OwnedHoldOtherKinds;
        if (anyKind || IsCapitalShip(entity))
        {
            m_OwnedCapitalShips.Erase(entity);
        }
        if (anyKind || IsFrigate(entity))
        {
            // Through the helper and not straight from the list, so that the role counts go down
            // with it.
            EraseOwnedFrigate(entity);
        }
        if (anyKind || IsFleet(entity))
        {
            m_OwnedFleets.Erase(entity);
        }
        if (anyKind || IsPlanet(entity))
        {
            m_OwnedPlanets.Erase(entity);
        }
        if (anyKind || IsTradePort(entity))
        {
            RemoveTradePort(entity);
        }
        // RemoveModule reports an unlisted module, so the list is asked first. An entity that is
        // no module but was read into this list has the role Invalid and is simply erased.
        if ((anyKind || IsPlanetModule(entity)) && m_OwnedPlanetModules.Contains(entity))
        {
            RemoveModule(entity);
        }
        if (anyKind || IsStarBase(entity))
        {
            m_OwnedStarBases.RemoveIfPresent(removed);
        }
    }

    // Until the lists are filled again, IsDetected has only the stamps of the current sensor frame
    // and the player's ownership to go by.
    void PlayerEntities::ClearDetected()
    {
        IndexReadLists();
        m_DetectedOrbitBodies.Clear();
        m_DetectedShips.Clear();
    }

    // The checked way in, which reports a body listed twice; AppendDetectedOrbitBody is for
    // callers that already know it is new.
    void PlayerEntities::AddDetectedOrbitBody(Entity& orbitBody)
    {
        IndexReadLists();
        if (VerifyText(!m_DetectedOrbitBodies.Contains(orbitBody),
                       u"detectedOrbitBodies.Find(orbitBody) == detectedOrbitBodies.ConstEnd()"))
        {
            AppendDetectedOrbitBody(orbitBody);
        }
    }

    void PlayerEntities::AppendDetectedOrbitBody(Entity& orbitBody)
    {
        IndexReadLists();
        // Nothing here checks that this is an orbit body. Noting it makes sure that
        // OnEntityRemoved will look in the detected lists even for another kind.
        NoteListedByAnyPlayer(&orbitBody);
        m_DetectedOrbitBodies.PushBack(orbitBody);
    }

    void PlayerEntities::AddDetectedShip(Entity& ship)
    {
        // Both checks report, as a duplicate that is not hyperspacing is two faults.
        IndexReadLists();
        const bool isNew = VerifyText(!m_DetectedShips.Contains(ship), u"detectedShips.Find(ship) == detectedShips.ConstEnd()");
        if (isNew)
        {
            AppendDetectedShip(ship);
        }
        else
        {
            VerifyText(ship.GetIHyperspacePtr() != nullptr, u"ship->GetIHyperspacePtr() != NULL");
        }
    }

    void PlayerEntities::AppendDetectedShip(Entity& ship)
    {
        // Only what can hyperspace gets in. That is one of the kinds IsListedByAnyPlayer knows, so
        // unlike an orbit body it needs no noting.
        if (VerifyText(ship.GetIHyperspacePtr() != nullptr, u"ship->GetIHyperspacePtr() != NULL"))
        {
            IndexReadLists();
            m_DetectedShips.PushBack(ship);
        }
    }

    void PlayerEntities::AddTravelledWormHole(Entity& connection)
    {
        // The check keeps the list to planet connections, which OnEntityRemoved recognises by
        // kind. Travelling the same one again adds nothing.
        if (VerifyText(connection.GetIPlanetConnectionPtr() != nullptr, u"connection->GetIPlanetConnectionPtr() != NULL"))
        {
            m_TravelledWormHoleConnections.PushBackUnique(&connection);
        }
    }

    // Null and entities that are no connection give false without a search. The cast only
    // satisfies Contains.
    bool PlayerEntities::HasTravelledWormHole(const Entity* connection) const
    {
        return connection != nullptr && connection->GetIPlanetConnectionPtr() != nullptr &&
               m_TravelledWormHoleConnections.Contains(const_cast<Entity*>(connection));
    }

    // Every end point links to every other: a change to the list changes
    // the routes of each.
    void PlayerEntities::RefreshPhaseGateEndPoints() const
    {
        for (Entity* endPoint : m_PhaseGateEndPoints)
        {
            // Used without a null test: each end point needs its orbit body interface, which
            // AddPhaseGateEndPoint checks before listing one.
            endPoint->GetIOrbitBodyPtr()->OnConnectionsChanged();
        }
    }

    void PlayerEntities::AddPhaseGateEndPoint(Entity& orbitBody)
    {
        if (VerifyText(orbitBody.GetIOrbitBodyPtr() != nullptr, u"endPoint->GetIOrbitBodyPtr() != NULL"))
        {
            // Added before the refresh, so the new end point is told as well and the others
            // already find it in the list.
            m_PhaseGateEndPoints.PushBack(&orbitBody);
            RefreshPhaseGateEndPoints();
        }
    }

    void PlayerEntities::RemovePhaseGateEndPoint(Entity& orbitBody, bool refresh)
    {
        if (!VerifyText(orbitBody.GetIOrbitBodyPtr() != nullptr, u"endPoint->GetIOrbitBodyPtr() != NULL"))
        {
            return;
        }
        if (refresh)
        {
            // Refreshed while the leaving body is still listed, as it would otherwise not be told
            // that its own connections change.
            RefreshPhaseGateEndPoints();
        }
        m_PhaseGateEndPoints.Remove(&orbitBody);
    }

    namespace
    {
        // Every string-table entry whose ID holds the prefix, in table order;
        // a race without a prefix has no names.
        void CollectNames(PlayerEntities::NameIndexes& names, const char16_t* prefix)
        {
            names.Clear();
            if (prefix == nullptr || prefix[0] == 0)
            {
                return;
            }
            NameSystem::CollectStringIndices(prefix, names);
        }

        // A place to start in the names, so that games do not all begin with the same one. An
        // empty list gives 0 without drawing, since there is no index to choose. The stream is
        // deterministic, and one draw more or fewer shifts what later draws from it give.
        unsigned int DrawStart(const PlayerEntities::NameIndexes& names)
        {
            return names.IsEmpty()
                       ? 0u
                       : static_cast<unsigned int>(g_Core.GetDeterministicRandomStream().RandomIndex(names.Size()));
        }
    }

    // The capital ships' start is drawn before the star bases'; swapping the two would give both
    // other values from the same stream. Without a race both lists end up empty and both indexes
    // 0.
    void PlayerEntities::SetupRandomNames()
    {
        const IPlayerDef* race = GetOwnPlayerDef();
        CollectNames(m_CapitalShipRandomNames, race != nullptr ? race->randomCapitalShipNamePrefix.Get() : nullptr);
        CollectNames(m_StarBaseRandomNames, race != nullptr ? race->randomStarBaseNamePrefix.Get() : nullptr);
        m_CapitalShipNameIndex = DrawStart(m_CapitalShipRandomNames);
        m_StarBaseNameIndex = DrawStart(m_StarBaseRandomNames);
    }

    // Asks in a fixed order: the body's own stamp, then the gravity well the entity is in, then
    // the ship itself. The first that applies decides, except that a body without a current stamp
    // goes on to the next question.
    bool PlayerEntities::IsDetected(const Entity& entity) const
    {
        // A body stamped in the current sensor frame (by the detection pass
        // or a one-off detection since) is seen; otherwise it is seen as its
        // gravity well is.
        if (const IOrbitBody* body = entity.GetIOrbitBodyPtr())
        {
            const PlayerOrbitBodyInfo* info = body->GetConstPlayerOrbitBodyInfo(GetOwnPlayerIndex());
            if (info != nullptr && info->IsDetected())
            {
                return true;
            }
        }
        if (const IChild* child = entity.GetIChildPtr())
        {
            if (Entity* orbitBody = child->FindAncestorOfType(ChildAncestorType::OrbitBody, true))
            {
                // Final for whatever is in a gravity well: neither ownership nor m_DetectedShips
                // is asked, so a ship there is seen exactly when the well is.
                return Holds(m_DetectedOrbitBodies, *orbitBody);
            }
        }
        // Outside any gravity well only these four kinds can be seen; anything else counts as
        // undetected.
        const bool isTracked = entity.GetICapitalShipPtr() != nullptr || entity.GetISquadPtr() != nullptr ||
                               entity.GetIStarBasePtr() != nullptr || entity.GetIFrigatePtr() != nullptr;
        if (!isTracked)
        {
            return false;
        }
        // A player's own ships are seen without having to be in the detected list.
        return IsOwnedByThisPlayer(entity) || Holds(m_DetectedShips, entity);
    }

    // Null takes the home planet away; no event is posted then, but the distances are still
    // updated.
    void PlayerEntities::SetHomePlanet(Entity* planet)
    {
        m_pHomePlanet = planet;
        // Any entity may be passed in, so its kind is noted for OnEntityRemoved, which clears the
        // pointer when the planet goes.
        NoteListedByAnyPlayer(planet);
        if (planet != nullptr)
        {
            PostHomePlanetChanged(*planet);
        }
        // After the new home planet is set, since the distance of every owned planet depends on it
        // and not just that of the planet chosen.
        for (Entity* owned : m_OwnedPlanets)
        {
            if (IPlanet* ownedPlanet = owned->GetIPlanetPtr())
            {
                ownedPlanet->UpdateHomePlanetDistance();
            }
        }
    }

    void PlayerEntities::PostHomePlanetChanged(Entity& planet) const
    {
        const Galaxy* galaxy = GalaxyOf(m_pPlayer);
        GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
        // The message is meant for the player concerned, so it is posted only in the game where
        // that player is the local one.
        if (events == nullptr || galaxy->GetGame().GetLocalPlayerIndex() != GetOwnPlayerIndex())
        {
            return;
        }
        FixedString<256> text;
        String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_HOMEPLANETCHANGED"),
                       MainViewInterface::Get().GetEntityDisplayName(planet).Get());
        events->AddGameEvent(GameEvent(GameEventType::PlayerCapitalPlanetChanged, text.Get(), &planet));
    }

    // The running counts are valid only once the lists are indexed; before that they are counted
    // afresh from the list, which gives the same result more slowly.
    FrigateRoleCounts PlayerEntities::GetOwnedFrigateRoleCounts() const
    {
        return m_AreListsIndexed ? m_OwnedFrigateRoles : FrigateRoleCounts(m_OwnedFrigates.GetList());
    }

    // Appends to the destination and does not clear it, so a caller can gather from several
    // sources.
    void PlayerEntities::GetOwnedCombatFrigates(EntityList& destination) const
    {
        for (Entity* frigate : m_OwnedFrigates)
        {
            if (IsCombatFrigate(frigate))
            {
                destination.PushBack(frigate);
            }
        }
    }

    // Collects into a list of its own and returns its size, so each call goes through the modules
    // again.
    int PlayerEntities::CountOwnedPlanetModules(PlanetModuleRoleType::Enum role, bool onlyFinished) const
    {
        EntityList found;
        PlanetModules::CollectModulesByRole(found, m_OwnedPlanetModules.GetList(), role, onlyFinished);
        return found.Size();
    }

    int PlayerEntities::CountOwnedFunctionalModules(PlanetUpgradeModuleSlotType::Enum slotType) const
    {
        EntityList found;
        PlanetModules::CollectFunctionalModulesBySlotType(found, m_OwnedPlanetModules.GetList(), slotType);
        return found.Size();
    }

    int PlayerEntities::CountCapitalShipRequests() const { return CountShipRequests(true, -1); }

    int PlayerEntities::CountFrigateRequests(int page) const { return CountShipRequests(false, page); }

    // Visits the ship builders at the owned planets and then at every star of the galaxy. The
    // stars are not chosen by owner, so a visitor has to ask for this player's requests by index,
    // as both users below do.
    template <class Visit>
    void PlayerEntities::ForEachShipBuilder(Visit visit) const
    {
        const auto visitAt = [&visit](const Entity* builder) {
            if (const IShipBuilder* ships = builder->GetIShipBuilderPtr())
            {
                visit(*ships);
            }
        };
        std::for_each(m_OwnedPlanets.begin(), m_OwnedPlanets.end(), visitAt);
        const Galaxy* galaxy = GalaxyOf(m_pPlayer);
        if (const EntityList* stars = galaxy != nullptr ? galaxy->GetStarEntities() : nullptr)
        {
            std::for_each(stars->begin(), stars->end(), visitAt);
        }
    }

    int PlayerEntities::CountShipRequests(bool isCapitalShip, int page) const
    {
        const int playerIndex = GetOwnPlayerIndex();
        int count = 0;
        ForEachShipBuilder([&](const IShipBuilder& ships) {
            // Counted in the simulation context, so orders that so far are only pending in the
            // user interface stay out. Two requests at one planet, one at another and three at a
            // star make 6.
            count += ships.CountRequests(isCapitalShip, playerIndex, page, UISimulationContext::Simulation);
        });
        return count;
    }

    int PlayerEntities::CountFrigateRequestsWithRole(int role) const
    {
        const IPlayerDef* race = GetOwnPlayerDef();
        // The range test protects the lookup in roleGroups below; a role outside it has no
        // frigates and gives 0.
        if (race == nullptr || role < 0 || role >= FrigateRoleType::EnumSize)
        {
            return 0;
        }
        const int playerIndex = GetOwnPlayerIndex();
        int count = 0;
        ForEachShipBuilder([&](const IShipBuilder& ships) {
            // A role can be filled by several frigate types of the race, so the requests for each
            // type in its group are added up.
            for (const EntityDefName& name : race->entities.frigateInfo.roleGroups[role])
            {
                count += ships.GetNumFrigateRequests(name, playerIndex, UISimulationContext::Simulation);
            }
        });
        return count;
    }

    // Appends to the destination like GetOwnedCombatFrigates; the role is not range-checked here
    // but handed to the test as it is.
    void PlayerEntities::GetOwnedFrigatesWithRole(EntityList& destination, int role) const
    {
        const IsFrigateWithRole hasRole(role);
        for (Entity* frigate : m_OwnedFrigates)
        {
            if (hasRole(frigate))
            {
                destination.PushBack(frigate);
            }
        }
    }

    int PlayerEntities::CountOwnedPlanetsWithTradePort() const
    {
        // Goes by the module's role and not by its income. A module without a damage interface
        // cannot be dead and counts as living.
        const auto isLivingTradePort = [](const Entity* module) {
            const IDamage* damage = module != nullptr ? module->GetIDamagePtr() : nullptr;
            return module != nullptr && RoleOf(*module) == PlanetModuleRoleType::TRADEPORT &&
                   (damage == nullptr || !damage->IsDead());
        };
        int count = 0;
        for (const Entity* planet : m_OwnedPlanets)
        {
            const IPlanet* modules = planet->GetIPlanetPtr();
            if (modules == nullptr)
            {
                continue;
            }
            const EntityList& list = modules->GetPlanetModules();
            // Counts planets, not ports: one with three living trade ports adds 1, and one whose
            // only port is dead adds 0.
            count += std::any_of(list.begin(), list.end(), isLivingTradePort) ? 1 : 0;
        }
        return count;
    }

    // Sets names and places directly, without a draw from the random stream. An index beyond the
    // end of its list is fine, as the getters take the remainder.
    void PlayerEntities::SetRandomNames(const NameIndexes& capitalShipNames, unsigned int capitalShipNameIndex,
                                        const NameIndexes& starBaseNames, unsigned int starBaseNameIndex)
    {
        m_CapitalShipRandomNames = capitalShipNames;
        m_CapitalShipNameIndex = capitalShipNameIndex;
        m_StarBaseRandomNames = starBaseNames;
        m_StarBaseNameIndex = starBaseNameIndex;
    }

    // Hands out the names in turn and starts over at the end; -1 means there are none. With 5
    // names and the index at 7, this gives the name at position 2 and moves the index to 8. The
    // index is saved and part of the checksum, so asking for a name changes the game's state and
    // is not for mere display.
    int PlayerEntities::GetNextCapitalShipName()
    {
        if (m_CapitalShipRandomNames.IsEmpty())
        {
            return -1;
        }
        const unsigned int name = m_CapitalShipRandomNames[int(m_CapitalShipNameIndex % unsigned(m_CapitalShipRandomNames.Size()))];
        ++m_CapitalShipNameIndex;
        return static_cast<int>(name);
    }

    int PlayerEntities::GetNextStarBaseName()
    {
        if (m_StarBaseRandomNames.IsEmpty())
        {
            return -1;
        }
        // Star bases have their own list and index, so naming one does not use up a capital ship's
        // name. The index itself is not wrapped, only the remainder is used, and the list must not
        // be empty, as tested above.
        const unsigned int name = m_StarBaseRandomNames[int(m_StarBaseNameIndex % unsigned(m_StarBaseRandomNames.Size()))];
        ++m_StarBaseNameIndex;
        return static_cast<int>(name);
    }
}
