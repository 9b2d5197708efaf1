#pragma once
// What the login and lobby screens reach beyond their windows: the lobby
// client (NULL while the program has none), the ignore list their chat
// answers, the game setup's mark of a disconnection the user asked for, and
// the shut-down of a hosted game and the game client. The game answers
// through its adapter (Game/Program).

namespace Kvar
{
    class IgnoreSystem;
    class OrvixClient;

    class OrvixScreenServices
    {
    public:
        virtual ~OrvixScreenServices() = default;

        virtual OrvixClient* GetLobbyClient() const = 0;
        virtual IgnoreSystem& GetIgnoreSystem() const = 0;
        // The next lobby disconnection is the user's own (a logout, a closed
        // screen, a refused login): it changes no screen and shows no message.
        virtual void MarkUserDisconnect() = 0;
        // Shuts a hosted game server down and disconnects the game client.
        virtual void StopGameServerAndClient() = 0;
    };
}
