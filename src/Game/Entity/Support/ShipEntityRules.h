#pragma once
// The rules the capital ship and the frigate share, written once over
// either class: regeneration, the kill credit, what a death and a release
// leave, the owner change, the mesh visibility and icon layers, the weapon
// multiplier of a percentage, the scuttle time, the saved keys they write
// the same way and the checksum components they both count.

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushDrawMode.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/PaintItems.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IStats.h"
#include "Game/Entity/Support/ShipEntityParts.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Entity/Support/UnitStatType.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Entity/Support/CheckSumTerms.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Render/MeshVisibilityHelper.h"
#include "Game/Window/HUDColor.h"

#include <cstdint>

namespace Kvar
{
    class LayeredItem;

    // x >= 0 gives 1 + x, x < 0 gives 1 / (1 - x): a decrease never reaches 0.
    inline float MultiplierFromAdjustment(float x) { return x >= 0.0f ? 1.0f + x : 1.0f / (1.0f - x); }

    // Hull, shield and antimatter come back unless the buffs stop it, phase
    // the ship out, or the ship is in a locked hyperspace state.
    inline bool CanShipRegenerate(const Entity& ship)
    {
        const IBuffContainer* buffs = ship.GetIBuffContainerPtr();
        if (buffs != nullptr && (buffs->IsRegenerationDisabled() || buffs->IsPhasedOut()))
        {
            return false;
        }
        return !IHyperspace::IsInLockedHyperspaceState(&ship);
    }

    // The killer's statistics (a fighter's are its squad's) count the kill.
    inline void CreditKill(Entity* killer, UnitStatType::Enum stat)
    {
        if (killer != nullptr)
        {
            IStats::IncrementStat(killer, stat);
        }
    }

    // "BuildTime" times the economy's share of it a scuttle takes.
    inline float ShipScuttleTime(const Entity& ship, float buildTime)
    {
        const Galaxy* galaxy = GalaxyOf(&ship);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        return buildTime * (constants != nullptr ? constants->GetPercOfBuildTimeForScuttleTime() : 0.0f);
    }

    template <class Ship>
    void LeaveFleet(Ship& ship)
    {
        Entity* fleet = ship.GetFleet();
        if (IFleet* group = fleet != nullptr ? fleet->GetIFleetPtr() : nullptr)
        {
            group->RemoveShip(&ship, true);
        }
    }

    // A dying ship leaves its formation and fleet, its drive and steering stop.
    template <class Ship>
    void LeaveGroupsOnDeath(Ship& ship)
    {
        ship.LeaveFormation();
        ship.ResetForReleasedOwner();
        ship.StopSteering();
        LeaveFleet(ship);
    }

    // Before the galaxy lets go of the ship: its weapons, its moving sounds,
    // its formation, its fleet and its squads.
    template <class Ship>
    void ReleaseShip(Ship& ship)
    {
        ship.ReleaseWeapons();
        ship.StopMovingSounds();
        ship.LeaveFormation();
        LeaveFleet(ship);
        ship.DisownSquads();
    }

    // What a ship must have let go of before it is destroyed; a moving sound
    // still held is reported and stopped, so that none outlives its sound.
    template <class Ship>
    void CheckShipReleased(Ship& ship)
    {
        if (!VerifyText(ship.GetCurrentMovingSound() == nullptr, u"m_currSound == NULL"))
        {
            ship.StopMovingSounds();
        }
        // The moving sounds point into the ship's own sounds, which go first.
        ship.StopMovingSounds();
    }

    // The squads follow the new owner; a ship that changes hands leaves the
    // roster of the mission it stood on (a load, which sets the first owner,
    // keeps it).
    template <class Ship>
    void OnShipOwnerChanged(Ship& ship, int oldPlayerIndex, int /*reason*/)
    {
        ship.SetSquadsPlayer();
        if (oldPlayerIndex != -1 && oldPlayerIndex != ship.GetPlayerIndex() && ship.GetMission() != nullptr)
        {
            ship.ClearMission(ship.GetMission(), &ship);
        }
    }

    // The cached distance test with its hysteresis against the gameplay
    // constant's multiplier times the render radius, widened in hyperspace by
    // the ship's speed.
    template <class Ship>
    bool IsShipMeshVisible(const Ship& ship, CameraID::Enum cameraID,
                           float (GameplayConstants::*radiusMultiplier)() const)
    {
        const Galaxy* galaxy = GalaxyOf(&ship);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        const float multiplier = constants != nullptr ? (constants->*radiusMultiplier)() : 0.0f;
        const RenderVisibility& visibility = ship.IRender::GetVisibility(cameraID);
        float threshold = multiplier * ship.GetRenderRadius();
        if (ship.GetHyperspaceState() == HyperspaceState::Hyperspace)
        {
            threshold += ship.GetLinearVelocity().GetLength() * 10.0f * 0.01f * 2.0f;
        }
        return ship.GetShipParts().UpdateMeshVisibility(cameraID, visibility.IsDistanceToCameraValid(),
                                                        visibility.m_DistanceToCamera, threshold);
    }

    // The icon layers of a ship, in the entity's display colour: kind 0 its
    // definition's own brush, kind 1 the overlay settings' solar-system brush,
    // each under its item type; any other kind is reported and adds nothing.
    struct ShipIconLayer
    {
        const BrushRef& brush;
        int itemType;
    };

    template <class Ship>
    void AddShipIconLayers(Ship& ship, LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha,
                           const ShipIconLayer& own, const ShipIconLayer& solarSystem)
    {
        if (!VerifyText(kind == 0 || kind == 1, u"false"))
        {
            return;
        }
        const ShipIconLayer& layer = kind == 0 ? own : solarSystem;
        list.key = layer.itemType;
        // Brush references resolve on first use.
        list.AddBrush(BrushInfo(const_cast<BrushRef&>(layer.brush).GetBrush(),
                                ship.IMainViewIcon::GetVisibility(cameraID).iconRectangle,
                                g_HUDColor.GetEntityDisplayColor(&ship, alpha), BrushDrawMode::Centered));
    }

    // One part's own keys, read or written.
    template <class IO>
    struct ShipStateIO
    {
        template <class Part>
        static void Transfer(IO& io, Part& part)
        {
            if constexpr (IO::IS_READING)
            {
                part.Load(io.GetArchive());
            }
            else
            {
                part.Save(io.GetArchive());
            }
        }
    };

    // The empire window's Load is virtual with the IArchive signature: the
    // ship's own Load overrides both, so the part's is called by name.
    template <class IO>
    void TransferEmpireWindow(IO& io, IEmpireWindow& window)
    {
        if constexpr (IO::IS_READING)
        {
            window.IEmpireWindow::Load(io.GetArchive());
        }
        else
        {
            window.IEmpireWindow::Save(io.GetArchive());
        }
    }

    // "oldMeshNameIndex": the index in use is written. A load binds the
    // entry read at once, as a built ship binds its own: the ship's radius
    // (its mesh's) is simulation state, and a loaded game must not wait for
    // a frame to get it. An index that names no entry is kept for the next
    // save until the ship binds a mesh.
    template <class IO, class Ship>
    void TransferMeshIndex(IO& io, Ship& ship, ShipEntityParts& parts)
    {
        unsigned int index = unsigned(parts.GetSavedMeshIndex(ship.GetMeshIndexInUse()));
        io.UnsignedInt(u"oldMeshNameIndex", index);
        if constexpr (IO::IS_READING)
        {
            parts.SetLoadedMeshIndex(int(index));
            ship.RestoreMesh(int(index));
        }
    }

    // "Name": at most 24 characters.
    template <class IO, class Ship>
    void TransferName(IO& io, Ship& ship)
    {
        constexpr int CAPACITY = 25;
        if constexpr (IO::IS_READING)
        {
            char16_t name[CAPACITY] = {};
            io.GetArchive().ReadString(u"Name", name, CAPACITY);
            ship.SetName(name);
        }
        else
        {
            io.GetArchive().WriteString(u"Name", ship.GetName().Get());
        }
    }

    template <class IO, class Ship>
    void TransferOrbitVelocity(IO& io, Ship& ship)
    {
        Vector3 velocity = ship.GetOrbitVelocity();
        io.Vector3(u"OrbitVelocity", velocity);
        if constexpr (IO::IS_READING)
        {
            ship.SetOrbitVelocity(velocity);
        }
    }

    // "playerIndex" as an unsigned int (-1 for none).
    template <class IO, class Ship>
    void TransferPlayerIndex(IO& io, Ship& ship)
    {
        unsigned int index = unsigned(ship.GetPlayerIndex());
        io.UnsignedInt(u"playerIndex", index);
        if constexpr (IO::IS_READING)
        {
            ship.SetPlayerIndex(int(index), 0);
        }
    }

    // The run of keys both ships save alike after their own first keys: the
    // child link, the damage, the empire window, the fleet and formation
    // membership, the hyperspace drive, the mission roster membership and the
    // move queue.
    template <class IO, class Ship>
    void TransferShipMembership(IO& io, Ship& ship)
    {
        ShipStateIO<IO>::Transfer(io, static_cast<IChild&>(ship));
        ShipStateIO<IO>::Transfer(io, static_cast<IDamage&>(ship));
        TransferEmpireWindow(io, ship);
        ShipStateIO<IO>::Transfer(io, static_cast<IFleetMember&>(ship));
        ShipStateIO<IO>::Transfer(io, static_cast<IFormationMember&>(ship));
        ShipStateIO<IO>::Transfer(io, static_cast<IHyperspace&>(ship));
        ShipStateIO<IO>::Transfer(io, static_cast<IMissionRosterMember&>(ship));
        ShipStateIO<IO>::Transfer(io, static_cast<IMove&>(ship));
    }

    // The second such run: "OrbitVelocity", the orders, the children,
    // "playerIndex", the rigid body, "IsScuttled", "ScuttleTimer" and the ship
    // physics.
    template <class IO, class Ship>
    void TransferShipMotion(IO& io, Ship& ship)
    {
        TransferOrbitVelocity(io, ship);
        ShipStateIO<IO>::Transfer(io, static_cast<IOrder&>(ship));
        ShipStateIO<IO>::Transfer(io, static_cast<IParent&>(ship));
        TransferPlayerIndex(io, ship);
        ShipStateIO<IO>::Transfer(io, static_cast<IRigidBody&>(ship));
        ship.TransferScuttle(io);
        ShipStateIO<IO>::Transfer(io, static_cast<IShipPhysics&>(ship));
    }

    // The checksum components both ship classes count.
    struct ShipCheckSums
    {
        uint32_t basis = 0;
        uint32_t abilities = 0;
        uint32_t antiMatter = 0;
        uint32_t attacker = 0;
        uint32_t bombing = 0;
        uint32_t buffs = 0;
        uint32_t parentLink = 0;
        uint32_t damage = 0;
        uint32_t fleetMember = 0;
        uint32_t formationMember = 0;
        uint32_t hyperspace = 0;
        uint32_t missionRoster = 0;
        uint32_t move = 0;
        uint32_t orbitVelocity = 0;
        uint32_t orders = 0;
        uint32_t children = 0;
        uint32_t playerIndex = 0;
        uint32_t rigidBody = 0;
        uint32_t scuttle = 0;
        uint32_t shipPhysics = 0;
        uint32_t spatial = 0;
        uint32_t stats = 0;
        uint32_t squads = 0;
        uint32_t weaponCount = 0;
        uint32_t explosion = 0;

        template <class Ship>
        static ShipCheckSums Of(const Ship& ship)
        {
            ShipCheckSums sums;
            sums.basis = CalculateTransformCheckSum(ship.GetBasis());
            sums.abilities = ship.IAbilityContainer::GetCheckSum();
            sums.antiMatter = ship.IAntiMatterPool::GetCheckSum();
            sums.attacker = ship.IAttacker::GetCheckSum();
            sums.bombing = ship.IBombPlanet::GetCheckSum();
            sums.buffs = ship.IBuffContainer::GetCheckSum();
            const Entity* parent = ship.GetParent();
            sums.parentLink = parent != nullptr ? uint32_t(parent->GetEntityID()) : 0u;
            sums.damage = ship.IDamage::GetCheckSum();
            sums.fleetMember = ship.IFleetMember::GetCheckSum();
            sums.formationMember = ship.IFormationMember::GetCheckSum();
            sums.hyperspace = uint32_t(ship.GetHyperspaceState()) + CalculateCheckSum(ship.GetChargeUpTimeProgress());
            sums.missionRoster = ship.IMissionRosterMember::GetCheckSum();
            sums.move = ship.IMove::GetCheckSum();
            sums.orbitVelocity = CalculateVector3CheckSum(ship.GetOrbitVelocity());
            sums.orders = ship.IOrder::GetCheckSum();
            sums.children = ship.IParent::GetCheckSum();
            sums.playerIndex = uint32_t(ship.GetPlayerIndex());
            sums.rigidBody = ship.IRigidBody::GetCheckSum();
            sums.scuttle = ship.IsScuttled() ? 1u + CalculateCheckSum(ship.GetRemainingScuttleTime()) : 0u;
            sums.shipPhysics = ship.IShipPhysics::GetCheckSum();
            sums.spatial = CalculateCheckSum(ship.GetRadius());
            sums.stats = ship.IStats::GetCheckSum();
            sums.squads = ship.ISquadOwner::GetCheckSum();
            sums.weaponCount = uint32_t(ship.GetWeaponCount());
            sums.explosion = ship.GetShipParts().GetExplosion().GetCheckSum();
            return sums;
        }
    };

    // The ship's labelled sync line (its checksum terms, Ship::ListCheckSumTerms),
    // then the move queue's and the ship physics' own lines; nothing without
    // a sync log.
    template <class Ship>
    void WriteShipSyncLines(const Ship& ship)
    {
        const Galaxy* galaxy = GalaxyOf(&ship);
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log == nullptr)
        {
            return;
        }
        CheckSumTermLine line;
        ship.ListCheckSumTerms(line);
        line.Text(u"\n");
        log->WriteSyncLog(line.Get());
        ship.IMove::WriteCheckSumText();
        ship.IShipPhysics::WriteCheckSumText();
    }
}
