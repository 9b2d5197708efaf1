/*
 * Checks that the entity type catalogue, the record factory and the entity system agree on which
 * types have a definition record. The first test goes from the catalogue to the factory, the
 * second from the factory back, so a registered record whose row says None fails in both. The
 * third follows each mission kind through its type, its catalogue row and a newly built record.
 */
#include "Game/Entity/Types/EntityTypeCatalogue.h"

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityDefFactory.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Types/MissionDef.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Kvar::EntityTypeCatalogueTests
{
    using EntityTypeCatalogue::RecordKind;

    namespace
    {
        // Type names are ASCII; gtest prints narrow text.
        std::string TypeName(int type)
        {
            const std::u16string name = EntityTypeToString(type) != nullptr ? EntityTypeToString(type) : u"?";
            return std::string(name.begin(), name.end());
        }
    }

    TEST(EntityTypeCatalogue, TypesWithoutARecordYieldNoneThroughTheEntitySystem)
    {
        FileArchiveSystem archives;
        DataFileSystem dataFiles;
        EntitySystem system(archives, dataFiles);
        int withoutRecord = 0;
        for (const EntityTypeCatalogue::Row& row : EntityTypeCatalogue::GetTable())
        {
            SCOPED_TRACE(TypeName(row.type));
            if (row.kind != RecordKind::None)
            {
                EXPECT_NE(nullptr, row.record);
                EXPECT_NE(nullptr, row.entityClass);
                continue;
            }
            ++withoutRecord;
            EXPECT_EQ(nullptr, EntityDefFactory::GetCreateFunction(row.type));
            // Made anew for each type, so every refused request has to bring its own report.
            Kvar::Test::ReportCapture capture;
            EXPECT_EQ(nullptr, system.CreateEntityDef(row.type, u"Nothing"));
            capture.Expect({u"false"});
        }
        // The count keeps the test from passing when no row reaches the checks above.
        EXPECT_EQ(2, withoutRecord) << "the space mine and user ability module kinds";
    }

    TEST(EntityTypeCatalogue, EveryRegisteredRecordHasARowThatSaysSo)
    {
        for (int type = 0; type < EntityType::EnumSize; ++type)
        {
            if (EntityDefFactory::GetCreateFunction(type) != nullptr)
            {
                EXPECT_NE(RecordKind::None, EntityTypeCatalogue::Find(type)->kind) << TypeName(type);
            }
        }
        // Valid types run from 0 to EnumSize - 1; the nearest number on either side must find
        // nothing.
        EXPECT_EQ(nullptr, EntityTypeCatalogue::Find(-1));
        EXPECT_EQ(nullptr, EntityTypeCatalogue::Find(EntityType::EnumSize));
    }

    TEST(EntityTypeCatalogue, EachMissionKindHasItsOwnTypeRecordAndDefinitionName)
    {
        Kvar::Test::ReportCapture capture;
        for (int mission = 0; mission < MissionType::EnumSize; ++mission)
        {
            const std::u16string kind = MissionTypeToString(mission);
            SCOPED_TRACE(std::string(kind.begin(), kind.end()));
            const EntityType::Enum type = MissionDef::ENTITY_TYPES[size_t(mission)];
            // The fixed definition name is the type's name.
            EXPECT_EQ(u"Mission" + kind, EntityTypeToString(type));
            const EntityTypeCatalogue::Row& row = *EntityTypeCatalogue::Find(type);
            // A kind called AttackPlanet gives the type name MissionAttackPlanet, but the record
            // name Mission_AttackPlanetDef, with an underscore.
            EXPECT_EQ(u"Mission_" + kind + u"Def", row.record);
            EXPECT_EQ(RecordKind::Forwarding, row.kind);

            const std::unique_ptr<EntityDef> def(EntityDefFactory::Create(type));
            // Casting a null def gives null too, so the assertion below covers both a failed build
            // and a record of another class.
            const MissionDef* record = dynamic_cast<const MissionDef*>(def.get());
            ASSERT_NE(nullptr, record);
            EXPECT_EQ(mission, record->missionDef.missionType);
        }
        capture.ExpectNone();
    }
}
