/*
 * Keeps the shells in an indexed list and steps each through its shell part once per Update; the
 * part is used without a null check, so an entity added here must have one.
 */
#include "Game/Galaxy/CannonShellSystem.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ICannonShell.h"

namespace Kvar
{
    CannonShellSystem::~CannonShellSystem()
    {
        VerifyText(cannonShells.Size() == 0, u"cannonShells.Size() == 0");
    }

    void CannonShellSystem::AddEntity(Entity& entity)
    {
        cannonShells.PushBack(entity);
    }

    void CannonShellSystem::RemoveEntity(Entity& entity)
    {
        cannonShells.Erase(entity);
    }

    void CannonShellSystem::Update(float timeStep)
    {
        for (Entity* shell : cannonShells)
        {
            shell->GetICannonShellPtr()->Update(timeStep);
        }
    }
}
