// The game with no window, devices or screens: the program's start-up, a
// number of frames, the shut-down, then the process's own exit. Standard
// error carries the run's reports, then a line that marks the end of the
// shut-down: whatever follows it was said by the exit checks of the global
// objects.
//
//     headless_player [--frames N]     (N from 0 to 100000, 1 by default)

#include "Game/Core/GameProgram.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
    constexpr int MAX_FRAMES = 100000;

    // The frame count, or -1 for a command line it does not understand.
    int ReadFrames(int argc, char** argv)
    {
        if (argc == 1)
        {
            return 1;
        }
        if (argc != 3 || std::strcmp(argv[1], "--frames") != 0)
        {
            return -1;
        }
        char* end = nullptr;
        const long frames = std::strtol(argv[2], &end, 10);
        if (end == argv[2] || *end != '\0' || frames < 0 || frames > MAX_FRAMES)
        {
            return -1;
        }
        return int(frames);
    }
}

int main(int argc, char** argv)
{
    const int frames = ReadFrames(argc, argv);
    if (frames < 0)
    {
        std::fputs("usage: headless_player [--frames N]  (N from 0 to 100000)\n", stderr);
        return 2;
    }
    {
        Kvar::GameProgram program;
        program.StartUp();
        for (int frame = 0; frame < frames; ++frame)
        {
            program.RunFrame();
        }
        program.ShutDown();
    }
    std::fputs("headless player: shut down\n", stderr);
    std::fflush(stderr);
    return 0;
}
