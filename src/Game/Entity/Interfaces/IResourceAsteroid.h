#pragma once
// A resource asteroid as far as the planet's modules need it before the
// asteroids are built: its definition part (NULL until the asteroid class
// gives it), the extractor module standing on it, its base extraction rate
// and its refinery counts. Its extraction rules, placement of the extractor
// and saved state come with the asteroids and replace this.

namespace Kvar
{
    class Entity;
    class IResourceAsteroidDef;

    class IResourceAsteroid
    {
    public:
        virtual ~IResourceAsteroid() = default;

        virtual const IResourceAsteroidDef* GetResourceAsteroidDef() const { return nullptr; }
        // NULL when none.
        Entity* GetExtractor() const { return m_pExtractor; }
        void AttachExtractor(Entity* extractor) { m_pExtractor = extractor; }
        // What the asteroid yields the player per second; 0 without an asteroid.
        static float GetExtractionRate(const Entity* asteroid, const Entity* player);

        float extractionRate = 0.0f;
        unsigned int maxRefineryCount = 0;
        unsigned int refineryCount = 0;

    private:
        Entity* m_pExtractor = nullptr;
    };
}
