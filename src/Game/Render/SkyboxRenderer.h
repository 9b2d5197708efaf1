#pragma once
// The galaxy view's skybox renderer (g_SkyboxRenderer). So far only its
// table of skybox properties, which the stars look up by skybox name: each
// entry names the three far-star icon clouds drawn around a star whose
// system uses that skybox, with their textures. The renderer's loader fills
// the table; it holds nothing until then.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/String/FixedString.h"

#include <vector>

namespace Kvar
{
    class Texture;

    class SkyboxRenderer
    {
    public:
        static constexpr int FAR_STAR_ICON_CLOUD_COUNT = 3;

        struct FarStarIconCloud
        {
            FixedString<256> name;
            // Not owned: the table's loader holds the texture.
            Texture* texture = nullptr;
        };

        struct Properties
        {
            FixedString<256> skyboxName;
            FixedArray<FarStarIconCloud, FAR_STAR_ICON_CLOUD_COUNT> farStarIconClouds;
        };

        SkyboxRenderer() = default;
        SkyboxRenderer(const SkyboxRenderer&) = delete;
        SkyboxRenderer& operator=(const SkyboxRenderer&) = delete;

        // The entry of the skybox, compared exactly; NULL with a warning when
        // there is none. An entry stays where it is until ClearProperties.
        const Properties* FindProperties(const char16_t* skyboxName) const;

        void AddProperties(const Properties& properties);
        void ClearProperties();

    private:
        // Reserved by its loader before the first entry, so that pointers
        // handed out stay valid until the table is cleared.
        std::vector<Properties> m_Properties;
    };

    extern SkyboxRenderer g_SkyboxRenderer;
}
