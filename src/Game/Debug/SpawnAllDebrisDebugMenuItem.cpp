/*
 * Gathers debris mesh names from the loaded definitions and creates a piece for each at the
 * sub-selected entity. A first pass reads the player definitions for the race meshes, a second the
 * capital ships and frigates for their own. Both go from a definition name to its reference entity
 * and read the data through that entity's interfaces.
 */
#include "Game/Debug/SpawnAllDebrisDebugMenuItem.h"

#include "Game/Debug/DebugMenuGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IDamageDef.h"
#include "Game/Galaxy/DebrisCreation.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Interaction/Selection.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerDataDef.h"

namespace Kvar
{
    void SpawnAllDebrisDebugMenuItem::Execute(bool /*forward*/)
    {
        Galaxy* galaxy = DebugMenuGame::Get().GetRunningGalaxy();
        Entity* at = g_Selection.GetSubSelectedEntity();
        // The pieces need a galaxy and a place, and the names come from the entity system, so all
        // three must exist before the first piece is made.
        if (galaxy == nullptr || at == nullptr || g_EntitySystem == nullptr)
        {
            return;
        }
        using List = AllDefNameEntitySystemHelper::List;
        for (const EntityDefName& race : g_EntitySystem->GetDefNames(List::Players))
        {
            const Entity* ref = g_EntitySystem->GetEntityRef(race);
            const IPlayer* player = ref != nullptr ? ref->GetIPlayerPtr() : nullptr;
            const PlayerDebrisData* debris = player != nullptr ? player->GetDebrisData() : nullptr;
            // A name without a reference entity, player interface or debris data drops out alone;
            // the races after it still get their pieces.
            if (debris == nullptr)
            {
                continue;
            }
            // Large meshes come before small ones; looping over pointers avoids copying the two
            // lists.
            for (const auto* names : {&debris->largeMeshNames, &debris->smallMeshNames})
            {
                for (const FixedString<256>& mesh : *names)
                {
                    CreateDebrisPiece(*galaxy, *at, mesh.Get());
                }
            }
        }
        for (int list : {List::CapitalShips, List::Frigates})
        {
            for (const EntityDefName& name : g_EntitySystem->GetDefNames(list))
            {
                const Entity* ref = g_EntitySystem->GetEntityRef(name);
                const IDamage* damage = ref != nullptr ? ref->GetIDamagePtr() : nullptr;
                const IDamageDef* def = damage != nullptr ? damage->GetDamageDefinition() : nullptr;
                if (def == nullptr)
                {
                    continue;
                }
                // Duplicates are not filtered: a mesh named by two frigate definitions gives two
                // pieces. An empty list adds none.
                for (const FixedString<256>& mesh : def->specificDebrisMeshNames)
                {
                    CreateDebrisPiece(*galaxy, *at, mesh.Get());
                }
            }
        }
    }
}
