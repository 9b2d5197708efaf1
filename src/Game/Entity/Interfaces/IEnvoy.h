#pragma once
// A frigate that shuttles between its owner's home planet and a target
// planet, lowering (or raising) the target's allegiance by its definition's
// amount on every visit. It does nothing by itself: the order AI's envoy
// routine calls StartEspionage when it starts and UpdateEspionage on each
// of its updates, and stops the frigate's movement when it finishes.
//
// Saved with the frigate, last: "targetPlanet" (entity ID, -1 for none),
// "state" (the state's name, "Invalid" included) and
// "hasReturnedToHomeworld".

#include "Game/Entity/Support/EnvoyState.h"



namespace Kvar
{
    class Archive;
    class Entity;
    class IEnvoyDef;

    class IEnvoy
    {
    public:
        IEnvoy(Entity* owner, const IEnvoyDef* definition) : m_pOwner(owner), m_pDefinition(definition) {}
        virtual ~IEnvoy() = default;
        IEnvoy(const IEnvoy&) = delete;
        IEnvoy& operator=(const IEnvoy&) = delete;

        // Back at home (or new): off to the target. Interrupted after a visit:
        // home first; without a home planet the frigate only stops.
        void StartEspionage();
        // No time step: the frigate's own movement carries it.
        void UpdateEspionage();

        void Load(Archive& archive);
        void Save(Archive& archive) const;

        // Whoever gives the frigate its errand sets the target before the
        // routine starts (a saved game restores it).
        void SetTargetPlanet(Entity* planet) { m_pTargetPlanet = planet; }
        Entity* GetTargetPlanet() const { return m_pTargetPlanet; }
        EnvoyState::Enum GetEnvoyState() const { return m_State; }
        bool HasReturnedToHomeworld() const { return m_HasReturnedToHomeworld; }
        const IEnvoyDef* GetEnvoyDef() const { return m_pDefinition; }

    private:
        template <class IO>
        void Transfer(IO& io);

        // The movement call's answer is of no use to anyone; the order goes
        // out whatever it is.
        void MoveToPlanet(Entity* planet);
        bool IsTargetUsable() const;
        void BecomeInvalid();
        void StopMoving();
        bool HasArrived() const;
        Entity* GetHomePlanet() const;

        Entity* m_pOwner;
        Entity* m_pTargetPlanet = nullptr;
        const IEnvoyDef* m_pDefinition;
        EnvoyState::Enum m_State = EnvoyState::Invalid;
        bool m_HasReturnedToHomeworld = true;
    };
}
