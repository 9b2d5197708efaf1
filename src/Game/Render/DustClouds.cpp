/*
 * Reads the dust cloud definitions and builds the particles of a planet's cloud from them. Load
 * passes ReadDefs to the data file helper, and ReadDefs fills the texture groups and templates.
 * CreateCloud looks a template up by name, resolves the texture group of each clump and places
 * particles around the planet's centre with draws from the caller's stream. The same stream state
 * and definitions give the same draws only while their order is kept. GetAlpha uses the two fade
 * distances, and DebugRenderCloud draws a finished cloud as lines.
 */
#include "Game/Render/DustClouds.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/Prim3D.h"
#include "Game/Render/GameInfoDataFile.h"
#include "Game/Render/PlanetDustCloud.h"

namespace Kvar
{
    namespace
    {
        // Two pi as a float, so a unit draw times this is an angle in radians.
        constexpr float DUST_FULL_TURN = 6.2831854820251465f;
        // The debug crosses cycle through the named colours.
        constexpr int NAMED_COLOR_COUNT = 138;

        // A count that drives a loop: unsigned in the file, held as int,
        // clamped to DustClouds::MAX_COUNT.
        template <class IO>
        void TransferCount(IO& io, const char16_t* label, int& value)
        {
            // A negative count is passed on as 0; a bare cast would turn -1 into 4294967295.
            unsigned int count = unsigned(value < 0 ? 0 : value);
            io.UnsignedInt(label, count);
            if constexpr (IO::IS_READING)
            {
                // The comparison is made unsigned, before the cast to int, so a huge count cannot
                // turn negative and slip through. A count of 70000 becomes 65535 with a report,
                // while 65535 itself passes without one.
                const bool isTooLarge = count > unsigned(DustClouds::MAX_COUNT);
                ArchiveValueReport::ReportIf(io, isTooLarge, label, u"The count is above 65535; 65535 is used.");
                value = isTooLarge ? DustClouds::MAX_COUNT : int(count);
            }
        }
    }

    template <class IO>
    void DustCloudTextureGroup::Transfer(IO& io)
    {
        io.String(u"name", name);
        io.Counted(u"textureNameCount", u"textureName", textureNames);
    }

    void DustCloudTextureGroup::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void DustCloudTextureGroup::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void DustCloudClumpTemplate::Transfer(IO& io)
    {
        TransferCount(io, u"instanceCount", instanceCount);
        io.String(u"textureGroupName", textureGroupName);
        // CreateCloud treats the two distances as fractions of the move area radius, but takes the
        // radius and the particle widths as they stand.
        io.Float(u"minDistance", minDistance);
        io.Float(u"maxDistance", maxDistance);
        io.Float(u"radius", radius);
        io.Float(u"minParticleWidth", minParticleWidth);
        io.Float(u"maxParticleWidth", maxParticleWidth);
        TransferCount(io, u"minParticles", minParticles);
        TransferCount(io, u"maxParticles", maxParticles);
    }

    void DustCloudClumpTemplate::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void DustCloudClumpTemplate::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void DustCloudTemplate::Transfer(IO& io)
    {
        io.String(u"name", name);
        io.Counted(u"clumpCount", u"clump", clumps);
    }

    void DustCloudTemplate::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void DustCloudTemplate::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    bool DustClouds::ReadDefs(Archive& archive)
    {
        // Everything is read into locals first and copied to the members only once the whole read
        // has succeeded, so a failed read changes nothing.
        float visibility = fullVisibilityDistance;
        float alpha = fullAlphaDistance;
        DynamicVector<DustCloudTextureGroup, 1> groups;
        DynamicVector<DustCloudTemplate, 1> read;
        archive.ReadFloat(u"fullVisibilityDistance", visibility);
        archive.ReadFloat(u"fullAlphaDistance", alpha);
        ArchiveCountedField::Read(archive, u"textureGroupCount", u"textureGroup", groups);
        ArchiveCountedField::Read(archive, u"templateCount", u"template", read);
        if (archive.HasReadFailed())
        {
            return false;
        }
        fullVisibilityDistance = visibility;
        fullAlphaDistance = alpha;
        // The entries are appended to whatever the lists already hold. A caller who wants to
        // replace the templates empties them first with ClearTemplates.
        for (const DustCloudTextureGroup& group : groups)
        {
            textureGroups.Add(group);
        }
        for (const DustCloudTemplate& entry : read)
        {
            templates.Add(entry);
        }
        return true;
    }

    bool DustClouds::Load()
    {
        return GameInfoDataFile::Read(FILE_NAME, *this, &DustClouds::ReadDefs, &m_FilePath);
    }

    const DustCloudTemplate* DustClouds::FindTemplate(const char16_t* name) const
    {
        return GameInfoDataFile::FindByName(templates, name);
    }

    const DustCloudTextureGroup* DustClouds::FindTextureGroup(const char16_t* name) const
    {
        return GameInfoDataFile::FindByName(textureGroups, name);
    }

    void DustClouds::CreateCloud(const char16_t* templateName, PlanetDustCloud& cloud, RandomStream& stream,
                                 Pool& pool, float planetRadius, float moveAreaRadius) const
    {
        // Clearing comes before the lookup, so an unknown template name leaves the cloud empty and
        // not with its old particles.
        ClearCloud(cloud);
        const DustCloudTemplate* entry = FindTemplate(templateName);
        if (entry == nullptr)
        {
            ReportError(u"DustCloud Template not found: %s\n", templateName != nullptr ? templateName : u"");
            return;
        }
        for (const DustCloudClumpTemplate& clump : entry->clumps)
        {
            const DustCloudTextureGroup* group = FindTextureGroup(clump.textureGroupName.Get());
            if (group == nullptr)
            {
                ReportError(u"DustCloud TextureGroup not found: %s\n", clump.textureGroupName.Get());
                // A missing group costs only this clump. It is skipped before any draw, so the
                // next clump continues from the same stream state.
                continue;
            }
            // Maps the group's texture names to texture indices in this cloud. A negative index
            // means the cloud gave no place to the name, which is then left out of the choice
            // below.
            FixedVector<int, PlanetDustCloud::MAX_TEXTURES> indices;
            for (const FixedString<256>& name : group->textureNames)
            {
                const int index = cloud.FindOrAddTexture(name.Get());
                if (index >= 0 && !indices.IsFull())
                {
                    indices.Add(index);
                }
            }
            // The texture draw further down needs at least one index to choose from.
            if (indices.IsEmpty())
            {
                continue;
            }
            // The fractions are measured from the planet's surface, the results from its centre.
            // With fractions 0.2 and 0.5, a move area radius of 1000 and a planet radius of 100,
            // the clump's centre lies 300 to 600 away.
            const float dMin = clump.minDistance * moveAreaRadius + planetRadius;
            const float dMax = clump.maxDistance * moveAreaRadius + planetRadius;
            for (int c = 0; c < clump.instanceCount; ++c)
            {
                const float d = stream.RandomFloat(dMin, dMax);
                Vector3 centre;
                centre.RandomDirection(stream);
                centre *= d;
                const int n = stream.RandomInt(clump.minParticles, clump.maxParticles);
                for (int p = 0; p < n; ++p)
                {
                    // The distance is drawn directly and not weighted by volume, so particles
                    // gather more densely towards the clump's centre.
                    const float r = stream.RandomFloat(0.0f, clump.radius);
                    Vector3 direction;
                    direction.RandomDirection(stream);
                    // With widths from 10 to 30, a draw of 0.25 gives 10 + 0.25 * 20 = 15.
                    const float width =
                        clump.minParticleWidth + stream.NextUnit() * (clump.maxParticleWidth - clump.minParticleWidth);
                    const float angle = stream.NextUnit() * DUST_FULL_TURN;
                    const int texture = indices[stream.RandomIndex(indices.Size())];
                    DustParticle* particle = cloud.Take(texture, pool);
                    if (particle == nullptr)
                    {
                        // The loop goes on because a later particle may draw a texture that still
                        // has room. Taking the particle before the draws would shift the stream
                        // for all that follow.
                        continue;
                    }
                    // Positions are relative to the planet's centre, so whoever draws the cloud
                    // adds the planet's own position.
                    particle->x = centre.x + direction.x * r;
                    particle->y = centre.y + direction.y * r;
                    particle->z = centre.z + direction.z * r;
                    particle->width = width;
                    particle->angle = angle;
                }
            }
        }
    }

    void DustClouds::ClearCloud(PlanetDustCloud& cloud)
    {
        cloud.Clear();
    }

    float DustClouds::GetAlpha(float distance, float planetRadius, float moveAreaRadius) const
    {
        // Alpha is 1 up to the first distance and falls evenly to 0 at the second. With fractions
        // 0.5 and 1, a move area radius of 1000 and a planet radius of 100, it is 1 up to 600, 0.5
        // at 850 and 0 from 1100 on.
        return Math::LinearMapClamped(1.0f, moveAreaRadius * fullVisibilityDistance + planetRadius, 0.0f,
                                      moveAreaRadius * fullAlphaDistance + planetRadius, distance);
    }

    void DustClouds::DebugRenderCloud(const PlanetDustCloud& cloud, const Vector3& toPlanet)
    {
        // An empty cloud returns before Start, so no empty line batch is opened.
        if (cloud.GetTextureCount() == 0)
        {
            return;
        }
        g_Prim3D.Start(Primative::LINE, PipelineEffectID::PRIM3D_PRIMATIVE, nullptr);
        for (int t = 0; t < cloud.GetTextureCount(); ++t)
        {
            // The remainder keeps the index within the named colours; texture 138 gets the colour
            // of texture 0 again.
            const Color color = Color::GetNamedColor(t % NAMED_COLOR_COUNT);
            for (const DustParticle* particle : cloud.GetTexture(t).particles)
            {
                const Vector3 centre = toPlanet + Vector3(particle->x, particle->y, particle->z);
                // Each line runs half a width to either side of the centre, so its full length is
                // the particle's width.
                const float half = 0.5f * particle->width;
                for (const Vector3& axis :
                     {Vector3(half, 0.0f, 0.0f), Vector3(0.0f, half, 0.0f), Vector3(0.0f, 0.0f, half)})
                {
                    g_Prim3D.AddLine(centre - axis, centre + axis, color, color);
                }
            }
        }
        g_Prim3D.Stop();
    }
}
