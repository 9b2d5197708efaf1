#pragma once
// A data folder for texture tests: a fresh temporary folder whose
// "Textures" sub-folder the core's data file search finds (the folder is
// added as a search path), with the global texture system looking in
// "Textures" while the object lives.
//
//     Kvar::Test::TextureFolder textures;
//     textures.Add("Button.dds");
//     FileTexture* t = g_TextureSystem.GetFileTexture(u"Button", params);

#include "Support/TempFolder.h"

#include <string>

namespace Kvar::Test
{
    class TextureFolder
    {
    public:
        TextureFolder();
        ~TextureFolder();
        TextureFolder(const TextureFolder&) = delete;
        TextureFolder& operator=(const TextureFolder&) = delete;

        // An (empty) file Textures/<fileName>; no image is ever decoded.
        void Add(const std::string& fileName) const;
        // The system's form of Textures/<fileName>.
        std::u16string PathOf(const std::string& fileName) const;
        const TempFolder& Folder() const { return m_Folder; }

    private:
        TempFolder m_Folder;
        std::u16string m_PreviousTextureFolder;
    };
}
