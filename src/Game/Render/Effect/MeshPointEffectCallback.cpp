/*
 * Walks the points of an entity's loaded mesh and hands each one whose name begins with a tag to a
 * callback, along with the rest of that name. The result tells whether there was a mesh to scan,
 * not whether a point matched.
 */
#include "Game/Render/Effect/MeshPointEffectCallback.h"

#include "Engine/Debug/Report.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/String/String.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IMesh.h"

namespace Kvar
{
    namespace
    {
        // Needs no length for text as long as it is null-terminated: a text shorter than the
        // prefix differs at its terminator, and the loop stops there.
        bool StartsWith(const char16_t* text, const char16_t* prefix, int prefixLength)
        {
            for (int i = 0; i < prefixLength; ++i)
            {
                if (text[i] != prefix[i])
                {
                    return false;
                }
            }
            return true;
        }
    }

    bool CollectMeshPointEffects(const Entity& entity, const char16_t* label, const char16_t* tag, int maximumCount,
                                 MeshPointEffectCallback& callback)
    {
        const IMesh* meshInterface = entity.GetIMeshPtr();
        const Mesh* mesh = meshInterface != nullptr ? meshInterface->GetMesh() : nullptr;
        if (mesh == nullptr || !mesh->GetData().IsLoaded())
        {
            return false;
        }
        const auto& points = mesh->GetData().GetPoints();
        const int tagLength = String::GetLength(tag);
        int acceptedCount = 0;
        for (int i = 0; i < points.Size(); ++i)
        {
            const char16_t* pointName = points[i].m_Name.Get();
            // Only a name that starts with the tag: one that merely holds it
            // elsewhere would give an effect name cut at the wrong place.
            if (!StartsWith(pointName, tag, tagLength))
            {
                continue;
            }
            // This points into the point's own name and is no copy. With the tag "Flair-", 6
            // characters long, "Flair-Glow" gives "Glow", and a bare "Flair-" gives an empty name.
            const char16_t* effectName = pointName + tagLength;
            if (acceptedCount >= maximumCount)
            {
                const EntityDef* def = entity.GetDef();
                ReportFormattedError(u"*** No more room for '%s' effect.\n\nEntity: %s\nMesh: %s\nMesh Point: "
                                     u"%s\nEffect Name: %s\nMax Count: %d\n",
                                     label, def != nullptr ? def->name.GetText() : u"", mesh->GetData().GetFileName().Get(),
                                     pointName, effectName, maximumCount);
                // The scan goes on, so each surplus point gets its own report: a maximum of 2 with
                // 4 matches makes two callbacks and two reports.
                continue;
            }
            // The index counts all points of the mesh, not just the matching ones.
            callback.OnMeshPointEffect(i, effectName);
            ++acceptedCount;
        }
        return true;
    }
}
