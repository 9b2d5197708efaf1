#pragma once
// A frigate that builds planet modules and the planet it belongs to (NULL
// for none). Stand-in holding only what the planet's modules call; the
// resource interfaces' own class replaces it.

#include "Game/Entity/Support/ArchivableEntityPtr.h"

namespace Kvar
{
    class Archive;
    class Entity;

    class IModuleConstructor
    {
    public:
        explicit IModuleConstructor(Entity* owner) : m_pOwner(owner) {}
        Entity* GetModuleConstructorOwner() const { return m_pOwner; }
        virtual ~IModuleConstructor() = default;
        IModuleConstructor(const IModuleConstructor&) = delete;
        IModuleConstructor& operator=(const IModuleConstructor&) = delete;

        // Supplied by the frigate class: whether its definition lists the
        // role that builds modules.
        virtual bool IsModuleConstructor() const { return false; }

        Entity* GetPlanet() const { return m_pPlanet; }
        void SetPlanet(Entity* planet) { m_pPlanet = planet; }

        // "planet".
        void Load(Archive& archive) { ArchivableEntityPtr(u"planet", &m_pPlanet).Read(archive); }
        void Save(Archive& archive) const
        {
            const Entity* planet = m_pPlanet;
            ArchivableEntityPtr(u"planet", &planet).Write(archive);
        }

    private:
        Entity* m_pOwner;
        Entity* m_pPlanet = nullptr;
    };
}
