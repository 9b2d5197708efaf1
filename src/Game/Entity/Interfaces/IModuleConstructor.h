#pragma once
// A frigate that builds planet modules, and the planet it builds for (NULL
// for none).
//
// Saved: "planet" (entity ID, -1 for none).

namespace Kvar
{
    class Archive;
    class Entity;

    class IModuleConstructor
    {
    public:
        explicit IModuleConstructor(Entity* owner) : m_pOwner(owner) {}
        virtual ~IModuleConstructor() = default;
        IModuleConstructor(const IModuleConstructor&) = delete;
        IModuleConstructor& operator=(const IModuleConstructor&) = delete;

        // Supplied by the frigate class: whether its definition lists the
        // role that builds modules.
        virtual bool IsModuleConstructor() const { return false; }
        Entity* GetModuleConstructorOwner() const { return m_pOwner; }

        Entity* GetPlanet() const { return m_pPlanet; }
        void SetPlanet(Entity* planet) { m_pPlanet = planet; }

        void Load(Archive& archive);
        void Save(Archive& archive) const;

    private:
        Entity* m_pOwner;
        Entity* m_pPlanet = nullptr;
    };
}
