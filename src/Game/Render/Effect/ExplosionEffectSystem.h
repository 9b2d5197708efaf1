#pragma once
// The loaded explosion groups ("Explosions.ExplosionData" in "GameInfo"),
// owned by the game, which installs it while it runs; group references
// (ExplosionEffectDefGroupRef::GetGroup) resolve against the installed one.
//
// A reload empties the groups, reads the file again and raises the
// generation, so every reference looks its group up again on its next use
// and none keeps a pointer into the groups that went. Entities keep their
// chosen index across a reload (see ExplosionEffect::GetDef).
//
// A file that reads with faults keeps what it read: each group and
// alternative is read in its own place, a sub-explosion of an unknown type
// is dropped, and a count the rest of the input cannot hold reads nothing.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"
#include "Game/Render/Effect/ExplosionEffectDefGroup.h"

namespace Kvar
{
    class Archive;

    class ExplosionEffectSystem
    {
    public:
        static constexpr const char16_t* FILE_NAME = u"Explosions.ExplosionData";

        ExplosionEffectSystem() = default;
        ExplosionEffectSystem(const ExplosionEffectSystem&) = delete;
        ExplosionEffectSystem& operator=(const ExplosionEffectSystem&) = delete;

        // Expects no groups (reported otherwise, and they are replaced).
        // False when the file was not found or opened, or its read failed.
        bool LoadDefs();
        // The groups from an open archive (the loader's step, and the fuzz
        // target's); false when the read failed somewhere.
        bool ReadDefs(Archive& archive);
        // The debug tools' watched-file callback: generation + 1, the groups
        // emptied, LoadDefs, then "ExplosionEffects Reloaded: <path>" (or
        // "ExplosionEffects Reload Failed: <path>" when LoadDefs failed) to
        // the message hook (the debug tools' chat line; none without one).
        // What LoadDefs answered.
        bool Reload();
        // The game's shut-down: every group goes.
        void Clear() { m_Groups.Clear(); }

        using ReloadMessageHook = void (*)(const char16_t* text);
        // Returns the hook it replaces.
        static ReloadMessageHook SetReloadMessageHook(ReloadMessageHook hook);

        // The first group of that exact name, in file order, or NULL.
        ExplosionEffectDefGroup* FindGroup(const char16_t* name);

        int GetGeneration() const { return m_Generation; }
        int GetGroupCount() const { return m_Groups.Size(); }
        ExplosionEffectDefGroup& GetGroup(int index) { return m_Groups[index]; }

        // NULL when none is installed. The previous one is returned.
        static ExplosionEffectSystem* Get() { return s_pInstalled; }
        static ExplosionEffectSystem* Install(ExplosionEffectSystem* system)
        {
            ExplosionEffectSystem* previous = s_pInstalled;
            s_pInstalled = system;
            return previous;
        }

    private:
        int m_Generation = 0;
        // Where the last load found the file; empty when it did not.
        FixedString<260> m_FilePath;
        DynamicVector<ExplosionEffectDefGroup, 1> m_Groups;

        static inline constinit ExplosionEffectSystem* s_pInstalled = nullptr;
        static inline constinit ReloadMessageHook s_ReloadMessageHook = nullptr;
    };
}
