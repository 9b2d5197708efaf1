#pragma once
// The brush system: the loaded brush sets (files of skin brushes) and the
// lookups across them. Core owns the one instance.
//
// Brush references (BrushRef) keep raw pointers into the sets' brush
// storage and resolve again only when a generation counter changes. So every
// change that moves or removes brushes must go through the operations below
// that raise the counters:
//   - ReadOnDemandSet, ClearOnDemandSet: a set the game reads only while it
//     needs it (the load screen's, the game-over window's); they raise
//     onDemandGeneration, which only LoadOnDemandBrushRef follows.
//   - ReloadBrushSet (a set whose file changed), ClearBrushSet (a set read
//     for a while, given back by its owner) and ClearAllBrushSets: both
//     counters.
// Adding a set never moves brushes (a set's brushes live in their own block),
// though it may move the sets themselves: keep set pointers only until the
// next AddBrushSet.
//
// Textures: every brush read holds uses of its textures. A set gives them
// back in Clear; the system does not on destruction, which comes after the
// texture system's (the owner clears the sets first).
//
// Engine/Window holds the skin brushes: a Brush has five states (texture and
// pixel box), stretch margins and content margins; its stored content kind
// (Simple, Margins, States, MarginsAndStates) is worked out on every write,
// and "fileName" is written as the texture system's base name. Each state
// holds one texture use; owners give them back (BrushSet::Clear). BrushSystem
// (owned by Core) keeps the brush sets and two generation counters; a BrushRef
// caches a pointer until its counter changes, so whatever moves or removes
// brushes goes through the system's operations that raise the counters.

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Brush.h"

namespace Kvar
{
    class Archive;

    class BrushSystem
    {
    public:
        // One brush set file: "onlyLoadOnDemand", "brushCount", then that many
        // "brush" records.
        class BrushSet
        {
        public:
            // Reads the set from fileName in either form: true when the file
            // was opened and read without a read failure. A file that cannot
            // be opened leaves the set as it was; otherwise the brushes held
            // before are replaced (their textures given back) by what was
            // read, also when the read failed part way.
            bool Read();
            // Read from another path, which may be longer than fileName
            // holds (the conversion tool's source).
            bool ReadFrom(const char16_t* path);
            // Writes the set in the form, whole or not at all: true when the
            // file at path now holds it.
            bool Write(ArchiveForm form, const char16_t* path);
            // Gives back every brush's textures and empties the set; the
            // storage stays.
            void Clear();

            // The body of the file, for callers that hold the archive.
            void ReadContents(Archive& archive);
            void WriteContents(Archive& archive);

            // The first brush of that name (exact comparison), or NULL.
            Brush* FindBrush(const char16_t* name);

            // The path the set is read from.
            FixedString<256> fileName;
            // Kept and written back; nothing in the system reads it.
            bool onlyLoadOnDemand = false;
            DynamicVector<Brush, 0> brushes;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        BrushSystem() = default;
        ~BrushSystem() = default;
        BrushSystem(const BrushSystem&) = delete;
        BrushSystem& operator=(const BrushSystem&) = delete;

        int GetGeneration() const { return generation; }
        int GetOnDemandGeneration() const { return onDemandGeneration; }
        int GetBrushSetCount() const { return brushSets.Size(); }
        BrushSet& GetBrushSet(int index) { return brushSets[index]; }

        // A new empty set that reads from fileName; nothing is read yet.
        BrushSet& AddBrushSet(const char16_t* fileName);

        // The first brush of that name in set order, then brush order (exact,
        // case-sensitive comparison), or NULL.
        Brush* FindBrush(const char16_t* name);
        // The first set whose file's base name (without folders and extension)
        // is exactly name, or NULL.
        BrushSet* FindBrushSet(const char16_t* name);

        bool ReadOnDemandSet(BrushSet& set);
        void ClearOnDemandSet(BrushSet& set);
        // An on-demand set that is not there is neither read nor cleared, yet
        // the references to it look again as if it had been.
        void AdvanceOnDemandGeneration() { ++onDemandGeneration; }
        // Clears the set and reads it again from its file.
        bool ReloadBrushSet(BrushSet& set);
        // Gives back the set's textures and empties it; it stays in the list.
        void ClearBrushSet(BrushSet& set);
        // Gives back every set's textures, for shut-down.
        void ClearAllBrushSets();

    private:
        void RaiseGenerations();

        int generation = 0;
        int onDemandGeneration = 0;
        DynamicVector<BrushSet, 0> brushSets;
    };
}
