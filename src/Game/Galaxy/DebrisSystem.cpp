/*
 * Wires the debris life cycle together: a death picks its meshes and makes a piece for each, the
 * stagger updater visits the registered pieces in turn, and the callback hands an expired piece
 * back to the galaxy.
 */
#include "Game/Galaxy/DebrisSystem.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IDebris.h"
#include "Game/Galaxy/DebrisCreation.h"
#include "Game/Galaxy/DebrisMeshes.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    DebrisSystem::DebrisSystem()
    {
        debrisUpdater.SetFastPeriod(UPDATE_PERIOD);
        // The updater keeps a pointer to a member of this object, which is one reason the system
        // must not be copied.
        debrisUpdater.SetFastCallback(&m_Callback);
    }

    void DebrisSystem::DebrisUpdateCallback::Update(Entity* entity)
    {
        IDebris* piece = entity->GetIDebrisPtr();
        Galaxy* galaxy = entity->GetGalaxy();
        // The piece takes its step even outside a galaxy; the galaxy is needed only for the
        // release. ReleaseEntity just marks and queues the piece, so it is not destroyed under the
        // updater's walk.
        if (piece != nullptr && piece->Update() && galaxy != nullptr)
        {
            galaxy->ReleaseEntity(*entity);
        }
    }

    template <class IO>
    void DebrisSystem::Transfer(IO& io)
    {
        io.Object(u"debrisUpdater", debrisUpdater);
    }

    void DebrisSystem::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void DebrisSystem::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void DebrisSystem::Update()
    {
        debrisUpdater.Update(false);
    }

    void DebrisSystem::AddEntity(Entity& entity)
    {
        debrisUpdater.AddEntity(&entity);
    }

    void DebrisSystem::RemoveEntity(Entity& entity)
    {
        debrisUpdater.RemoveEntity(&entity);
    }

    void DebrisSystem::SpawnDebris(Entity& entity)
    {
        Galaxy* galaxy = entity.GetGalaxy();
        if (!VerifyText(entity.GetIDamagePtr() != nullptr, u"entity->GetIDamagePtr() != NULL") || galaxy == nullptr)
        {
            return;
        }
        // The meshes are chosen before it is known whether a piece can be made, so a death outside
        // an orbit body still advances the random stream.
        for (const char16_t* mesh : ChooseDebrisMeshes(entity))
        {
            CreateDebrisPiece(*galaxy, entity, mesh);
        }
    }
}
