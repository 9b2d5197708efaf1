#pragma once
// The common shape of a theme group and a picture group: one group file
// (its base name is the group's name) giving a count, then one BrushLayout
// per brush type, labelled with the type's name, from which count brushes of
// that type are cut. The group owns its brushes and the texture uses they
// hold; Clear gives them back.
//
// A group file is data: its count is bounded before any brush is made, and
// a layout's texture name must be a plain file name.

#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/BrushLayout.h"
#include "Engine/Window/SetupBrushCallback.h"

namespace Kvar
{
    template <int TYPE_COUNT>
    class PlayerBrushGroup
    {
    public:
        // More brushes of one type than any group needs; a file asking for
        // more is refused before anything is made.
        static constexpr int MAX_COUNT = 4096;

        class TypeDef : public SetupBrushCallback
        {
        public:
            int GetBrushCount() override { return brushes.Size(); }
            Brush* GetBrush(int index) override;

            BrushLayout layout;
            DynamicArray<Brush> brushes;
        };

        // name = the path's base name, without folder and extension.
        explicit PlayerBrushGroup(const char16_t* path);
        ~PlayerBrushGroup();
        PlayerBrushGroup(const PlayerBrushGroup&) = delete;
        PlayerBrushGroup& operator=(const PlayerBrushGroup&) = delete;

        const FixedString<260>& GetName() const { return m_Name; }
        const FixedString<260>& GetPath() const { return m_Path; }
        int GetCount() const { return m_Count; }
        const TypeDef& GetType(int type) const { return m_Types[type]; }

        // Every brush of every type given back, no brushes, count 0.
        void Clear();

    protected:
        // Reads the group file: an unreadable file leaves the group empty.
        void LoadFile(const char16_t* countKey, const char16_t* const (&typeNames)[TYPE_COUNT]);
        // NULL for a type out of range or without brushes.
        Brush* GetBrushAt(int type, int index) const;

    private:
        FixedString<260> m_Name;
        FixedString<260> m_Path;
        int m_Count = 0;
        mutable FixedArray<TypeDef, TYPE_COUNT> m_Types;
    };

    // The base name of a path: no folder, no extension.
    FixedString<260> GetPathBaseName(const char16_t* path);
}
