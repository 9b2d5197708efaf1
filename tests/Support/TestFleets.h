#pragma once
// Stand in for the game's Fleet and Formation classes where a test drives
// the fleet and formation interfaces alone.
//
// The fleet and formation entities of the tests, and the definitions the
// galaxy makes them from ("Fleet" and "Formation"), so that fleets and
// formations made by the game code (IFleet::CreateFleetAt,
// IFormation::CreateForShips) come out of TestWorld::CreateEntity.
//
//     TestDefinitions definitions;
//     UseFleetsAndFormations(definitions);   // before Load
//     definitions.Load();
//
// Both are saved with the world and sum their interface's checksum.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFormation.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Types/FleetDef.h"
#include "Game/Entity/Types/FormationDef.h"
#include "Support/TestSavedState.h"

namespace Kvar::Test
{
    class TestDefinitions;

    class TestFleet final : public Entity, public IPlayerOwned, public IFleet, public TestSavedState
    {
    public:
        explicit TestFleet(FleetDef& def);

        IFleet* GetIFleetPtr() override { return this; }
        const IFleet* GetIFleetPtr() const override { return this; }
        IPlayerOwned* GetIPlayerOwnedPtr() override { return this; }
        const IPlayerOwned* GetIPlayerOwnedPtr() const override { return this; }
        KVAR_TEST_SAVED_STATE_ACCESSORS

        void Save(Archive& archive) override;
        void Load(Archive& archive) override;
        uint32_t GetCheckSum() const override;
    };

    class TestFormation final : public Entity, public IFormation, public TestSavedState
    {
    public:
        explicit TestFormation(FormationDef& def);

        IFormation* GetIFormationPtr() override { return this; }
        const IFormation* GetIFormationPtr() const override { return this; }
        KVAR_TEST_SAVED_STATE_ACCESSORS

        void Save(Archive& archive) override;
        void Load(Archive& archive) override;
        uint32_t GetCheckSum() const override;
    };

    // Registers both classes and adds the two definition files (a fleet
    // keeps "Near" cohesion).
    void UseFleetsAndFormations(TestDefinitions& definitions);
}
