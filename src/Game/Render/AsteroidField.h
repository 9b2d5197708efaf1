#pragma once
// A planet's decorative asteroid field: at most 500 asteroids, each taken
// from the pool that placed it and given back to that pool when the field is
// cleared (its mesh reference with it). The planet owns its field; the
// destructor clears it, so no asteroid outlives its planet.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Matrix33.h"

namespace Kvar
{
    class Mesh;
    class Pool;

    struct Asteroid
    {
        // From the planet's centre, in galaxy axes.
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        Matrix33 orientation;
        float angularSpeed = 0.0f;
        Mesh* mesh = nullptr;
    };

    class AsteroidField
    {
    public:
        static constexpr int MAX_ASTEROIDS = 500;

        AsteroidField() = default;
        ~AsteroidField() { Clear(); }
        AsteroidField(const AsteroidField&) = delete;
        AsteroidField& operator=(const AsteroidField&) = delete;

        // Every asteroid and its mesh given back; the field is then empty.
        void Clear();
        // Takes one element of the pool; NULL when the field is full, the
        // pool has no free fixed element, or the field draws from another pool.
        Asteroid* Take(Pool& pool);

        int Size() const { return m_Asteroids.Size(); }
        bool IsEmpty() const { return m_Asteroids.IsEmpty(); }
        Asteroid& operator[](int i) { return *m_Asteroids[i]; }
        const Asteroid& operator[](int i) const { return *m_Asteroids[i]; }

        // The game time of the field's last spin, seconds.
        float lastUpdateTime = 0.0f;

    private:
        FixedVector<Asteroid*, MAX_ASTEROIDS> m_Asteroids;
        Pool* m_pPool = nullptr;
    };
}
