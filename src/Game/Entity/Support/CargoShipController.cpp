/*
 * Keeps an owner entity supplied with cargo ships up to its definition's limit. Update makes at
 * most one ship per call, once the spawn time has passed, adds it to the list and gives it the
 * owner as drop-off module. OnEntityRemoved must be called for ships that go, since their list
 * entries are what hold back new ones. The list and the spawn time are archived; definition and
 * owner come from the constructor.
 */
#include "Game/Entity/Support/CargoShipController.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/ICargoShip.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/CargoShipControllerDef.h"
#include "Game/Galaxy/Galaxy.h"

#include <utility>

namespace Kvar
{
    CargoShipController::CargoShipController(const CargoShipControllerDef* definition, Entity* owner)
        : m_pDefinition(definition)
        , m_pOwner(owner)
        , m_NextSpawnTime(float(g_TimeSystem.GetGameSeconds()))
    {
    }

    template <class IO>
    void CargoShipController::Transfer(IO& io)
    {
        if constexpr (IO::IS_READING)
        {
            // Ships listed before the load must not remain beside the loaded ones, as they would
            // count towards the limit.
            m_CargoShips.Clear();
            ArchivableEntityPtrList(u"cargoShips", &m_CargoShips).Read(io.GetArchive());
        }
        else
        {
            ArchivableEntityPtrList(u"cargoShips", &std::as_const(m_CargoShips)).Write(io.GetArchive());
        }
        // This is a point in game time, not the time left, so it only makes sense against the game
        // clock it was saved with.
        io.Float(u"cargoShipRespawnTime", m_NextSpawnTime);
    }

    void CargoShipController::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void CargoShipController::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void CargoShipController::Update(Entity& builderEntity)
    {
        // The count includes dead ships that are still listed, so a replacement waits until
        // OnEntityRemoved has taken the old one off. A limit of 0 stops here each time.
        if (m_pDefinition == nullptr || m_pOwner == nullptr ||
            unsigned(m_CargoShips.Size()) >= m_pDefinition->maxCargoShipCount)
        {
            return;
        }
        const float now = float(g_TimeSystem.GetGameSeconds());
        const Galaxy* galaxy = m_pOwner->GetGalaxy();
        const bool instant = galaxy != nullptr && galaxy->GetDebugSwitches().AreBuildTimesInstant();
        // The time must be strictly past: with a spawn time of 130, an update at 130 still waits.
        // The debug switch skips the wait, but not the limit above.
        if (!(m_NextSpawnTime < now) && !instant)
        {
            return;
        }
        // Set before the attempt, so a failed one also waits the full interval instead of being
        // retried at every update. With a respawn time of 30, an attempt at 100 sets 130.
        m_NextSpawnTime = now + m_pDefinition->cargoShipRespawnTime;
        if (!MakesFrigates())
        {
            return;
        }
        // A builder entity without the ship builder interface stands in as the builder itself.
        const IShipBuilder* builder = builderEntity.GetIShipBuilderPtr();
        Entity* builderOwner = builder != nullptr ? builder->GetThisEntity() : &builderEntity;
        Entity* ship = IShipBuilder::CreateShip(m_pDefinition->cargoShipType,
                                                IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOwner), *builderOwner,
                                                m_pOwner, false);
        if (ship == nullptr)
        {
            return;
        }
        m_CargoShips.PushBack(ship);
        if (ICargoShip* cargo = ship->GetICargoShipPtr())
        {
            cargo->SetDropoffModule(m_pOwner);
        }
    }

    bool CargoShipController::MakesFrigates() const
    {
        // An empty name makes nothing, quietly, as the ship builder does.
        const EntityDefName& type = m_pDefinition->cargoShipType;
        // True here only lets the attempt go on to CreateShip; Update handles the null it may
        // return.
        if (!type.IsValid() || g_EntitySystem == nullptr)
        {
            return true;
        }
        const EntityDef* shipDef = g_EntitySystem->GetDef(type);
        // An unknown definition fails without a report, because the type check runs only when one
        // was found.
        return shipDef != nullptr &&
               VerifyText(shipDef->type == EntityType::Frigate, u"cargoShipType names a frigate definition");
    }

    void CargoShipController::OnEntityRemoved(Entity& entity) { m_CargoShips.RemoveIfPresent(&entity); }

    // Counts living ships against the limit, not against the list: with a limit of 4 and three
    // ships listed, one of them dead, the share is 0.5. A limit of 0 gives 0 and avoids the
    // division.
    float CargoShipController::GetLiveCargoShipShare() const
    {
        if (m_pDefinition == nullptr || m_pDefinition->maxCargoShipCount < 1)
        {
            return 0.0f;
        }
        unsigned int live = 0;
        for (const Entity* ship : m_CargoShips)
        {
            if (!IDamage::IsEntityDead(ship))
            {
                ++live;
            }
        }
        return float(live) / float(m_pDefinition->maxCargoShipCount);
    }

    void CargoShipController::KillCargoShips()
    {
        while (!m_CargoShips.IsEmpty())
        {
            Entity* ship = *m_CargoShips.Begin();
            // The ship leaves the list before it is killed, so the loop always moves on and stays
            // valid even if the death leads back to OnEntityRemoved.
            m_CargoShips.PopFront();
            if (ICargoShip* cargo = ship->GetICargoShipPtr())
            {
                // Cuts the link to the owner for dead ships too; only the kill below is limited to
                // living ones.
                cargo->SetDropoffModule(nullptr);
            }
            if (IDamage* damage = ship->GetIDamagePtr(); damage != nullptr && !damage->IsDead())
            {
                damage->SetIsDead();
            }
        }
    }
}
