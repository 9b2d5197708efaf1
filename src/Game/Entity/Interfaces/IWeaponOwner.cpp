#include "Game/Entity/Interfaces/IWeaponOwner.h"

#include "Game/Entity/Entity.h"

namespace Kvar
{
    int GetEntityWeaponCount(const Entity& entity)
    {
        const IWeaponOwner* owner = entity.GetIWeaponOwnerPtr();
        return owner != nullptr ? owner->GetWeaponCount() : 0;
    }
}
