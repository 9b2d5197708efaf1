#pragma once
// GameBroadcastServer: answers LAN discovery queries while this machine
// hosts a game. Only queries of the protocol version, from this machine's
// own subnets or its loopback, are answered, and at most ten answers a
// second go out, so the server cannot be used to flood a third machine.

#include "Engine/Network/SocketEventCallback.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Kvar
{
    class GameBroadcastServer : public SocketEventCallback
    {
    public:
        static constexpr int MAX_ANSWERS_PER_SECOND = 10;
        static constexpr int MAX_SUBNETS = 16;

        GameBroadcastServer() = default;
        ~GameBroadcastServer() override;
        GameBroadcastServer(const GameBroadcastServer&) = delete;
        GameBroadcastServer& operator=(const GameBroadcastServer&) = delete;

        // Listens on the port of the "GameBroadcastPort" setting.
        void Start(const char16_t* gameName, int hostPort);
        // Port 0: one the system chooses (GetPort tells which).
        void Start(const char16_t* gameName, int hostPort, int broadcastPort);
        void Stop();
        void Update();
        int GetPort() const;

        void OnError(SocketError, const char16_t*) override {}
        void OnAccept(int) override {}
        void OnConnect() override {}
        void OnClose() override {}
        void OnReceive(const void* data, int size, const EndPoint* from) override;

    private:
        bool IsFromLocalNetwork(uint32_t address) const;
        bool TakeAnswerAllowance();

        int m_ProtocolVersion = 0;
        FixedString<16> m_GameName;
        int m_HostPort = 0;
        uint32_t m_SubnetAddresses[MAX_SUBNETS] = {};
        uint32_t m_SubnetMasks[MAX_SUBNETS] = {};
        int m_SubnetCount = 0;
        float m_AnswerWindowStart = 0.0f;
        int m_AnswersInWindow = 0;
    };
}
