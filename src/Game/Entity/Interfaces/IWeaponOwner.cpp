/*
 * Creates an owner's weapon entities from its definition, finds the mesh points they fire from,
 * and fires them in the simulation. The list index ties everything together: weapon i uses the
 * definition's entry i and the mesh points named for i. The point table belongs to the mesh data
 * and is shared, so the first owner fills it and the others only count themselves in. Weapons are
 * created once and must be released before the owner is destroyed; after a load, OnLoaded binds
 * the restored weapons again and takes the points. Most queries walk the weapon list and skip
 * entries without a weapon.
 */
#include "Game/Entity/Interfaces/IWeaponOwner.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/String/String.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IWeaponOwnerDefinition.h"
#include "Game/Entity/Interfaces/IWeaponOwnerMeshDefData.h"
#include "Game/Entity/Support/ArchivableEntityPtrFixedVector.h"
#include "Game/Entity/Support/FiringArc.h"
#include "Game/Entity/Support/RefusedRead.h"
#include "Game/Entity/Support/SharedMeshTable.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Galaxy/Galaxy.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        constexpr const char16_t* WEAPON_DEFINITION_NAME = u"Weapon";

        // The weapon index of a point named "Weapon-N"; false for another
        // name (quietly) or a malformed one (reported).
        bool ParseWeaponIndex(const char16_t* name, int& index)
        {
            static constexpr char16_t PREFIX[] = u"Weapon-";
            // sizeof counts the terminator, hence the - 1, which leaves seven characters to match.
            // A shorter name differs at its own terminator, so the loop does not read beyond it.
            const int prefixLength = int(sizeof(PREFIX) / sizeof(char16_t)) - 1;
            for (int i = 0; i < prefixLength; ++i)
            {
                if (name[i] != PREFIX[i])
                {
                    return false;
                }
            }
            const char16_t* digits = name + prefixLength;
            const bool negative = *digits == u'-';
            if (negative)
            {
                ++digits;
            }
            // At least one digit is needed, so "Weapon-" and "Weapon-A" are reported as malformed.
            if (*digits < u'0' || *digits > u'9')
            {
                ReportError(u"Invalid Mesh Point Data String Found by IWeapon (No Weapon Index?):  '%s'\n", name);
                return false;
            }
            int value = 0;
            // The limit is tested before each digit, so the value stays below 1000000 and cannot
            // overflow: "Weapon-1234567" stops at 123456. What follows the digits is ignored, so
            // "Weapon-2b" gives 2. Too large an index is left for FillWeaponPoints to turn away.
            for (; *digits >= u'0' && *digits <= u'9' && value < 100000; ++digits)
            {
                value = value * 10 + int(*digits - u'0');
            }
            // "Weapon--3" is reported, while "Weapon--0" passes as index 0. The output index is
            // written only on success.
            if (negative && value != 0)
            {
                ReportError(u"Invalid Mesh Point Data String Found by IWeapon (Weapon Index < 0?):  '%s'\n", name);
                return false;
            }
            index = value;
            return true;
        }

        // Where this is true, FillWeaponPoints neither complains about indices out of bounds nor
        // hands out fallback points.
        bool IsMeshSystemMock(const Mesh& mesh) { return g_MeshSystem.IsMock() || mesh.IsMock(); }
    }

    // One point per bank at the mesh's origin, turned towards the bank's direction. The table is a
    // static, so the pointers that FillWeaponPoints keeps into it stay valid while the program
    // runs.
    const FixedArray<PointInfo, WeaponBank::EnumSize>& IWeaponOwnerMeshDefData::GetDefaultWeaponPointInfoPerBank()
    {
        static const FixedArray<PointInfo, WeaponBank::EnumSize> points = []
        {
            FixedArray<PointInfo, WeaponBank::EnumSize> made;
            const Matrix33 identity;
            for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
            {
                made[bank].pos = Vector3();
                made[bank].rot = Matrix33::CreateOrientation(GetWeaponBankDirection(identity, bank), identity.GetUp());
            }
            return made;
        }();
        return points;
    }

    IWeaponOwner::IWeaponOwner(Entity* owner, IWeaponOwnerDefinition* definition)
        : m_owner(owner)
        , m_pDefinition(definition)
    {
    }

    IWeaponOwner::~IWeaponOwner()
    {
        // ReleaseWeapons has to run before this, since the destructor does not free the weapon
        // entities. An owner thrown away by a refused read is excused from the check.
        VerifyText(m_Weapons.Size() == 0 || RefusedRead::IsDiscarding(), u"m_Weapons.Size() == 0");
        ReleaseWeaponPoints();
    }

    // Null both for a missing entity and for an entity without a weapon part, so the loops over
    // the weapons need one test for the two cases.
    IWeapon* IWeaponOwner::GetIWeapon(int index) const
    {
        Entity* weapon = GetWeapon(index);
        return weapon != nullptr ? weapon->GetIWeaponPtr() : nullptr;
    }

    void IWeaponOwner::CreateWeapons()
    {
        // A second call does nothing. The flag is saved as well, so an owner loaded with its
        // weapons does not create another set.
        if (m_IsSetup || m_pDefinition == nullptr)
        {
            return;
        }
        m_IsSetup = true;
        Galaxy* galaxy = m_owner != nullptr ? m_owner->GetGalaxy() : nullptr;
        for (int i = 0; i < m_pDefinition->m_weaponDefs.Size(); ++i)
        {
            Entity* weapon = nullptr;
            // With a galaxy the weapon is one of the galaxy's entities; without one it is a
            // reference entity made straight from the definition. ReleaseWeapons makes the same
            // distinction when it frees them.
            if (galaxy != nullptr)
            {
                weapon = galaxy->CreateEntity(EntityDefName(WEAPON_DEFINITION_NAME));
            }
            else if (g_EntitySystem != nullptr)
            {
                EntityDef* def = g_EntitySystem->GetDef(EntityDefName(WEAPON_DEFINITION_NAME));
                weapon = def != nullptr ? g_EntitySystem->CreateReferenceEntity(def) : nullptr;
            }
            IWeapon* state = weapon != nullptr ? weapon->GetIWeaponPtr() : nullptr;
            if (!VerifyText(state != nullptr, u"weapon != NULL"))
            {
                continue;
            }
            // The weapon is handed the address of the definition's entry, not a copy made here,
            // which is why SetDefinition and OnLoaded must bind it again.
            state->Init(i, &m_pDefinition->m_weaponDefs[i], m_owner);
            m_Weapons.Add(weapon);
        }
        // The table is sized by the definition's weapon list, and banks that deal damage without a
        // mesh point get their fallback.
        SetupWeaponPoints(GetWeaponPointsData(), true);
    }

    void IWeaponOwner::ReleaseWeapons()
    {
        Galaxy* galaxy = m_owner != nullptr ? m_owner->GetGalaxy() : nullptr;
        for (Entity* weapon : m_Weapons)
        {
            if (weapon == nullptr)
            {
                continue;
            }
            // The galaxy releases its own entities, while those made without a galaxy are deleted
            // here. The list is cleared afterwards so that no freed pointer stays in it and the
            // destructor's check holds.
            if (galaxy != nullptr)
            {
                galaxy->ReleaseEntity(*weapon);
            }
            else
            {
                delete weapon;
            }
        }
        m_Weapons.Clear();
    }

    void IWeaponOwner::SetDefinition(IWeaponOwnerDefinition* definition)
    {
        // Weapons are matched to definitions by index, so a swap is taken only when both lists are
        // equally long. Three weapons cannot move to a definition with two; the old definition
        // then stays in place, as it does for null.
        if (definition == nullptr ||
            !VerifyText(m_pDefinition == nullptr || m_pDefinition->m_weaponDefs.Size() == definition->m_weaponDefs.Size(),
                        u"m_pDefinition->m_weaponDefs.Size() == newDef->m_weaponDefs.Size()"))
        {
            return;
        }
        m_pDefinition = definition;
        for (int i = 0; i < m_Weapons.Size() && i < definition->m_weaponDefs.Size(); ++i)
        {
            if (IWeapon* weapon = GetIWeapon(i))
            {
                weapon->Rebind(&definition->m_weaponDefs[i], i);
            }
        }
    }

    void IWeaponOwner::ReleaseWeaponPoints()
    {
        ReleaseSharedMeshTable(m_pMeshDefData, u"setupReferenceCount >= 0",
                               [](IWeaponOwnerMeshDefData& table) { table.weapons.Clear(); });
    }

    void IWeaponOwner::SetupWeaponPoints(IWeaponOwnerMeshDefData* data, bool warn)
    {
        // This owner's earlier hold is given up first, so setting up again does not count it
        // twice.
        ReleaseWeaponPoints();
        const IMesh* meshOwner = m_owner != nullptr ? m_owner->GetIMeshPtr() : nullptr;
        const Mesh* mesh = meshOwner != nullptr ? meshOwner->GetMesh() : nullptr;
        // Without a table or a loaded mesh the owner takes no hold on the shared points.
        if (data == nullptr || mesh == nullptr || !mesh->GetData().IsLoaded())
        {
            return;
        }
        m_pMeshDefData = data;
        // Only the owner that finds the count at 0 pays for filling the table. With three ships on
        // one mesh the first fills it, the next two reuse it, and the count ends at 3.
        if (data->setupReferenceCount == 0)
        {
            FillWeaponPoints(*data, warn);
        }
        ++data->setupReferenceCount;
    }

    void IWeaponOwner::FillWeaponPoints(IWeaponOwnerMeshDefData& data, bool warn)
    {
        const Mesh& mesh = *m_owner->GetIMeshPtr()->GetMesh();
        const MeshData& meshData = mesh.GetData();
        const int weaponCount = m_pDefinition != nullptr ? m_pDefinition->m_weaponDefs.Size() : 0;
        data.weapons.Clear();
        // Every weapon gets an entry, even one without points, so the weapon index can be used on
        // the table directly.
        for (int i = 0; i < weaponCount; ++i)
        {
            data.weapons.Add(IWeaponOwnerMeshDefData::WeaponPointsInfoPerBank());
        }
        // Mesh points are kept in the mesh's own space, so the arcs are tested against an identity
        // orientation and not against the way the owner faces. That is what lets owners share the
        // result.
        const Matrix33 identity;
        const DynamicArray<MeshPoint>& points = meshData.GetPoints();
        for (int p = 0; p < points.Size(); ++p)
        {
            const MeshPoint& point = points[p];
            int weaponIndex = -1;
            if (!ParseWeaponIndex(point.m_Name.Get(), weaponIndex))
            {
                continue;
            }
            if (weaponIndex >= weaponCount)
            {
                if (!IsMeshSystemMock(mesh))
                {
                    ReportError(u"Invalid Mesh Point Data String Found by IWeapon (Weapon Index Out of Bounds)\n\n"
                                u"Mesh = %s\nMeshPointString = '%s'\nParsed Weapon Index = %d\nMax Weapon Index = %d\n",
                                meshData.GetFileName().Get(), point.m_Name.Get(), weaponIndex, weaponCount - 1);
                }
                continue;
            }
            const Vector3 forward = point.m_Orientation.GetForward();
            VerifyText(Math::IsNear(forward.GetLength(), 1.0f, 0.01f),
                       u"Math::IsNear(point.m_Orientation.GetForward().GetLength(), 1.0f, "
                       u"MathConst::ZeroWithErrorTolerance())");
            // The check above tolerates a length off by 0.01; the arc test gets an exact unit
            // direction.
            const Vector3 direction = forward.GetNormalized();
            bool fits = false;
            // The loop does not stop at the first match: a point whose direction lies in the arcs
            // of two banks is listed in both and can serve either.
            for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
            {
                if (!IsInFiringArc(identity, bank, direction))
                {
                    continue;
                }
                fits = true;
                IWeaponOwnerMeshDefData::WeaponPointsInfo& info = data.weapons[weaponIndex][bank];
                // The index array has a fixed size, so further points are reported and left out.
                // The point still counts as fitting, because fits was set before this test.
                if (info.numPoints == IWeaponOwnerMeshDefData::MAX_POINTS_PER_BANK)
                {
                    ReportError(u"Too many weapon points for weapon %d in WeaponBank::%s in mesh '%s'.\n", weaponIndex,
                                WeaponBank::ToName(bank), meshData.GetFileName().Get());
                    continue;
                }
                info.pointIndices[info.numPoints++] = p;
            }
            if (!fits)
            {
                ReportError(u"IWeapon Mesh Point Data doesn't fit into any WeaponBanks.\n");
            }
        }
        // The bow is taken to lie one radius ahead of the origin. With a radius of 100, a point at
        // z = -50 is 150 away and one at z = 80 is 20 away, so the one at -50 comes first and gets
        // point index 0.
        const float radius = m_owner->GetISpatialPtr() != nullptr ? m_owner->GetISpatialPtr()->GetRadius() : 0.0f;
        const Vector3 front(0.0f, 0.0f, radius);
        for (int weapon = 0; weapon < weaponCount; ++weapon)
        {
            for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
            {
                IWeaponOwnerMeshDefData::WeaponPointsInfo& info = data.weapons[weapon][bank];
                VerifyText(meshData.IsLoaded(), u"_meshData->isLoaded");
                // Farthest from the bow first; equal distances keep mesh order.
                std::stable_sort(info.pointIndices, info.pointIndices + info.numPoints,
                                 [&points, &front](int a, int b)
                                 {
                                     // Squared lengths give the same order as lengths and save the
                                     // square root.
                                     return (points[a].m_Position - front).GetLengthSquared() >
                                            (points[b].m_Position - front).GetLengthSquared();
                                 });
                // Reaching this loop means weaponCount is above 0, so m_pDefinition is not null.
                // numPoints stays 0 for a bank that gets the fallback; GetWeaponPoint tells the
                // case by that and by the pointer.
                if (warn && !IsMeshSystemMock(mesh) && info.numPoints == 0 &&
                    m_pDefinition->m_weaponDefs[weapon].m_DamagePerBank[bank] > 0.0f)
                {
                    KVAR_DEBUG_PRINT(u"%s has weapon:%d damage in %s bank but no weapon points for its current mesh. "
                                     u"Is this intended?\n",
                                     m_owner->GetDef() != nullptr ? m_owner->GetDef()->name.GetText() : u"", weapon,
                                     WeaponBank::ToName(bank));
                    info.defaultValidWeaponPointInfo =
                        &IWeaponOwnerMeshDefData::GetDefaultWeaponPointInfoPerBank()[bank];
                }
            }
        }
    }

    void IWeaponOwner::GetWeaponPoint(int weaponIndex, int bank, int pointIndex, PointInfo& point) const
    {
        // Reset first, so each early return below leaves the caller a default point and not an old
        // one.
        point = PointInfo();
        if (m_pMeshDefData == nullptr || weaponIndex < 0 || weaponIndex >= m_pMeshDefData->weapons.Size() || bank < 0 ||
            bank >= WeaponBank::EnumSize)
        {
            return;
        }
        const IWeaponOwnerMeshDefData::WeaponPointsInfo& info = m_pMeshDefData->weapons[weaponIndex][bank];
        if (info.numPoints == 0)
        {
            // A fallback is a single point, so index 0 is the only one that may be asked for.
            if (VerifyText(info.defaultValidWeaponPointInfo != nullptr && pointIndex == 0,
                           u"(pointsInfo.defaultValidWeaponPointInfo != NULL) && (pointIndex == 0)"))
            {
                point = *info.defaultValidWeaponPointInfo;
            }
            return;
        }
        const IMesh* meshOwner = m_owner->GetIMeshPtr();
        const Mesh* mesh = meshOwner != nullptr ? meshOwner->GetMesh() : nullptr;
        if (!VerifyText(mesh != nullptr && mesh->GetData().IsLoaded(), u"meshData.isLoaded") || pointIndex < 0 ||
            pointIndex >= info.numPoints)
        {
            return;
        }
        // pointIndex counts within the sorted bank, not within the mesh: with pointIndices {7, 2},
        // pointIndex 1 is mesh point 2. Position and orientation are passed on in the mesh's
        // space, without the owner's placement.
        const MeshPoint& meshPoint = mesh->GetData().GetPoint(info.pointIndices[pointIndex]);
        point.pos = meshPoint.m_Position;
        point.rot = meshPoint.m_Orientation;
    }

    void IWeaponOwner::FireWeapons(const IWeapon::BankTargets& bankTargets)
    {
        VerifyText(m_IsSetup, u"m_IsSetup");
        if (const IBuffContainer* buffs = m_owner->GetIBuffContainerPtr())
        {
            // Either state stops the whole salvo before a weapon is asked, so no cooldown starts
            // and no random number is drawn in this call.
            if (buffs->AreWeaponsDisabled() || buffs->IsChannelling())
            {
                return;
            }
        }
        bool firedAtMainTarget = false;
        // The loop ends at the first weapon whose Fire returns true. If weapon 1 of three does,
        // weapon 2 is not fired in this call.
        for (int i = 0; i < m_Weapons.Size() && !firedAtMainTarget; ++i)
        {
            if (IWeapon* weapon = GetIWeapon(i))
            {
                // The damage total and first hit time are passed to every weapon by reference;
                // GetDebugText works out the measured damage per second from them.
                firedAtMainTarget = weapon->Fire(bankTargets, m_DamageDealt, m_FirstHitTime);
            }
        }
        IAttacker* attacker = m_owner->GetIAttackerPtr();
        if (!firedAtMainTarget || attacker == nullptr || attacker->GetUserTarget() == nullptr)
        {
            return;
        }
        const Entity* mainTarget = attacker->GetMainTarget();
        const IBuffContainer* targetBuffs = mainTarget != nullptr ? mainTarget->GetIBuffContainerPtr() : nullptr;
        if (targetBuffs == nullptr)
        {
            return;
        }
        // The draw comes from the stream shared by the simulation, so it is made only after all
        // the tests above, which must come out alike on every machine. Drawing earlier, or for
        // display, would shift the later numbers of the stream.
        const float draw = g_Core.GetDeterministicRandomStream().RandomFloat(0.0f, 1.0f);
        // With a chance of 0.25, a draw of 0.1 drops the attacker's user target and a draw of 0.6
        // keeps it. A chance of 0 keeps it whatever the draw.
        if (draw < targetBuffs->GetFloatModifierValue(BuffEntityModifierType::ChanceToChangeAttackerTargetAsDamageTarget))
        {
            attacker->SetUserTarget(nullptr);
        }
    }

    bool IWeaponOwner::BankHasWeapons(int bank) const
    {
        for (int i = 0; i < m_Weapons.Size(); ++i)
        {
            const IWeapon* weapon = GetIWeapon(i);
            // A fallback point counts as one, so a bank without mesh points can still have
            // weapons.
            if (weapon != nullptr && weapon->GetPointCount(bank) > 0)
            {
                return true;
            }
        }
        return false;
    }

    float IWeaponOwner::GetRange() const
    {
        // The unsigned comparison turns away an index past the list and, with an empty list, every
        // index. The range is then 0.
        if (m_pDefinition == nullptr || m_owner == nullptr ||
            m_pDefinition->m_weaponIndexForRange >= unsigned(m_pDefinition->m_weaponDefs.Size()))
        {
            return 0.0f;
        }
        // One chosen weapon's range, with research and buffs, stands for the whole owner; the
        // other weapons may reach farther or less far.
        const float range = m_pDefinition->m_weaponDefs[int(m_pDefinition->m_weaponIndexForRange)].GetRange(*m_owner);
        VerifyText(range > 0.f, u"range > 0.f");
        return range;
    }

    bool IWeaponOwner::IsTargetInRange(const Entity* target) const
    {
        // The limit is inclusive: a target at exactly the range counts as in range.
        return target != nullptr && m_owner != nullptr && GetEntityDistance(*m_owner, *target, true) <= GetRange();
    }

    bool IWeaponOwner::HasUsableWeapon() const
    {
        for (int i = 0; i < m_Weapons.Size(); ++i)
        {
            const IWeapon* weapon = GetIWeapon(i);
            // Asks only about the fire constraint, so a weapon that is still cooling down counts
            // as usable.
            if (weapon != nullptr && !weapon->IsFireConstrained())
            {
                return true;
            }
        }
        return false;
    }

    bool IWeaponOwner::CanAnyWeaponFireAt(const Entity* target) const
    {
        for (int i = 0; i < m_Weapons.Size(); ++i)
        {
            const IWeapon* weapon = GetIWeapon(i);
            if (weapon != nullptr && weapon->CanFireAt(target))
            {
                return true;
            }
        }
        return false;
    }

    bool IWeaponOwner::IsAnyWeaponCoolingDown() const
    {
        for (int i = 0; i < m_Weapons.Size(); ++i)
        {
            const IWeapon* weapon = GetIWeapon(i);
            if (weapon != nullptr && weapon->IsCoolingDown())
            {
                return true;
            }
        }
        return false;
    }

    bool IWeaponOwner::HasWeaponOfClass(WeaponClassType::Enum weaponClass) const
    {
        // Answers from the definition and not from the created weapons, so it works before
        // CreateWeapons and includes weapons whose constraint is not yet met.
        if (m_pDefinition == nullptr)
        {
            return false;
        }
        for (const IWeaponDefinition& weapon : m_pDefinition->m_weaponDefs)
        {
            VerifyText(weapon.m_DamageEnums.m_WeaponClassType != WeaponClassType::Invalid,
                       u"weaponClassType != WeaponClassType::Invalid");
            if (weapon.m_DamageEnums.m_WeaponClassType == weaponClass)
            {
                return true;
            }
        }
        return false;
    }

    float IWeaponOwner::GetTotalDamagePerSecond() const
    {
        // Every weapon here was given this owner (CreateWeapons): its player
        // is looked up once for all of them.
        return GetTotalDamagePerSecond(m_owner != nullptr ? OwnerPlayerOf(m_owner) : nullptr);
    }

    float IWeaponOwner::GetTotalDamagePerSecond(const IPlayer* ownerPlayer) const
    {
        // The player passed in must be that of m_owner, as the weapons apply that player's
        // research. An owner without weapons gives 0.
        float total = 0.0f;
        for (int i = 0; i < m_Weapons.Size(); ++i)
        {
            if (const IWeapon* weapon = GetIWeapon(i))
            {
                total += weapon->GetDamagePerSecond(ownerPlayer);
            }
        }
        return total;
    }

    void IWeaponOwner::Save(Archive& archive) const
    {
        // Neither the definition nor the point table is written; OnLoaded puts both back to use
        // after a load.
        ArchivableEntityPtrFixedVector<Weapons> weapons(&m_Weapons);
        archive.WriteObject(u"Weapons", weapons);
        bool isSetup = m_IsSetup;
        archive.WriteBool(u"IsSetup", isSetup);
    }

    void IWeaponOwner::Load(Archive& archive)
    {
        // Emptied first, so that loaded weapons do not join ones already in the list.
        m_Weapons.Clear();
        ArchivableEntityPtrFixedVector<Weapons> weapons(&m_Weapons);
        archive.ReadObject(u"Weapons", weapons);
        archive.ReadBool(u"IsSetup", m_IsSetup);
    }

    void IWeaponOwner::OnLoaded()
    {
        for (int i = 0; i < m_Weapons.Size(); ++i)
        {
            IWeapon* weapon = GetIWeapon(i);
            if (weapon != nullptr && m_pDefinition != nullptr && i < m_pDefinition->m_weaponDefs.Size())
            {
                // The addresses of definition entries are not saved, so each weapon gets its entry
                // again by index. This needs the list that Load restored, and a weapon beyond the
                // definition's list is left unbound.
                weapon->Rebind(&m_pDefinition->m_weaponDefs[i], i);
            }
        }
        // The points are shared by every owner of the definition, and in a
        // fresh process the first owner loaded builds them. It must build
        // them as the owner's creation did, fallback points of the banks
        // that deal damage without a mesh point among them: without those
        // banks, a loaded ship would hold its fire where the game that was
        // never saved fires.
        SetupWeaponPoints(GetWeaponPointsData(), true);
    }

    uint32_t IWeaponOwner::GetCheckSum() const
    {
        // Entity IDs 10 and 11 on an owner that is set up give 1 + 10 + 11 = 22. Unsigned addition
        // wraps without harm, and the order of the weapons does not affect the sum.
        uint32_t sum = m_IsSetup ? 1u : 0u;
        for (const Entity* weapon : m_Weapons)
        {
            sum += weapon != nullptr ? uint32_t(weapon->GetEntityID()) : 0u;
        }
        return sum;
    }

    int GetEntityWeaponCount(const Entity& entity)
    {
        const IWeaponOwner* owner = entity.GetIWeaponOwnerPtr();
        // An entity that owns no weapons at all counts as having 0, so callers need no test of
        // their own.
        return owner != nullptr ? owner->GetWeaponCount() : 0;
    }

    void IWeaponOwner::GetDebugText(DebugTextRender::StringList& lines, float now) const
    {
        // A first hit at this very moment must not divide by zero.
        const float elapsed = std::max(now - m_FirstHitTime, 0.01f);
        // The first figure is what the weapons should deal with all modifiers, the second what
        // they did deal since the first hit: 500 damage with a hit at 10 and now at 20 shows 50.
        DebugTextRender::PrintWithColors(lines, u"Target DPS: %.2f True DPS: %.3f", double(GetTotalDamagePerSecond()),
                                         double(m_DamageDealt / elapsed));
        DebugTextRender::PrintWithColors(lines, u"");
        DebugTextRender::PrintWithColors(lines, u"# Weapons: %d", m_Weapons.Size());
        if (m_pMeshDefData != nullptr)
        {
            for (int weapon = 0; weapon < m_pMeshDefData->weapons.Size(); ++weapon)
            {
                for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
                {
                    DebugTextRender::PrintWithColors(lines, u"Weapon:%d has %d points in Bank:%s", weapon,
                                                     m_pMeshDefData->weapons[weapon][bank].GetPointCount(),
                                                     WeaponBank::ToName(bank));
                }
            }
        }
        const IAttacker* attacker = m_owner != nullptr ? m_owner->GetIAttackerPtr() : nullptr;
        if (attacker == nullptr)
        {
            return;
        }
        DebugTextRender::PrintWithColors(lines, u"");
        for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
        {
            float damagePerSecond = 0.0f;
            if (m_pDefinition != nullptr)
            {
                for (const IWeaponDefinition& weapon : m_pDefinition->m_weaponDefs)
                {
                    // Taken from the definition alone, so with research or buffs the bank lines
                    // need not add up to the target figure at the top.
                    damagePerSecond += weapon.GetDamagePerSecond(WeaponBank::Enum(bank));
                }
            }
            DebugTextRender::PrintWithColors(lines, u"%-10s TargetCount:%d  DPS:%.1f", WeaponBank::ToName(bank),
                                             int(attacker->GetBankTargets()[bank].Size()), double(damagePerSecond));
        }
    }
}
