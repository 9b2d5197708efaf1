/*
 * Loads and saves planet items as a nested structure: a template holds groups, and each group
 * holds one spawn condition and a list of item names. Every level has its own Transfer, run by
 * Read with a reader and by Write with a writer, so a key is added in one place for both
 * directions.
 */
#include "Game/Galaxy/GalaxyScenarioPlanetItems.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void GalaxyScenarioItemSpawnCondition::Transfer(IO& io)
    {
        io.Enum(u"type", type);
        io.String(u"param", param);
    }

    void GalaxyScenarioItemSpawnCondition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyScenarioItemSpawnCondition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void GalaxyScenarioPlanetItemsGroup::Transfer(IO& io)
    {
        io.Object(u"condition", condition);
        io.String(u"owner", owner);
        io.Float(u"colonizeChance", colonizeChance);
        io.Counted(u"items", u"item", items);
    }

    void GalaxyScenarioPlanetItemsGroup::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyScenarioPlanetItemsGroup::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void GalaxyScenarioPlanetItemsTemplate::Transfer(IO& io)
    {
        io.String(u"templateName", templateName);
        // Sub-templates are stored by name, not as nested objects, so a template's own data does
        // not include their groups.
        io.Counted(u"subTemplates", u"template", subTemplates);
        io.Counted(u"groups", u"group", groups);
    }

    void GalaxyScenarioPlanetItemsTemplate::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyScenarioPlanetItemsTemplate::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
