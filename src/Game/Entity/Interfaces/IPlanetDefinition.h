#pragma once
// The planet part of a planet definition: the visual variants of the planet
// type, its light scalars, resource asteroid set-up, upgrade paths, whether
// and through which research it can be colonised, its possible bonuses and
// ambience. The keys sit at the level of the planet record.
//
// A definition must have at least one variant: a file without any is
// reported and fails the read. At most five variants and ten skybox scalars
// are kept; more in a file are reported, read past and dropped.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Render/Color.h"
#include "Engine/Sound/SoundID.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Support/LinkedPlanetType.h"
#include "Game/Entity/Support/PlanetResourceSetupInfo.h"
#include "Game/Entity/Support/PlanetUpgradeDef.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

namespace Kvar
{
    class IPlanetDefinition : public Archivable
    {
    public:
        static constexpr int MAX_MESH_INFOS = 5;
        static constexpr int MAX_SKYBOX_SCALARS = 10;

        // One visual variant of the planet type.
        class MeshInfo : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedString<256> typeNameStringID;
            // Names of the galaxy view's asteroid-field and dust-cloud templates.
            FixedString<256> asteroidTemplate;
            FixedString<256> dustCloudTemplate;
            FixedString<256> meshName;
            Color cloudColor{0.0f, 0.0f, 0.0f, 0.0f};
            float nullMeshRadius = 0.0f;
            ParticleSimulationDefinitionRef nullMeshParticleEffect;
            BrushRef hudIcon;
            BrushRef smallHudIcon;
            BrushRef infoCardIcon;
            BrushRef mainViewIcon;
            BrushRef undetectedMainViewIcon;
            BrushRef picture;
        };

        class SkyboxScalars : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            float diffuseScalar = 1.0f;
            float ambientScalar = 1.0f;
        };

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedVector<MeshInfo, MAX_MESH_INFOS> meshInfos;
        float minZoomDistanceMult = 1.0f;
        Color glowColor{0.0f, 0.0f, 0.0f, 0.0f};
        Color ringColor{0.0f, 0.0f, 0.0f, 0.0f};
        FixedString<256> cloudLayerTextureName;
        PlanetResourceSetupInfo planetResourceSetupInfo;
        bool isAsteroid = false;
        float healthRegenRate = -1.0f;
        PlanetUpgradeDef planetUpgradeDef;
        float ringsChance = 0.0f;
        bool isColonizable = true;
        LinkedPlanetType::Enum planetTypeForResearch = LinkedPlanetType::Invalid;
        FixedVector<SkyboxScalars, MAX_SKYBOX_SCALARS> skyboxScalars;
        DynamicVector<EntityDefName, 1> requiredPlanetBonuses;
        DynamicVector<EntityDefName, 1> possibleRandomPlanetBonuses;
        SoundID ambienceSoundID;
        // Files always hold it.
        bool renderAsVolcanic = false;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
