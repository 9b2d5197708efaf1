/*
 * Spreads the AI work of units, planets and players over the ticks. Entities are sorted by their
 * parts into one stagger updater per kind, except that a player can be in two. An updater decides
 * whose turn it is and calls a step object, which drops the entities that must not act, tells the
 * observer and then runs the order, fighter, planet or player AI. The updaters' state is saved,
 * and their cursors and counts go into the checksum. After a load, PostLoad has to reach each
 * updater.
 */
#include "Game/Galaxy/AIUpdateSystem.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/PrefetchLines.h"
#include "Game/AI/FighterRoutineSet.h"
#include "Game/AI/OrderAI.h"
#include "Game/AI/PlanetAI.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/ISpaceMine.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAI.h"

namespace Kvar
{
    // Each step object is one callback with a fixed step, and reaches the galaxy and the observer
    // through the Callbacks object that owns it.
    AIUpdateSystem::Callbacks::Callbacks(Galaxy& owner)
        : galaxy(owner)
        , fastOrder(*this, AIStepObserver::FastOrder)
        , slowOrder(*this, AIStepObserver::SlowOrder)
        , slowPlanet(*this, AIStepObserver::SlowPlanet)
        , fastFighter(*this, AIStepObserver::FastFighter)
        , slowFighter(*this, AIStepObserver::SlowFighter)
        , playerAI(*this, AIStepObserver::PlayerAIStep)
        , allianceOffers(*this, AIStepObserver::AllianceOffers)
    {
    }

    // The updaters are handed the addresses of step objects inside m_Callbacks, so those must stay
    // in place for as long as the updaters run. Several updaters share one step object, which
    // therefore must hold nothing that belongs to a single kind.
    AIUpdateSystem::AIUpdateSystem(Galaxy& galaxy) : m_Callbacks(galaxy)
    {
        // The unit kinds: every unit's order step once per 50 ticks, one
        // unit's slow step every tick.
        const auto setUnit = [this](UpdaterKind kind, EntityStaggerUpdateCallback& fast,
                                    EntityStaggerUpdateCallback& slow) {
            EntityStaggerUpdater& updater = m_Updaters[kind];
            updater.SetFastPeriod(UNIT_FAST_PERIOD);
            updater.SetFastCallback(&fast);
            updater.SetSlowInterval(UNIT_SLOW_INTERVAL);
            updater.SetSlowMaxCount(1);
            updater.SetSlowCallback(&slow);
        };
        for (UpdaterKind kind : {CapitalShips, Frigates, Squads, Modules, StarBases, SpaceMines})
        {
            setUnit(kind, m_Callbacks.fastOrder, m_Callbacks.slowOrder);
        }
        // Fighters keep the unit timing but run their routines as the fast step and their target
        // choice as the slow one.
        setUnit(Fighters, m_Callbacks.fastFighter, m_Callbacks.slowFighter);
        // Planets get a slow step only, at most one planet at a time.
        m_Updaters[Planets].SetSlowInterval(PLANET_SLOW_INTERVAL);
        m_Updaters[Planets].SetSlowMaxCount(1);
        m_Updaters[Planets].SetSlowCallback(&m_Callbacks.slowPlanet);
        // A normal player is in two updaters: this one gives it the slow alliance offers, the one
        // for all players the fast AI step.
        m_Updaters[NormalPlayers].SetSlowInterval(ALLIANCE_OFFERS_INTERVAL);
        m_Updaters[NormalPlayers].SetSlowMaxCount(1);
        m_Updaters[NormalPlayers].SetSlowCallback(&m_Callbacks.allianceOffers);
        m_Updaters[AllPlayers].SetFastPeriod(PLAYER_AI_PERIOD);
        m_Updaters[AllPlayers].SetFastCallback(&m_Callbacks.playerAI);
    }

    // A unit's parts lie kilobytes apart. Every unit step first asks whether
    // its unit is dead; an order step then reads the unit's orders (and the
    // order AI they hold) and moves; a fighter's step its routines (in its
    // fighter part), moves and main target. Then each reads the front of its
    // move queue.
    void AIUpdateSystem::StepCallback::PrefetchParts(const Entity& entity) const
    {
        // The parts listed for a step must match what Update and the AI behind it read; a stale
        // list costs time but changes no result.
        switch (m_Step)
        {
        case AIStepObserver::FastOrder:
            PrefetchFirstLines(entity.GetIDamagePtr(), 2);
            PrefetchFirstLines(entity.GetIOrderPtr(), 2);
            PrefetchFirstLines(entity.GetIMovePtr(), 2);
            break;
        case AIStepObserver::FastFighter:
            PrefetchFirstLines(entity.GetIDamagePtr(), 2);
            PrefetchFirstLines(entity.GetIFighterPtr(), 2);
            PrefetchFirstLines(entity.GetIMovePtr(), 2);
            if (const IAttacker* attacker = entity.GetIAttackerPtr())
            {
                attacker->PrefetchMainTarget();
            }
            break;
        // The slow steps and the player steps fetch nothing ahead.
        default:
            break;
        }
    }

    void AIUpdateSystem::StepCallback::PrefetchLinked(const Entity& entity) const
    {
        // This reads the move part itself to find the segment, so it pays off only once
        // PrefetchParts has had time to bring that part in.
        if (m_Step != AIStepObserver::FastOrder && m_Step != AIStepObserver::FastFighter)
        {
            return;
        }
        if (const IMove* move = entity.GetIMovePtr())
        {
            // A prefetch is only a hint and does not fault on a bad address, so the segment
            // pointer needs no check.
            __builtin_prefetch(move->GetFirstMoveSegment());
        }
    }

    // Works in three stages: decide whether the entity may act, tell the observer, run the step.
    // An entity turned away in the first stage is not reported.
    void AIUpdateSystem::StepCallback::Update(Entity* entity)
    {
        const IDamage* damage = entity->GetIDamagePtr();
        // An entity without a damage part counts as alive.
        const bool isDead = damage != nullptr && damage->IsDead();
        IPlayer* player = entity->GetIPlayerPtr();
        switch (m_Step)
        {
        case AIStepObserver::PlayerAIStep:
            if (player == nullptr)
            {
                return;
            }
            break;
        case AIStepObserver::AllianceOffers:
            // Offers are made only by computer players that have not lost, and not while the AI is
            // switched off for debugging. The player AI step has none of these tests here.
            if (player == nullptr || m_Owner.galaxy.GetDebugSwitches().IsAIDisabled() ||
                player->GetVictoryStatus() == IPlayer::VICTORY_LOST || !player->IsComputerPlayerOn())
            {
                return;
            }
            break;
        default:
            // The death test covers the unit and planet steps; the player steps leave it out.
            if (isDead)
            {
                return;
            }
            break;
        }
        // The observer is told before the step runs, so it sees the entity as the step will find
        // it. It is also told when the part looked up below turns out to be missing.
        if (m_Owner.observer != nullptr)
        {
            m_Owner.observer->OnAIStep(m_Step, *entity);
        }
        switch (m_Step)
        {
        case AIStepObserver::FastOrder:
            if (IOrder* order = entity->GetIOrderPtr())
            {
                order->Update(0.0f);
            }
            break;
        case AIStepObserver::SlowOrder:
            if (IOrder* order = entity->GetIOrderPtr())
            {
                order->GetOrderAI().SlowUpdate();
            }
            break;
        case AIStepObserver::SlowPlanet:
            if (IPlanet* planet = entity->GetIPlanetPtr())
            {
                planet->GetPlanetAI().Update();
                planet->UpdateEnvoyBonuses();
            }
            break;
        case AIStepObserver::FastFighter:
            if (IFighter* fighter = entity->GetIFighterPtr())
            {
                fighter->GetRoutines().Update();
            }
            break;
        case AIStepObserver::SlowFighter:
            if (IAttacker* attacker = entity->GetIAttackerPtr())
            {
                attacker->UpdateFighterTarget();
            }
            break;
        case AIStepObserver::PlayerAIStep:
            // The cast is unchecked: it relies on every player listed in these updaters being a
            // PlayerAI.
            static_cast<PlayerAI&>(*player).Update();
            break;
        case AIStepObserver::AllianceOffers:
            static_cast<PlayerAI&>(*player).UpdateAllianceOffers();
            break;
        }
    }

    // Reading and writing share this one list, so the two cannot drift apart. Its names and order
    // are the saved layout and differ from the order in which the updaters run; changing them
    // changes the save format.
    template <class IO>
    void AIUpdateSystem::Transfer(IO& io)
    {
        io.Object(u"moduleUpdater", m_Updaters[Modules]);
        io.Object(u"starBaseUpdater", m_Updaters[StarBases]);
        io.Object(u"spaceMineUpdater", m_Updaters[SpaceMines]);
        io.Object(u"capitalShipUpdater", m_Updaters[CapitalShips]);
        io.Object(u"frigateUpdater", m_Updaters[Frigates]);
        io.Object(u"planetUpdater", m_Updaters[Planets]);
        io.Object(u"squadUpdater", m_Updaters[Squads]);
        io.Object(u"fighterUpdater", m_Updaters[Fighters]);
        io.Object(u"normalPlayerUpdater", m_Updaters[NormalPlayers]);
        io.Object(u"allPlayerUpdater", m_Updaters[AllPlayers]);
    }

    void AIUpdateSystem::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void AIUpdateSystem::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void AIUpdateSystem::Update()
    {
        // Runs before the updaters so that the players' steps in this same tick already have their
        // searches reserved.
        ReservePlayerSearches();
        // The order matters: later kinds see what earlier ones did in the same tick. Units go
        // first, then planets, then the alliance offers, and the player AI last.
        for (UpdaterKind kind :
             {Modules, StarBases, CapitalShips, Frigates, SpaceMines, Squads, Fighters, Planets, NormalPlayers, AllPlayers})
        {
            m_Updaters[kind].Update(false);
        }
    }

    void AIUpdateSystem::ReservePlayerSearches()
    {
        const EntityList* wells = m_Callbacks.galaxy.GetOrbitBodyEntities();
        // The number of wells is the only trigger. If it goes from 40 to 41 each player reserves
        // once, and later ticks stop here until the number changes again.
        if (wells == nullptr || wells->Size() == m_ReservedWells)
        {
            return;
        }
        m_ReservedWells = wells->Size();
        for (Entity* entity : m_Updaters[AllPlayers].GetEntities())
        {
            if (IPlayer* player = entity->GetIPlayerPtr())
            {
                static_cast<PlayerAI&>(*player).ReserveStepSearches();
            }
        }
    }

    // The first matching part wins, so the order of the tests decides for an entity that has
    // several: one with both a module and a frigate part goes to Modules. Adding, removing and
    // prefetching all rely on getting the same answer for the same entity.
    AIUpdateSystem::UpdaterKind AIUpdateSystem::KindOf(const Entity& entity)
    {
        return entity.GetIPlanetModulePtr() != nullptr ? Modules
                                 : entity.GetIStarBasePtr() != nullptr   ? StarBases
                                 : entity.GetISpaceMinePtr() != nullptr  ? SpaceMines
                                 : entity.GetICapitalShipPtr() != nullptr ? CapitalShips
                                 : entity.GetIFrigatePtr() != nullptr    ? Frigates
                                 : entity.GetIPlanetPtr() != nullptr     ? Planets
                                 : entity.GetISquadPtr() != nullptr      ? Squads
                                 : entity.GetIFighterPtr() != nullptr    ? Fighters
                                                                         : UpdaterCount;
    }

    // Null means neither a unit nor a planet; the callers that add and remove then try the entity
    // as a player.
    EntityStaggerUpdater* AIUpdateSystem::ChooseUpdater(const Entity& entity)
    {
        const UpdaterKind kind = KindOf(entity);
        return kind != UpdaterCount ? &m_Updaters[kind] : nullptr;
    }

    void AIUpdateSystem::AddEntity(Entity& entity)
    {
        if (EntityStaggerUpdater* updater = ChooseUpdater(entity))
        {
            updater->AddEntity(&entity);
        }
        else if (const IPlayer* player = entity.GetIPlayerPtr())
        {
            m_Updaters[AllPlayers].AddEntity(&entity);
            // The last normal index is itself included; players above it get the AI step but no
            // alliance offers. An entity that is neither unit, planet nor player is not listed at
            // all.
            if (player->GetPlayerIndex() <= NORMAL_PLAYER_LAST_INDEX)
            {
                m_Updaters[NormalPlayers].AddEntity(&entity);
            }
        }
    }

    void AIUpdateSystem::Prefetch(const Entity& entity) const
    {
        const UpdaterKind kind = KindOf(entity);
        // Players have no kind here, so nothing is fetched for them.
        if (kind != UpdaterCount)
        {
            m_Updaters[kind].Prefetch(entity);
        }
    }

    void AIUpdateSystem::RemoveEntity(Entity& entity)
    {
        if (EntityStaggerUpdater* updater = ChooseUpdater(entity))
        {
            updater->RemoveEntity(&entity);
        }
        else if (entity.GetIPlayerPtr() != nullptr)
        {
            // Removing an entity that is not listed does nothing, so an index
            // changed since the player joined cannot leave it behind.
            m_Updaters[AllPlayers].RemoveEntity(&entity);
            m_Updaters[NormalPlayers].RemoveEntity(&entity);
        }
    }

    void AIUpdateSystem::PostLoad()
    {
        // The kinds are written out here, in Update and in Transfer, so a new kind has to be added
        // in all three places.
        for (UpdaterKind kind :
             {Modules, StarBases, SpaceMines, CapitalShips, Frigates, Planets, Squads, Fighters, NormalPlayers, AllPlayers})
        {
            m_Updaters[kind].PostLoad();
        }
    }

    uint32_t AIUpdateSystem::GetCheckSum() const
    {
        uint32_t sum = 0;
        // This loop takes the whole array, so a new kind joins the sum by itself. The sum is
        // unsigned and wraps on overflow, which keeps it well defined.
        for (const EntityStaggerUpdater& updater : m_Updaters)
        {
            // The cursors say whose turn is next, so two games with equal entities but different
            // turns can still be told apart.
            sum += uint32_t(updater.GetSlowCursorIndex()) + uint32_t(updater.GetFastCursorIndex()) +
                   CalculateCheckSum(updater.GetFastUpdateEntityCount());
        }
        return sum;
    }
}
