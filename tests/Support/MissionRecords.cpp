/*
 * Fills a game's records with what missions need, tying each entity type to its entity class, its
 * record class and one record under a fixed name. AddMissionRecords passes fleets, formations and
 * then the missions through AddMissionRecordClass, which does the registering and adding. Only the
 * attack-planet entry depends on the caller's choice; its type, record class and name stay the
 * same, so a lookup by either finds an entry whichever class stands behind it.
 */
#include "Support/MissionRecords.h"

#include "Game/Entity/Types/Fleet.h"
#include "Game/Entity/Types/FleetDef.h"
#include "Game/Entity/Types/Formation.h"
#include "Game/Entity/Types/FormationDef.h"
#include "Game/Entity/Types/MissionDef.h"
#include "Game/Entity/Types/Mission_AttackPlanet.h"
#include "Game/Entity/Types/Mission_BuildMines.h"
#include "Game/Entity/Types/Mission_BuildStarBase.h"
#include "Game/Entity/Types/Mission_CaptureResources.h"
#include "Game/Entity/Types/Mission_Colonize.h"
#include "Game/Entity/Types/Mission_Explore.h"
#include "Game/Entity/Types/Mission_FosterRelationships.h"
#include "Game/Entity/Types/Mission_Raid.h"
#include "Support/RecordDefinitions.h"
#include "Support/TestAttackPlanetMission.h"

namespace Kvar::Test
{
    namespace
    {
        // Class is the entity and Record its definition. Taking both once, with a single type,
        // keeps the registration and the added record in agreement.
        template <class Class, class Record>
        void AddMissionRecordClass(RecordDefinitions& records, EntityType::Enum type, const char16_t* name)
        {
            records.Register<Class, Record>(type);
            records.Add<Record>(type, name);
        }
    }

    void AddMissionRecords(RecordDefinitions& records, MissionAttackClass attackClass)
    {
        AddMissionRecordClass<Fleet, FleetDef>(records, EntityType::Fleet, u"Fleet");
        AddMissionRecordClass<Formation, FormationDef>(records, EntityType::Formation, u"Formation");
        if (attackClass == MissionAttackClass::StandIn)
        {
            AddMissionRecordClass<TestAttackPlanetMission, Mission_AttackPlanetDef>(
                records, EntityType::MissionAttackPlanet, u"MissionAttackPlanet");
        }
        else
        {
            AddMissionRecordClass<Mission_AttackPlanet, Mission_AttackPlanetDef>(
                records, EntityType::MissionAttackPlanet, u"MissionAttackPlanet");
        }
        AddMissionRecordClass<Mission_CaptureResources, Mission_CaptureResourcesDef>(
            records, EntityType::MissionCaptureResources, u"MissionCaptureResources");
        AddMissionRecordClass<Mission_Colonize, Mission_ColonizeDef>(records, EntityType::MissionColonize,
                                                                     u"MissionColonize");
        AddMissionRecordClass<Mission_BuildStarBase, Mission_BuildStarBaseDef>(
            records, EntityType::MissionBuildStarBase, u"MissionBuildStarBase");
        AddMissionRecordClass<Mission_BuildMines, Mission_BuildMinesDef>(records, EntityType::MissionBuildMines,
                                                                         u"MissionBuildMines");
        AddMissionRecordClass<Mission_Explore, Mission_ExploreDef>(records, EntityType::MissionExplore,
                                                                   u"MissionExplore");
        AddMissionRecordClass<Mission_Raid, Mission_RaidDef>(records, EntityType::MissionRaid, u"MissionRaid");
        AddMissionRecordClass<Mission_FosterRelationships, Mission_FosterRelationshipsDef>(
            records, EntityType::MissionFosterRelationships, u"MissionFosterRelationships");
    }
}
