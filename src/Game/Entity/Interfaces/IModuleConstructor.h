#pragma once
// A frigate that builds planet modules, and the planet it builds for (NULL
// for none). The module-construction issue's class replaces this one; it
// holds only what the frigate asks of it.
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

        // The frigate's definition lists the module-constructor role.
        virtual bool IsModuleConstructor() const = 0;
        Entity* GetModuleConstructorOwner() const { return m_pOwner; }

        void Load(Archive& archive);
        void Save(Archive& archive) const;

    private:
        Entity* m_pOwner;
        Entity* m_pPlanet = nullptr;
    };
}
