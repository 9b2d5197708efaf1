/*
 * Implements the player entity, whose state lives in its IPlayer part.
 */
#include "Game/Entity/Types/Player.h"

#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CheckSumSystem.h"

namespace Kvar
{
    // The definition serves twice, as the entity's and as the source of the race part. m_pRace
    // points into it, so the definition must outlive the player or be replaced through ChangeRace.
    Player::Player(PlayerDef& def)
        : Entity(&def)
        , IPlayer(this, &def.playerDef)
        , m_pRace(&def.playerDef)
    {
    }

    Player::~Player() = default;

    bool Player::ChangeRace(const EntityDefName& race)
    {
        // No entity system, an invalid name, an unknown definition or one of another type ends in
        // false with the player untouched. The type test must precede the static_cast below.
        EntityDef* def = g_EntitySystem != nullptr && race.IsValid() ? g_EntitySystem->GetDef(race) : nullptr;
        if (def == nullptr || def->type != EntityType::Player)
        {
            return false;
        }
        // The entity's definition, m_pRace and the player part's definition move together before
        // the rebuild, so no mix of old and new race is left.
        SetDef(def);
        m_pRace = &static_cast<PlayerDef*>(def)->playerDef;
        SetDefinition(m_pRace);
        RebuildRaceData();
        return true;
    }

    void Player::WriteCheckSumText() const
    {
        const Galaxy* galaxy = GetGalaxy() != nullptr ? GetGalaxy() : Galaxy::GetRunningGalaxy();
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log != nullptr)
        {
            FixedString<64> line;
            String::Format(line, u"Player Checksum: %d\n", int(GetCheckSum()));
            log->WriteSyncLog(line.Get());
        }
    }
}

KVAR_ENTITY_CLASS_FACTORY(Player, Player, PlayerDef)
