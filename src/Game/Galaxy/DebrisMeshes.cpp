/*
 * Builds the list of meshes in a fixed order: small random pieces, large random pieces, then the
 * named ones. With 3 small, 1 large and 2 named meshes and filled race lists the result has 6
 * entries.
 */
#include "Game/Galaxy/DebrisMeshes.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IDamageDef.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerDataDef.h"

namespace Kvar
{
    namespace
    {
        void AddRandomPieces(std::vector<const char16_t*>& meshes, unsigned int count,
                             const PlayerDebrisData::MeshNames& names)
        {
            // Leaving before the stream is touched also avoids asking for an index out of zero
            // names.
            if (names.Size() == 0)
            {
                return;
            }
            RandomStream& random = g_Core.GetDeterministicRandomStream();
            for (unsigned int i = 0; i < count; ++i)
            {
                // Each draw is made from the whole list, so one mesh can come up more than once.
                meshes.push_back(names[random.RandomIndex(names.Size())].Get());
            }
        }
    }

    std::vector<const char16_t*> ChooseDebrisMeshes(const Entity& deadEntity)
    {
        std::vector<const char16_t*> meshes;
        const IDamage* damage = deadEntity.GetIDamagePtr();
        if (!Verify(damage != NULL))
        {
            return meshes;
        }
        const IDamageDef* def = damage->GetDamageDefinition();
        // Unlike an entity that takes no damage, a missing definition is not reported; it simply
        // leaves no debris.
        if (def == nullptr)
        {
            return meshes;
        }
        const Entity* owner = IPlayerOwned::GetEntityPlayerOwner(&deadEntity);
        const IPlayer* player = owner != nullptr ? owner->GetIPlayerPtr() : nullptr;
        const PlayerDebrisData* race = player != nullptr ? player->GetDebrisData() : nullptr;
        if (race != nullptr)
        {
            // Small before large is part of the result: both draw from the same deterministic
            // stream, so swapping the calls would change the meshes chosen and break agreement
            // with other runs of the same game.
            AddRandomPieces(meshes, def->numRandomDebrisSmall, race->smallMeshNames);
            AddRandomPieces(meshes, def->numRandomDebrisLarge, race->largeMeshNames);
        }
        for (int i = 0; i < def->specificDebrisMeshNames.Size(); ++i)
        {
            meshes.push_back(def->specificDebrisMeshNames[i].Get());
        }
        return meshes;
    }
}
