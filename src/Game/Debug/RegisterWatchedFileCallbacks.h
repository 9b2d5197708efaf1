#pragma once
// Registers every data file of the game with its reload callback, in a fixed
// order: the sound and music data, the loaded file textures, the pipeline
// effects, the loaded meshes and particle definitions, the fonts, the entity
// definitions, the brush sets, the asteroid and dust cloud definitions, the
// string table, the interface's colours, player themes and pictures, pip
// cloud brushes and brush animations, the lens flare, planet elevators and
// far stars, the constants, explosions, starscape and exhaust trails, the
// window definitions and the camera constants. The holder is marked registered, its table cleared (every
// earlier callback deleted) and filled inside one registration bracket.
//
// A file that was not found, or a slot that holds no file, is skipped without
// a word: its owner's loader reported the miss when it loaded, once, and a
// file without a name never changes. A file created later is not watched
// until the next registration.

namespace Kvar
{
    class WatchedDataFiles;

    void RegisterWatchedFileCallbacks(WatchedDataFiles& holder);
}
