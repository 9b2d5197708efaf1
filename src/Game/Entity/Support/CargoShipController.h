#pragma once
// Keeps a trade port's, refinery's or star base's cargo ships alive: while
// fewer than "maxCargoShipCount" live, one is made (through the well's ship
// builder, at the owner) each time the respawn time has passed since the
// last, or at every update while build times are instant. The first comes
// at the first update after construction. A ship made here has the owner as
// its home; a ship that dies leaves the list (OnEntityRemoved), so a
// replacement follows after the respawn time. It makes frigates only: a
// released ship leaves the list through its cargo part (ICargoShip::OnReleased).
//
// Saved: "cargoShips" (entity pointers) and "cargoShipRespawnTime" (the next
// spawn time, an absolute game time).

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class CargoShipControllerDef;
    class Entity;

    class CargoShipController : public Archivable
    {
    public:
        // The next spawn time starts at the present game time.
        CargoShipController(const CargoShipControllerDef* definition, Entity* owner);
        virtual ~CargoShipController() = default;
        CargoShipController(const CargoShipController&) = delete;
        CargoShipController& operator=(const CargoShipController&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // builderEntity: the planet or star whose ship builder makes the ships.
        void Update(Entity& builderEntity);
        // A ship of the list leaves the game: it leaves the list.
        void OnEntityRemoved(Entity& entity);
        // The owner leaves the game: every ship whose home it was dies.
        void KillCargoShips();

        const EntityList& GetCargoShips() const { return m_CargoShips; }
        float GetNextSpawnTime() const { return m_NextSpawnTime; }
        const CargoShipControllerDef* GetDefinition() const { return m_pDefinition; }
        // The listed ships that are not dead, as a share of the definition's
        // "maxCargoShipCount"; 0 when that maximum is below 1.
        float GetLiveCargoShipShare() const;

    private:
        template <class IO>
        void Transfer(IO& io);
        // Only a frigate has the cargo part through which a ship knows its
        // home and leaves this list when it goes: a ship of any other type
        // would stay listed once released. Such a type makes no ship
        // (reported), nor does a name without a definition.
        bool MakesFrigates() const;

        const CargoShipControllerDef* m_pDefinition;
        Entity* m_pOwner;
        EntityList m_CargoShips;
        float m_NextSpawnTime;
    };
}
