#pragma once
// What other code asks of cargo ships: whether an entity is one, what it
// carries with its owner's research, and the credits its killer's player
// takes from it.

namespace Kvar
{
    class CargoShipController;
    class Entity;

    // The entity has an ICargoShip whose cargo type is not Invalid.
    bool IsEntityCargoShip(const Entity* entity);
    // The controller of the entity's refinery, else of its trade port; NULL
    // for an entity that keeps no cargo ships.
    CargoShipController* GetCargoShipControllerOf(Entity& home);
    // "maxCargoCapacity" raised by the owner's cargo research (and by the
    // refinery or trade research of its cargo type): F(x) = 1 + x, or
    // 1 / (1 - x) below 0.
    float GetCargoShipCapacity(const Entity& cargoShip);
    // The killer's player gains the cargo's capacity in credits, booked as
    // gained from cargo ship killing; nothing without a killer's player.
    void GiveCargoToKiller(const Entity* killer, const Entity& cargoShip);
}
