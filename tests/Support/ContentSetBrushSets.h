#pragma once
// The content set's brush sets that the program holds while its windows
// exist: the game's, from its start-up to its shut-down, and the front
// end's, while its screens exist. A test that reads the set's window files
// without the program's start-up reads these too: the files (with the
// textures they name) are copied into the test's data folder, which the
// core's data search must find, and read through the program's own loading;
// they give their brushes and textures back when the object ends.

#include <string>

namespace Kvar::Test
{
    class ContentSetBrushSets
    {
    public:
        // dataFolder: the native path of the folder whose "Window" and
        // "Textures" sub-folders the data search finds.
        explicit ContentSetBrushSets(const std::string& dataFolder);
        ~ContentSetBrushSets();
        ContentSetBrushSets(const ContentSetBrushSets&) = delete;
        ContentSetBrushSets& operator=(const ContentSetBrushSets&) = delete;

    private:
        std::u16string m_PreviousTextureFolder;
    };
}
