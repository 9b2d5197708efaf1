#pragma once
// One live particle. The simulation system's particle pool holds them; an
// emitter fills a new one (ParticleEmitter::InitParticle), the affectors
// change it in every step, and the particle's own step (Update) moves it.
// Affectors never move a particle themselves: they add to
// m_LinearAcceleration, which Update turns into velocity once per step.
//
// A particle's position is in its simulation's own frame when its emitter's
// particles are attached, else in galaxy coordinates.

#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    class ParticleEmitter;
    class ParticleSimulation;
    struct Particle;

    // The tag of the node pool that every particle list shares.
    struct ParticleConst
    {
        // Nodes of every particle list at once.
        static constexpr int MAX_LIST_NODES = 46000;
    };

    // The live particles of one emitter group, oldest first.
    using ParticleList = List<Particle*, ListNodeFactory_Pool<Particle*, ParticleConst::MAX_LIST_NODES, ParticleConst, 1>>;

    struct Particle
    {
        // Corners top-left, top-right, bottom-right, bottom-left.
        static constexpr int CORNER_COUNT = 4;

        // Moves the particle by one step of dt seconds. A step that would
        // leave its velocity or position not finite (a mass of 0, runaway
        // forces) changes nothing and answers false: the caller removes the
        // particle, so nothing not finite ever reaches a galaxy position.
        bool Update(float dt);

        float m_Age = 0.0f;
        float m_LifeTime = 0.0f;
        // Set by an affector; the particle step after the affectors removes it.
        bool m_IsKilled = false;
        GalaxyPosition m_Position;
        // Row 2 is the forward axis, row 1 the up axis.
        Matrix33 m_Orientation = Matrix33(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        Vector3 m_Velocity;
        // The affectors' sum for the current step; Update clears it.
        Vector3 m_LinearAcceleration;
        float m_Mass = -1.0f;
        Color m_Color = Color(0.0f, 0.0f, 0.0f, 0.0f);
        Vector2 m_TextureCoords[CORNER_COUNT] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        float m_Width = -1.0f;
        float m_Height = -1.0f;
        // The spin axis of a mesh particle.
        Vector3 m_SpinAxis;
        float m_Rotation = 0.0f;
        float m_AngularSpeed = 0.0f;
        // The texture animation frame shown, -1 before the first advance.
        int m_Frame = -1;
        ParticleSimulation* m_pSimulation = nullptr;
        ParticleEmitter* m_pEmitter = nullptr;
    };
}
