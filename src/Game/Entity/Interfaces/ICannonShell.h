#pragma once
// A planet cannon's shell: fired from a place at a target planet, it flies
// straight at the planet's centre, its speed growing by a constant
// acceleration up to a cap (the speed is a distance per update, one update
// every 0.1 s), and hits once it has passed the centre: one buff on the
// planet, an explosion on its surface (and a shield flash when the planet
// absorbs bombardment), a camera shake, then the shell is released. The
// damage is the buff's business.
//
// A shell that reaches the centre exactly (no direction left) hits there;
// a shell loaded without a target (its planet is gone) is released at its
// next update.

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class GalaxyBasis;
    class ICannonShellDefinition;

    class ICannonShell
    {
    public:
        ICannonShell(Entity* owner, const ICannonShellDefinition* definition)
            : m_definition(definition)
            , m_owner(owner)
        {
        }
        virtual ~ICannonShell() = default;
        ICannonShell(const ICannonShell&) = delete;
        ICannonShell& operator=(const ICannonShell&) = delete;

        const ICannonShellDefinition* GetCannonShellDefinition() const { return m_definition; }
        Entity* GetTargetPlanet() const { return m_targetPlanet; }
        float GetSpeed() const { return m_speed; }

        void Fire(const GalaxyBasis& start, int playerIndex, Entity* target, Entity* launcher);
        void Update(float timeStep);
        void OnImpact(Entity* target);

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;

    private:
        template <class IO>
        void Transfer(IO& io);
        void Release();

        const ICannonShellDefinition* m_definition;
        Entity* m_owner;
        Entity* m_targetPlanet = nullptr;
        float m_speed = 0.0f;
    };
}
