#pragma once
// A ping on an entity: the real time of the last ping on this machine (the
// HUD highlights the entity for "pingTime" seconds), a game event for the
// local player whose text tells only what he may know of the pinged place,
// and the ping effect at the entity. Nothing is saved or checksummed: the
// ping command calls Ping on every machine whose local player is friendly
// to the pinging player.

namespace Kvar
{
    class Entity;

    class IPing
    {
    public:
        IPing() = default;
        virtual ~IPing() = default;
        IPing(const IPing&) = delete;
        IPing& operator=(const IPing&) = delete;

        // The pinging player is a player entity or NULL; a ping of the local
        // player himself posts no event.
        void Ping(Entity& entity, bool showMessage, Entity* pingingPlayer);
        // Within "pingTime" seconds of the last ping (the running galaxy's
        // constants).
        bool IsPinged() const;
        float GetLastPingTime() const { return m_LastPingTime; }

    private:
        void PostPingEvent(Entity& entity, Entity* pingingPlayer) const;

        float m_LastPingTime = -1.0f;
    };
}
