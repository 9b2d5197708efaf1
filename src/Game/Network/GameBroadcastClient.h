#pragma once
// GameBroadcastClient: looks for games hosted on the local network. Start
// broadcasts one query; every answer of the current search is kept in
// arrival order (a game answering twice is listed twice) and told to the
// callback. The address listed is where the answer came from, not what it
// claims, so a machine cannot point the join screen at a third one.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Network/SocketEventCallback.h"
#include "Game/Network/GameBroadcastResponse.h"

namespace Kvar
{
    class GameBroadcastClientCallback
    {
    public:
        virtual ~GameBroadcastClientCallback() = default;
        virtual void OnGameBroadcastResponse(const GameBroadcastResponse& response, int index) = 0;
    };

    class GameBroadcastClient : public SocketEventCallback
    {
    public:
        GameBroadcastClient() = default;
        ~GameBroadcastClient() override;
        GameBroadcastClient(const GameBroadcastClient&) = delete;
        GameBroadcastClient& operator=(const GameBroadcastClient&) = delete;

        // Queries the port of the "GameBroadcastPort" setting.
        void Start();
        void Start(int broadcastPort);
        // Hands the socket back; the answers stay listed.
        void Stop();
        // Per frame: reads what arrived.
        void Update();

        void SetCallback(GameBroadcastClientCallback* callback) { m_pCallback = callback; }
        GameBroadcastClientCallback* GetCallback() const { return m_pCallback; }
        // A socket is open (between Start and Stop).
        bool IsStarted() const { return m_pSocket != NULL; }
        const DynamicVector<GameBroadcastResponse, 1>& GetResponses() const { return m_Responses; }
        void ClearResponses() { m_Responses.Clear(); }

        void OnError(SocketError, const char16_t*) override {}
        void OnAccept(int) override {}
        void OnConnect() override {}
        void OnClose() override {}
        void OnReceive(const void* data, int size, const EndPoint* from) override;

    private:
        GameBroadcastClientCallback* m_pCallback = NULL;
        DynamicVector<GameBroadcastResponse, 1> m_Responses;
    };
}
