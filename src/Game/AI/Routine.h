#pragma once
// One unit behaviour that runs over many ticks until it finishes: pursue a
// target, bomb a planet, explore, use an ability, spy, wait for a move. A
// routine lives by value inside its owner (the order AI, a fighter's routine
// set, a mission) and allocates nothing of its own. It starts done; Start
// makes it run (a running routine started again runs OnStart again), Run
// steps it while it runs and Finish ends it, calling OnFinish once per start.
// The saved form is "isDone" followed by the kind's own keys, with no label
// of its own: the owner writes its routines one after another.

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;

    class Routine
    {
    public:
        explicit Routine(Entity* owner) : m_owner(owner) {}
        virtual ~Routine() = default;
        Routine(const Routine&) = delete;
        Routine& operator=(const Routine&) = delete;

        virtual void Start();
        virtual void Finish();
        virtual void Read(Archive& archive);
        virtual void Write(Archive& archive) const;
        virtual uint32_t GetCheckSum() const;
        virtual void Update(float dt) = 0;
        virtual void OnStart() = 0;
        virtual void OnFinish() = 0;

        // The step the owners call; a done routine is not run.
        void Run(float dt);

        bool IsDone() const { return m_isDone; }
        Entity* GetOwner() const { return m_owner; }

    private:
        Entity* m_owner;
        bool m_isDone = true;
    };
}
