#pragma once
// The galaxy view's render data files sit in the "GameInfo" data folder as
// archives whose keys stand at the top level. Read finds the file (a miss is
// reported by the data file system), opens it in either form, hands the
// archive to the reader and closes it; false when there was no file to read
// or the read failed. The path found is kept for the reload lines.

#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Archive;

    namespace GameInfoDataFile
    {
        using Reader = bool (*)(Archive& archive, void* context);

        bool Read(const char16_t* fileName, Reader reader, void* context, FixedString<260>* foundPath = nullptr);

        // For a member reader: GameInfoDataFile::Read(name, object, &T::Read).
        template <class T>
        bool Read(const char16_t* fileName, T& object, bool (T::*member)(Archive&), FixedString<260>* foundPath = nullptr)
        {
            struct Call
            {
                T& object;
                bool (T::*member)(Archive&);
            } call{object, member};
            return Read(
                fileName,
                [](Archive& archive, void* context) {
                    Call& c = *static_cast<Call*>(context);
                    return (c.object.*c.member)(archive);
                },
                &call, foundPath);
        }

        // The first entry whose name equals the name exactly; NULL for none.
        template <class List>
        auto FindByName(const List& list, const char16_t* name) -> decltype(&*list.begin())
        {
            if (name == nullptr)
            {
                return nullptr;
            }
            for (const auto& entry : list)
            {
                if (entry.name == name)
                {
                    return &entry;
                }
            }
            return nullptr;
        }
    }
}
