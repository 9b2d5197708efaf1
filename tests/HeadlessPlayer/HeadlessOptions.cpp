/*
 * Fills an Options value from the command line and refuses combinations that do not go together.
 * ParseOptions walks the arguments from left to right, and most values pass through the number and
 * text lambdas, which check them and move the shared index on. The first bad option ends the walk
 * with a reason in error; options then keeps what was set before it, so a caller must not use it
 * after false. Rules that span several options are checked after the walk, because the options may
 * come in any order.
 */
#include "HeadlessOptions.h"

#include <cstdlib>
#include <cstring>

namespace Kvar::Headless
{
    namespace
    {
        // Reads the whole text as a decimal number from low to high, both included. The end
        // pointer refuses an empty text, where nothing was read, and a trailing rest, as in "12x".
        // strtol passes over leading spaces and accepts a sign, so "+5" reads as 5. value is
        // written even when the answer is false.
        bool ReadNumber(const char* text, long low, long high, long& value)
        {
            char* end = nullptr;
            value = std::strtol(text, &end, 10);
            return end != text && *end == '\0' && value >= low && value <= high;
        }

        // Only what a file name in the data or user folders may hold: the
        // names reach paths on this machine and travel to the others.
        bool IsPlainText(const char* text) { return text[0] != '\0' && std::strlen(text) < 64; }
    }

    bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error)
    {
        // mode holds Frames by default, so its value alone cannot tell whether a mode option was
        // given.
        bool hasMode = false;
        auto setMode = [&](Mode mode) {
            // Naming the same mode twice is accepted; only a different second one is an error.
            if (hasMode && options.mode != mode)
            {
                error = "only one of --frames, --host, --join, --find, --lobby-host, --lobby-join, --playback, --single";
                return false;
            }
            hasMode = true;
            options.mode = mode;
            return true;
        };
        for (int i = 1; i < argc; ++i)
        {
            const std::string option = argv[i];
            const int valuesLeft = argc - i - 1;
            auto number = [&](long low, long high, int& out) {
                long value = 0;
                if (valuesLeft < 1 || !ReadNumber(argv[i + 1], low, high, value))
                {
                    error = option + " takes a number from " + std::to_string(low) + " to " + std::to_string(high);
                    return false;
                }
                // The ranges used below all fit an int, so the cast loses nothing.
                out = int(value);
                ++i;
                return true;
            };
            auto text = [&](std::string& out) {
                if (valuesLeft < 1 || !IsPlainText(argv[i + 1]))
                {
                    error = option + " takes a text of 1 to 63 characters";
                    return false;
                }
                out = argv[++i];
                return true;
            };
            bool ok = true;
            if (option == "--frames")
            {
                // The && keeps the first error: after a mode conflict no number is read, so the
                // conflict's message is not replaced.
                ok = setMode(Mode::Frames) && number(0, Options::MAX_FRAMES, options.frames);
            }
            else if (option == "--host")
            {
                ok = setMode(Mode::Host);
            }
            else if (option == "--join")
            {
                ok = setMode(Mode::Join) && number(1, 65535, options.remotePort);
            }
            else if (option == "--find")
            {
                ok = setMode(Mode::Find);
                // This mode works through the screens, so it turns them on itself, and --screens
                // need not be given with it.
                options.useScreens = true;
            }
            else if (option == "--screens")
            {
                options.useScreens = true;
            }
            else if (option == "--render")
            {
                options.render = true;
            }
            else if (option == "--loopback-namespace")
            {
                options.isInLoopbackNamespace = true;
            }
            else if (option == "--list-data-files")
            {
                options.listDataFiles = true;
            }
            else if (option == "--lobby-host")
            {
                ok = setMode(Mode::LobbyHost) && number(1, 65535, options.remotePort);
            }
            else if (option == "--lobby-join")
            {
                ok = setMode(Mode::LobbyJoin) && number(1, 65535, options.remotePort);
            }
            else if (option == "--single")
            {
                ok = setMode(Mode::Single);
            }
            else if (option == "--playback")
            {
                ok = setMode(Mode::Playback) && text(options.playbackName);
            }
            else if (option == "--port")
            {
                // The range starts at 1, so the 0 that keeps the port setting comes only from
                // leaving the option out.
                ok = number(1, 65535, options.port);
            }
            else if (option == "--players")
            {
                ok = number(1, 10, options.players);
            }
            else if (option == "--computers")
            {
                ok = number(0, 9, options.computers);
            }
            else if (option == "--difficulty")
            {
                ok = number(0, 5, options.difficulty);
            }
            else if (option == "--seed")
            {
                // Negative seeds are refused, which keeps the default -1 free to mean that no seed
                // was given.
                ok = number(0, 2147483647, options.seed);
            }
            else if (option == "--load")
            {
                ok = text(options.loadName);
            }
            else if (option == "--scenario")
            {
                ok = text(options.scenario);
            }
            else if (option == "--game")
            {
                ok = text(options.gameName);
            }
            else if (option == "--name")
            {
                ok = text(options.playerName);
            }
            else if (option == "--account")
            {
                ok = text(options.account);
            }
            else if (option == "--data")
            {
                // A folder path may be longer than a name, so the text lambda with its limit of 63
                // is not used; only an empty path is refused.
                ok = valuesLeft >= 1 && argv[i + 1][0] != '\0';
                if (ok)
                {
                    options.dataFolder = argv[++i];
                }
                else
                {
                    error = "--data takes a folder";
                }
            }
            else if (option == "--ticks")
            {
                ok = number(1, Options::MAX_TICKS, options.ticks);
            }
            else if (option == "--report-every")
            {
                ok = number(1, Options::MAX_TICKS, options.reportEvery);
            }
            else if (option == "--pace")
            {
                options.reportsPace = true;
            }
            else if (option == "--stats-every")
            {
                ok = number(0, Options::MAX_TICKS, options.statsEvery);
            }
            else if (option == "--script")
            {
                ok = valuesLeft >= 1 && argv[i + 1][0] != '\0';
                if (ok)
                {
                    options.scriptFile = argv[++i];
                }
                else
                {
                    error = "--script takes a file";
                }
            }
            else if (option == "--save-at")
            {
                int tick = 0;
                std::string name;
                ok = number(0, Options::MAX_TICKS, tick) && text(name);
                if (ok)
                {
                    // Becomes an ordinary script line: --save-at 500 mid adds "500 save mid".
                    options.scriptLines.push_back(std::to_string(tick) + " save " + name);
                }
            }
            else if (option == "--time-limit")
            {
                int seconds = 0;
                ok = number(1, 3600, seconds);
                // number writes an int while the option is a double, hence the step through
                // seconds. A refused value leaves 0 here, but the parse then fails as a whole.
                options.timeLimitSeconds = seconds;
            }
            else if (option == "--plant-desync")
            {
                // Tick 0 is a valid choice, so the test is switched off by the default of -1 and
                // not by 0.
                ok = number(0, Options::MAX_TICKS, options.plantDesyncTick);
            }
            else if (option == "--stop-at")
            {
                ok = number(0, Options::MAX_TICKS, options.stopAtTick);
            }
            else if (option == "--lose-host-mid-grant")
            {
                ok = number(0, Options::MAX_TICKS, options.loseHostMidGrantTick) &&
                     number(1, 9, options.loseHostMidGrantPlayer);
            }
            else if (option == "--idle-ms")
            {
                ok = number(0, 1000, options.idleMilliseconds);
            }
            else
            {
                // A stray value lands here as well, for instance the 5 in "--host 5", since --host
                // takes none.
                error = "unknown option " + option;
                ok = false;
            }
            if (!ok)
            {
                return false;
            }
        }
        // The account may come before or after the mode, so its absence is certain only now.
        if ((options.mode == Mode::LobbyHost || options.mode == Mode::LobbyJoin) && options.account.empty())
        {
            error = "the lobby modes need --account";
            return false;
        }
        if (options.useScreens && options.mode != Mode::Host && options.mode != Mode::Join && options.mode != Mode::Find)
        {
            error = "--screens goes with --host, --join or --find";
            return false;
        }
        if (options.mode == Mode::Single && !options.loadName.empty())
        {
            error = "--load goes with --host";
            return false;
        }
        // Applies in each mode and counts the defaults too: --computers 9 alone gives 2 + 9 = 11
        // and is refused, while with --players 1 the sum is 10 and passes.
        if (options.players + options.computers > 10)
        {
            error = "--players and --computers hold at most 10 slots together";
            return false;
        }
        return true;
    }
}
