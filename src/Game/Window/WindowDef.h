#pragma once
// The base of every window definition record: the look and layout of a game
// window (areas, fonts, brushes, offsets, colours), read from the window
// definition file named after it (see WindowDefs). A definition's
// constructor gives every field its default; Read takes the file's keys, and
// a key the file lacks keeps its value. Definition files are only ever read:
// Write is an assertion and writes nothing, for every definition.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class Archive;

    class WindowDef : public Archivable
    {
    public:
        virtual ~WindowDef() = default;

        void Read(Archive& archive) override = 0;
        // Reports "false"; nothing is written.
        void Write(Archive& archive) final;
    };
}
