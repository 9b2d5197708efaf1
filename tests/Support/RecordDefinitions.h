#pragma once
// Definitions for tests from game records filled in code: each record is
// written in the text form of an entity file (as the game writes it) and the
// set is then loaded through "entity.manifest" like a data set. The entities
// are DefinitionPartsEntity for every type registered here.
//
//     RecordDefinitions records;
//     records.Add<FrigateDef>(EntityType::Frigate, u"Frigate_A").frigateDef.roles.Add(...);
//     records.Load();
//     records.GetSystem().GetDefNames(AllDefNameEntitySystemHelper::List::Frigates);

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Support/InstantActionTriggerType.h"
#include "Game/Entity/Support/TargetObject.h"
#include "Support/TempFolder.h"
#include "Support/TestDefinitions.h"

#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test
{
    class RecordDefinitions
    {
    public:
        // Registers DefinitionPartsEntity over the game's records for the
        // types the post-load tables classify.
        RecordDefinitions();
        ~RecordDefinitions();
        RecordDefinitions(const RecordDefinitions&) = delete;
        RecordDefinitions& operator=(const RecordDefinitions&) = delete;

        // In manifest order; the record is written at Load.
        template <class Record>
        Record& Add(EntityType::Enum type, const char16_t* name)
        {
            auto record = std::make_unique<Record>();
            record->type = type;
            record->name = EntityDefName(name);
            MakeSound(*record);
            Record& result = *record;
            m_Records.push_back(std::move(record));
            return result;
        }
        void Load();
        // Another class over a record type in place of DefinitionPartsEntity
        // (before Load), for the test that scripts what the entity answers.
        template <class Class, class Record>
        void Register(EntityType::Enum type)
        {
            m_Definitions.Register<Class, Record>(type);
        }

        // The real PipCloud class over one record of each cloud type:
        // "Pips_Planets", "Pips_Modules", "Pips_Friendly", "Pips_Enemy".
        void AddPipClouds();

        EntitySystem& GetSystem() { return m_Definitions.GetSystem(); }

    private:
        // Fills what a record's read checks insist on, so that only what a
        // test sets up is reported.
        template <class Record>
        static void MakeSound(Record& record)
        {
            if constexpr (requires { record.rigidBodyDef; })
            {
                record.rigidBodyDef.SetMass(1.0f);
            }
            if constexpr (requires { record.researchSubjectDef; })
            {
                record.researchSubjectDef.tier = record.researchSubjectDef.researchWindowLocation.pos.x;
                record.researchSubjectDef.minimumArtifactLevel = 0;
            }
            if constexpr (requires { record.planetModuleDef; })
            {
                record.planetModuleDef.nearPlacementDistOffset = 0.0f;
                record.planetModuleDef.farPlacementDistOffset = 0.0f;
                record.planetModuleDef.spawnCount = 1;
            }
            if constexpr (requires { record.planetDef; })
            {
                record.planetDef.meshInfos.AddEmpty();
            }
            if constexpr (requires { record.questDef; })
            {
                record.questDef.duration = 1.0f;
                record.questDef.happinessChangeForSuccess = 1.0f;
                record.questDef.happinessChangeForFailure = -1.0f;
            }
            if constexpr (requires { record.abilityDef; })
            {
                record.abilityDef.m_buffApplyAction.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
                record.abilityDef.m_buffApplyAction.targetFilter.objects.Add(TargetObject::Planet);
            }
        }

        TestDefinitions m_Definitions;
        std::vector<std::unique_ptr<EntityDef>> m_Records;
        TempFolder m_Scratch;
        FileArchiveSystem m_ScratchArchives;
        DataFileSystem m_ScratchDataFiles;
        EntitySystem m_ScratchSystem{m_ScratchArchives, m_ScratchDataFiles};
    };
}
