#include "Engine/Render/Mesh/MeshFileServices.h"

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"

namespace Kvar
{
    // Until Core owns them, the meshes keep their own.
    FileArchiveSystem& GetMeshFileArchives()
    {
        static FileArchiveSystem s_Archives;
        return s_Archives;
    }

    DataFileSystem& GetMeshDataFiles()
    {
        static DataFileSystem s_DataFiles;
        return s_DataFiles;
    }
}
