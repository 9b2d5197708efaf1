// The entity files of the records built so far, through the entity system as
// the tool's "entity" conversion uses it: a hand-written text file per type
// survives text -> binary -> text byte for byte, its binary form survives
// binary -> text -> binary, reading makes the calls writing makes, and a
// record built without reading writes its defaults in its key order.

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityDefFactory.h"
#include "Game/Entity/EntitySystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Kvar
{
    namespace
    {
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";

        // Type names are ASCII; gtest prints narrow text.
        std::string TypeName(int type)
        {
            const std::u16string name = EntityTypeToString(type) != nullptr ? EntityTypeToString(type) : u"?";
            return std::string(name.begin(), name.end());
        }

        struct Fixture
        {
            Kvar::Test::TempFolder folder;
            FileArchiveSystem archives;
            DataFileSystem dataFiles;
            EntitySystem system{archives, dataFiles};

            std::unique_ptr<EntityDef> Load(const std::string& bytes)
            {
                folder.WriteBytes("Def.entity", bytes);
                bool hasReadFailed = true;
                std::unique_ptr<EntityDef> def(
                    system.LoadDefFromFile(folder.Path("Def.entity").c_str(), &hasReadFailed));
                EXPECT_FALSE(hasReadFailed);
                return def;
            }

            std::string Save(EntityDef& def, ArchiveForm form)
            {
                EXPECT_TRUE(system.SaveDefToFile(folder.Path("Saved.entity").c_str(), form, &def));
                return folder.ReadBytes("Saved.entity");
            }
        };

        struct RecordFile
        {
            EntityType::Enum type;
            // A file as a data author writes it.
            std::string fixture;
            // What a record built without reading writes; empty when it is the fixture.
            std::string defaults;
        };

        const std::string QUEST_FIXTURE = "entityType \"Quest\"\r\n"
                                          "titleStringId \"IDS_QUEST_RAZE_TITLE\"\r\n"
                                          "infoCardDescStringId \"IDS_QUEST_RAZE_DESC\"\r\n"
                                          "questType \"KillTacticalStructures\"\r\n"
                                          "duration 600.000000\r\n"
                                          "relationshipDecayRate 0.250000\r\n"
                                          "happinessChangeForSuccess 5.000000\r\n"
                                          "happinessChangeForFailure -2.500000\r\n"
                                          "reward\r\n"
                                          "\tcredits 400.000000\r\n"
                                          "\tmetal 0.000000\r\n"
                                          "\tcrystal 75.500000\r\n"
                                          "priceDemanded\r\n"
                                          "\tcredits 0.000000\r\n"
                                          "\tmetal 0.000000\r\n"
                                          "\tcrystal 0.000000\r\n"
                                          "valueToKill 3.000000\r\n"
                                          "numReceiverConstraints 1\r\n"
                                          "ReceiverConstraint\r\n"
                                          "\ttype \"TargetHappiness\"\r\n"
                                          "\tmin 10.000000\r\n"
                                          "\tmax 90.000000\r\n"
                                          "numTargetConstraints 2\r\n"
                                          "TargetConstraint\r\n"
                                          "\ttype \"TargetTacticalSlots\"\r\n"
                                          "\tmin 2.000000\r\n"
                                          "\tmax 20.000000\r\n"
                                          "TargetConstraint\r\n"
                                          "\ttype \"TargetDist\"\r\n"
                                          "\tmin 0.000000\r\n"
                                          "\tmax 3.000000\r\n"
                                          "weight 1.500000\r\n";

        const std::string QUEST_DEFAULTS = "entityType \"Quest\"\r\n"
                                           "titleStringId \"\"\r\n"
                                           "infoCardDescStringId \"\"\r\n"
                                           "questType \"Invalid\"\r\n"
                                           "duration 0.000000\r\n"
                                           "relationshipDecayRate 0.000000\r\n"
                                           "happinessChangeForSuccess 0.000000\r\n"
                                           "happinessChangeForFailure 0.000000\r\n"
                                           "reward\r\n"
                                           "\tcredits 0.000000\r\n"
                                           "\tmetal 0.000000\r\n"
                                           "\tcrystal 0.000000\r\n"
                                           "priceDemanded\r\n"
                                           "\tcredits 0.000000\r\n"
                                           "\tmetal 0.000000\r\n"
                                           "\tcrystal 0.000000\r\n"
                                           "valueToKill 0.000000\r\n"
                                           "numReceiverConstraints 0\r\n"
                                           "numTargetConstraints 0\r\n"
                                           "weight 0.000000\r\n";

        const RecordFile RECORD_FILES[] = {
            // Records whose file is "entityType" alone.
            {EntityType::Weapon, "entityType \"Weapon\"\r\n", ""},
            {EntityType::Formation, "entityType \"Formation\"\r\n", ""},
            {EntityType::PlanetConnection, "entityType \"PlanetConnection\"\r\n", ""},
            // A mission record is its mission kind; built unread it names its own.
            {EntityType::MissionAttackPlanet,
             "entityType \"MissionAttackPlanet\"\r\nmissionType \"AttackPlanet\"\r\n", ""},
            {EntityType::MissionCaptureResources,
             "entityType \"MissionCaptureResources\"\r\nmissionType \"CaptureResources\"\r\n", ""},
            {EntityType::MissionColonize, "entityType \"MissionColonize\"\r\nmissionType \"Colonize\"\r\n", ""},
            {EntityType::MissionBuildStarBase,
             "entityType \"MissionBuildStarBase\"\r\nmissionType \"BuildStarBase\"\r\n", ""},
            {EntityType::MissionBuildMines, "entityType \"MissionBuildMines\"\r\nmissionType \"BuildMines\"\r\n", ""},
            {EntityType::MissionExplore, "entityType \"MissionExplore\"\r\nmissionType \"Explore\"\r\n", ""},
            {EntityType::MissionRaid, "entityType \"MissionRaid\"\r\nmissionType \"Raid\"\r\n", ""},
            {EntityType::MissionFosterRelationships,
             "entityType \"MissionFosterRelationships\"\r\nmissionType \"FosterRelationships\"\r\n", ""},
            {EntityType::Quest, QUEST_FIXTURE, QUEST_DEFAULTS},
            // A fleet keeps close together unless its file says otherwise.
            {EntityType::Fleet, "entityType \"Fleet\"\r\ndefaultCohesionRange \"Far\"\r\n",
             "entityType \"Fleet\"\r\ndefaultCohesionRange \"Near\"\r\n"},
            // A brush reference is its name alone; unread it names nothing.
            {EntityType::EmpireWindowNode,
             "entityType \"EmpireWindowNode\"\r\nhyperspaceNodeIcon \"EmpireNode_Hyperspace\"\r\n",
             "entityType \"EmpireWindowNode\"\r\nhyperspaceNodeIcon \"\"\r\n"},
        };
    }

    TEST(DefinitionRecordFile, EachFixtureSurvivesBothFormsByteForByte)
    {
        for (const RecordFile& r : RECORD_FILES)
        {
            SCOPED_TRACE(TypeName(r.type));
            Kvar::Test::ReportCapture capture;
            Fixture f;
            const std::unique_ptr<EntityDef> fromText = f.Load(TEXT_HEADER + r.fixture);
            ASSERT_NE(nullptr, fromText);
            EXPECT_EQ(r.type, fromText->type);

            // text -> binary -> text
            const std::string binary = f.Save(*fromText, ArchiveForm::Binary);
            const std::unique_ptr<EntityDef> fromBinary = f.Load(binary);
            ASSERT_NE(nullptr, fromBinary);
            EXPECT_EQ(TEXT_HEADER + r.fixture, f.Save(*fromBinary, ArchiveForm::Text));

            // binary -> text -> binary
            const std::unique_ptr<EntityDef> again = f.Load(TEXT_HEADER + r.fixture);
            ASSERT_NE(nullptr, again);
            EXPECT_EQ(binary, f.Save(*again, ArchiveForm::Binary));

            // Reading makes the calls writing made, label by label.
            const std::unique_ptr<EntityDef> fresh(EntityDefFactory::Create(r.type));
            Kvar::Test::ExpectSameTrace(*fromText, *fresh);
            capture.ExpectNone();
        }
    }

    TEST(DefinitionRecordFile, ARecordBuiltWithoutReadingWritesItsDefaultsInKeyOrder)
    {
        for (const RecordFile& r : RECORD_FILES)
        {
            SCOPED_TRACE(TypeName(r.type));
            Kvar::Test::ReportCapture capture;
            Fixture f;
            const std::unique_ptr<EntityDef> def(f.system.CreateEntityDef(r.type, u"Unread"));
            ASSERT_NE(nullptr, def);
            EXPECT_EQ(TEXT_HEADER + (r.defaults.empty() ? r.fixture : r.defaults), f.Save(*def, ArchiveForm::Text));
            capture.ExpectNone();
        }
    }
}
