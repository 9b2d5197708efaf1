#pragma once
// The base of every definition record: the schema of one entity type's files
// and the read-only data every entity of a definition is built from.
//
// The head (name, type, instance count) is not in the file: the entity system
// sets the name from the file's base name and the type from the file's
// "entityType" key, and the galaxy counts the instances. A record's Read and
// Write touch only what follows "entityType".
//
// How a record is written:
//   - One class per type, derived from EntityDef only (the planet module
//     kinds from their common module record); definition parts are members,
//     never bases, constructed with the defaults the record gives them.
//   - One private Transfer template holds the key list: the parts and own
//     keys in the record's fixed order (as a rule its parts first, then its
//     own keys). A part goes through TransferPart(io, part): its keys sit at
//     the record's level, beside "entityType". Only keys the record stores as
//     objects use io.Object and open a nested block.
//   - Read and Write are the two one-line adapters around Transfer. A record
//     with nothing in its file keeps empty bodies; a thin record (one part)
//     has a Transfer of one TransferPart.
//   - Counted lists, enumerations and references go through the archive
//     fields (io.Counted, io.Enum, io.SingleLine): a record never loops over
//     a count it read and never writes past a fixed capacity.
//   - Registration: see EntityDefFactory.h.
//
//     class ProbeDef final : public EntityDef   // an illustration, not a game record
//     {
//     public:
//         void Read(Archive& a) override { ArchiveReader io{a}; Transfer(io); }
//         void Write(Archive& a) override { ArchiveWriter io{a}; Transfer(io); }
//
//         IUserInterfaceDef userInterfaceDef{1.25f};
//         IUnitSoundDefinition unitSoundDef;
//         FixedString<256> meshName;
//         float maxHullPoints = 0.0f;
//
//     private:
//         template <class IO> void Transfer(IO& io)
//         {
//             TransferPart(io, userInterfaceDef);
//             io.String(u"meshName", meshName);
//             TransferPart(io, unitSoundDef);
//             io.Float(u"maxHullPoints", maxHullPoints);
//         }
//     };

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
