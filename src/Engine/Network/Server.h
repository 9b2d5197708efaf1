#pragma once
// Server: the listening side of stream connections, packet by packet. It
// keeps the accepted connections in accept order, pings each every 5
// seconds of real time and keeps the latency of the last answer. Subclasses
// fill the hooks; the server names its connections "<name>-<count>", so a
// name can come back after a disconnection. A subclass may refuse a new
// connection (IsAcceptAllowed): it is closed at once and never listed.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Network/Packet.h"
#include "Engine/Network/SocketEventCallback.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Kvar
{
    class Socket;

    class Server
    {
    public:
        static constexpr float PING_INTERVAL_SECONDS = 5.0f;

        struct AcceptedSocketInfo
        {
            Socket* socket = NULL;
            float latency = 0.0f;
            bool operator==(const AcceptedSocketInfo& other) const { return socket == other.socket; }
        };

        Server();
        virtual ~Server();
        Server(const Server&) = delete;
        Server& operator=(const Server&) = delete;

        // Listens on the port (0: one the system chooses). A failure leaves
        // no listener and no connection and calls OnShutdown before OnSetup.
        bool Setup(int port);
        // Per frame: reads every connection, then the subclass's update,
        // then the pings that are due.
        void Update();
        void OnPingAnswer(Socket* socket, float sentTime);
        void DisconnectAcceptedSocket(Socket* socket);
        void DisconnectAllAcceptedSockets();
        // Releases the listener, if any.
        void ReleaseListener();

        Socket* GetListenerSocket() const { return m_ListenerSocket; }
        // The port the listener is bound to (0 when not listening).
        int GetListenPort() const;
        int GetAcceptedSocketCount() const { return m_AcceptedSockets.Size(); }
        const AcceptedSocketInfo& GetAcceptedSocketInfo(int i) const { return m_AcceptedSockets[i]; }
        const AcceptedSocketInfo* FindAcceptedSocketInfo(const Socket* socket) const;
        const char16_t* GetName() const { return m_Name.Get(); }
        // What the accepted connections' buffers hold now, in bytes.
        int64_t GetConnectionBufferBytes() const;

    protected:
        virtual void OnSetup(int) {}
        virtual void OnShutdown() {}
        // Asked before a new connection is listed; false closes it unheard.
        virtual bool IsAcceptAllowed() const { return true; }
        virtual void OnPlayerConnected(Socket*) {}
        virtual void OnPlayerDisconnected(Socket*) {}
        virtual void OnReceivePacket(Socket*, const PacketReader&) {}
        virtual void OnUpdate() {}
        virtual void SendPing(Socket*, float) {}

    private:
        class ListenerSocketEventCallback : public SocketEventCallback
        {
        public:
            explicit ListenerSocketEventCallback(Server& owner) : m_Owner(owner) {}
            void OnError(SocketError, const char16_t*) override {}
            void OnAccept(int acceptedHandle) override;
            void OnConnect() override;
            void OnClose() override {}
            void OnReceive(const void*, int, const EndPoint*) override {}

        private:
            Server& m_Owner;
        };

        class AcceptedSocketEventCallback : public SocketEventCallback
        {
        public:
            explicit AcceptedSocketEventCallback(Server& owner) : m_Owner(owner) {}
            void OnError(SocketError, const char16_t*) override {}
            void OnAccept(int) override {}
            void OnConnect() override;
            void OnClose() override;
            void OnReceive(const void* data, int size, const EndPoint* from) override;

        private:
            Server& m_Owner;
        };

        void Accept(int handle);

        FixedString<256> m_Name;
        Socket* m_ListenerSocket = NULL;
        ListenerSocketEventCallback m_ListenerCallback;
        DynamicVector<AcceptedSocketInfo, 1> m_AcceptedSockets;
        float m_LastPingTime = 0.0f;
    };
}
