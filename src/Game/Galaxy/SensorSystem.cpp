/*
 * Works out which orbit bodies and hyperspace ships each player detects, and from that the list of
 * entities the local viewer may be shown. A pass handles one body or ship at a time: it clears a
 * per-player presence array, marks the players who have a reason to see the subject, then asks for
 * each player whether its own or a partner's mark counts. The detected lists this fills are then
 * stamped with the pass's tick, and the viewer's list is rebuilt from lists and stamps together,
 * so those steps cannot change places. Between passes, launches and releases patch the viewer's
 * list, and every change to it takes a new stamp. A separate staggered updater refreshes what
 * players know of the bodies they detect.
 */
#include "Game/Galaxy/SensorSystem.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/PrefetchAheadRange.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Research/ResearchBoolModifierType.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Bounds both the viewer's index and the culture table: a player with index 10 or above
        // can still have presence and detect, but is never the viewer and gains nothing through
        // culture.
        constexpr int SENSOR_NORMAL_PLAYER_COUNT = 10;

        // Shared by every sensor system, so that no two potentially-visible
        // lists ever carry the same stamp (a galaxy may be built where one
        // was freed).
        std::atomic<uint64_t> s_LastPotentiallyVisibleStamp{0};

        // The increment comes before the value is returned, so the first stamp is 1 and 0 is never
        // handed out.
        uint64_t NextPotentiallyVisibleStamp() { return ++s_LastPotentiallyVisibleStamp; }

        int SensorPlayerIndexOf(const Entity* player)
        {
            // The -1 for null or for an entity without a player part is harmless to the callers:
            // GivePresence drops it, the size computation turns it into 0, and Detects tests for
            // it.
            const IPlayer* part = player != nullptr ? player->GetIPlayerPtr() : nullptr;
            return part != nullptr ? part->GetPlayerIndex() : -1;
        }

        // The local viewer's player: a normal player (0 to 9) or none.
        const IPlayer* SensorActivePlayer(const Galaxy& galaxy)
        {
            // The range test comes before the lookup, so an index of -1 (no viewer) or of a player
            // past the normal ones never reaches GetPlayer.
            const int index = galaxy.GetActivePlayerIndex();
            if (index < 0 || index >= SENSOR_NORMAL_PLAYER_COUNT)
            {
                return nullptr;
            }
            const Entity* player = galaxy.GetPlayer(index);
            return player != nullptr ? player->GetIPlayerPtr() : nullptr;
        }

        // The orbit body an entity stands at (itself for a body); NULL in
        // hyperspace and for an entity without a parent chain.
        Entity* SensorOrbitBodyOf(const Entity& entity)
        {
            const IChild* child = entity.GetIChildPtr();
            return child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        }
    }

    SensorSystem::SensorSystem(Galaxy& galaxy)
        : m_Galaxy(galaxy), m_PotentiallyVisibleStamp(NextPotentiallyVisibleStamp()), m_OrbitBodyCallback(galaxy)
    {
        // With the interval of 10 and a maximum of 1, the updater hands over one body every 10
        // ticks; 30 registered bodies would take about 300 ticks for a full round.
        m_OrbitBodyUpdater.SetSlowInterval(ORBIT_BODY_UPDATE_INTERVAL);
        m_OrbitBodyUpdater.SetSlowMaxCount(ORBIT_BODY_UPDATE_MAX_COUNT);
        // The updater keeps a pointer to a member of this object. That holds because the system
        // cannot be copied, and because the callback is declared before the updater and so is
        // destroyed after it.
        m_OrbitBodyUpdater.SetSlowCallback(&m_OrbitBodyCallback);
    }

    SensorSystem::~SensorSystem()
    {
        // Whoever destroys the system must have released the listed entities first; RemoveEntity
        // takes each one out of the list.
        VerifyText(m_PotentiallyVisibleEntities.Size() == 0, u"potentiallyVisibleEntities.Size() == 0");
    }

    // Reading and writing share this one body, so the names and order of the saved fields cannot
    // drift apart. A field added here changes the save format in both directions.
    template <class IO>
    void SensorSystem::Transfer(IO& io)
    {
        io.UnsignedInt(u"lastUpdateFrame", m_LastUpdateFrame);
        io.Object(u"playerOrbitBodyInfoUpdater", m_OrbitBodyUpdater);
    }

    void SensorSystem::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        // A read refills the spatial list otherwise than by appends.
        m_PotentiallyVisibleEntities.ForgetCopy();
    }

    void SensorSystem::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void SensorSystem::Update(int tick)
    {
        // Tick 0 also runs a pass, as 0 % 50 is 0. The pass goes before the updater, so on ticks
        // such as 50 or 100 the updater already works from the fresh detection.
        if (tick % DETECTION_INTERVAL == 0)
        {
            UpdateVisibility();
        }
        m_OrbitBodyUpdater.Update(false);
    }

    void SensorSystem::PlayerOrbitBodyInfoUpdater::Update(Entity* orbitBody)
    {
        const EntityList* players = m_Galaxy.GetPlayerEntities();
        IOrbitBody* body = orbitBody->GetIOrbitBodyPtr();
        if (players == nullptr || body == nullptr)
        {
            return;
        }
        for (const Entity* player : *players)
        {
            const IPlayer* part = player->GetIPlayerPtr();
            // Only players that detect the body at this moment learn anything new; for the others
            // the knowledge stays as it was when they last detected it.
            if (part == nullptr || !part->IsDetected(*orbitBody))
            {
                continue;
            }
            if (PlayerOrbitBodyInfo* info = body->GetPlayerOrbitBodyInfo(part->GetPlayerIndex()))
            {
                info->UpdateDetectedInfo();
            }
        }
    }

    // Needs no particular tick and may run twice in one: the detected lists are emptied first, so
    // a repeat does not list anything twice.
    void SensorSystem::UpdateVisibility()
    {
        // Set before anything else, because the stamping writes this value into the detected
        // bodies' info and the rebuild compares against it to tell bodies of this pass from older
        // ones.
        m_LastUpdateFrame = unsigned(g_TimeSystem.GetGameTimeTick());
        // Stands in when the galaxy has no player list, so the steps below can take a reference.
        // It must live as long as the reference, hence a local of the whole pass.
        const EntityList noPlayers;
        const EntityList* listed = m_Galaxy.GetPlayerEntities();
        const EntityList& players = listed != nullptr ? *listed : noPlayers;
        int presenceSize = 0;
        m_Players.clear();
        for (Entity* player : players)
        {
            // The size follows the largest index, not the number of players: indexes 0, 1 and 12
            // give 13 slots. An entity without a player part adds -1 + 1 = 0 and changes nothing.
            presenceSize = std::max(presenceSize, SensorPlayerIndexOf(player) + 1);
            if (IPlayer* part = player->GetIPlayerPtr())
            {
                part->ClearDetected();
                m_Players.push_back(part);
            }
        }
        // A resize keeps old values in the slots that remain; that does no harm, as ResetPresence
        // overwrites the whole array before each body or ship.
        m_Presence.resize(size_t(presenceSize));
        // No research changes during the pass: each player's is asked once.
        m_CultureDetectsPlanets.assign(size_t(std::min(presenceSize, SENSOR_NORMAL_PLAYER_COUNT)), 0);
        // The table is the smaller of the presence size and 10: with 13 presence slots it has 10
        // entries, with 4 it has 4. An index without a player stays 0.
        for (size_t i = 0; i < m_CultureDetectsPlanets.size(); ++i)
        {
            const Entity* player = m_Galaxy.GetPlayer(int(i));
            const IPlayer* part = player != nullptr ? player->GetIPlayerPtr() : nullptr;
            m_CultureDetectsPlanets[i] =
                part != nullptr && part->GetResearchBoolModifier(ResearchBoolModifierType::PlanetsDetectedByCulture);
        }
        // With the switch on, each examination starts with presence for every index instead of
        // none, so the rest of the pass runs unchanged and every player detects every body and
        // every ship that can be examined.
        const bool allDetected = m_Galaxy.GetDebugSwitches().AreAllEntitiesDetected();
        DetectOrbitBodies(m_Galaxy.GetStarEntities(), allDetected);
        DetectOrbitBodies(m_Galaxy.GetPlanetEntities(), allDetected);
        DetectShipsInHyperspace(players, allDetected);
        // Has to follow the detection of stars and planets, whose lists it walks, and precede the
        // rebuild, which reads the stamps to find explored bodies that were not detected.
        StampDetectedOrbitBodies(players);
        RebuildPotentiallyVisibleEntities();
        // The pip clouds exist once the galaxy has started them.
        if (GalaxySystems* systems = m_Galaxy.GetSystems(); systems != nullptr && systems->pipClouds.GetHyperspaceNode() != nullptr)
        {
            systems->pipClouds.Update();
        }
    }

    void SensorSystem::ResetPresence(bool base)
    {
        std::fill(m_Presence.begin(), m_Presence.end(), uint8_t(base ? 1 : 0));
    }

    void SensorSystem::GivePresence(int playerIndex)
    {
        // An index outside the array, -1 included, is dropped silently, so callers can pass on an
        // owner index without testing it.
        if (playerIndex >= 0 && playerIndex < int(m_Presence.size()))
        {
            m_Presence[size_t(playerIndex)] = 1;
        }
    }

    void SensorSystem::GivePresenceToOwner(const Entity& entity)
    {
        GivePresence(IPlayerOwned::GetEntityPlayerOwnerIndex(&entity));
    }

    void SensorSystem::GivePresenceToListed(const EntityList& players)
    {
        for (const Entity* player : players)
        {
            GivePresence(SensorPlayerIndexOf(player));
        }
    }

    bool SensorSystem::HasPresence(int playerIndex) const
    {
        return playerIndex >= 0 && playerIndex < int(m_Presence.size()) && m_Presence[size_t(playerIndex)] != 0;
    }

    // Presence at a body: its owner, the players granted sight of it, and per
    // unit there its owner and the players granted sight of the unit; at a
    // planet also the players whose culture reaches it with the research
    // that shows it. A planet's count of each player's units there is the
    // owners of its children, which give presence already.
    void SensorSystem::GivePresenceAtOrbitBody(Entity& orbitBody)
    {
        GivePresenceToOwner(orbitBody);
        if (orbitBody.GetIPlanetPtr() != nullptr)
        {
            const IOrbitBody* body = orbitBody.GetIOrbitBodyPtr();
            const int count = int(m_CultureDetectsPlanets.size());
            // The culture table ends at index 9 at most, so this loop stays within the normal
            // players. The body pointer is part of the condition because it does not change and a
            // null one must skip the whole loop.
            for (int i = 0; i < count && body != nullptr; ++i)
            {
                // The research flag is tested first, so the culture connections are examined only
                // for players to whom they could give sight.
                if (m_CultureDetectsPlanets[size_t(i)] != 0 && body->GetCultureInfo().IsPlayerLeadingOnAConnection(i))
                {
                    GivePresence(i);
                }
            }
        }
        if (const IBuffContainer* container = orbitBody.GetIBuffContainerPtr())
        {
            GivePresenceToListed(container->GetProxySensorPlayers());
        }
        const IParent* parent = orbitBody.GetIParentPtr();
        if (parent == nullptr)
        {
            return;
        }
        // A home well holds thousands of units: while no unit has proxy
        // sensor players, the well's counts by owner and its planets say
        // the same as a visit of every child (which would miss the cache
        // at each).
        const std::vector<int>* owners = nullptr;
        // Both conditions are needed: the counts tell who owns units but not who was granted sight
        // of one, and a well may have no counts to offer. The owners pointer is set by the second
        // call and is used only inside this branch.
        if (IBuffContainer::CountProxySensorsOffPlanets() == 0 && parent->GetChildCountsByOwner(owners))
        {
            for (size_t i = 0; i < owners->size(); ++i)
            {
                // Counts of {0, 12, 3} give presence to players 1 and 2; how many units a player
                // has makes no difference.
                if ((*owners)[i] > 0)
                {
                    GivePresence(int(i));
                }
            }
            // The global count leaves out sensors on planets, so a zero says nothing about them
            // and the planets of the well must still be asked one by one.
            for (const Entity* planet : parent->GetPlanets())
            {
                if (const IBuffContainer* container = planet->GetIBuffContainerPtr())
                {
                    GivePresenceToListed(container->GetProxySensorPlayers());
                }
            }
            return;
        }
        // The full visit, for when some unit off the planets carries proxy sensor players or the
        // well keeps no counts. It must give the same presence as the short way above wherever
        // both apply.
        for (const Entity* child : parent->GetChildren())
        {
            if (const IBuffContainer* container = child->GetIBuffContainerPtr())
            {
                GivePresenceToListed(container->GetProxySensorPlayers());
            }
            GivePresenceToOwner(*child);
        }
    }

    // False, reported once, for a ship the pass cannot examine.
    bool SensorSystem::GivePresenceAtHyperspaceTarget(const Entity& ship)
    {
        // A ship in hyperspace stands at no body, so the players warned of it are found at its
        // destination, taken from the move segment that carries the jump.
        const IMove* move = ship.GetIMovePtr();
        const IMove::MoveSegment* segment = move != nullptr ? move->GetHyperspaceMoveSegment() : nullptr;
        if (!VerifyText(segment != nullptr, u"segment != NULL"))
        {
            return false;
        }
        Entity* target = segment->m_hyperspaceTarget;
        if (!VerifyText(target != nullptr, u"shipTarget != NULL"))
        {
            return false;
        }
        // Two separate sources of warning: players listed on the destination body itself, and
        // below, owners of units there whose buffs detect incoming ships. A destination that is no
        // orbit body has only the second.
        if (target->GetIOrbitBodyPtr() != nullptr)
        {
            if (IBuffContainer* container = target->GetIBuffContainerPtr())
            {
                GivePresenceToListed(container->GetProxyHyperspaceDetectorPlayers());
            }
        }
        if (const IParent* parent = target->GetIParentPtr())
        {
            for (const Entity* child : parent->GetChildren())
            {
                const IBuffContainer* container = child->GetIBuffContainerPtr();
                if (container != nullptr &&
                    container->IsBoolModifierOn(BuffEntityBoolModifierType::DetectIncomingHyperspacingEntities))
                {
                    GivePresenceToOwner(*child);
                }
            }
        }
        return true;
    }

    // Presence, or a vision partner's presence that its pact covers: an
    // internal-vision partner's inside the bodies it owns, an
    // external-vision partner's everywhere else.
    bool SensorSystem::Detects(const IPlayer& player, const Entity& entity) const
    {
        // The player's own presence settles it without looking at any pact. Partners below are
        // judged by their raw presence, not by what they detect, so sight is not passed along a
        // chain: if A shares with B and B with C, C's presence does nothing for A.
        if (HasPresence(player.GetPlayerIndex()))
        {
            return true;
        }
        // Most players share no vision: the body and its owner go unasked.
        if (player.GetShareInternalVisionPlayers().IsEmpty() && player.GetShareExternalVisionPlayers().IsEmpty())
        {
            return false;
        }
        // For a ship in hyperspace there is no body and the owner becomes -1. No internal partner
        // can then match, while external partners with presence all count.
        const Entity* orbitBody = SensorOrbitBodyOf(entity);
        const int bodyOwner = orbitBody != nullptr ? IPlayerOwned::GetEntityPlayerOwnerIndex(orbitBody) : -1;
        for (const Entity* partner : player.GetShareInternalVisionPlayers())
        {
            const int index = SensorPlayerIndexOf(partner);
            // The test against -1 keeps a partner without an index from matching a body without an
            // owner. Example: at a body owned by player 3, internal partner 3 gives sight and
            // internal partner 4 does not.
            if (index != -1 && index == bodyOwner && HasPresence(index))
            {
                return true;
            }
        }
        for (const Entity* partner : player.GetShareExternalVisionPlayers())
        {
            const int index = SensorPlayerIndexOf(partner);
            // The complement of the internal case: at a body owned by player 3, external partner 4
            // gives sight if present, while external partner 3 gives none, even with units there.
            if (index != -1 && index != bodyOwner && HasPresence(index))
            {
                return true;
            }
        }
        return false;
    }

    void SensorSystem::DetectOrbitBodies(const EntityList* bodies, bool allDetected)
    {
        if (bodies == nullptr)
        {
            return;
        }
        for (Entity* body : PrefetchAheadRange(*bodies))
        {
            // Presence belongs to one body only; without this reset, players present at the
            // previous body would also detect this one.
            ResetPresence(allDetected);
            GivePresenceAtOrbitBody(*body);
            for (IPlayer* player : m_Players)
            {
                if (Detects(*player, *body))
                {
                    player->AppendDetectedOrbitBody(*body);
                }
            }
        }
    }

    void SensorSystem::DetectShipsInHyperspace(const EntityList& players, bool allDetected)
    {
        const EntityList* ships = m_Galaxy.GetShipsInHyperspace();
        if (ships == nullptr)
        {
            return;
        }
        for (Entity* ship : *ships)
        {
            ResetPresence(allDetected);
            // Players with this research get presence for every ship, wherever it is heading. It
            // is a reason of its own, beside ownership and warnings at the destination.
            for (const Entity* player : players)
            {
                const IPlayer* part = player->GetIPlayerPtr();
                if (part != nullptr && part->GetResearchBoolModifier(ResearchBoolModifierType::HyperspaceDetectionTwoJumps))
                {
                    GivePresence(part->GetPlayerIndex());
                }
            }
            GivePresenceToOwner(*ship);
            // A ship without a jump segment or target is left out for everyone, its owner
            // included, although the presence for owner and research was already given.
            if (!GivePresenceAtHyperspaceTarget(*ship))
            {
                continue;
            }
            for (Entity* player : players)
            {
                IPlayer* part = player->GetIPlayerPtr();
                if (part != nullptr && Detects(*part, *ship))
                {
                    part->AppendDetectedShip(*ship);
                }
            }
        }
    }

    // The tick each detected body was last seen, which is what makes it
    // detected until the next pass.
    void SensorSystem::StampDetectedOrbitBodies(const EntityList& players) const
    {
        for (const Entity* player : players)
        {
            const IPlayer* part = player->GetIPlayerPtr();
            if (part == nullptr)
            {
                continue;
            }
            for (Entity* body : part->GetDetectedOrbitBodies())
            {
                IOrbitBody* orbitBody = body->GetIOrbitBodyPtr();
                if (PlayerOrbitBodyInfo* info = orbitBody != nullptr ? orbitBody->GetPlayerOrbitBodyInfo(part->GetPlayerIndex()) : nullptr)
                {
                    info->SetSensorSystemLastDetectedFrame(m_LastUpdateFrame);
                }
            }
        }
    }

    // An upper bound for Reserve, so it may count too much but must not count too little. Whoever
    // adds a source of entities to the rebuild has to add it here as well.
    int SensorSystem::CountPotentiallyVisibleAtMost(const IPlayer* active) const
    {
        const GalaxySystems* systems = m_Galaxy.GetSystems();
        int count = systems != nullptr ? systems->cannonShells.GetCannonShells().Size() : 0;
        if (active == nullptr)
        {
            return count;
        }
        for (const Entity* body : active->GetDetectedOrbitBodies())
        {
            const IParent* parent = body->GetIParentPtr();
            // One for the body and one per child, though children that are orbit bodies are not
            // listed from here: a well with 40 children, 5 of them planets, counts 41 and lists at
            // most 36.
            count += 1 + (parent != nullptr ? parent->GetChildren().Size() : 0);
        }
        count += active->GetDetectedShips().Size();
        for (const EntityList* bodies : {m_Galaxy.GetStarEntities(), m_Galaxy.GetPlanetEntities()})
        {
            count += bodies != nullptr ? bodies->Size() : 0;
        }
        return count;
    }

    void SensorSystem::RebuildPotentiallyVisibleEntities()
    {
        // Taken on every rebuild, even when the list ends up with the same entities, as the
        // contents are not compared.
        m_PotentiallyVisibleStamp = NextPotentiallyVisibleStamp();
        GalaxySystems* systems = m_Galaxy.GetSystems();
        const bool isFullVisibility = IsFullVisibilityEnabled(m_Galaxy);
        if (isFullVisibility && systems != nullptr)
        {
            // Every placed entity: the list follows the spatial list between
            // passes (PotentiallyVisibleList::CopyOf), as a release leaves
            // both.
            m_PotentiallyVisibleEntities.CopyOf(systems->spatial.GetEntities());
            return;
        }
        m_PotentiallyVisibleEntities.Clear();
        // Reached only when there are no galaxy systems and so no spatial list to copy: the list
        // stays empty.
        if (isFullVisibility)
        {
            return;
        }
        const IPlayer* active = SensorActivePlayer(m_Galaxy);
        // The array takes its size once: the viewer's first full pass would
        // otherwise copy it at every doubling.
        m_PotentiallyVisibleEntities.Reserve(CountPotentiallyVisibleAtMost(active));
        if (active != nullptr)
        {
            for (Entity* body : active->GetDetectedOrbitBodies())
            {
                // A body that cannot be rendered is left out, but its children are still listed
                // below.
                if (body->GetIRenderPtr() != nullptr)
                {
                    m_PotentiallyVisibleEntities.PushBack(*body);
                }
                if (const IParent* parent = body->GetIParentPtr())
                {
                    // A home well holds thousands of units, scattered over
                    // the heap; each is read and given its slot.
                    for (Entity* child : PrefetchAheadRange(parent->GetChildren()))
                    {
                        // Orbit bodies among the children are skipped because they are detected on
                        // their own: they come in through the detected list or, if only explored,
                        // through the last loop. Listing them here would show undetected planets
                        // of a detected well.
                        if (child->GetIOrbitBodyPtr() == nullptr)
                        {
                            m_PotentiallyVisibleEntities.PushBack(*child);
                        }
                    }
                }
            }
            for (Entity* ship : active->GetDetectedShips())
            {
                // The detected ships date from the last pass, while a rebuild may come later. A
                // ship that has an orbit body by now is covered by that body's children, if the
                // viewer detects the body.
                if (SensorOrbitBodyOf(*ship) == nullptr)
                {
                    m_PotentiallyVisibleEntities.PushBack(*ship);
                }
            }
        }
        if (systems != nullptr)
        {
            // Shells are listed whether or not the viewer detects anything near them, and even
            // without a viewer, which is why the return for no viewer comes after this loop.
            for (Entity* shell : systems->cannonShells.GetCannonShells())
            {
                m_PotentiallyVisibleEntities.PushBack(*shell);
            }
        }
        if (active == nullptr)
        {
            return;
        }
        for (const EntityList* bodies : {m_Galaxy.GetStarEntities(), m_Galaxy.GetPlanetEntities()})
        {
            if (bodies == nullptr)
            {
                continue;
            }
            for (Entity* body : *bodies)
            {
                const IOrbitBody* orbitBody = body->GetIOrbitBodyPtr();
                const PlayerOrbitBodyInfo* info =
                    orbitBody != nullptr ? orbitBody->GetConstPlayerOrbitBodyInfo(active->GetPlayerIndex()) : nullptr;
                // The pass stamped exactly the bodies it detected.
                const bool isDetected = info != nullptr && info->GetSensorSystemLastDetectedFrame() == m_LastUpdateFrame;
                // Explored bodies out of sight stay on the viewer's list. With the frame at 150, a
                // body stamped 100 is added here, while one stamped 150 was already handled in the
                // first loop and must not be added twice.
                if (info != nullptr && info->IsExplored() && !isDetected)
                {
                    m_PotentiallyVisibleEntities.PushBack(*body);
                }
            }
        }
    }

    bool SensorSystem::IsFullVisibilityEnabled(const Galaxy& galaxy)
    {
        if (galaxy.GetDebugSwitches().AreAllEntitiesVisible())
        {
            return true;
        }
        const GalaxySetup& setup = galaxy.GetGalaxySetup();
        // An index of -1 means there is no viewer, who then sees everything. An index of 10 or
        // above is different: it gives no full visibility here, and SensorActivePlayer finds no
        // player for it.
        if (setup.isPreview || galaxy.GetActivePlayerIndex() == -1)
        {
            return true;
        }
        const GalaxyGame& game = galaxy.GetGame();
        if (game.IsPlayingBackRecording() && game.IsPlaybackAllVisible())
        {
            return true;
        }
        const IPlayer* active = SensorActivePlayer(galaxy);
        // Losing lifts the fog only if the galaxy's setup allows it; otherwise a defeated viewer
        // goes on seeing just what it detects.
        return active != nullptr && active->GetVictoryStatus() == IPlayer::VICTORY_LOST &&
               setup.isFullVisibilityEnabledWhenLost;
    }

    bool SensorSystem::IsVisibleToActivePlayer(const Galaxy& galaxy, const Entity& entity)
    {
        if (IsFullVisibilityEnabled(galaxy))
        {
            return true;
        }
        const IPlayer* active = SensorActivePlayer(galaxy);
        // Asks for detection, not for membership in the potentially-visible list: an explored body
        // out of sight is on the list and yet not visible by this answer.
        return active != nullptr && active->IsDetected(entity);
    }

    void SensorSystem::AddLaunchedFighter(Entity& fighter)
    {
        const IFighter* part = fighter.GetIFighterPtr();
        const Entity* owner = part != nullptr ? part->GetSquadOwner() : nullptr;
        // Lets a fighter launched between passes appear at once instead of at the next pass. A
        // fighter without a squad owner, or whose owner is not listed, is left out, and the stamp
        // changes only when the list took the fighter.
        if (owner != nullptr && m_PotentiallyVisibleEntities.Contains(*owner) &&
            m_PotentiallyVisibleEntities.PushBack(fighter))
        {
            m_PotentiallyVisibleStamp = NextPotentiallyVisibleStamp();
        }
    }

    void SensorSystem::AddEntity(Entity& orbitBody)
    {
        m_OrbitBodyUpdater.AddEntity(&orbitBody);
    }

    void SensorSystem::RemoveEntity(Entity& entity)
    {
        // Erase tells whether the entity was listed, so releasing something the viewer never had
        // listed leaves the stamp alone and views keep what they drew.
        if (m_PotentiallyVisibleEntities.Erase(entity))
        {
            m_PotentiallyVisibleStamp = NextPotentiallyVisibleStamp();
        }
        // Only orbit bodies are registered with the updater, so other entities have nothing to
        // withdraw there.
        if (entity.GetIOrbitBodyPtr() != nullptr)
        {
            m_OrbitBodyUpdater.RemoveEntity(&entity);
        }
    }

    uint32_t SensorSystem::GetCheckSum() const
    {
        // The terms are added as unsigned 32-bit values, so a large total wraps around instead of
        // overflowing. The viewer's list must stay out of the sum, as it differs between players
        // of the same game.
        return m_LastUpdateFrame + uint32_t(m_OrbitBodyUpdater.GetSlowCursorIndex()) +
               uint32_t(m_OrbitBodyUpdater.GetFastCursorIndex()) +
               CalculateCheckSum(m_OrbitBodyUpdater.GetFastUpdateEntityCount());
    }

    void SensorSystem::DumpCheckSum() const
    {
        CheckSumSystem* dump = m_Galaxy.GetCheckSumSystem();
        if (dump == nullptr)
        {
            return;
        }
        FixedString<128> line;
        // The sum is printed as a signed number: 4294967295 appears in the log as -1.
        String::Format(line, u"SensorSystem Checksum: %d\n", int(GetCheckSum()));
        dump->WriteSyncLog(line.Get());
    }
}
