/*
 * Saves, loads and checksums test entities by passing the work to their game interfaces. The fleet
 * adds its owner's player index ahead of the interface's own data; the formation adds nothing.
 */
#include "Support/TestFleets.h"

#include "Engine/Archive/Archive.h"
#include "Support/TestDefinitions.h"

namespace Kvar::Test
{
    TestFleet::TestFleet(FleetDef& def)
        : Entity(&def)
        , IPlayerOwned(this)
        , IFleet(this, &def.fleetDef)
    {
    }

    void TestFleet::Save(Archive& archive)
    {
        // An index of -1 is stored as 4294967295, and the casts in Load turn it back into -1.
        unsigned int player = unsigned(GetPlayerIndex());
        archive.WriteUnsignedInt(u"playerIndex", player);
        IFleet::Save(archive);
    }

    void TestFleet::Load(Archive& archive)
    {
        // If the read leaves this value untouched, the fleet gets player index -1 rather than
        // player 0.
        unsigned int player = unsigned(-1);
        archive.ReadUnsignedInt(u"playerIndex", player);
        SetPlayerIndex(int(player), 0);
        IFleet::Load(archive);
    }

    // The sum wraps in 32 bits: index -1 with an interface sum of 10 gives 9.
    uint32_t TestFleet::GetCheckSum() const { return uint32_t(GetPlayerIndex()) + IFleet::GetCheckSum(); }

    TestFormation::TestFormation(FormationDef& def)
        : Entity(&def)
        , IFormation(this)
    {
    }

    void TestFormation::Save(Archive& archive) { IFormation::Save(archive); }

    void TestFormation::Load(Archive& archive) { IFormation::Load(archive); }

    uint32_t TestFormation::GetCheckSum() const { return IFormation::GetCheckSum(); }

    void UseFleetsAndFormations(TestDefinitions& definitions)
    {
        definitions.Register<TestFleet, FleetDef>(EntityType::Fleet);
        definitions.Register<TestFormation, FormationDef>(EntityType::Formation);
        // The entityType text has to name the type registered above for the same class.
        definitions.Add("Fleet", "entityType \"Fleet\"\r\ndefaultCohesionRange \"Near\"\r\n");
        definitions.Add("Formation", "entityType \"Formation\"\r\n");
    }
}
