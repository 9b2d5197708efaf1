/*
 * Turns definition records built in memory into loaded definitions by way of the game's own text
 * format. Load saves each record to a scratch file, reads it back, takes off the file header and
 * hands the text to m_Definitions, which loads them all at the end. Records therefore have to be
 * added and filled in before Load. A definition type is bound to DefinitionPartsEntity at first,
 * and a caller that needs the real entity class registers that class for the type.
 */
#include "Support/RecordDefinitions.h"

#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/EmpireWindowNodeDef.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/PipCloud.h"
#include "Game/Entity/Types/PipCloudDef.h"
#include "Game/Entity/Types/PlanetBonusDef.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_HangarDefenseDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Entity/Types/QuestDef.h"
#include "Game/Entity/Types/ResearchSubjectDef.h"
#include "Game/Entity/Types/SquadDef.h"
#include "Game/Entity/Types/StarBaseDef.h"
#include "Game/Entity/Types/StarBaseUpgradeDef.h"
#include "Game/Entity/Types/StarDef.h"
#include "Support/DefinitionPartsEntity.h"

namespace Kvar::Test
{
    namespace
    {
        // Cuts each UTF-16 unit down to one char with no conversion, so names must be plain ASCII.
        // The text must not be null; an empty one gives an empty string.
        std::string Narrow(const char16_t* text)
        {
            std::string result;
            for (; *text != 0; ++text)
            {
                result += char(*text);
            }
            return result;
        }
    }

    RecordDefinitions::RecordDefinitions()
    {
        m_Definitions.Register<DefinitionPartsEntity, AbilityDef>(EntityType::Ability);
        m_Definitions.Register<DefinitionPartsEntity, BuffDef>(EntityType::Buff);
        m_Definitions.Register<DefinitionPartsEntity, CapitalShipDef>(EntityType::CapitalShip);
        m_Definitions.Register<DefinitionPartsEntity, EmpireWindowNodeDef>(EntityType::EmpireWindowNode);
        m_Definitions.Register<DefinitionPartsEntity, FrigateDef>(EntityType::Frigate);
        m_Definitions.Register<DefinitionPartsEntity, PipCloudDef>(EntityType::PipCloud);
        m_Definitions.Register<DefinitionPartsEntity, PlanetBonusDef>(EntityType::PlanetBonus);
        m_Definitions.Register<DefinitionPartsEntity, PlanetDef>(EntityType::Planet);
        m_Definitions.Register<DefinitionPartsEntity, PlanetModuleOrbit_HangarDefenseDef>(
            EntityType::PlanetModuleHangarDefense);
        m_Definitions.Register<DefinitionPartsEntity, PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard);
        m_Definitions.Register<DefinitionPartsEntity, PlayerDef>(EntityType::Player);
        m_Definitions.Register<DefinitionPartsEntity, QuestDef>(EntityType::Quest);
        m_Definitions.Register<DefinitionPartsEntity, ResearchSubjectDef>(EntityType::ResearchSubject);
        m_Definitions.Register<DefinitionPartsEntity, SquadDef>(EntityType::Squad);
        m_Definitions.Register<DefinitionPartsEntity, StarBaseDef>(EntityType::StarBase);
        m_Definitions.Register<DefinitionPartsEntity, StarBaseUpgradeDef>(EntityType::StarBaseUpgrade);
        m_Definitions.Register<DefinitionPartsEntity, StarDef>(EntityType::Star);
    }

    RecordDefinitions::~RecordDefinitions() = default;

    void RecordDefinitions::AddPipClouds()
    {
        // Names the real class for a type the constructor bound to DefinitionPartsEntity.
        Register<PipCloud, PipCloudDef>(EntityType::PipCloud);
        const std::pair<const char16_t*, PipCloudType::Enum> clouds[] = {
            {u"Pips_Planets", PipCloudType::Planets},
            {u"Pips_Modules", PipCloudType::Modules},
            {u"Pips_Friendly", PipCloudType::FriendlyShips},
            {u"Pips_Enemy", PipCloudType::EnemyShips},
        };
        for (const auto& [name, type] : clouds)
        {
            Add<PipCloudDef>(EntityType::PipCloud, name).pipCloudDef.pipCloudType = type;
        }
    }

    void RecordDefinitions::Load()
    {
        // The UTF-8 byte order mark and a TXT line, 8 bytes in all. The last hex escape ends where
        // it should because T is not a hex digit; a letter from A to F there would be read as part
        // of it.
        const std::string header = "\xEF\xBB\xBFTXT\r\n";
        for (const std::unique_ptr<EntityDef>& record : m_Records)
        {
            // Serves both as the scratch file's name and as the definition's name, so it has to be
            // valid as a file name.
            const std::string name = Narrow(record->name.GetText());
            m_ScratchSystem.SaveDefToFile(m_Scratch.Path(name + ".entity").c_str(), ArchiveForm::Text, record.get());
            const std::string file = m_Scratch.ReadBytes(name + ".entity");
            // Compares just the first 8 bytes: on a match the text starts at offset 8, otherwise
            // at 0. A file shorter than the header simply does not match and is passed on whole.
            m_Definitions.Add(name, file.substr(file.compare(0, header.size(), header) == 0 ? header.size() : 0));
        }
        // Runs after the loop, so all records are present when loading begins, whatever order they
        // were added in.
        m_Definitions.Load();
    }
}
