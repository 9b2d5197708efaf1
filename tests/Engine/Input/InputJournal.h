/*
 * Turns input events into text that a test can compare with a plain list of strings. Each callback
 * formats its arguments through Add, which appends to one shared list, and the Take overloads hand
 * that list over and empty it. Lines stay in the order of the calls, so a comparison checks order
 * as well as content.
 */
#pragma once
// Writes every input callback as one line: "PadButton 0 6 1",
// "PadAxis 0 0 0.239540", "GamePadHat 0 0 1 0", ...

#include "Engine/Input/InputDeviceCallback.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Kvar::Test
{
    class InputJournal final : public InputDeviceCallback
    {
    public:
        void OnKeyboardKey(int keyboard, int key, bool isDown) override
        {
            Add("Key %d %d %d", keyboard, key, isDown ? 1 : 0);
        }
        void OnMouseButton(int mouse, int button, bool isDown) override
        {
            Add("MouseButton %d %d %d", mouse, button, isDown ? 1 : 0);
        }
        void OnMouseAxis(int mouse, int axis, float delta) override
        {
            Add("MouseAxis %d %d %f", mouse, axis, double(delta));
        }
        void OnPadButton(int pad, int button, bool isPressed) override
        {
            Add("PadButton %d %d %d", pad, button, isPressed ? 1 : 0);
        }
        void OnPadAxis(int pad, int axis, float value) override { Add("PadAxis %d %d %f", pad, axis, double(value)); }
        // The written tag is PadDirection, shorter than the method's name, and expected lines have
        // to use it.
        void OnPadDirectionPad(int pad, int index, int x, int y) override
        {
            Add("PadDirection %d %d %d %d", pad, index, x, y);
        }
        void OnGamePadButton(int pad, int button, bool isPressed) override
        {
            Add("GamePadButton %d %d %d", pad, button, isPressed ? 1 : 0);
        }
        void OnGamePadAxis(int pad, int axis, float value) override
        {
            Add("GamePadAxis %d %d %f", pad, axis, double(value));
        }
        void OnGamePadHat(int pad, int hat, int x, int y) override { Add("GamePadHat %d %d %d %d", pad, hat, x, y); }

        // The swap leaves the journal empty, so the next Take starts from here.
        std::vector<std::string> Take()
        {
            std::vector<std::string> taken;
            taken.swap(lines);
            return taken;
        }

        // The lines that start with the prefix, taken.
        std::vector<std::string> Take(const std::string& prefix)
        {
            // Lines without the prefix are lost, not kept for later. The match is at the start
            // only, so PadButton does not pick up GamePadButton lines.
            std::vector<std::string> matching;
            for (const std::string& line : Take())
            {
                if (line.rfind(prefix, 0) == 0)
                {
                    matching.push_back(line);
                }
            }
            return matching;
        }

        std::vector<std::string> lines;

    private:
        template <class... Args>
        void Add(const char* format, Args... args)
        {
            // The longest case, a GamePadAxis line with two full-width ints and the largest
            // negative float, needs 83 characters, so nothing is cut off.
            char line[96];
            std::snprintf(line, sizeof(line), format, args...);
            lines.emplace_back(line);
        }
    };
}
