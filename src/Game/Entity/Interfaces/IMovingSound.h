#pragma once
// The one sound a moving unit plays now (its engine, its drift): each update
// asks the carrier which sound that is, and a switch stops the sound that was
// playing before the new one starts, so two never overlap. The sounds are
// the carrier's; this part only plays and stops them. The carrier stops
// them (StopMovingSounds) before it goes.

namespace Kvar
{
    class Entity;
    class Sound3D;

    class IMovingSound
    {
    public:
        explicit IMovingSound(Entity* owner) : m_owner(owner) {}
        // Reports a sound still held, and stops it.
        virtual ~IMovingSound();
        IMovingSound(const IMovingSound&) = delete;
        IMovingSound& operator=(const IMovingSound&) = delete;

        // The carrier's sound for now; NULL for silence.
        virtual Sound3D* GetMovingSound() = 0;

        void Update();
        void StopMovingSounds();
        const Sound3D* GetCurrentMovingSound() const { return m_currSound; }

    private:
        static void Stop(Sound3D*& sound);

        Entity* m_owner;
        Sound3D* m_currSound = nullptr;
        Sound3D* m_prevSound = nullptr;
    };
}
