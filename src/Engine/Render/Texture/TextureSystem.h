#pragma once
// The owner of the game's textures (g_TextureSystem). This build keeps only
// the folder below which texture files are looked up; the conversion tool
// sets it first thing, from the "Textures" entry of the directories table.

#include "Engine/String/FixedString.h"

namespace Kvar
{
    class TextureSystem
    {
    public:
        TextureSystem() = default;
        TextureSystem(const TextureSystem&) = delete;
        TextureSystem& operator=(const TextureSystem&) = delete;

        // A folder that does not fit is cut to 255 characters and reported.
        void SetTextureFolder(const char16_t* folder) { m_TextureFolder = folder; }
        const FixedString<256>& GetTextureFolder() const { return m_TextureFolder; }

    private:
        FixedString<256> m_TextureFolder;
    };

    extern TextureSystem g_TextureSystem;
}
