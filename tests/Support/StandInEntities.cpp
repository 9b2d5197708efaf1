#include "Support/StandInEntities.h"

#include "Game/Entity/Types/EntityTypeCatalogue.h"

#include <utility>
#include <vector>

namespace Kvar::Test
{
    StandInEntity::~StandInEntity() = default;

    namespace
    {
        // A type the catalogue has no row for counts as having no class. The installing and
        // restoring loops both ask this, so they touch the same types.
        bool HasClass(int type)
        {
            const EntityTypeCatalogue::Row* row = EntityTypeCatalogue::Find(type);
            return row != nullptr && row->allocation != EntityTypeCatalogue::Allocation::NotCreated;
        }

        // Five sizes in turn, so that neighbouring types (the mission kinds,
        // the planet module kinds) differ.
        template <int TYPE>
        constexpr EntityClassFactory::Row ROW =
            EntityClassFactory::MakeRow<SizedStandInEntity<8 + 8 * (TYPE % 5)>, EntityDef>();

        // Expands to ROW<0>, ROW<1> and so on, which keeps each row at the index of its type's
        // value. The payload is 8 bytes for type 0, 40 for type 4 and 8 again for type 5.
        template <int... TYPES>
        constexpr std::array<EntityClassFactory::Row, sizeof...(TYPES)> MakeRows(std::integer_sequence<int, TYPES...>)
        {
            return {{ROW<TYPES>...}};
        }

        constexpr std::array<EntityClassFactory::Row, EntityType::EnumSize> ROWS =
            MakeRows(std::make_integer_sequence<int, EntityType::EnumSize>{});

        std::string Narrow16(const std::u16string& text)
        {
            // Cuts each UTF-16 unit down to one char, so the text must be ASCII, as type names are
            // expected to be.
            return std::string(text.begin(), text.end());
        }

        std::string ManifestFile(const std::vector<std::string>& names)
        {
            // The count stands before the names, so the list must be complete when this is called.
            // Two names give "entityNameCount 2" and then two entityName lines.
            std::string text = "\xEF\xBB\xBFTXT\r\nentityNameCount " + std::to_string(names.size()) + "\r\n";
            for (const std::string& name : names)
            {
                text += "entityName \"" + name + "\"\r\n";
            }
            return text;
        }
    }

    size_t StandInSize(int type)
    {
        // ROWS also holds a row for types without a class, so the class is checked first rather
        // than the size read straight from the table.
        return HasClass(type) ? ROWS[size_t(type)].size : 0;
    }

    std::u16string StandInDefName(EntityType::Enum type)
    {
        return std::u16string(EntityTypeToString(type)) + u"_A";
    }

    ScopedStandInClasses::ScopedStandInClasses()
    {
        for (int type = 0; type < EntityType::EnumSize; ++type)
        {
            if (HasClass(type))
            {
                // The factory is handed a pointer into ROWS, which has static storage and so
                // outlives this object. The row it replaces is kept under the type's own index for
                // the destructor.
                m_Previous[size_t(type)] = EntityClassFactory::Replace(EntityType::Enum(type), &ROWS[size_t(type)]);
            }
        }
    }

    ScopedStandInClasses::~ScopedStandInClasses()
    {
        for (int type = 0; type < EntityType::EnumSize; ++type)
        {
            if (HasClass(type))
            {
                EntityClassFactory::Replace(EntityType::Enum(type), m_Previous[size_t(type)]);
            }
        }
    }

    ScopedStandInEntities::ScopedStandInEntities()
    {
        m_DataFiles.AddSearchPath(m_Folder.Path().c_str());
        std::vector<std::string> names;
        for (const EntityTypeCatalogue::Row& row : EntityTypeCatalogue::GetTable())
        {
            if (row.kind == EntityTypeCatalogue::RecordKind::None)
            {
                continue;
            }
            // The creator is replaced before LoadAll, so that the load makes a StandInDef, which
            // reads no fields of its own. The real records could expect more than the single
            // entityType line written below.
            m_PreviousDefs[size_t(row.type)] =
                EntityDefFactory::Replace(row.type, []() -> EntityDef* { return new StandInDef(); });
            const std::string fileName = Narrow16(StandInDefName(row.type)) + ".entity";
            m_Folder.WriteBytes("GameInfo/" + fileName,
                                "\xEF\xBB\xBFTXT\r\nentityType \"" + Narrow16(EntityTypeToString(row.type)) + "\"\r\n");
            // The manifest gets the bare file name, such as "Ability_A.entity", although the file
            // itself lies under GameInfo.
            names.push_back(fileName);
        }
        m_Folder.WriteBytes("entity.manifest", ManifestFile(names));
        m_System.LoadAll();
        m_pPreviousSystem = std::exchange(g_EntitySystem, &m_System);
    }

    ScopedStandInEntities::~ScopedStandInEntities()
    {
        // The global pointer goes back before the unload, so it does not point at a system that is
        // being emptied. m_Classes is the first member and is therefore destroyed last, after
        // m_System.
        g_EntitySystem = m_pPreviousSystem;
        m_System.UnloadAll();
        for (const EntityTypeCatalogue::Row& row : EntityTypeCatalogue::GetTable())
        {
            if (row.kind != EntityTypeCatalogue::RecordKind::None)
            {
                EntityDefFactory::Replace(row.type, m_PreviousDefs[size_t(row.type)]);
            }
        }
    }
}
