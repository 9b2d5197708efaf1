#pragma once
// The build identity every machine of a networked game compares with the
// host's: the version label, the running program file's size, the "Mesh"
// folders of the data search paths, the definitions' and gameplay
// constants' running checksums and the enabled mods. Two identities are
// equal when every field is (strings by code unit).
//
// Fill works it out once, at the game's start-up, after the definition
// files and the gameplay constants are loaded; the record is constant
// afterwards. A folder enters by its checksum (its file count plus the sum
// of its files' sizes, FileSystem::GetFolderCheckSum): a file edited in
// place at the same size, or renamed, leaves it, an added byte or file
// changes it. A mod's folders are weighted by the mod's place (1 for the
// first), so the same mods in another order differ. Every sum wraps modulo
// 2^32; what cannot be found counts 0 and the identity still goes out.
// modName stays empty: no mod has a name of its own here.
//
// The program file's size comes from Platform::GetProgramFileSize; the game
// hands the filled record to LocalPlayerSetupTransport::SetLocalExeStats.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Kvar
{
    class DataFileSystem;

    struct ExeStats : public Archivable
    {
        static constexpr int STRING_CAPACITY = 256;

        FixedString<STRING_CAPACITY> versionLabel;
        uint32_t exeCheckSum = 0;
        // Empty: no mod runs.
        FixedString<STRING_CAPACITY> modName;
        uint32_t modCheckSum = 0;
        uint32_t meshCheckSum = 0;
        uint32_t gameInfoCheckSum = 0;

        // definitionsCheckSum: the entity system's sum over the definition
        // files it loaded; constantsCheckSum: the gameplay constants file's
        // running checksum.
        void Fill(const DataFileSystem& data, uint32_t definitionsCheckSum, uint32_t constantsCheckSum);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        bool operator==(const ExeStats& other) const
        {
            return versionLabel == other.versionLabel && exeCheckSum == other.exeCheckSum &&
                   meshCheckSum == other.meshCheckSum && gameInfoCheckSum == other.gameInfoCheckSum &&
                   modName == other.modName && modCheckSum == other.modCheckSum;
        }

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
