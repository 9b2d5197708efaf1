#pragma once
// Stands in for every entity class at once (Ability to Weapon), for the
// pools, updaters and saved pointers, which ask nothing of a class but its size.
//
// Stand-in entity classes for every entity type that has a class (first
// made before the game's own classes), and a loaded entity system with one definition of
// each type (a stand-in record, whose file is its type alone), so that pools,
// updaters and saved pointers are proven first.
//
//     Kvar::Test::ScopedStandInEntities standIns;       // classes and definitions
//     Entity* ability = pool.CreateEntity(EntityDefName(u"Ability_A"));
//
// Each type's stand-in class has a size of its own (StandInSize), so a pool
// shared by several types shows that its slots fit the largest. A stand-in
// carries the state the tests save: one entity pointer.

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityDefFactory.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Support/EntityType.h"
#include "Support/TempFolder.h"

#include <array>
#include <cstddef>
#include <string>

namespace Kvar::Test
{
    class StandInEntity : public Entity
    {
    public:
        explicit StandInEntity(EntityDef& def)
            : Entity(&def)
        {
        }
        ~StandInEntity() override;

        Entity* target = nullptr;
    };

    template <size_t PAYLOAD>
    class SizedStandInEntity final : public StandInEntity
    {
    public:
        explicit SizedStandInEntity(EntityDef& def)
            : StandInEntity(def)
        {
        }

    private:
        unsigned char m_Payload[PAYLOAD] = {};
    };

    // The size of the type's stand-in class; 0 for a type without a class.
    size_t StandInSize(int type);
    // "<EntityType>_A", the name of the one definition of each type.
    std::u16string StandInDefName(EntityType::Enum type);

    // Installs a stand-in class for every type the catalogue gives a class,
    // and puts the table back when it goes.
    class ScopedStandInClasses
    {
    public:
        ScopedStandInClasses();
        ~ScopedStandInClasses();
        ScopedStandInClasses(const ScopedStandInClasses&) = delete;
        ScopedStandInClasses& operator=(const ScopedStandInClasses&) = delete;

    private:
        std::array<const EntityClassFactory::Row*, EntityType::EnumSize> m_Previous{};
    };

    // A definition record that stores nothing: any type's file is then
    // "entityType" alone.
    class StandInDef final : public EntityDef
    {
    public:
        void Read(Archive&) override {}
        void Write(Archive&) override {}
    };

    // The stand-in classes and records, and an entity system loaded with one
    // definition of every type that has a record ("<EntityType>_A"), made
    // g_EntitySystem for the object's life.
    class ScopedStandInEntities
    {
    public:
        ScopedStandInEntities();
        ~ScopedStandInEntities();
        ScopedStandInEntities(const ScopedStandInEntities&) = delete;
        ScopedStandInEntities& operator=(const ScopedStandInEntities&) = delete;

        EntitySystem& GetSystem() { return m_System; }

    private:
        ScopedStandInClasses m_Classes;
        std::array<EntityDefFactory::CreateFunction, EntityType::EnumSize> m_PreviousDefs{};
        TempFolder m_Folder;
        FileArchiveSystem m_Archives;
        DataFileSystem m_DataFiles;
        EntitySystem m_System{m_Archives, m_DataFiles};
        EntitySystem* m_pPreviousSystem = nullptr;
    };
}
