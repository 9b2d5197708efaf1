#pragma once
// The base of every definition record: the schema of one entity type's files
// and the read-only data every entity of a definition is built from.
//
// The head (name, type, instance count) is not in the file: the entity system
// sets the name from the file's base name and the type from the file's
// "entityType" key, and the galaxy counts the instances. A record's Read and
// Write touch only what follows "entityType": its definition parts first,
// then its own keys, always in one fixed order, all at the level of
// "entityType" (a part's keys are not a sub-object; only keys that the
// record names as objects open one). See docs in EntityDefFactory.h for how
// a record is written and registered.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Support/EntityType.h"

namespace Kvar
{
    class EntityDef : public Archivable
    {
    public:
        EntityDef() = default;
        virtual ~EntityDef();
        EntityDef(const EntityDef&) = delete;
        EntityDef& operator=(const EntityDef&) = delete;

        EntityDefName name;
        EntityType::Enum type = EntityType::Invalid;
        int instanceCount = 0;
    };

    // A definition part inside a record's Transfer: the part's keys at the
    // record's own level (not a sub-object), in both directions.
    //
    //     template <class IO> void Transfer(IO& io)
    //     {
    //         TransferPart(io, m_UserInterfaceDef);
    //         io.Float(u"MaxAntiMatter", m_MaxAntiMatter);
    //     }
    template <class IO>
    void TransferPart(IO& io, Archivable& part)
    {
        if constexpr (IO::IS_READING)
        {
            part.Read(io.GetArchive());
        }
        else
        {
            part.Write(io.GetArchive());
        }
    }
}
