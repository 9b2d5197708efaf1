/*
 * Reads and writes a weapon's definition through one shared routine, and answers what the weapon
 * deals and how far it reaches on a given owner. Read and Write both run Transfer, so the keys,
 * their order and the choice made by the fire constraint stay the same in both directions. The
 * damage and range figures start from the stored values and scale them by the owner's multiplier,
 * the player's research and the buffs, without changing the definition. The forms without a player
 * look one up and pass on to the forms that take it.
 */
#include "Game/Entity/Interfaces/IWeaponDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Game/Entity/EntityLookups.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/String/String.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace
    {
        // "DamagePerBank:FRONT" and the rest, made once.
        struct BankKeys
        {
            FixedString<48> keys[WeaponBank::EnumSize];

            // The bank's name becomes part of the key, so changing what WeaponBank::ToName returns
            // also changes the key under which a bank's damage is stored.
            explicit BankKeys(const char16_t* format)
            {
                for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
                {
                    String::Format(keys[bank], format, WeaponBank::ToName(bank));
                }
            }
        };

        // Turns a signed modifier into a multiplier that stays above zero: 0.5 gives 1.5, while
        // -0.5 gives 1 / 1.5, about 0.67, and -1 gives 0.5. Both branches meet at 1 for x = 0, and
        // a large negative modifier shrinks the result without making it negative.
        float Factor(float x) { return x >= 0.0f ? 1.0f + x : 1.0f / (1.0f - x); }

        // What the owner multiplies each bank's damage by, the same for every
        // bank: its weapons' damage multiplier, then the culture factor where
        // its player's culture research and the culture at its body are both
        // above zero (the body looked for only with the research).
        struct OwnerDamageFactors
        {
            bool hasWeapons = false;
            float multiplier = 1.0f;
            bool cultured = false;
            float cultureFactor = 1.0f;

            // The lookups happen here once, so GetTotalDamage can apply the factors to every bank
            // without repeating them. A null player counts as no research; the owner's own
            // multiplier still applies.
            OwnerDamageFactors(const Entity& owner, const IPlayer* player)
            {
                if (const IWeaponOwner* weapons = owner.GetIWeaponOwnerPtr())
                {
                    hasWeapons = true;
                    multiplier = weapons->GetDamageMultiplier();
                }
                const float research =
                    player != nullptr
                        ? player->GetResearchFloatModifier(ResearchFloatModifierType::CultureWeaponDamageAdjustment)
                        : 0.0f;
                if (research > 0.0f)
                {
                    const IChild* child = owner.GetIChildPtr();
                    const Entity* body =
                        child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
                    // The player is not null here: a null one left research at 0, which fails the
                    // test above.
                    const float culture = body != nullptr ? player->GetCultureValueAt(*body) : 0.0f;
                    cultured = culture > 0.0f;
                    // Culture 0.5 with research 0.4 gives Factor(0.2) = 1.2.
                    cultureFactor = cultured ? Factor(culture * research) : 1.0f;
                }
            }

            // With a multiplier of 1.5 and a culture factor of 1.2, a bank of 100 damage comes to
            // 180.
            float Apply(float damage) const
            {
                if (hasWeapons)
                {
                    damage *= multiplier;
                }
                if (cultured)
                {
                    damage *= cultureFactor;
                }
                return damage;
            }
        };

        const BankKeys& DamageKeys()
        {
            static const BankKeys keys(u"DamagePerBank:%s");
            return keys;
        }
    }

    IWeaponDefinition::IWeaponDefinition()
    {
        // The field has no initialiser in the class, so each bank is zeroed here; a bank left at 0
        // adds nothing to the totals.
        for (float& damage : m_DamagePerBank)
        {
            damage = 0.0f;
        }
    }

    template <class IO>
    void IWeaponDefinition::Transfer(IO& io)
    {
        // The type comes first because the checks on speed, duration and effects further down
        // compare against it.
        io.Enum(u"WeaponType", m_WeaponType);
        io.Object(u"damageEnums", m_DamageEnums);
        // These checks fail the read, whereas the ReportIf calls below only report a value and
        // leave it as read.
        if constexpr (IO::IS_READING)
        {
            // Damage, armour and targeting index their tables with each
            // classification: a weapon's damage without one (a missing key
            // or "Invalid") is refused, not kept.
            if (const char16_t* unset = m_DamageEnums.GetFirstUnsetLabel())
            {
                io.GetArchive().FailRead(unset, u"A weapon's damageEnums lacks a classification of its damage.");
            }
            else if (m_DamageEnums.m_AttackType == AttackType::CAPITALABILITY)
            {
                io.GetArchive().FailRead(u"AttackType", u"A weapon's AttackType cannot be CAPITALABILITY, which "
                                                        u"only abilities deal.");
            }
        }
        for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
        {
            io.Float(DamageKeys().keys[bank].Get(), m_DamagePerBank[bank]);
        }
        io.Float(u"Range", m_Range);
        io.Float(u"PreBuffCooldownTime", m_PreBuffCooldownTime);
        io.Bool(u"CanFireAtFighter", m_CanFireAtFighter);
        io.Bool(u"SynchronizedTargeting", m_SynchronizedTargeting);
        io.Float(u"PointStaggerDelay", m_PointStaggerDelay);
        // Written as !(x >= 0) rather than x < 0 so that a NaN, for which x >= 0 is false, is
        // reported too. The speed and duration checks below follow the same pattern.
        ArchiveValueReport::ReportIf(io, !(m_PointStaggerDelay >= 0.0f), u"PointStaggerDelay",
                                     u"A weapon's point stagger delay is below 0 (kept as read).");
        // A beam strikes at once and lasts; a missile or a projectile
        // travels and does not.
        const bool isBeam = m_WeaponType == WeaponType::Beam;
        // A type that is none of these three, Invalid among them, sets neither flag and so skips
        // the speed and duration checks.
        const bool travels = m_WeaponType == WeaponType::Missile || m_WeaponType == WeaponType::Projectile;
        io.Float(u"TravelSpeed", m_TravelSpeed);
        ArchiveValueReport::ReportIf(io, isBeam && !(m_TravelSpeed <= 0.0f), u"TravelSpeed",
                                     u"A beam weapon has a travel speed above 0 (kept as read).");
        ArchiveValueReport::ReportIf(io, travels && !(m_TravelSpeed > 0.0f), u"TravelSpeed",
                                     u"A missile or projectile weapon has no travel speed above 0 (kept as read).");
        io.Float(u"Duration", m_Duration);
        ArchiveValueReport::ReportIf(io, isBeam && !(m_Duration >= 0.0f), u"Duration",
                                     u"A beam weapon has a duration below 0 (kept as read).");
        ArchiveValueReport::ReportIf(io, travels && !(m_Duration <= 0.0f), u"Duration",
                                     u"A missile or projectile weapon has a duration above 0 (kept as read).");
        // Has to precede the switch, which on reading uses the value just read to decide which key
        // comes next.
        io.Enum(u"fireConstraintType", m_FireConstraintType);
        switch (m_FireConstraintType)
        {
        case WeaponAvailabilityType::CanAlwaysFire:
            break;
        case WeaponAvailabilityType::Research:
            io.Object(u"researchPrerequisites", m_ResearchPrerequisites);
            break;
        case WeaponAvailabilityType::StarBaseUpgradeLevel:
            io.UnsignedInt(u"requiredStarBaseWeaponLevel", m_RequiredStarBaseWeaponLevel);
            break;
        default:
            // "Invalid": no key of a constraint follows, either way.
            ArchiveValueReport::ReportIf(io, true, u"fireConstraintType",
                                         u"A weapon's fire constraint names no constraint (kept as read).");
            break;
        }
        io.Object(u"WeaponEffects", m_weaponEffectsDef);
        ArchiveValueReport::ReportIf(io, m_weaponEffectsDef.weaponType != m_WeaponType, u"WeaponEffects",
                                     u"A weapon's effects are of another weapon type than the weapon (kept as "
                                     u"read).");
    }

    void IWeaponDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IWeaponDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    float IWeaponDefinition::GetDamagePerSecond(WeaponBank::Enum bank) const
    {
        return m_DamagePerBank[bank] / m_PreBuffCooldownTime;
    }

    float IWeaponDefinition::GetDamagePerBank(int bank, const Entity& owner) const
    {
        return GetDamagePerBank(bank, owner, OwnerPlayerOf(&owner));
    }

    float IWeaponDefinition::GetDamagePerBank(int bank, const Entity& owner, const IPlayer* player) const
    {
        // A bank outside the enum gives 0 instead of indexing past the array.
        if (bank < 0 || bank >= WeaponBank::EnumSize)
        {
            return 0.0f;
        }
        return OwnerDamageFactors(owner, player).Apply(m_DamagePerBank[bank]);
    }

    float IWeaponDefinition::GetTotalDamage(const Entity& owner) const
    {
        return GetTotalDamage(owner, OwnerPlayerOf(&owner));
    }

    float IWeaponDefinition::GetTotalDamage(const Entity& owner, const IPlayer* ownerPlayer) const
    {
        // Gives the same sum as GetDamagePerBank over the banks, with the owner's multiplier,
        // research and culture looked up once. Banks of 100 and 50 with a combined factor of 1.2
        // give 120 + 60 = 180.
        const OwnerDamageFactors factors(owner, ownerPlayer);
        float total = 0.0f;
        for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
        {
            total += factors.Apply(m_DamagePerBank[bank]);
        }
        return total;
    }

    float IWeaponDefinition::GetRange(const Entity& owner) const { return GetRange(owner, OwnerPlayerOf(&owner)); }

    // Research and buffs multiply one after the other: a range of 1000 with a research modifier of
    // 0.25 and a buff multiplier of 0.8 gives 1000 * 1.25 * 0.8 = 1000. A missing player or buff
    // container leaves its factor out.
    float IWeaponDefinition::GetRange(const Entity& owner, const IPlayer* player) const
    {
        float range = m_Range;
        if (player != nullptr)
        {
            range *= Factor(player->GetWeaponClassResearchModifier(ResearchFloatModifierType::WeaponRangeAdjustment,
                                                                   m_DamageEnums.m_WeaponClassType));
        }
        if (const IBuffContainer* buffs = owner.GetIBuffContainerPtr())
        {
            range *= buffs->GetFloatModifierAsMultiplier(BuffEntityModifierType::WeaponRange);
        }
        return range;
    }
}
