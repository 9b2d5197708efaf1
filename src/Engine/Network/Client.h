#pragma once
// Client: the connecting side of one stream connection, packet by packet.
// Disconnected -> Connect -> Connecting -> Connected -> Disconnected; a
// failure while connecting ends in Disconnect with the socket's error, so a
// subclass hears of it through OnDisconnected, never OnConnected, and a
// client disconnected twice hears of it once.

#include "Engine/Network/Packet.h"
#include "Engine/Network/SocketError.h"
#include "Engine/Network/SocketEventCallback.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Socket;

    class Client
    {
    public:
        explicit Client(const char16_t* name);
        virtual ~Client();
        Client(const Client&) = delete;
        Client& operator=(const Client&) = delete;

        void Connect(int port, uint32_t address);
        void Disconnect(SocketError error, const char16_t* text);
        // Reads what arrived, when connected.
        void Receive();

        Socket* GetSocket() const;
        bool HasSocket() const { return m_Socket != NULL; }
        ClientConnectStatus GetConnectStatus() const { return m_ConnectStatus; }
        const char16_t* GetName() const { return m_Name.Get(); }

        virtual void Update() {}

    protected:
        virtual void OnConnecting(int port, uint32_t address);
        virtual void OnConnected() = 0;
        virtual void OnDisconnected(SocketError error, const char16_t* text) = 0;
        virtual void OnReceivePacket(const PacketReader& packet) = 0;

    private:
        class ClientSocketEventCallback : public SocketEventCallback
        {
        public:
            explicit ClientSocketEventCallback(Client& owner) : m_Owner(owner) {}
            void OnError(SocketError error, const char16_t* text) override;
            void OnAccept(int acceptedHandle) override;
            void OnConnect() override;
            void OnClose() override;
            void OnReceive(const void* data, int size, const EndPoint* from) override;

        private:
            Client& m_Owner;
        };

        FixedString<256> m_Name;
        Socket* m_Socket = NULL;
        ClientSocketEventCallback m_SocketCallback;
        ClientConnectStatus m_ConnectStatus = ClientConnectStatus::Disconnected;
    };
}
