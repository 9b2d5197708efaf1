#pragma once
// Where mesh loading and saving find their services: the archives they open
// and the data file search that finds a mesh by name.

namespace Kvar
{
    class DataFileSystem;
    class FileArchiveSystem;

    FileArchiveSystem& GetMeshFileArchives();
    DataFileSystem& GetMeshDataFiles();
}
