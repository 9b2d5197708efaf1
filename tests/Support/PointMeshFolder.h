#pragma once
// A data folder of meshes that carry only named points, for the entities
// that learn tables from the mesh they bind (hangar, bomb, exhaust, weapon,
// buff attach and flair points). The folder is a search path of the core's
// data files, so the mesh system finds each mesh by its name; the meshes stay
// listed until the folder goes, when the mesh system is shut down as the
// game's shut-down does (every entity holding one must be gone by then).
//
//     PointMeshFolder meshes;
//     meshes.Add("Hull", {u"Hangar", u"Exhaust"}, 40.0f);   // point i at x = i

#include "Support/TempFolder.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Kvar::Test
{
    class PointMeshFolder
    {
    public:
        PointMeshFolder();
        ~PointMeshFolder();
        PointMeshFolder(const PointMeshFolder&) = delete;
        PointMeshFolder& operator=(const PointMeshFolder&) = delete;

        // <name>.mesh with the points in order, point i at (i, 0, 0) facing
        // forward.
        void Add(const std::string& name, const std::vector<const char16_t*>& pointNames, float boundingRadius);

    private:
        TempFolder m_Folder;
    };
}
