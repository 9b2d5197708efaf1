#pragma once
// An envoy's espionage order: the envoy's own interface carries the states;
// the routine starts it, steps it and stops the envoy's move when it ends.

#include "Game/AI/Routine.h"

namespace Kvar
{
    class Entity;

    class Routine_EnvoyEspionage final : public Routine
    {
    public:
        explicit Routine_EnvoyEspionage(Entity* owner) : Routine(owner) {}

        void Update(float dt) override;
        void OnStart() override;
        void OnFinish() override;
    };
}
