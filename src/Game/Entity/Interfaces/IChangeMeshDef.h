#pragma once
// The meshes an entity changes through as it advances, and the effects played
// when its mesh level goes up or down. At most MAX_MESH_NAME_INFOS entries for
// every N (N is the flair point count of each entry): more in a file are
// reported and dropped, and the keys after them still read in step.
//
// Only the first entry, the base mesh, may have no criterion: an unconditional
// entry further down would always be chosen over the ones before it, so each
// such entry is reported after reading.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Support/MeshNameInfo.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

namespace Kvar
{
    template <int N>
    class IChangeMeshDef : public Archivable
    {
    public:
        static constexpr int MAX_MESH_NAME_INFOS = 12;

        void Read(Archive& archive) override
        {
            ArchiveReader io{archive};
            Transfer(io);
            for (int i = 1; i < meshNameInfos.Size(); ++i)
            {
                if (meshNameInfos[i].criteriaType == MeshLevelSourceType::None)
                {
                    Verify(false);
                }
            }
        }

        void Write(Archive& archive) override
        {
            ArchiveWriter io{archive};
            Transfer(io);
        }

        FixedVector<MeshNameInfo<N>, MAX_MESH_NAME_INFOS> meshNameInfos;
        ParticleSimulationDefinitionRef meshNameIncreasedEffectName;
        ParticleSimulationDefinitionRef meshNameDecreasedEffectName;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            io.Counted(u"MeshNameInfoCount", u"MeshNameInfo", meshNameInfos);
            io.SingleLine(u"meshNameIncreasedEffectName", meshNameIncreasedEffectName);
            io.SingleLine(u"meshNameDecreasedEffectName", meshNameDecreasedEffectName);
        }
    };
}
