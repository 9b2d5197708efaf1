/*
 * Reads and writes an entity's debris counts, named debris meshes and armour type. Read and Write
 * wrap the archive in a reader or writer and hand it to the shared Transfer; Read then checks the
 * mesh names, which Write leaves unchecked.
 */
#include "Game/Entity/Interfaces/IDamageDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Mesh/MeshSystem.h"

namespace Kvar
{
    // One body serves both directions, so a key added or moved here changes reading and writing
    // together.
    template <class IO>
    void IDamageDef::Transfer(IO& io)
    {
        io.UnsignedInt(u"numRandomDebrisLarge", numRandomDebrisLarge);
        io.UnsignedInt(u"numRandomDebrisSmall", numRandomDebrisSmall);
        io.Counted(u"numSpecificDebris", u"specificDebrisMeshName", specificDebrisMeshNames);
        io.Enum(u"armorType", armorType);
    }

    void IDamageDef::ValidateDebrisMeshes() const
    {
        for (const FixedString<256>& meshName : specificDebrisMeshNames)
        {
            if (!g_MeshSystem.DoesMeshExist(meshName.Get()))
            {
                ReportError(u"IDamage debris mesh does not exist: %s", meshName);
            }
        }
    }

    void IDamageDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        ValidateDebrisMeshes();
    }

    void IDamageDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
