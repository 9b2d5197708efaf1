/*
 * Fills and empties a field that draws from one pool at a time: Take binds the field to a pool,
 * and Clear gives the elements back and unbinds it.
 */
#include "Game/Render/AsteroidField.h"

#include "Engine/DataStructures/Pool.h"
#include "Game/Render/BackgroundMesh.h"

namespace Kvar
{
    void AsteroidField::Clear()
    {
        for (Asteroid* asteroid : m_Asteroids)
        {
            // The mesh goes first, since the pointer to it is lost once the asteroid is deleted.
            BackgroundMesh::Release(asteroid->mesh);
            if (m_pPool != nullptr)
            {
                m_pPool->Delete(asteroid);
            }
        }
        m_Asteroids.Clear();
        m_pPool = nullptr;
    }

    Asteroid* AsteroidField::Take(Pool& pool)
    {
        if (m_Asteroids.IsFull() || (m_pPool != nullptr && m_pPool != &pool) ||
            pool.GetFixedElementCount() >= pool.GetFixedElementMaxCount())
        {
            return nullptr;
        }
        Asteroid* asteroid = pool.New<Asteroid>();
        if (asteroid == nullptr)
        {
            return nullptr;
        }
        // Bound only after New succeeds, so a failed first take leaves the field free to use
        // another pool.
        m_pPool = &pool;
        m_Asteroids.Add(asteroid);
        return asteroid;
    }
}
