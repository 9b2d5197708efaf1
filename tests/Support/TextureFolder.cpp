/*
 * Redirects the global texture system to a temporary folder and puts the earlier setting back on
 * destruction. As that setting is shared, overlapping instances must end in reverse order of
 * creation.
 */
#include "Support/TextureFolder.h"

#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Texture/TextureSystem.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    // The old folder name is copied before the body replaces it.
    TextureFolder::TextureFolder()
        : m_PreviousTextureFolder(g_TextureSystem.GetTextureFolder().Get())
    {
        m_Folder.MakeFolder("Textures");
        DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        if (dataFiles == nullptr)
        {
            ADD_FAILURE() << "the core has no data file system";
            // The setting is still untouched here, so the destructor merely writes the same name
            // back.
            return;
        }
        // The folder leaves the search paths when it goes.
        dataFiles->AddSearchPath(m_Folder.Path().c_str());
        g_TextureSystem.SetTextureFolder(u"Textures");
    }

    TextureFolder::~TextureFolder()
    {
        g_TextureSystem.SetTextureFolder(m_PreviousTextureFolder.c_str());
    }

    void TextureFolder::Add(const std::string& fileName) const
    {
        m_Folder.WriteBytes("Textures/" + fileName, "");
    }

    std::u16string TextureFolder::PathOf(const std::string& fileName) const
    {
        return m_Folder.Path("Textures/" + fileName);
    }
}
