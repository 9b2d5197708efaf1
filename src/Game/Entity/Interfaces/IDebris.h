#pragma once
// A wreck piece that flies off a destroyed unit with a random velocity and
// spin, slows down, and expires after a random life time. Every random
// number comes from the deterministic game stream: pieces are synchronised
// state (saved, checksummed). The mesh is looked up by name inside the data
// folders only, whether the name comes from a definition or a saved game.

#include "Engine/Math/Vector3.h"
#include "Engine/String/FixedString.h"
#include "Game/Space/GalaxyBasis.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class IDebrisDef;
    class Mesh;

    class IDebris
    {
    public:
        explicit IDebris(const IDebrisDef* def);
        virtual ~IDebris();
        IDebris(const IDebris&) = delete;
        IDebris& operator=(const IDebris&) = delete;

        // A fresh piece: its mesh, life time and motion, placed just off the
        // source (whose basis the piece already holds).
        void Start(const char16_t* meshName, const Entity& sourceEntity);
        // True once expired (nothing moves then).
        bool Update();
        // The piece expires at its next update.
        void Expire() { m_lifetime = 0.0f; }

        uint32_t GetCheckSum() const;
        void Save(Archive& archive) const;
        void Load(Archive& archive);

        GalaxyBasis& GetDebrisBasis() { return m_basis; }
        const GalaxyBasis& GetDebrisBasis() const { return m_basis; }
        float GetLifetime() const { return m_lifetime; }
        const Vector3& GetDebrisVelocity() const { return m_linearVelocity; }
        // An ability pulls the piece along.
        void SetDebrisVelocity(const Vector3& velocity) { m_linearVelocity = velocity; }
        const FixedString<256>& GetMeshName() const { return m_meshName; }
        Mesh* GetDebrisMesh() const { return m_mesh; }

    private:
        void LoadMesh(const char16_t* name, const char16_t* source);

        const IDebrisDef* m_def;
        GalaxyBasis m_basis;
        float m_lastTimeUpdated = 0.0f;
        float m_lifetime = 0.0f;
        Vector3 m_linearVelocity;
        Vector3 m_axisOfSelfRotation;
        float m_angularSpeed = 0.0f;
        Mesh* m_mesh = nullptr;
        // The name the piece was given (saved, and part of the checksum).
        FixedString<256> m_meshName;
    };
}
