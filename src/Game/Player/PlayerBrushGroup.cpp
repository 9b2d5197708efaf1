/*
 * Turns a group file into brushes: each brush type has one layout, and the same count of brushes
 * is cut from it for every type. LoadFile starts by clearing, sizes a type's brush array, reads
 * its layout and then hands the type to that layout as the callback. A load ends either with all
 * types filled or with the group cleared, and the stored count follows that outcome.
 */
#include "Game/Player/PlayerBrushGroup.h"

#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/DataFileName.h"
#include "Game/Player/PlayerPictureType.h"
#include "Game/Player/PlayerThemeType.h"

namespace Kvar
{
    // The folder is cut off before the dot is looked for, so a dot in a folder name does no harm.
    // Only the last dot counts: "Window\Red.v2.txt" gives "Red.v2", and a name without a dot stays
    // whole.
    FixedString<260> GetPathBaseName(const char16_t* path)
    {
        const char16_t* base = path;
        for (const char16_t* p = path; *p != 0; ++p)
        {
            if (*p == u'\\' || *p == u'/')
            {
                base = p + 1;
            }
        }
        FixedString<260> name = base;
        char16_t* text = name.GetData();
        char16_t* dot = nullptr;
        for (char16_t* p = text; *p != 0; ++p)
        {
            if (*p == u'.')
            {
                dot = p;
            }
        }
        if (dot != nullptr)
        {
            *dot = 0;
        }
        return name;
    }

    template <int TYPE_COUNT>
    Brush* PlayerBrushGroup<TYPE_COUNT>::TypeDef::GetBrush(int index)
    {
        if (!Verify(index >= 0 && index < brushes.Size()))
        {
            return nullptr;
        }
        return &brushes[index];
    }

    template <int TYPE_COUNT>
    PlayerBrushGroup<TYPE_COUNT>::PlayerBrushGroup(const char16_t* path)
        : m_Name(GetPathBaseName(path))
        , m_Path(path)
    {
    }

    template <int TYPE_COUNT>
    PlayerBrushGroup<TYPE_COUNT>::~PlayerBrushGroup()
    {
        Clear();
    }

    template <int TYPE_COUNT>
    void PlayerBrushGroup<TYPE_COUNT>::Clear()
    {
        for (TypeDef& type : m_Types)
        {
            // The texture uses must be given back before SetSize(0), because afterwards the
            // brushes that hold them can no longer be reached.
            for (Brush& brush : type.brushes)
            {
                brush.ReleaseTextures();
            }
            type.brushes.SetSize(0);
        }
        m_Count = 0;
    }

    template <int TYPE_COUNT>
    void PlayerBrushGroup<TYPE_COUNT>::LoadFile(const char16_t* countKey,
                                                const char16_t* const (&typeNames)[TYPE_COUNT])
    {
        Clear();
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        FileArchive* archive = archives != nullptr ? archives->OpenForRead(m_Path.Get(), false) : nullptr;
        if (archive == nullptr)
        {
            return;
        }
        unsigned int stored = 0;
        archive->ReadUnsignedInt(countKey, stored);
        // The comparison is made unsigned, before the cast to int, so a huge stored value cannot
        // turn into a negative size. 4096 still passes and 4097 is refused.
        if (stored > unsigned(MAX_COUNT))
        {
            archive->FailRead(countKey, u"The count is more than a group can hold; the group is left empty.\n");
        }
        const int count = archive->HasReadFailed() ? 0 : int(stored);
        for (int type = 0; type < TYPE_COUNT && !archive->HasReadFailed(); ++type)
        {
            TypeDef& typeDef = m_Types[type];
            typeDef.brushes.SetSize(count);
            archive->ReadObject(typeNames[type], typeDef.layout);
            FixedString<260> textureName;
            DataFileName::Clean(typeDef.layout.textureName.Get(), textureName, m_Path.Get(), u"textureName");
            // The layout takes the name that Clean delivered before any brush is cut, so
            // SetupBrushes works with that name and not with the one read.
            typeDef.layout.textureName = textureName;
            typeDef.layout.SetupBrushes(typeDef);
        }
        // This check also catches a failure in the last type, which the loop condition no longer
        // sees.
        m_Count = archive->HasReadFailed() ? 0 : count;
        archives->CloseArchive(archive);
        if (m_Count == 0)
        {
            // A failed file gives an empty group, not half a group.
            Clear();
        }
    }

    // A bad index quietly gives NULL here, whereas TypeDef::GetBrush reports it through Verify.
    // The types are mutable, so a const group can still hand out a changeable brush.
    template <int TYPE_COUNT>
    Brush* PlayerBrushGroup<TYPE_COUNT>::GetBrushAt(int type, int index) const
    {
        if (type < 0 || type >= TYPE_COUNT)
        {
            return nullptr;
        }
        TypeDef& typeDef = m_Types[type];
        if (index < 0 || index >= typeDef.brushes.Size())
        {
            return nullptr;
        }
        return &typeDef.brushes[index];
    }

    // The template bodies are in this source file, so a group with another number of types needs
    // its own line here to link.
    template class PlayerBrushGroup<PlayerThemeType::EnumSize>;
    template class PlayerBrushGroup<PlayerPictureType::EnumSize>;
}
