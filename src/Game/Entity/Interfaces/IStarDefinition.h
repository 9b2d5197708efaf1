#pragma once
// The star part of a star definition: its corona, far icon, the skyboxes a
// system around it may use and its icon texture. At most ten names in each
// skybox list are kept; more in a file are reported, read past and dropped.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"

namespace Kvar
{
    class IStarDefinition : public Archivable
    {
    public:
        static constexpr int MAX_SKYBOX_MESH_NAMES = 10;
        using SkyboxMeshNames = FixedVector<FixedString<256>, MAX_SKYBOX_MESH_NAMES>;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        Color coronaStartColor{0.0f, 0.0f, 0.0f, 0.0f};
        Color coronaEndColor{0.0f, 0.0f, 0.0f, 0.0f};
        float coronaStartColorDistance = 0.0f;
        float coronaEndColorDistance = 0.0f;
        BrushRef farIcon;
        SkyboxMeshNames coloredSkyboxMeshNames;
        SkyboxMeshNames deepSpaceSkyboxMeshNames;
        FixedString<256> iconTextureName;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
