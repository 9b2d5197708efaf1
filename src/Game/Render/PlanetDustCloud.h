#pragma once
// A planet's dust cloud: up to four cloud textures, each with its texture
// reference and up to 200 particles taken from the pool that placed them.
// Clearing gives every texture and particle back; the planet owns its cloud
// and its destructor clears it.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class FileTexture;
    class Pool;

    struct DustParticle
    {
        // From the planet's centre.
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float width = 0.0f;
        float angle = 0.0f;
    };

    class PlanetDustCloud
    {
    public:
        static constexpr int MAX_TEXTURES = 4;
        static constexpr int MAX_PARTICLES_PER_TEXTURE = 200;

        struct CloudTexture
        {
            FixedString<256> name;
            FileTexture* texture = nullptr;
            FixedVector<DustParticle*, MAX_PARTICLES_PER_TEXTURE> particles;
        };

        PlanetDustCloud() = default;
        ~PlanetDustCloud() { Clear(); }
        PlanetDustCloud(const PlanetDustCloud&) = delete;
        PlanetDustCloud& operator=(const PlanetDustCloud&) = delete;

        void Clear();
        // The index of the texture of the name, adding it (with a texture
        // reference) while the cloud holds fewer than four; -1 when full.
        int FindOrAddTexture(const char16_t* name);
        // Takes a particle for the texture; NULL when the texture is full,
        // the pool has no free fixed element, or the cloud uses another pool.
        DustParticle* Take(int textureIndex, Pool& pool);

        int GetTextureCount() const { return m_Textures.Size(); }
        const CloudTexture& GetTexture(int i) const { return m_Textures[i]; }
        int GetParticleCount() const;

    private:
        FixedVector<CloudTexture, MAX_TEXTURES> m_Textures;
        Pool* m_pPool = nullptr;
    };
}
