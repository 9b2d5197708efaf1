/*
 * Reads asteroid mesh groups and templates from a data file and builds a planet's field from them.
 * Each definition type has one Transfer for both reading and writing, so field names and order
 * stay the same in both directions. Load fills the two lists through ReadDefs; CreateField then
 * finds a template by name, follows each cluster to its mesh group and places asteroids with the
 * caller's random stream. UpdateField later spins the placed asteroids without moving them.
 */
#include "Game/Render/Asteroids.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Game/Render/AsteroidField.h"
#include "Game/Render/BackgroundMesh.h"
#include "Game/Render/GameInfoDataFile.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        constexpr float DEGREES_TO_RADIANS = 0.017453293f;
        constexpr float ASTEROID_FULL_TURN = 6.2831855f;
    }

    template <class IO>
    void AsteroidMeshGroup::Transfer(IO& io)
    {
        io.String(u"name", name);
        io.Counted(u"meshNameCount", u"meshName", meshNames);
    }

    void AsteroidMeshGroup::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void AsteroidMeshGroup::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void AsteroidTemplateCluster::Transfer(IO& io)
    {
        io.String(u"meshGroupName", meshGroupName);
        io.UnsignedInt(u"asteroidCount", asteroidCount);
        io.Float(u"minDistance", minDistance);
        io.Float(u"maxDistance", maxDistance);
        io.Float(u"maxZOffset", maxZOffset);
        io.Float(u"minAngle", minAngle);
        io.Float(u"maxAngle", maxAngle);
        io.Float(u"minAngularSpeed", minAngularSpeed);
        io.Float(u"maxAngularSpeed", maxAngularSpeed);
    }

    void AsteroidTemplateCluster::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void AsteroidTemplateCluster::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void AsteroidTemplate::Transfer(IO& io)
    {
        io.String(u"name", name);
        io.Counted(u"clusterCount", u"cluster", clusters);
    }

    void AsteroidTemplate::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void AsteroidTemplate::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    bool Asteroids::ReadDefs(Archive& archive)
    {
        // Both lists are read into locals first, so a failed read leaves the members as they were.
        DynamicVector<AsteroidMeshGroup, 1> groups;
        DynamicVector<AsteroidTemplate, 1> read;
        ArchiveCountedField::Read(archive, u"meshGroupCount", u"meshGroup", groups);
        ArchiveCountedField::Read(archive, u"templateCount", u"template", read);
        if (archive.HasReadFailed())
        {
            return false;
        }
        // Entries are appended to what the lists already hold, in file order.
        for (const AsteroidMeshGroup& group : groups)
        {
            meshGroups.Add(group);
        }
        for (const AsteroidTemplate& entry : read)
        {
            templates.Add(entry);
        }
        return true;
    }

    bool Asteroids::Load()
    {
        return GameInfoDataFile::Read(FILE_NAME, *this, &Asteroids::ReadDefs, &m_FilePath);
    }

    const AsteroidTemplate* Asteroids::FindTemplate(const char16_t* name) const
    {
        return GameInfoDataFile::FindByName(templates, name);
    }

    const AsteroidMeshGroup* Asteroids::FindMeshGroup(const char16_t* name) const
    {
        return GameInfoDataFile::FindByName(meshGroups, name);
    }

    void Asteroids::CreateField(const char16_t* templateName, AsteroidField& field, RandomStream& stream, Pool& pool,
                                float planetRadius, float moveAreaRadius) const
    {
        // Clearing comes before the lookup, so an unknown template leaves the field empty, not
        // with its old asteroids. It also unbinds the old pool, which lets the field draw from a
        // different one.
        ClearField(field);
        const AsteroidTemplate* entry = FindTemplate(templateName);
        if (entry == nullptr)
        {
            ReportError(u"Asteroid Template not found: %s\n", templateName != nullptr ? templateName : u"");
            return;
        }
        for (const AsteroidTemplateCluster& cluster : entry->clusters)
        {
            const AsteroidMeshGroup* group = FindMeshGroup(cluster.meshGroupName.Get());
            if (group == nullptr)
            {
                ReportError(u"Asteroid MeshGroup not found: %s\n", cluster.meshGroupName.Get());
                // Only this cluster is skipped, and it draws nothing from the stream; the
                // remaining clusters are still placed.
                continue;
            }
            const float r = planetRadius;
            // Distances are fractions of the move area radius, counted outward from the planet's
            // radius: with radius 100, move area 1000 and minDistance 0.5 this is 100 + 500 = 600.
            const float minD = r + cluster.minDistance * moveAreaRadius;
            const float maxD = r + cluster.maxDistance * moveAreaRadius;
            // Height scales with the planet's radius, not the move area: maxZOffset 0.2 and radius
            // 100 allow -20 to 20.
            const float maxH = cluster.maxZOffset * r;
            // The definitions hold degrees, while cos and sin below take radians: 90 becomes about
            // 1.5708.
            const float minA = cluster.minAngle * DEGREES_TO_RADIANS;
            const float maxA = cluster.maxAngle * DEGREES_TO_RADIANS;
            for (unsigned int n = 0; n < cluster.asteroidCount; ++n)
            {
                Asteroid* asteroid = field.Take(pool);
                if (asteroid == nullptr)
                {
                    // Full or out of pool: every later repetition would add nothing and draw nothing.
                    break;
                }
                // The order of the draws is part of the result: distance, angle, height, spin,
                // axis, angular speed, then mesh. Moving or adding one changes the layout that the
                // same stream state produces.
                const float d = stream.RandomFloat(minD, maxD);
                const float theta = stream.RandomFloat(minA, maxA);
                const float h = stream.RandomFloat(-maxH, maxH);
                // (d, 0, 0) turned by theta about Y, rows (cos, 0, -sin), (0, 1, 0), (sin, 0, cos).
                asteroid->x = d * std::cos(theta);
                // The height is set apart from the turn, so d is the distance in the XZ plane, not
                // the straight distance from the centre.
                asteroid->y = h;
                // The minus sign comes from the row (cos, 0, -sin): d 600 at 90 degrees gives x
                // about 0 and z about -600.
                asteroid->z = -d * std::sin(theta);
                const float spin = stream.RandomFloat(0.0f, ASTEROID_FULL_TURN);
                Vector3 axis;
                axis.RandomDirection(stream);
                // This axis only sets the starting orientation and is not kept; UpdateField spins
                // about a row of the resulting matrix.
                asteroid->orientation = Matrix33::CreateRotationAxisAngle(axis, spin);
                asteroid->angularSpeed = stream.RandomFloat(cluster.minAngularSpeed, cluster.maxAngularSpeed);
                const int meshCount = group->meshNames.Size();
                // A group without mesh names still places its asteroids, with no mesh chosen, and
                // RandomIndex is not asked to pick from zero entries.
                if (meshCount > 0)
                {
                    const int i = stream.RandomIndex(meshCount);
                    asteroid->mesh = BackgroundMesh::GetAsteroid(group->meshNames[i].Get(), FILE_NAME, u"meshName");
                }
            }
        }
    }

    void Asteroids::ClearField(AsteroidField& field)
    {
        field.Clear();
    }

    // The caller works out dt; the field's lastUpdateTime is neither read nor set here.
    void Asteroids::UpdateField(AsteroidField& field, float dt)
    {
        for (int i = 0; i < field.Size(); ++i)
        {
            Asteroid& asteroid = field[i];
            // The axis is the asteroid's own row 1, and a rotation about that row leaves it
            // unchanged, so the asteroid keeps one spin axis from update to update. The angle is
            // in radians: speed 0.5 over a dt of 0.1 turns it by 0.05.
            const Matrix33 turn =
                Matrix33::CreateRotationAxisAngle(asteroid.orientation.GetRow(1), asteroid.angularSpeed * dt);
            asteroid.orientation = asteroid.orientation * turn;
            // Repeated float products let the matrix drift. Restoring unit, perpendicular rows
            // each time keeps row 1 fit to be the axis of the next update.
            asteroid.orientation.Orthonormalize();
        }
    }
}
