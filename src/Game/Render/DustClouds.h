#pragma once
// The dust cloud definitions of "DustCloudsDef.renderingDef" (GameInfo):
// the fade distances, named texture groups and named templates made of clump
// templates. A planet's cloud is built from a template with a random stream:
// per clump its distance, a direction, its particle count, then per particle
// its distance from the clump's centre, a direction, width, angle and
// texture, in that order. A particle that finds its texture full (200) or
// the pool empty is dropped after its draws, so the stream advances the same.
//
// "instanceCount", "minParticles" and "maxParticles" are read unsigned and
// held as int, clamped to MAX_COUNT with a report: they drive the loops.
// The other counts are bounded by what the file can hold.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class PlanetDustCloud;
    class Pool;
    class RandomStream;
    class Vector3;

    class DustCloudTextureGroup : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedString<256> name;
        DynamicVector<FixedString<256>, 1> textureNames;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    class DustCloudClumpTemplate : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        int instanceCount = 0;
        FixedString<256> textureGroupName;
        float minDistance = 0.0f;
        float maxDistance = 0.0f;
        float radius = 0.0f;
        float minParticleWidth = 0.0f;
        float maxParticleWidth = 0.0f;
        int minParticles = 0;
        int maxParticles = 0;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    class DustCloudTemplate : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedString<256> name;
        DynamicVector<DustCloudClumpTemplate, 1> clumps;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    class DustClouds
    {
    public:
        static constexpr const char16_t* FILE_NAME = u"DustCloudsDef.renderingDef";
        static constexpr int MAX_COUNT = 65535;

        bool Load();
        // The values and lists of an open archive (the fuzz target's entry);
        // nothing is kept when the read fails.
        bool ReadDefs(Archive& archive);
        void ClearTemplates() { templates.Clear(); }

        const DustCloudTemplate* FindTemplate(const char16_t* name) const;
        const DustCloudTextureGroup* FindTextureGroup(const char16_t* name) const;

        // Empties the cloud, then builds the template's clumps around a
        // planet of the radius inside a gravity well of the move area radius.
        void CreateCloud(const char16_t* templateName, PlanetDustCloud& cloud, RandomStream& stream, Pool& pool,
                         float planetRadius, float moveAreaRadius) const;
        static void ClearCloud(PlanetDustCloud& cloud);
        // Every particle marked with an axis cross of its width, in the named
        // colour of its texture's index; toPlanet runs from the camera to the
        // planet's centre.
        static void DebugRenderCloud(const PlanetDustCloud& cloud, const Vector3& toPlanet);
        // The cloud's alpha at the camera's distance from the planet's centre.
        float GetAlpha(float distance, float planetRadius, float moveAreaRadius) const;

        const FixedString<260>& GetFilePath() const { return m_FilePath; }

        float fullVisibilityDistance = 0.0f;
        float fullAlphaDistance = 0.0f;
        DynamicVector<DustCloudTextureGroup, 1> textureGroups;
        DynamicVector<DustCloudTemplate, 1> templates;

    private:
        FixedString<260> m_FilePath;
    };
}
