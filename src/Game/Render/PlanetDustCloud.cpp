/*
 * Holds the textures and particles of one dust cloud and gives them back when cleared. A caller
 * gets a texture index from FindOrAddTexture and passes it to Take for each particle. The first
 * successful Take ties the cloud to its pool until Clear, which returns the particles there, so
 * the pool has to outlive them.
 */
#include "Game/Render/PlanetDustCloud.h"

#include "Engine/DataStructures/Pool.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/DataFileName.h"
#include "Engine/Render/Texture/FileTexture.h"
#include "Engine/Render/Texture/TextureSystem.h"

namespace Kvar
{
    void PlanetDustCloud::Clear()
    {
        for (CloudTexture& entry : m_Textures)
        {
            if (entry.texture != nullptr)
            {
                g_TextureSystem.ReleaseTexture(entry.texture);
                // FindOrAddTexture expects a null texture in the slot it adds.
                entry.texture = nullptr;
            }
            for (DustParticle* particle : entry.particles)
            {
                // The pool is null only while no particle has been taken.
                if (m_pPool != nullptr)
                {
                    m_pPool->Delete(particle);
                }
            }
            entry.particles.Clear();
        }
        m_Textures.Clear();
        m_pPool = nullptr;
    }

    // Entries are compared by the name as given, not the cleaned one. A name that fails cleaning
    // still gets an entry, with a null texture, so its index is valid and later requests find it
    // without trying again.
    int PlanetDustCloud::FindOrAddTexture(const char16_t* name)
    {
        for (int i = 0; i < m_Textures.Size(); ++i)
        {
            if (m_Textures[i].name == name)
            {
                return i;
            }
        }
        if (m_Textures.IsFull())
        {
            return -1;
        }
        CloudTexture& entry = m_Textures.AddEmpty();
        entry.name = name;
        entry.particles.Clear();
        VerifyText(entry.texture == nullptr, u"texture == NULL");
        FixedString<260> clean;
        if (DataFileName::Clean(name, clean, u"DustCloudsDef.renderingDef", u"textureName") && !clean.IsEmpty())
        {
            FileTexture::LoadParams params;
            params.isPreload = true;
            params.qualitySettingId = -1;
            params.fixedQuality = 3;
            entry.texture = g_TextureSystem.GetFileTexture(clean.Get(), params);
        }
        else
        {
            entry.texture = nullptr;
        }
        return m_Textures.Size() - 1;
    }

    // Every refusal comes before the cloud changes, so a failed call leaves nothing to undo.
    DustParticle* PlanetDustCloud::Take(int textureIndex, Pool& pool)
    {
        if (textureIndex < 0 || textureIndex >= m_Textures.Size())
        {
            return nullptr;
        }
        CloudTexture& entry = m_Textures[textureIndex];
        // Clear knows a single pool, so particles from a second one could not be returned
        // correctly.
        if (entry.particles.IsFull() || (m_pPool != nullptr && m_pPool != &pool) ||
            pool.GetFixedElementCount() >= pool.GetFixedElementMaxCount())
        {
            return nullptr;
        }
        DustParticle* particle = pool.New<DustParticle>();
        if (particle == nullptr)
        {
            return nullptr;
        }
        // Set only once a particle exists; a failed first attempt leaves the cloud free to use
        // another pool.
        m_pPool = &pool;
        entry.particles.Add(particle);
        return particle;
    }

    int PlanetDustCloud::GetParticleCount() const
    {
        int count = 0;
        for (const CloudTexture& entry : m_Textures)
        {
            count += entry.particles.Size();
        }
        return count;
    }
}
