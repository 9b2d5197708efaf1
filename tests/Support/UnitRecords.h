#pragma once
// Frigate and planet-module records for the tests that play a galaxy of the
// game's classes: each frigate of its role with 100 hull points, no
// antimatter and engines that turn it round in a few seconds; each module of
// its role and slot type with 300 hull points, ten seconds of building and
// no antimatter (a frigate factory of the ship factory's class, which alone
// builds ships, every other of the standard class). The races list them on
// their first pages, so that their players may build them. The engines and
// the race's quick drive serve the scenes' other ships too.
//
//     const UnitRecordFrigate frigates[] = {{u"FrigateScout", FrigateRoleType::Scout}};
//     AddUnitRecords(records, frigates, {}, UnitRecordCosts{}, mini.races);

#include "Game/Entity/Support/FrigateRoleType.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"
#include "Game/Entity/Support/PlanetUpgradeModuleSlotType.h"
#include "Game/Player/Price.h"

#include <functional>
#include <span>

namespace Kvar
{
    class FrigateDef;
    class IShipPhysicsDefinition;
    class PlayerDef;
    class PlayerHyperspaceData;
}

namespace Kvar::Test
{
    class RecordDefinitions;

    struct UnitRecordFrigate
    {
        const char16_t* name;
        FrigateRoleType::Enum role;
    };

    struct UnitRecordModule
    {
        const char16_t* name;
        PlanetModuleRoleType::Enum role;
        PlanetUpgradeModuleSlotType::Enum slotType;
    };

    // What every frigate and every module costs and takes.
    struct UnitRecordCosts
    {
        Price frigatePrice;
        float frigateBuildTime = 8.0f;
        float frigateSlotCount = 3.0f;
        Price modulePrice;
    };

    // What a scene adds to each frigate record of a role (a hull, an ability).
    using UnitRecordFrigateFinish = std::function<void(FrigateDef&, FrigateRoleType::Enum)>;

    // Engines that turn a ship round in a few seconds, with the top speed and
    // an acceleration and deceleration of a tenth of it per second.
    void GiveUnitEngines(IShipPhysicsDefinition& engines, float maxSpeed);
    // A race's drive that charges in half a second and travels at the speed
    // between stars and to friends alike.
    void GiveQuickDrive(PlayerHyperspaceData& drive, float speed);

    // Registers the ship factory's class, adds the records and lists them
    // on every race's first frigate and module pages.
    void AddUnitRecords(RecordDefinitions& records, std::span<const UnitRecordFrigate> frigates,
                        std::span<const UnitRecordModule> modules, const UnitRecordCosts& costs,
                        std::span<PlayerDef* const> races, const UnitRecordFrigateFinish& finishFrigate = {});
}
