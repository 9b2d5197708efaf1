#pragma once
// Gives a unit or planet of the sender a new name (at most 25 characters; a
// longer one fails the read and the message is dropped).

#include "Engine/String/FixedString.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandID.h"

namespace Kvar
{
    class RenameEntityCommand final : public Command
    {
    public:
        RenameEntityCommand() : Command(CommandID::RenameEntity) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int entityID = 0;
        FixedString<26> newName;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
