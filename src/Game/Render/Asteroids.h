#pragma once
// The asteroid field definitions of "AsteroidDef.asteroidDef" (GameInfo,
// keys at the top level, read only): named mesh groups, and named templates
// made of clusters, each placing a number of spinning asteroids in a ring
// band around a planet with meshes from one group. A field is built from a
// template with a random stream; its contents depend only on the template,
// the data and the stream's state. The draws of one asteroid are, in order:
// distance, angle, height, spin angle, the three of a random direction,
// angular speed, and the mesh index when the group has meshes. A cluster
// stops placing once the field holds 500 asteroids or the pool has no free
// element; the rest of its repetitions draw nothing.
//
// Counts are bounded by what the file can hold; a load appends to what is
// held (the reload empties the templates first).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class AsteroidField;
    class Pool;
    class RandomStream;

    class AsteroidMeshGroup : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedString<256> name;
        DynamicVector<FixedString<256>, 1> meshNames;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    class AsteroidTemplateCluster : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedString<256> meshGroupName;
        unsigned int asteroidCount = 0;
        float minDistance = 0.0f;
        float maxDistance = 0.0f;
        float maxZOffset = 0.0f;
        float minAngle = 0.0f;
        float maxAngle = 0.0f;
        float minAngularSpeed = 0.0f;
        float maxAngularSpeed = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    class AsteroidTemplate : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedString<256> name;
        DynamicVector<AsteroidTemplateCluster, 1> clusters;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    class Asteroids
    {
    public:
        static constexpr const char16_t* FILE_NAME = u"AsteroidDef.asteroidDef";

        bool Load();
        // Appends the groups and templates of an open archive (the fuzz
        // target's entry); nothing is kept when the read fails.
        bool ReadDefs(Archive& archive);
        void ClearTemplates() { templates.Clear(); }

        const AsteroidTemplate* FindTemplate(const char16_t* name) const;
        const AsteroidMeshGroup* FindMeshGroup(const char16_t* name) const;

        // Empties the field, then places the template's clusters around a
        // planet of the radius inside a move area of the radius.
        void CreateField(const char16_t* templateName, AsteroidField& field, RandomStream& stream, Pool& pool,
                         float planetRadius, float moveAreaRadius) const;
        static void ClearField(AsteroidField& field);
        // Spins every asteroid by its angular speed times dt.
        static void UpdateField(AsteroidField& field, float dt);

        const FixedString<260>& GetFilePath() const { return m_FilePath; }

        DynamicVector<AsteroidMeshGroup, 1> meshGroups;
        DynamicVector<AsteroidTemplate, 1> templates;

    private:
        FixedString<260> m_FilePath;
    };
}
