#pragma once
// A cargo ship: a frigate whose definition carries a cargo type (Invalid
// for a frigate that carries nothing). It shuttles between a pickup module
// and its home (dropoff) module, the trade port, refinery or star base
// whose controller made it:
//
//     FindPickupModule -> Pickup -> FindDropoffModule -> Dropoff -> ...
//
// The galaxy steps every cargo ship (Update) on every 100th tick and tells
// each of them of every entity that leaves the game (OnEntityRemoved); the
// release of the ship itself goes through OnReleased, which takes it off its
// home's list. Every pointer to another entity is checked at each step:
// a pickup module that is gone, no longer ours or no trade partner's sends
// the ship back to searching; a home that is gone kills the ship; a home
// that changed hands lets the ship go (it leaves the home's list and stays
// idle), so no step ever reaches an entity that left the game.
//
// Saved: "state", "pickupModule", "dropoffModule", "lastFindPickupModuleTime",
// "lastTardePartnerIndex" (unsigned; -1 reads back as -1).
//
// ICargoShip runs the cargo cycle (search every 15 s, pickup, home, trade
// bonus through PlayerAI::AddTradeTripBonus); the galaxy's release step tells
// every cargo ship of an entity that goes (OnEntityRemoved) and takes a
// released ship off its home's list (OnReleased, never its destructor, so that
// the order in which a world is torn down cannot matter). The galaxy steps its
// cargo ships on every 100th tick only (src/Game/Galaxy/CargoShipPass; tests
// run it with CargoShipStep of tests/Support/TestGalaxySteps.h). A pickup
// module no longer valid sends the ship searching, a lost home kills it, a
// home that changed hands lets it go. ITradePort and IRefinery hold the
// controllers and answer neutrally otherwise. FlairEffects<N>
// (Support/FlairEffects.h) start kept-alive attached effects at a level mesh's
// "Flair-" points after a visual-stream delay; the table of points lives with
// the mesh's MeshNameInfo<N>, made at first use so that records read by the
// tool carry none. Rally orders, order clears and orbit-body caching reach
// IOrder through Support/ShipBuilderOrders; fleets, formations and the empire
// window stay neutral there.

#include "Engine/Debug/DebugTextRender.h"
#include "Game/Entity/Support/CargoShipState.h"
#include "Game/Entity/Support/CargoType.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class CargoShipController;
    class Entity;

    class ICargoShip
    {
    public:
        // A pickup search runs at most this often (game seconds).
        static constexpr float PICKUP_SEARCH_INTERVAL = 15.0f;

        explicit ICargoShip(Entity* owner) : m_pOwner(owner) {}
        virtual ~ICargoShip() = default;
        ICargoShip(const ICargoShip&) = delete;
        ICargoShip& operator=(const ICargoShip&) = delete;

        // From the frigate definition's cargo part.
        virtual CargoType::Enum GetCargoType() const { return CargoType::Invalid; }
        virtual float GetMaxCargoCapacity() const { return 0.0f; }

        // One step of the run.
        void Update();
        // An entity leaves the game: losing the home kills the ship, losing
        // the pickup module sends it searching again.
        void OnEntityRemoved(Entity& entity);
        // The ship itself leaves the game: it leaves its home's list.
        void OnReleased();
        // The controller of the home's refinery, else of its trade port; NULL
        // without a home (reported when the home has neither).
        CargoShipController* GetHomeController() const;

        CargoShipState::Enum GetCargoShipState() const { return m_State; }
        Entity* GetPickupModule() const { return m_pPickupModule; }
        Entity* GetDropoffModule() const { return m_pDropoffModule; }
        void SetDropoffModule(Entity* module) { m_pDropoffModule = module; }
        float GetLastFindPickupModuleTime() const { return m_LastFindPickupModuleTime; }
        int GetLastTradePartnerIndex() const { return m_LastTradePartnerIndex; }

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;
        // "cargoShipState: %s", "pickupModule: %d", "dropoffModule: %d".
        void PrintDebugText(DebugTextRender::StringList& lines) const;

    private:
        template <class IO>
        void Transfer(IO& io);
        void UpdateFindPickupModule();
        void UpdatePickup();
        void UpdateDropoff();
        Entity* ChoosePickupModule();
        Entity* ChooseRefineryPickupModule() const;
        Entity* ChooseTradePickupModule() const;
        bool IsPickupModuleValid() const;
        bool HasArrivedAt(const Entity& module) const;
        void MoveToModule(Entity& module);
        void DropOrders();
        // The home no longer belongs to the ship's player: the ship leaves it.
        bool LetGoOfForeignHome();
        void GiveTradeBonus(int shipPlayerIndex, int partnerPlayerIndex) const;

        Entity* m_pOwner;
        CargoShipState::Enum m_State = CargoShipState::FindPickupModule;
        Entity* m_pPickupModule = nullptr;
        Entity* m_pDropoffModule = nullptr;
        float m_LastFindPickupModuleTime = 0.0f;
        int m_LastTradePartnerIndex = -1;
    };
}
