#pragma once
// A frigate that builds planet modules for the planet it belongs to. The
// planet keeps its constructors in its module lists; the frigate class
// answers whether its definition gives it the constructor role.
//
// Saved: "planet" (entity ID, -1 for none).

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;

    class IModuleConstructor
    {
    public:
        explicit IModuleConstructor(Entity* owner) : m_pOwner(owner) {}
        IModuleConstructor(const IModuleConstructor&) = delete;
        IModuleConstructor& operator=(const IModuleConstructor&) = delete;

        virtual bool IsModuleConstructor() const = 0;
        virtual ~IModuleConstructor() = default;

        Entity* GetModuleConstructorOwner() const { return m_pOwner; }
        // NULL for none.
        Entity* GetConstructorPlanet() const { return m_pPlanet; }
        void SetConstructorPlanet(Entity* planet) { m_pPlanet = planet; }

        // The ability with which the unit builds planet modules (what the
        // construction commands use): the last of its five slots whose
        // ability applies, to a target not actively being built, a buff
        // that constructs modules over time. NULL for a unit that is not a
        // module constructor, or has no such ability.
        static Entity* GetConstructionAbility(const Entity* entity);

        // The planet's entity ID; 0 for none.
        uint32_t GetCheckSum() const;
        void Load(Archive& archive);
        void Save(Archive& archive) const;

    private:
        Entity* m_pOwner;
        Entity* m_pPlanet = nullptr;
    };

    // Every frigate carries the interface; only one whose definition gives
    // it the constructor role is one. False for NULL.
    bool IsModuleConstructor(const Entity* entity);
}
