/*
 * Reads fixture files as raw bytes and passes the event data, without its text header, through an
 * adapter to the event system's own reader.
 */
#include "Support/GameEventDataFixture.h"

#include "Engine/Archive/Archivable.h"
#include "Game/Core/LocalGameEventSystem.h"
#include "Support/TextBody.h"

#include <fstream>
#include <iterator>

namespace Kvar::Test
{
    namespace
    {
        // The data file's keys stand at the top of the file.
        struct GameEventDataFile final : Archivable
        {
            explicit GameEventDataFile(LocalGameEventSystem& system) : events(system) {}
            void Read(Archive& archive) override { events.ReadGameEventData(archive); }
            void Write(Archive&) override {}
            LocalGameEventSystem& events;
        };
    }

    std::string ReadGameCoreFixture(const char* fileName)
    {
        // A file that cannot be opened gives an empty string and no test failure at this point.
        std::ifstream in(std::string(KVAR_TEST_SOURCE_DIR) + "/Game/Core/Fixtures/" + fileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void ReadGameEventDataFixture(LocalGameEventSystem& events)
    {
        GameEventDataFile file(events);
        // The header is cut off by length, without being compared, so the fixture must start with
        // one of exactly that size.
        ReadTextBody(file, ReadGameCoreFixture("GameEventData.gameeventdata").substr(TEXT_FILE_HEADER.size()));
    }
}
