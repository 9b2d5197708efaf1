#pragma once
// Command data held back by the debug menu's fake lag, in send order: a
// packet leaves only once it and every packet before it are due, so none
// overtakes an earlier one. The queue owns its packets.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Network/Packet.h"

namespace Kvar
{
    class DelayedPacketQueue
    {
    public:
        DelayedPacketQueue() = default;
        ~DelayedPacketQueue() { Clear(); }
        DelayedPacketQueue(const DelayedPacketQueue&) = delete;
        DelayedPacketQueue& operator=(const DelayedPacketQueue&) = delete;

        // Takes the packet; it leaves once the real time is past releaseTime.
        void Add(Packet* packet, float releaseTime) { m_Packets.Add({packet, releaseTime}); }
        bool IsEmpty() const { return m_Packets.IsEmpty(); }

        // Hands every due packet to send, in order, and frees it.
        template <class Send>
        void ReleaseDue(float now, Send send)
        {
            while (!m_Packets.IsEmpty() && m_Packets[0].releaseTime < now)
            {
                Packet* packet = m_Packets[0].packet;
                m_Packets.Erase(m_Packets.Begin());
                send(*packet);
                delete packet;
            }
        }

        void Clear()
        {
            for (Entry& entry : m_Packets)
            {
                delete entry.packet;
            }
            m_Packets.Clear();
        }

    private:
        struct Entry
        {
            Packet* packet = nullptr;
            float releaseTime = 0.0f;
        };

        DynamicVector<Entry, 1> m_Packets;
    };
}
