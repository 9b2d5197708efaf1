#pragma once
// The process set up as the program starts on the content set in
// samples/Game: a copy of the set on the data search path (the copy's folder
// leaves the search paths when the object goes),
// the set's English string table and sound data loaded, the watched data files off, and
// user files and the working folder in a temporary folder of its own. The
// game itself is left to the test to start and shut down.

#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"

namespace Kvar
{
    class PlayerSetupSlot;
}

namespace Kvar::Test
{
    class ContentSetProcess
    {
    public:
        ContentSetProcess();
        ~ContentSetProcess();
        ContentSetProcess(const ContentSetProcess&) = delete;
        ContentSetProcess& operator=(const ContentSetProcess&) = delete;

        TempFolder& GetFolder() { return m_Folder; }

        // The load screen is the process's own: an earlier game that ended
        // before its first frame leaves it shown.
        static void StopTheLoadScreen();

        // A skirmish slot of the set's two races in turn: the player of the
        // given order (0 first) plays Kestari or Volen, not drawn at random,
        // on a team of its own.
        static void PlaceInTurn(PlayerSetupSlot& slot, int order);

        // Starts a skirmish of the given number of players (placed in turn)
        // on the medium random map; the players placed are returned. A new
        // game takes the deterministic stream's state as its seed, and
        // start-up draws from it (the front end's background galaxy): the
        // fixed state set here gives a known map, one with belts and gas
        // giants.
        static int StartMediumSkirmish(int playerCount);

    private:
        TempFolder m_Folder;
        ScopedEnvironmentVariable m_UserData;
        ScopedWorkingDirectory m_WorkingFolder;
    };
}
