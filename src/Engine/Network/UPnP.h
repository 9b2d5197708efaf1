#pragma once
// Asks the router to forward the game's port when a machine hosts a game.
// Core owns the one instance. No mapping is made on these machines: the
// object keeps its state, starts no thread and talks to no router, so it is
// never busy. Whoever adds the mapping keeps IsBusy true while a request is
// under way and ends any worker thread before the object is destroyed.

namespace Kvar
{
    class UPnP
    {
    public:
        UPnP() = default;
        virtual ~UPnP();
        UPnP(const UPnP&) = delete;
        UPnP& operator=(const UPnP&) = delete;

        // While true the lobby client waits before it tests the game host port.
        bool IsBusy() const { return m_IsBusy; }

    protected:
        // For a mapping under way (and tests that stand for one).
        void SetBusy(bool isBusy) { m_IsBusy = isBusy; }

    private:
        // A mapping's worker thread; none exists on these machines.
        void* m_pThreadHandle = nullptr;
        bool m_IsBusy = false;
    };
}
