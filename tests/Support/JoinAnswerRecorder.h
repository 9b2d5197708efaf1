#pragma once
// The callbacks of a raw GameClient that a test drives as a stranger would:
// a machine that never joined the game, so it knows no player's secret. It
// keeps the answer to its (re)join and ignores everything else.

#include "Game/Network/GameClientImpl.h"

namespace Kvar::Test
{
    class JoinAnswerRecorder final : public GameClientImpl
    {
    public:
        void OnConnected() override {}
        void OnDisconnected(SocketError) override {}
        void OnQueryGameInfoReceived() override {}
        void OnJoinGameResult(JoinGameResult answer) override { result = int(answer); }
        void OnReceiveCommandData(const void*, int) override {}

        // -1 until an answer came.
        int result = -1;
    };
}
