/*
 * Fills definition records with fixed, simple figures, so that a test scene has units to build
 * without loading game data. AddUnitRecords first creates the frigates and modules in the given
 * RecordDefinitions, then enters their names in each race's build lists. The two Give functions
 * set just the fields they name and leave the rest of the record alone, so they can also be used
 * on records made elsewhere.
 */
#include "Support/UnitRecords.h"

#include "Game/Entity/Interfaces/IShipPhysicsDefinition.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_ShipFactory.h"
#include "Game/Entity/Types/PlanetModuleOrbit_ShipFactoryDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Player/PlayerDataDef.h"
#include "Support/RecordDefinitions.h"

namespace Kvar::Test
{
    // Linear rates scale with the speed while angular ones are fixed: a maxSpeed of 400 gives
    // rates of 40, which is ten seconds from rest to top speed.
    void GiveUnitEngines(IShipPhysicsDefinition& engines, float maxSpeed)
    {
        engines.maxSpeedLinear = maxSpeed;
        engines.maxAccelerationLinear = 0.1f * maxSpeed;
        engines.maxDecelerationLinear = 0.1f * maxSpeed;
        engines.maxAccelerationAngular = 2.0f;
        engines.maxDecelerationAngular = 2.0f;
    }

    void GiveQuickDrive(PlayerHyperspaceData& drive, float speed)
    {
        drive.baseHyperspaceChargeUpTime = 0.5f;
        drive.baseHyperspaceSpeed = speed;
        drive.hyperspaceSpeedBetweenStarsMultiplier = 1.0f;
        drive.hyperspaceSpeedToFriendlyOrbitBodiesMultiplier = 1.0f;
    }

    // The race pointers are used without a null check, so each must point to a live definition.
    // With no races the records are still added, but no list names them.
    void AddUnitRecords(RecordDefinitions& records, std::span<const UnitRecordFrigate> frigates,
                        std::span<const UnitRecordModule> modules, const UnitRecordCosts& costs,
                        std::span<PlayerDef* const> races, const UnitRecordFrigateFinish& finishFrigate)
    {
        for (const UnitRecordFrigate& record : frigates)
        {
            FrigateDef& frigate = records.Add<FrigateDef>(EntityType::Frigate, record.name);
            frigate.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
            frigate.frigateDef.roles.Add(record.role);
            frigate.frigateDef.basePrice = costs.frigatePrice;
            frigate.frigateDef.BuildTime = costs.frigateBuildTime;
            frigate.frigateDef.slotCount = costs.frigateSlotCount;
            GiveUnitEngines(frigate.shipPhysicsDef, 400.0f);
            frigate.maxAntiMatter = 0.0f;
            frigate.antiMatterRestoreRate = 0.0f;
            // An empty function is skipped, as calling it would throw. It runs after the defaults
            // are set, so a scene can replace any of them.
            if (finishFrigate)
            {
                finishFrigate(frigate, record.role);
            }
        }
        // Done even when there are no modules to add.
        records.Register<PlanetModuleOrbit_ShipFactory, PlanetModuleOrbit_ShipFactoryDef>(
            EntityType::PlanetModuleShipFactory);
        for (const UnitRecordModule& record : modules)
        {
            // The cast gives both branches a common base type, so the result refers to the added
            // record itself and the assignments below reach it.
            PlanetModuleOrbitDef& module =
                record.role == PlanetModuleRoleType::FRIGATEFACTORY
                    ? static_cast<PlanetModuleOrbitDef&>(records.Add<PlanetModuleOrbit_ShipFactoryDef>(
                          EntityType::PlanetModuleShipFactory, record.name))
                    : records.Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, record.name);
            module.planetModuleDef.planetUpgradeSlotType = record.slotType;
            module.planetModuleDef.planetModuleRoleType = record.role;
            module.planetModuleDef.maxHullPoints = 300.0f;
            module.planetModuleDef.basePrice = costs.modulePrice;
            module.buildOverTimeDef.baseBuildTime = 10.0f;
            module.maxAntiMatter = 0.0f;
        }
        // Races refer to the units by name, and both module classes share one page.
        for (PlayerDef* race : races)
        {
            PlayerDefEntities& entities = race->playerDef.entities;
            for (const UnitRecordFrigate& record : frigates)
            {
                entities.frigateInfo.pages[0].Add(EntityDefName(record.name));
            }
            for (const UnitRecordModule& record : modules)
            {
                entities.planetModuleInfo.pages[0].Add(EntityDefName(record.name));
            }
        }
    }
}
