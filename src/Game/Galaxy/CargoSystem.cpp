#include "Game/Galaxy/CargoSystem.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ICargoShip.h"
#include "Game/Entity/Support/CargoShipController.h"
#include "Game/Entity/Support/CargoShips.h"

namespace Kvar
{
    CargoSystem::~CargoSystem()
    {
        VerifyText(cargoShips.Size() == 0, u"cargoShips.Size() == 0");
    }

    void CargoSystem::AddEntity(Entity& entity)
    {
        if (IsEntityCargoShip(&entity))
        {
            cargoShips.PushBack(entity);
        }
    }

    void CargoSystem::RemoveEntity(Entity& entity, bool released)
    {
        if (released && IsEntityCargoShip(&entity))
        {
            cargoShips.Erase(entity);
        }
        // A released ship leaves its home's list; its destructor does not,
        // so the order in which entities are destroyed cannot matter.
        if (ICargoShip* cargo = released ? entity.GetICargoShipPtr() : nullptr)
        {
            cargo->OnReleased();
        }
        // A released home's ships die with it and let go of it, those this
        // list does not hold too (a frigate of no cargo type that the home's
        // controller made), which would go on pointing at it.
        if (CargoShipController* home = released ? GetCargoShipControllerOf(entity) : nullptr)
        {
            home->KillCargoShips();
        }
        for (Entity* ship : cargoShips)
        {
            ship->GetICargoShipPtr()->OnEntityRemoved(entity);
        }
    }

    void CargoSystem::Update()
    {
        for (Entity* ship : cargoShips)
        {
            ship->GetICargoShipPtr()->Update();
        }
    }
}
