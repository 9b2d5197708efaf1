/*
 * Holds the byte lengths of the lobby protocol's packets, looked up by id, and the defaults of a
 * game list request. The make templates take a packet's length from these tables and the record's
 * Transfer fills it, so a table entry and its record's offsets must change together.
 */
#include "Game/Network/OrvixPackets.h"

namespace Kvar
{
    namespace OrvixPackets
    {
        namespace
        {
            struct PacketSize
            {
                int id;
                int size;
            };

            // Sizes count the 8-byte header: id 16 carries a 204-byte game record, hence 212.
            constexpr PacketSize CLIENT_SIZES[] = {
                {0, 12},   {2, 144},  {4, 52},   {5, 52},    {6, 52},    {8, 8},    {11, 740}, {12, 52},  {13, 456},
                {14, 52},  {15, 52},  {16, 212}, {17, 72},   {18, 92},   {19, 740}, {20, 112}, {21, 12},  {22, 12},
                {23, 52},  {24, 8},   {25, 252}, {100, 108}, {101, 16},  {102, 8},  {103, 12},
            };

            // Trailing padding counts too: in id 28 the last field is one byte at 156, yet the
            // size is 160.
            constexpr PacketSize SERVER_MIN_SIZES[] = {
                {0, 8},    {1, 8},    {3, 12},   {4, 12},    {5, 56},    {6, 52},   {7, 12},   {8, 56},   {9, 8},
                {10, 12},  {11, 12},  {12, 12},  {13, 52},   {14, 52},   {15, 56},  {16, 456}, {17, 8},   {18, 216},
                {19, 116}, {20, 16},  {21, 16},  {22, 68},   {23, 28},   {24, 8},   {25, 8},   {26, 12},  {27, 156},
                {28, 160}, {100, 68}, {101, 60}, {102, 8},   {103, 8},   {104, 12},
            };

            template <size_t N>
            int FindSize(const PacketSize (&table)[N], int id)
            {
                // Ids have gaps, so they are searched for, not used as an index.
                for (const PacketSize& entry : table)
                {
                    if (entry.id == id)
                    {
                        return entry.size;
                    }
                }
                // Senders must pass a listed id, since MakeFieldPacket subtracts the header from
                // this result unchecked.
                return -1;
            }
        }

        int GetClientPacketSize(int id) { return FindSize(CLIENT_SIZES, id); }
        int GetServerPacketMinSize(int id) { return FindSize(SERVER_MIN_SIZES, id); }

        GameOptions CustomGameListFilter::AnyGameOptions()
        {
            GameOptions options;
            options.arePiratesActive = true;
            options.areTeamsLocked = false;
            // Invalid is sent as -1, which the filter treats as any value.
            options.buildSpeed = BuildSpeed::Invalid;
            options.cultureSpeed = CultureSpeed::Invalid;
            options.researchSpeed = ResearchSpeed::Invalid;
            options.incomeSpeed = IncomeSpeed::Invalid;
            options.shipPhysicsSpeed = ShipPhysicsSpeed::Invalid;
            options.fleetSupplyScalar = FleetSupplyScalar::Invalid;
            options.useQuickStart = false;
            options.diplomaticVictoryEnabled = false;
            options.numberOfVictors = NumberOfVictors::One;
            options.diplomaticPointsSpeed = DiplomaticPointsSpeed::Invalid;
            return options;
        }

        // The 0 is the body's length, without the header, unlike the table sizes.
        Packet MakeEmptyPacket(int id) { return Packet(id, 0); }
    }
}
