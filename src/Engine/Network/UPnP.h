#pragma once
// Asks the router to forward the game's port when a machine hosts a game.
// Core owns the one instance.

namespace Kvar
{
    class UPnP
    {
    public:
        UPnP() = default;
        virtual ~UPnP() = default;
        UPnP(const UPnP&) = delete;
        UPnP& operator=(const UPnP&) = delete;
    };
}
