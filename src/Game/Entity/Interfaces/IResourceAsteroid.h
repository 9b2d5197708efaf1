#pragma once
// A metal or crystal asteroid in a planet's gravity well. The planet's
// resources give it its rates when they spawn it; an extractor module built
// on it links itself here (and stands on the asteroid's "Extractor" point);
// the owner's income rates count how many refineries it serves. What it
// yields a player depends on who owns the extractor and the planet: see
// GetExtractionRate.
//
// Saved: "extractor" (entity ID), "extractionRate", "refineryRate",
// "maxRefineryCount", "refineryCount", "meshNameIndex".

#include "Game/Entity/EntityDefName.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class IResourceAsteroidDef;
    class MeshPoint;

    class IResourceAsteroid
    {
    public:
        IResourceAsteroid(Entity* owner, const IResourceAsteroidDef* definition)
            : m_pDefinition(definition), m_pOwner(owner)
        {
        }
        virtual ~IResourceAsteroid() = default;
        IResourceAsteroid(const IResourceAsteroid&) = delete;
        IResourceAsteroid& operator=(const IResourceAsteroid&) = delete;

        const IResourceAsteroidDef* GetResourceAsteroidDef() const { return m_pDefinition; }
        // The definition's resource; Resource::Invalid without a definition.
        int GetResource() const;

        // What the asteroid yields per second to the player (an entity with
        // IPlayer, or NULL): the base rate at the income speed, raised by the
        // extractor owner's research and resource focus and the extractor's
        // buffs, then for the planet's owner the planet's income bonus times
        // its allegiance, for anyone else the farthest base allegiance unless
        // the extractor may be captured. 0 without an asteroid.
        static float GetExtractionRate(const Entity* asteroid, const Entity* player);

        // Links the extractor and puts it on the asteroid's "Extractor" mesh
        // point (on the asteroid's own basis without one).
        void AttachExtractor(Entity* extractor);
        // The link alone; NULL lets the extractor go.
        void SetExtractor(Entity* extractor) { m_pExtractor = extractor; }
        Entity* GetExtractor() const { return m_pExtractor; }
        // The mesh point named exactly "Extractor"; NULL without a mesh or such a point.
        const MeshPoint* FindExtractorMeshPoint() const;
        // The first planet module of the player's race with the extractor
        // role of the definition's resource; an empty name for another
        // resource, without a player or when the race lists none.
        static EntityDefName GetExtractorDefName(const Entity* player, const IResourceAsteroidDef* definition);
        // The resource asteroid (a child of the extractor's planet) whose
        // extractor the entity is; NULL for none.
        static Entity* FindAsteroidOfExtractor(const Entity& extractor);

        float GetBaseExtractionRate() const { return m_ExtractionRate; }
        void SetExtractionRate(float rate) { m_ExtractionRate = rate; }
        float GetRefineryRate() const { return m_RefineryRate; }
        void SetRefineryRate(float rate) { m_RefineryRate = rate; }
        unsigned int GetMaxRefineryCount() const { return m_MaxRefineryCount; }
        void SetMaxRefineryCount(unsigned int count) { m_MaxRefineryCount = count; }
        unsigned int GetRefineryCount() const { return m_RefineryCount; }
        void SetRefineryCount(unsigned int count) { m_RefineryCount = count; }
        unsigned int GetMeshNameIndex() const { return m_MeshNameIndex; }
        void SetMeshNameIndex(unsigned int index) { m_MeshNameIndex = index; }

        uint32_t GetCheckSum() const;
        void Load(Archive& archive);
        void Save(Archive& archive) const;

    private:
        template <class IO>
        void Transfer(IO& io);

        const IResourceAsteroidDef* m_pDefinition;
        Entity* m_pOwner;
        Entity* m_pExtractor = nullptr;
        float m_ExtractionRate = 0.0f;
        float m_RefineryRate = 0.0f;
        unsigned int m_MaxRefineryCount = 0;
        unsigned int m_RefineryCount = 0;
        unsigned int m_MeshNameIndex = 0;
    };
}
