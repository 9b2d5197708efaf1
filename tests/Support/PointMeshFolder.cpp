/*
 * Writes small binary mesh files into a temporary folder that the core's data file system
 * searches, so meshes can be found by name. The constructor adds the search path, Add writes one
 * file per mesh, and the destructor shuts the mesh system down.
 */
#include "Support/PointMeshFolder.h"

#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Mesh/MeshData.h"
#include "Engine/Render/Mesh/MeshSystem.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    PointMeshFolder::PointMeshFolder()
    {
        DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        if (dataFiles == nullptr)
        {
            ADD_FAILURE() << "the core has no data file system";
            return;
        }
        // The folder leaves the search paths when it goes.
        dataFiles->AddSearchPath(m_Folder.Path().c_str());
    }

    // The body runs before m_Folder is destroyed, so the mesh system lets go of its meshes while
    // their files still exist.
    PointMeshFolder::~PointMeshFolder() { g_MeshSystem.Shutdown(); }

    void PointMeshFolder::Add(const std::string& name, const std::vector<const char16_t*>& pointNames,
                              float boundingRadius)
    {
        MeshData data;
        data.SetBoundingRadius(boundingRadius);
        auto& points = data.GetPoints();
        points.SetSize(int(pointNames.size()));
        for (int i = 0; i < points.Size(); ++i)
        {
            points[i].m_Name = pointNames[size_t(i)];
            points[i].m_Position = Vector3(float(i), 0.0f, 0.0f);
            points[i].m_Orientation = Matrix33();
        }
        // A failed write is reported here, at its cause, and the test carries on.
        EXPECT_TRUE(data.SaveToFile(ArchiveForm::Binary, m_Folder.Path(name + ".mesh").c_str()));
    }
}
