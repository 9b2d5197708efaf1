#pragma once
// The definition of a star: its corona and skyboxes, abilities, icons, zoom
// limit and orbit body, then its look and shadow range.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IHUDDefinition.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IRenderDefinition.h"
#include "Game/Entity/Interfaces/IStarDefinition.h"
#include "Game/Entity/Interfaces/IUserInterfaceDef.h"
#include "Game/Entity/Support/OrbitBodyMeshCaches.h"

namespace Kvar
{
    class StarDef final : public EntityDef
    {
    public:
        void Read(Archive& archive) override
        {
            ArchiveReader io{archive};
            Transfer(io);
        }
        void Write(Archive& archive) override
        {
            ArchiveWriter io{archive};
            Transfer(io);
        }

        IStarDefinition starDef;
        IAbilityContainerDef abilityContainerDef;
        IHUDDefinition hudDef;
        IUserInterfaceDef userInterfaceDef{2.0f};
        IOrbitBodyDefinition orbitBodyDef;
        BrushRef mainViewIcon;
        BrushRef picture;
        FixedString<256> meshName;
        // Below zero: the mesh is drawn at any distance.
        float maxMeshVisibilityDistanceToCamera = -1.0f;
        IRenderDefinition renderDef;
        // The buff attach points and flair effects found on the star's mesh;
        // never in the file.
        OrbitBodyMeshCaches<1, 1> meshCaches;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, starDef);
            TransferPart(io, abilityContainerDef);
            TransferPart(io, hudDef);
            TransferPart(io, userInterfaceDef);
            TransferPart(io, orbitBodyDef);
            io.SingleLine(u"mainViewIcon", mainViewIcon);
            io.SingleLine(u"picture", picture);
            io.String(u"MeshName", meshName);
            io.Float(u"MaxMeshVisibilityDistanceToCamera", maxMeshVisibilityDistanceToCamera);
            TransferPart(io, renderDef);
        }
    };
}
