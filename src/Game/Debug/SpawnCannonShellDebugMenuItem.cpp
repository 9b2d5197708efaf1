/*
 * Fires one cannon shell from the planet of the first selected entity at the planet of the second.
 * The planets, the source's spatial interface, the galaxy and the type of the shell definition are
 * checked first, and a shell is created only when all of them hold. A failure at any point ends in
 * the same chat message.
 */
#include "Game/Debug/SpawnCannonShellDebugMenuItem.h"

#include "Game/Debug/DebugMenuGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/ICannonShell.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Interaction/Selection.h"

namespace Kvar
{
    namespace
    {
        // A definition of that name that is no cannon shell is never made:
        // nothing could fire it, and it would stay in the galaxy. An unknown
        // name is reported by the lookup.
        bool IsShellDefinition()
        {
            if (g_EntitySystem == nullptr)
            {
                return false;
            }
            const EntityDef* def =
                g_EntitySystem->GetDef(EntityDefName(SpawnCannonShellDebugMenuItem::SHELL_DEFINITION));
            return def != nullptr && def->type == EntityType::CannonShell;
        }

        // Gives null for a null entity, for one without the child interface and for one with no
        // planet, so the caller need test only the result.
        Entity* PlanetOf(Entity* entity)
        {
            const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
            return child != nullptr ? child->GetPlanet() : nullptr;
        }
    }

    void SpawnCannonShellDebugMenuItem::Execute(bool /*forward*/)
    {
        Galaxy* galaxy = DebugMenuGame::Get().GetRunningGalaxy();
        const EntityList& selected = g_Selection.GetSelectedEntities();
        Entity* source = nullptr;
        Entity* target = nullptr;
        // With fewer than two selected, both planets stay null and the failure message follows;
        // with three, the third is ignored.
        if (selected.Size() >= 2)
        {
            auto it = selected.begin();
            source = PlanetOf(*it);
            // The iterator moves on before it is read, so this is the second entity; the size test
            // makes that step valid.
            target = PlanetOf(*++it);
        }
        const ISpatial* from = source != nullptr ? source->GetISpatialPtr() : nullptr;
        // Everything Fire needs is tested before creation, as a shell made without a launch basis
        // or a target would stay in the galaxy unfired.
        Entity* shell = galaxy != nullptr && from != nullptr && target != nullptr && IsShellDefinition()
                            ? galaxy->CreateEntity(EntityDefName(SHELL_DEFINITION))
                            : nullptr;
        ICannonShell* cannonShell = shell != nullptr ? shell->GetICannonShellPtr() : nullptr;
        // Each earlier gap also arrives here as null. Past this test source, from and target are
        // set, because the shell exists only if they were.
        if (cannonShell == nullptr)
        {
            DebugMenuGame::PostChatMessage(u"Failed to spawn cannon shell.");
            return;
        }
        cannonShell->Fire(from->GetBasis(), IPlayerOwned::GetEntityPlayerOwnerIndex(source), target, source);
    }
}
