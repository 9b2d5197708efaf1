/*
 * Sorts entities into pip clouds by their kind and by their side as the local player sees it, and
 * hands layout, drawing and clean-up on to those clouds. GetPipCloudType yields a slot index or
 * -1, and GetPipCloud turns both -1 and an empty slot into null, which the other methods test for.
 * The clouds are entities of a galaxy: slots are filled by CreatePipClouds or Read, and
 * ReleasePipClouds passes them back to the galaxy and clears them.
 */
#include "Game/Entity/Support/PipCloudContainer.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IPipCloud.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/PipCloudEmpireWindowRenderDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace
    {
        // Local player indices 0 to 9 pass the test in GetPipCloudType; 10 and above are turned
        // away just like -1.
        constexpr int NORMAL_PLAYER_COUNT = 10;

        bool IsShip(const Entity& entity)
        {
            return entity.GetICapitalShipPtr() != nullptr || entity.GetIFrigatePtr() != nullptr ||
                   entity.GetISquadPtr() != nullptr;
        }

        // Null is accepted because a squad's owner is passed in directly; a squad without one is
        // then classed by its side.
        bool IsModuleOrStarBase(const Entity* entity)
        {
            return entity != nullptr && (entity->GetIPlanetModulePtr() != nullptr || entity->GetIStarBasePtr() != nullptr);
        }
    }

    // Exclusions come first, then the kinds, where the first match wins. Side matters only for
    // ships: with local player 1, a frigate seen as player 1 goes to FriendlyShips, and one seen
    // as player 3 that is not friendly goes to EnemyShips. Modules, star bases and mines share one
    // cloud whoever owns them.
    int GetPipCloudType(const Entity* entity, bool hyperspaceCheck)
    {
        if (entity == nullptr)
        {
            return -1;
        }
        const IDamage* damage = entity->GetIDamagePtr();
        const IPlayerOwned* owned = entity->GetIPlayerOwnedPtr();
        if ((damage != nullptr && damage->IsDead()) || owned == nullptr)
        {
            return -1;
        }
        // The owner the entity shows is what counts here and in the comparison with the local
        // player below. With -1 even a planet gets no cloud.
        const int seenIndex = owned->GetVisiblePlayerIndex();
        if (seenIndex == -1)
        {
            return -1;
        }
        // An entity outside a galaxy is judged by the running one. With neither, the local index
        // becomes -1 and the range test returns before the galaxy pointer is used.
        const Galaxy* galaxy = entity->GetGalaxy() != nullptr ? entity->GetGalaxy() : Galaxy::GetRunningGalaxy();
        const int localIndex = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        // Without a normal local player there is no one to classify for.
        if (localIndex < 0 || localIndex >= NORMAL_PLAYER_COUNT)
        {
            return -1;
        }
        const Entity* localPlayer = galaxy->GetPlayer(localIndex);
        const IPlayer* local = localPlayer != nullptr ? localPlayer->GetIPlayerPtr() : nullptr;
        if (local == nullptr)
        {
            return -1;
        }
        if (IsShip(*entity))
        {
            // The hyperspace state is looked at only when the caller asks for it; cargo and
            // constructor ships are tested either way.
            if (IsCargoOrConstructorShip(entity) ||
                (hyperspaceCheck && !IHyperspace::IsOutsideLockedHyperspaceState(entity)))
            {
                return -1;
            }
            const ISquad* squad = entity->GetISquadPtr();
            // A squad based at a module or star base is shown with the structures, so this must
            // come before the choice by side.
            if (squad != nullptr && IsModuleOrStarBase(squad->GetOwner()))
            {
                return PipCloudType::Modules;
            }
            // The index comparison settles the player's own ships. With local index 2, a ship seen
            // as 5 is friendly only if the local player's IsFriendly says so.
            return seenIndex == localIndex || local->IsFriendly(entity) ? PipCloudType::FriendlyShips
                                                                        : PipCloudType::EnemyShips;
        }
        if (entity->GetIPlanetModulePtr() != nullptr)
        {
            return PipCloudType::Modules;
        }
        if (entity->GetIOrbitBodyPtr() != nullptr)
        {
            return PipCloudType::Planets;
        }
        if (entity->GetIStarBasePtr() != nullptr || entity->GetISpaceMinePtr() != nullptr)
        {
            return PipCloudType::Modules;
        }
        return -1;
    }

    // The clouds live as long as the body or fleet that holds them: they are
    // handed to the galaxy's release as their container goes.
    PipCloudContainer::~PipCloudContainer() { ReleasePipClouds(); }

    void PipCloudContainer::CreatePipClouds(Galaxy& galaxy, Entity& containerOwner)
    {
        FixedArray<EntityDefName, PipCloudType::EnumSize> names;
        for (int type = 0; type < PipCloudType::EnumSize; ++type)
        {
            // Without an entity system the names keep their default value.
            if (g_EntitySystem != nullptr)
            {
                names[type] = g_EntitySystem->GetPipCloudDefName(type);
            }
        }
        CreatePipClouds(galaxy, containerOwner, names);
    }

    void PipCloudContainer::CreatePipClouds(Galaxy& galaxy, Entity& containerOwner,
                                            const FixedArray<EntityDefName, PipCloudType::EnumSize>& names)
    {
        for (int type = 0; type < PipCloudType::EnumSize; ++type)
        {
            const EntityDefName& name = names[type];
            if (!name.IsValid())
            {
                continue;
            }
            // A filled slot is reported and kept, since overwriting it would lose the pointer
            // through which the cloud is released.
            if (!VerifyText(m_PipClouds[type] == nullptr, u"pipClouds.At(pipCloudType) == NULL"))
            {
                continue;
            }
            Entity* cloud = galaxy.CreateEntity(name);
            IPipCloud* pipCloud = cloud != nullptr ? cloud->GetIPipCloudPtr() : nullptr;
            if (pipCloud == nullptr)
            {
                continue;
            }
            m_PipClouds[type] = cloud;
            pipCloud->SetContainerOwner(&containerOwner);
        }
        // Set even when no type had a definition, so the flag tells that creation has run, not
        // that a cloud exists.
        m_IsSetup = true;
    }

    void PipCloudContainer::ReleasePipClouds()
    {
        // Each slot is cleared whether or not its cloud had a galaxy to go to, so an explicit call
        // followed by the destructor does not release a cloud twice.
        for (Entity*& cloud : m_PipClouds)
        {
            if (cloud != nullptr && cloud->GetGalaxy() != nullptr)
            {
                cloud->GetGalaxy()->ReleaseEntity(*cloud);
            }
            cloud = nullptr;
        }
    }

    Entity* PipCloudContainer::GetPipCloudEntity(int type) const
    {
        // The range test also catches the -1 of GetPipCloudType, so its result can be passed here
        // unchecked.
        return type >= 0 && type < PipCloudType::EnumSize ? m_PipClouds[type] : nullptr;
    }

    IPipCloud* PipCloudContainer::GetPipCloud(int type) const
    {
        Entity* cloud = GetPipCloudEntity(type);
        return cloud != nullptr ? cloud->GetIPipCloudPtr() : nullptr;
    }

    void PipCloudContainer::ResetAll()
    {
        for (int type = 0; type < PipCloudType::EnumSize; ++type)
        {
            if (IPipCloud* cloud = GetPipCloud(type))
            {
                cloud->Reset();
            }
        }
    }

    bool PipCloudContainer::IsEmpty() const
    {
        for (int type = 0; type < PipCloudType::EnumSize; ++type)
        {
            // A missing cloud counts as empty, so a container without clouds is empty too.
            if (const IPipCloud* cloud = GetPipCloud(type); cloud != nullptr && cloud->GetEntityCount() > 0)
            {
                return false;
            }
        }
        return true;
    }

    bool PipCloudContainer::AddEntityToPipCloud(Entity& entity, bool hyperspaceCheck)
    {
        // Null covers two cases: the entity has no type, or its type has no cloud here.
        IPipCloud* cloud = GetPipCloud(GetPipCloudType(&entity, hyperspaceCheck));
        if (cloud == nullptr)
        {
            return false;
        }
        cloud->AddEntity(entity);
        return true;
    }

    void PipCloudContainer::RemoveEntity(const Entity& entity)
    {
        // Every cloud is asked instead of the one GetPipCloudType names, because death, a new
        // owner or a hyperspace jump can change that answer after the entity was added.
        for (int type = 0; type < PipCloudType::EnumSize; ++type)
        {
            if (IPipCloud* cloud = GetPipCloud(type))
            {
                cloud->RemoveEntity(entity);
            }
        }
    }

    void PipCloudContainer::LayoutEmpireWindow(const Point& origin, const PipCloudEmpireWindowRenderDef& renderDef)
    {
        // Only x moves on, by the width each cloud returns. With an origin of 100 and a root
        // offset of 10, the first cloud starts at 110; if it returns 40, the next starts at 150.
        Point position(origin.x + renderDef.pipRootOffset.x, origin.y + renderDef.pipRootOffset.y);
        for (int type = 0; type < PipCloudType::EnumSize; ++type)
        {
            if (IPipCloud* cloud = GetPipCloud(type))
            {
                position.x += cloud->LayoutEmpireWindow(position, renderDef);
            }
        }
    }

    void PipCloudContainer::DrawEmpireWindow(const Point& mousePosition, const PipCloudEmpireWindowRenderDef& renderDef)
    {
        for (int type = 0; type < PipCloudType::EnumSize; ++type)
        {
            if (IPipCloud* cloud = GetPipCloud(type))
            {
                // The position comes from the cloud's own rectangle and is not worked out again
                // here, so the layout has to be current before drawing.
                cloud->DrawEmpireWindow(cloud->GetEmpireWindowRectangle().GetBottomLeft(), mousePosition, renderDef);
            }
        }
    }

    void PipCloudContainer::DrawMainView(CameraID::Enum cameraID, float alpha, const Rectangle& ownerIconRectangle)
    {
        for (int type = PipCloudType::Modules; type < PipCloudType::EnumSize; ++type)
        {
            if (IPipCloud* cloud = GetPipCloud(type))
            {
                cloud->DrawMainViewIcon(cameraID, alpha, ownerIconRectangle);
            }
        }
    }

    // Reading and writing share this one body, which keeps their order the same. Empty slots are
    // passed on as well, so an entry's place tells its type.
    template <class IO>
    void PipCloudContainer::Transfer(IO& io)
    {
        for (Entity*& cloud : m_PipClouds)
        {
            TransferEntityPtr(io, u"pipCloud", cloud);
        }
    }

    void PipCloudContainer::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        // A loaded container counts as set up even if its slots are null, just as after
        // CreatePipClouds.
        m_IsSetup = true;
    }

    void PipCloudContainer::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    uint32_t PipCloudContainer::GetCheckSum() const
    {
        // Unsigned addition wraps on overflow, which is well defined. Clouds with IDs 12 and 7
        // beside two empty slots give 19.
        uint32_t sum = 0;
        for (const Entity* cloud : m_PipClouds)
        {
            sum += cloud != nullptr ? uint32_t(cloud->GetEntityID()) : 0u;
        }
        return sum;
    }
}
