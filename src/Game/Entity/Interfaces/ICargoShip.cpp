/*
 * Runs a cargo ship's round trip as a small state machine that Update advances, at most one state
 * handler per call. Searching picks a module and orders the ship there; arrival notes whose module
 * it was, and the trip home ends in a bonus for both players if that was someone else. The two
 * module pointers are shared by the steps and by the removal callbacks, which clear them when an
 * entity goes. The home's controller is found through the dropoff pointer, so the ship must leave
 * the controller's list before that pointer is cleared.
 */
#include "Game/Entity/Interfaces/ICargoShip.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/EntityLookups.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRefinery.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ITradePort.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/CargoShipController.h"
#include "Game/Entity/Support/CargoShips.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace
    {
        // Looks the player up in the entity's own galaxy, or in the running one when it has none.
        // A negative index, such as the -1 of "no partner yet", gives null.
        IPlayer* PlayerAt(const Entity& anyEntity, int playerIndex)
        {
            const Galaxy* galaxy = anyEntity.GetGalaxy() != nullptr ? anyEntity.GetGalaxy() : Galaxy::GetRunningGalaxy();
            Entity* player = galaxy != nullptr && playerIndex >= 0 ? galaxy->GetPlayer(playerIndex) : nullptr;
            return player != nullptr ? player->GetIPlayerPtr() : nullptr;
        }

        // An entity without a spatial part counts as a point, so the move tolerance then rests on
        // the other radius alone.
        float RadiusOf(const Entity& entity)
        {
            const ISpatial* spatial = entity.GetISpatialPtr();
            return spatial != nullptr ? spatial->GetRadius() : 0.0f;
        }

        // Turns an index outside the list into null, so a random draw can be passed in unchecked.
        Entity* EntryAt(const EntityList& list, int index)
        {
            return index >= 0 && index < list.Size() ? *list.ConstGetIterator(index) : nullptr;
        }
    }

    template <class IO>
    void ICargoShip::Transfer(IO& io)
    {
        // The enum and the signed partner index travel as unsigned locals. A partner of -1 is
        // written as 4294967295.
        unsigned int state = unsigned(int(m_State));
        io.UnsignedInt(u"state", state);
        TransferEntityPtr(io, u"pickupModule", m_pPickupModule);
        TransferEntityPtr(io, u"dropoffModule", m_pDropoffModule);
        io.Float(u"lastFindPickupModuleTime", m_LastFindPickupModuleTime);
        unsigned int partner = unsigned(m_LastTradePartnerIndex);
        io.UnsignedInt(u"lastTardePartnerIndex", partner);
        // The locals go back into the members only when reading. Save casts its const away to
        // share this method, so writing must not change the ship.
        if constexpr (IO::IS_READING)
        {
            // A number outside the cycle is no step of it: the ship then idles.
            const int value = int(state);
            // The test runs on the signed value: a stored 4294967295 becomes -1 and fails the
            // lower bound.
            m_State = value >= 0 && value < CargoShipState::EnumSize ? CargoShipState::Enum(value)
                                                                     : CargoShipState::Invalid;
            m_LastTradePartnerIndex = int(partner);
        }
    }

    void ICargoShip::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ICargoShip::Save(Archive& archive) const
    {
        ArchiveWriter io{archive};
        const_cast<ICargoShip*>(this)->Transfer(io);
    }

    // Sums the same five values that Transfer archives, in wrapping unsigned arithmetic. A missing
    // module adds 0 and a partner of -1 takes one off: ids 7 and 12 with no partner contribute 7 +
    // 12 - 1 = 18.
    uint32_t ICargoShip::GetCheckSum() const
    {
        return uint32_t(int(m_State)) + uint32_t(m_pPickupModule != nullptr ? m_pPickupModule->GetEntityID() : 0) +
               uint32_t(m_pDropoffModule != nullptr ? m_pDropoffModule->GetEntityID() : 0) +
               uint32_t(m_LastTradePartnerIndex) + CalculateCheckSum(m_LastFindPickupModuleTime);
    }

    void ICargoShip::PrintDebugText(DebugTextRender::StringList& lines) const
    {
        DebugTextRender::PrintWithColors(lines, u"cargoShipState: %s", CargoShipState::ToName(m_State));
        DebugTextRender::PrintWithColors(lines, u"pickupModule: %d",
                                         m_pPickupModule != nullptr ? m_pPickupModule->GetEntityID() : -1);
        DebugTextRender::PrintWithColors(lines, u"dropoffModule: %d",
                                         m_pDropoffModule != nullptr ? m_pDropoffModule->GetEntityID() : -1);
    }

    CargoShipController* ICargoShip::GetHomeController() const
    {
        if (m_pDropoffModule == nullptr)
        {
            return nullptr;
        }
        CargoShipController* home = GetCargoShipControllerOf(*m_pDropoffModule);
        Verify(home != nullptr);
        return home;
    }

    void ICargoShip::Update()
    {
        // A dead ship, or one in any hyperspace state, keeps its cargo state and picks up where it
        // left off once the step runs again.
        if (IDamage::IsEntityDead(m_pOwner) || IHyperspace::StateOf(m_pOwner) != HyperspaceState::None)
        {
            return;
        }
        // Comes before the switch, so that the steps below see either no home or one of the ship's
        // own player.
        LetGoOfForeignHome();
        switch (m_State)
        {
        case CargoShipState::FindPickupModule:
            UpdateFindPickupModule();
            break;
        case CargoShipState::Pickup:
            UpdatePickup();
            break;
        case CargoShipState::FindDropoffModule:
            // Without a home the state stays as it is and the test repeats at each step, so the
            // ship goes on once SetDropoffModule gives it one.
            if (m_pDropoffModule != nullptr)
            {
                MoveToModule(*m_pDropoffModule);
                m_State = CargoShipState::Dropoff;
            }
            break;
        case CargoShipState::Dropoff:
            UpdateDropoff();
            break;
        default:
            break;
        }
    }

    void ICargoShip::OnEntityRemoved(Entity& entity)
    {
        if (&entity == m_pDropoffModule)
        {
            // Must come before the pointer is cleared, because GetHomeController reads it.
            if (CargoShipController* home = GetHomeController())
            {
                home->OnEntityRemoved(*m_pOwner);
            }
            m_pDropoffModule = nullptr;
            // A ship that is already dead is not marked a second time.
            if (IDamage* damage = m_pOwner->GetIDamagePtr(); damage != nullptr && !damage->IsDead())
            {
                damage->SetIsDead();
            }
        }
        else if (&entity == m_pPickupModule)
        {
            // The state stays Pickup. The next UpdatePickup finds no module, fails the validity
            // check and goes back to searching.
            m_pPickupModule = nullptr;
            DropOrders();
        }
    }

    void ICargoShip::OnReleased()
    {
        // Leaves the controller's list while the dropoff pointer can still lead to it.
        if (CargoShipController* home = GetHomeController())
        {
            home->OnEntityRemoved(*m_pOwner);
        }
        m_pDropoffModule = nullptr;
        m_pPickupModule = nullptr;
    }

    // Compares owner indices and returns true when the ship gave up its home.
    bool ICargoShip::LetGoOfForeignHome()
    {
        if (m_pDropoffModule == nullptr ||
            IPlayerOwned::GetEntityPlayerOwnerIndex(m_pDropoffModule) == IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOwner))
        {
            return false;
        }
        // Its controller now serves another player: it makes that player's
        // ships, and this one no longer counts among them.
        if (CargoShipController* home = GetHomeController())
        {
            home->OnEntityRemoved(*m_pOwner);
        }
        m_pDropoffModule = nullptr;
        // Only a ship already heading home has to stop. One in an earlier state finishes that leg
        // and then waits in FindDropoffModule.
        if (m_State == CargoShipState::Dropoff)
        {
            m_State = CargoShipState::FindDropoffModule;
            DropOrders();
        }
        return true;
    }

    void ICargoShip::UpdateFindPickupModule()
    {
        // UpdatePickup clears the pointer on both of its ways out of Pickup, so a search starts
        // without a module.
        VerifyText(m_pPickupModule == nullptr, u"pickupModule == NULL");
        m_pPickupModule = ChoosePickupModule();
        if (m_pPickupModule != nullptr)
        {
            MoveToModule(*m_pPickupModule);
            m_State = CargoShipState::Pickup;
        }
        else
        {
            // Also reached on steps where the search interval has not yet passed, so a ship still
            // searching has its orders cleared each time.
            DropOrders();
        }
    }

    Entity* ICargoShip::ChoosePickupModule()
    {
        const float now = float(g_TimeSystem.GetGameSeconds());
        // The interval must be exceeded, not just reached: after a search at 30 s, 45 s gives 15 >
        // 15, which is false, and 45.5 s searches. With the initial time of 0, a new ship makes no
        // search in the first 15 game seconds.
        if (!(now - m_LastFindPickupModuleTime > PICKUP_SEARCH_INTERVAL))
        {
            return nullptr;
        }
        // Stored before the choice is made, so a search that finds nothing also waits out the full
        // interval.
        m_LastFindPickupModuleTime = now;
        switch (GetCargoType())
        {
        case CargoType::RefineryResources:
            return ChooseRefineryPickupModule();
        case CargoType::TradeCredits:
            return ChooseTradePickupModule();
        default:
            return nullptr;
        }
    }

    // Draws one of the extractors that the home refinery lists, so a ship without a home has
    // nowhere to pick up.
    Entity* ICargoShip::ChooseRefineryPickupModule() const
    {
        if (m_pDropoffModule == nullptr)
        {
            return nullptr;
        }
        const IRefinery* refinery = m_pDropoffModule->GetIRefineryPtr();
        if (!VerifyText(refinery != nullptr, u"dropoffModule->GetIRefineryPtr() != NULL"))
        {
            return nullptr;
        }
        const EntityList& extractors = refinery->GetResourceExtractors();
        // Returning here leaves the random stream untouched. The stream is shared, so an extra
        // draw would shift the numbers later users get.
        if (extractors.IsEmpty())
        {
            return nullptr;
        }
        return EntryAt(extractors, g_Core.GetDeterministicRandomStream().RandomIndex(extractors.Size()));
    }

    // Draws twice, first a player and then one of that player's ports, so a partner's number of
    // ports does not change its chance of being drawn.
    Entity* ICargoShip::ChooseTradePickupModule() const
    {
        const IPlayer* own = PlayerAt(*m_pOwner, IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOwner));
        if (own == nullptr)
        {
            return nullptr;
        }
        // At most the ten normal players and the own one: no allocation.
        constexpr int MAX_CANDIDATES = 16;
        const IPlayer* candidates[MAX_CANDIDATES];
        int count = 0;
        // The own player takes slot 0 without a check for ports. With two partners that have
        // ports, count is 3 and the draw covers slots 0 to 2.
        candidates[count++] = own;
        for (const Entity* partnerEntity : own->GetTradePartnerPlayers())
        {
            const IPlayer* partner = partnerEntity != nullptr ? partnerEntity->GetIPlayerPtr() : nullptr;
            if (partner != nullptr && !partner->GetOwnedTradePorts().IsEmpty() && count < MAX_CANDIDATES)
            {
                candidates[count++] = partner;
            }
        }
        RandomStream& random = g_Core.GetDeterministicRandomStream();
        const int drawn = random.RandomIndex(count);
        if (drawn < 0 || drawn >= count)
        {
            return nullptr;
        }
        const EntityList& ports = candidates[drawn]->GetOwnedTradePorts();
        // Happens when the own player is drawn but owns no trade port. The search then ends empty
        // until the next interval.
        if (ports.IsEmpty())
        {
            return nullptr;
        }
        return EntryAt(ports, random.RandomIndex(ports.Size()));
    }

    // Asked at every Pickup step, because ownership, alliances and the module's condition can
    // change while the ship is under way.
    bool ICargoShip::IsPickupModuleValid() const
    {
        const int shipPlayer = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOwner);
        const int modulePlayer = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPickupModule);
        if (m_pPickupModule == nullptr || OwnerPlayerOf(m_pPickupModule) == nullptr || OwnerPlayerOf(m_pOwner) == nullptr)
        {
            return false;
        }
        switch (GetCargoType())
        {
        case CargoType::RefineryResources:
        {
            const IBuildOverTime* build = m_pPickupModule->GetIBuildOverTimePtr();
            // Extractors must belong to the ship's own player; an alliance does not help here as
            // it does for trade.
            return build != nullptr && build->GetFunctionalStatus() == 0 && modulePlayer == shipPlayer;
        }
        case CargoType::TradeCredits:
        {
            // A trade alliance is enough for a foreign port, but the port must also be able to
            // trade at this moment.
            const bool trades = modulePlayer == shipPlayer ||
                                OwnerPlayerOf(m_pPickupModule)->IsAllied(shipPlayer, AllianceType::Trade,
                                                                   UISimulationContext::Simulation);
            const ITradePort* port = m_pPickupModule->GetITradePortPtr();
            return trades && port != nullptr && port->CanTrade();
        }
        default:
            return false;
        }
    }

    bool ICargoShip::HasArrivedAt(const Entity& module) const
    {
        // A ship with no current order counts as arrived, since nothing would bring it any closer.
        if (GetCurrentOrderOf(m_pOwner) == Order::NONE)
        {
            return true;
        }
        const IShipPhysics* physics = m_pOwner->GetIShipPhysicsPtr();
        // With an arrival distance of 200, a ship 150 away has arrived and one 250 away has not.
        // Without physics only the missing order counts.
        return physics != nullptr && physics->GetSteeringArrivalDistance() >= GetEntityDistance(module, *m_pOwner, true);
    }

    void ICargoShip::UpdatePickup()
    {
        if (!IsPickupModuleValid())
        {
            m_State = CargoShipState::FindPickupModule;
            m_pPickupModule = nullptr;
            DropOrders();
            return;
        }
        if (!HasArrivedAt(*m_pPickupModule))
        {
            return;
        }
        // The owner has to be noted before the pointer is cleared below; UpdateDropoff uses the
        // index to decide on the bonus.
        m_LastTradePartnerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPickupModule);
        m_State = CargoShipState::FindDropoffModule;
        m_pPickupModule = nullptr;
    }

    void ICargoShip::UpdateDropoff()
    {
        if (m_pDropoffModule == nullptr)
        {
            // Its home let go of it on the way.
            m_State = CargoShipState::FindDropoffModule;
            return;
        }
        if (!HasArrivedAt(*m_pDropoffModule))
        {
            return;
        }
        // Set before the bonus, so the next step searches again whether or not one is paid.
        m_State = CargoShipState::FindPickupModule;
        const int partner = m_LastTradePartnerIndex;
        const int own = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOwner);
        // Refinery runs end here without a bonus, since their pickup module had to belong to the
        // ship's own player.
        if (partner != -1 && partner != own)
        {
            GiveTradeBonus(own, partner);
        }
    }

    // Works in both directions: each player gets a bonus that names the other. If either player
    // cannot be found, neither gets one.
    void ICargoShip::GiveTradeBonus(int shipPlayerIndex, int partnerPlayerIndex) const
    {
        IPlayer* own = PlayerAt(*m_pOwner, shipPlayerIndex);
        IPlayer* partner = PlayerAt(*m_pOwner, partnerPlayerIndex);
        if (own == nullptr || partner == nullptr || own == partner)
        {
            return;
        }
        // The pacts are reconsidered only once the game runs.
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        const bool running = galaxy != nullptr && galaxy->GetGame().IsSimulationRunning();
        own->AddTradeTripBonus(partnerPlayerIndex);
        if (running)
        {
            // Each player's pacts are reconsidered right after its own bonus, so the ship's player
            // is done before the partner's bonus is added.
            own->UpdatePactsWithPlayer(partnerPlayerIndex);
        }
        partner->AddTradeTripBonus(shipPlayerIndex);
        if (running)
        {
            partner->UpdatePactsWithPlayer(shipPlayerIndex);
        }
    }

    void ICargoShip::MoveToModule(Entity& module)
    {
        if (IOrder* order = m_pOwner->GetIOrderPtr())
        {
            // The tolerance is the sum of both radii, so the ship can stop at the module's edge:
            // 300 for the module and 50 for the ship give 350.
            order->PushMoveToleranceOrder(&module, RadiusOf(module) + RadiusOf(*m_pOwner), 0);
        }
    }

    void ICargoShip::DropOrders()
    {
        if (IOrder* order = m_pOwner->GetIOrderPtr())
        {
            order->ClearOrdersAndLeaveFormation();
        }
    }
}
