/*
 * Builds the shared half of two ship classes by pasting text into each of them. One macro declares
 * the overrides inside the class body and another defines the common ones in its source, so a call
 * through an interface lands on the ship and goes on to m_Parts, to a shared ship rule taking
 * *this, or to a value of the definition's record at the ship's level. Names such as Transfer,
 * GetLevelValue and m_pDef are looked up where the macro is expanded, so each class supplies them
 * and a mismatch shows up there. A slot added to the declarations needs a body here or in both
 * classes.
 */
#pragma once
// The slots the capital ship and the frigate both answer, written once. Each
// class keeps its own base list (the order of its bases is its own), so the
// shared part is spliced into both rather than put in a common base class:
//
// - KVAR_SHIP_ENTITY_ACCESSORS gives the Entity accessor pairs of the
//   interfaces both carry.
// - KVAR_SHIP_ENTITY_SLOTS in the public part of the class body declares every
//   slot both override (the few answered in one line are answered here).
// - KVAR_SHIP_ENTITY_SLOT_BODIES(Ship, record) in the class's source, after
//   ShipEntityRules.h, defines those whose answer is the same for both: the
//   destructor's checks, the hull and shield values of the ship's own record
//   (m_pDef->record) at its level, the level-mesh and mesh-state forwarding
//   to the ship's parts, regeneration, the owner change, the release, the
//   scuttle time, the squads' build gate, the zoom limit, the picture, the
//   weapon points and the two archive entry points (over the class's own
//   Transfer and GetLevelValue).
// - KVAR_SHIP_ENTITY_COMMON_BASES(def) and KVAR_SHIP_ENTITY_BODY_BASES(def)
//   construct the two runs of bases both classes declare in the same order,
//   from the records both definitions name alike.
//
// What each class still defines itself: its antimatter, armour and kill
// experience, its death, its icon and icon layers, its mesh distance rule,
// its scuttle name, its squad count, its saved order, its checksum and sync
// line.
//
// The class must hold a GalaxyBasis m_Basis, a ShipEntityParts m_Parts and a
// definition pointer m_pDef whose record has a userInterfaceDef.

// The accessor pairs of the interfaces both ships carry.
#define KVAR_SHIP_ENTITY_ACCESSORS \
    KVAR_ENTITY_ACCESSORS(IAbilityContainer) \
    KVAR_ENTITY_ACCESSORS(IAntiMatterPool) \
    KVAR_ENTITY_ACCESSORS(IArchive) \
    KVAR_ENTITY_ACCESSORS(IAttacker) \
    KVAR_ENTITY_ACCESSORS(IBombPlanet) \
    KVAR_ENTITY_ACCESSORS(IBuffContainer) \
    KVAR_ENTITY_ACCESSORS(ICheckSum) \
    KVAR_ENTITY_ACCESSORS(IChild) \
    KVAR_ENTITY_ACCESSORS(ICollidable) \
    KVAR_ENTITY_ACCESSORS(IDamage) \
    KVAR_ENTITY_ACCESSORS(IEmpireWindow) \
    KVAR_ENTITY_ACCESSORS(IFleetMember) \
    KVAR_ENTITY_ACCESSORS(IFormationMember) \
    KVAR_ENTITY_ACCESSORS(IHUD) \
    KVAR_ENTITY_ACCESSORS(IHyperspace) \
    KVAR_ENTITY_ACCESSORS(ILinearVelocity) \
    KVAR_ENTITY_ACCESSORS(IMainViewIcon) \
    KVAR_ENTITY_ACCESSORS(IMesh) \
    KVAR_ENTITY_ACCESSORS(IMissionRosterMember) \
    KVAR_ENTITY_ACCESSORS(IMove) \
    KVAR_ENTITY_ACCESSORS(IMovingSound) \
    KVAR_ENTITY_ACCESSORS(IOrbiter) \
    KVAR_ENTITY_ACCESSORS(IOrder) \
    KVAR_ENTITY_ACCESSORS(IParent) \
    KVAR_ENTITY_ACCESSORS(IPing) \
    KVAR_ENTITY_ACCESSORS(IPlayerOwned) \
    KVAR_ENTITY_ACCESSORS(IRelease) \
    KVAR_ENTITY_ACCESSORS(IRender) \
    KVAR_ENTITY_ACCESSORS(IRigidBody) \
    KVAR_ENTITY_ACCESSORS(IScuttle) \
    KVAR_ENTITY_ACCESSORS(IShipPhysics) \
    KVAR_ENTITY_ACCESSORS(IShield) \
    KVAR_ENTITY_ACCESSORS(ISpatial) \
    KVAR_ENTITY_ACCESSORS(ISpatialModification) \
    KVAR_ENTITY_ACCESSORS(IStats) \
    KVAR_ENTITY_ACCESSORS(ISquadOwner) \
    KVAR_ENTITY_ACCESSORS(IUnitSound) \
    KVAR_ENTITY_ACCESSORS(IUserInterface) \
    KVAR_ENTITY_ACCESSORS(IWeaponOwner)

// The list ends without a semicolon, so the class writes one after the macro. Notes inside must
// stay block comments, since a line comment would swallow the joined lines after it. Both velocity
// slots name IRigidBody explicitly, which skips virtual dispatch and keeps GetLinearVelocity from
// calling itself. Spatial, render and steering sizes all come from the mesh radius: a radius of
// 200 gives an arrival distance of 50. Declaring Save here hides the inherited overloads, hence
// the using line for IEmpireWindow. Both basis getters hand out the same m_Basis, so a change
// through one is seen through the other.
#define KVAR_SHIP_ENTITY_SLOTS                                                                               \
    /* IAntiMatterPool */                                                                                    \
    float GetBaseMaxAntiMatter() const override;                                                             \
    float GetBaseAntiMatterRestoreRate() const override;                                                     \
    bool CanRestoreAntiMatter() const override;                                                              \
    /* IDamage */                                                                                            \
    bool CanRegenerate() const override;                                                                     \
    float GetBaseMaxHullPoints() const override;                                                             \
    float GetBaseMaxShieldPoints() const override;                                                           \
    float GetBaseHullPointRestoreRate() const override;                                                      \
    float GetBaseShieldPointRestoreRate() const override;                                                    \
    float GetBaseArmorPoints() const override;                                                               \
    float GetBaseMaxShieldMitigation() const override;                                                       \
    float GetExperienceForDestroying() const override;                                                       \
    void OnDeath(Entity* killer) override;                                                                   \
    void UpdateDead(float elapsed) override;                                                                 \
    bool HasPersistentDamageEffects() const override { return true; }                                        \
    /* IChangeMesh<10> */                                                                                    \
    void LoadMesh(const char16_t* meshName) override;                                                        \
    void ReleaseMesh() override;                                                                             \
    void ApplyMeshInfo(int index) override;                                                                  \
    void ClearMeshInfo() override;                                                                           \
    /* ICollidable, ILinearVelocity */                                                                       \
    Vector3 GetVelocity() const override { return IRigidBody::GetLinearVelocity(); }                         \
    Vector3 GetLinearVelocity() const override { return IRigidBody::GetLinearVelocity(); }                   \
    /* IEmpireWindow */                                                                                      \
    Color GetOwnerColor(float alpha) const override;                                                         \
    /* IMainViewIcon */                                                                                      \
    bool IsIconVisible(CameraID::Enum cameraID) override;                                                    \
    void DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha) override;                 \
    bool IsUnitIcon() const override { return true; }                                                        \
    void AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha) override;        \
    /* IMesh */                                                                                              \
    int GetMeshCategory() const override { return 2; }                                                       \
    Mesh* GetMesh() const override { return m_Parts.GetMesh(); }                                             \
    Mesh* UpdateMeshState(CameraID::Enum cameraID) override;                                                 \
    bool IsMeshVisible(CameraID::Enum cameraID) const override;                                              \
    void ResetMesh() override;                                                                               \
    /* IMovingSound */                                                                                       \
    Sound3D* GetMovingSound() override { return m_Parts.GetMovingSound(GetHyperspaceState()); }              \
    /* IOrbiter */                                                                                           \
    bool IsAffectedByGravity() const override { return false; }                                              \
    /* IPlayerOwned: the squads follow the owner; the exhaust takes its colour. */                           \
    void OnPlayerIndexChanged(int oldPlayerIndex, int reason) override;                                      \
    void OnPlayerIndexChangeFinished() override;                                                             \
    /* IRelease: the weapons and the moving sounds go, the ship leaves its */                                \
    /* formation and its fleet, its squads lose their owner. */                                              \
    void Release() override;                                                                                 \
    /* IRender */                                                                                            \
    float GetRenderRadius() const override { return m_Parts.GetMeshRadius(); }                               \
    Entity* GetOwningStar() const override { return GetStar(); }                                             \
    float GetVisibilityAlpha(CameraID::Enum cameraID) const override;                                        \
    /* IScuttle */                                                                                           \
    std::u16string GetScuttleDisplayName() const override;                                                   \
    float GetBaseScuttleTime() const override;                                                               \
    /* IShipPhysics */                                                                                       \
    float GetSteeringArrivalDistance() const override { return GetRadius() * 0.25f; }                        \
    /* ISpatial, ISpatialModification */                                                                     \
    const GalaxyBasis& GetBasis() const override { return m_Basis; }                                         \
    float GetRadius() const override { return m_Parts.GetMeshRadius(); }                                     \
    GalaxyBasis& GetModifiableBasis() override { return m_Basis; }                                           \
    /* ISquadOwner */                                                                                        \
    bool CanBuildSquads() const override;                                                                    \
    int GetMaxNumSquads() const override;                                                                    \
    /* IUserInterface */                                                                                     \
    float GetMinZoomDistance() const override;                                                               \
    Brush* GetPicture() const override;                                                                      \
    /* IWeaponOwner */                                                                                       \
    IWeaponOwnerMeshDefData* GetWeaponPointsData() override;                                                 \
    /* IArchive; the empire window part saves through its own const Save. */                                 \
    void Load(Archive& archive) override;                                                                    \
    void Save(Archive& archive) override;                                                                    \
    using IEmpireWindow::Save;                                                                               \
    /* ICheckSum: one list of terms gives the checksum and the sync line. */                                 \
    uint32_t GetCheckSum() const override;                                                                   \
    void WriteCheckSumText() const override;                                                                 \
    template <class Terms>                                                                                   \
    void ListCheckSumTerms(Terms& terms) const

// Ship and record are replaced as whole tokens: passing frigateDef as record turns m_pDef->record
// into m_pDef->frigateDef. The class declares the destructor itself, as the slot list does not.
// Mesh info and mesh are let go in the destructor body because m_Parts is still alive there;
// members and bases are destroyed only afterwards. Antimatter and damage regeneration share one
// gate, so they stop together. Load and Save run the same Transfer, which must accept a reader and
// a writer, so both follow one field order. The closing static_assert takes the semicolon written
// after the macro.
#define KVAR_SHIP_ENTITY_SLOT_BODIES(Ship, record)                                                               \
    Ship::~Ship()                                                                                            \
    {                                                                                                        \
        ClearMeshInfo();                                                                                     \
        ReleaseMesh();                                                                                       \
        CheckShipReleased(*this);                                                                            \
        ISquadOwner::OnDestroy();                                                                            \
    }                                                                                                        \
    bool Ship::CanRestoreAntiMatter() const { return CanShipRegenerate(*this); }                             \
    bool Ship::CanRegenerate() const { return CanShipRegenerate(*this); }                                    \
    float Ship::GetBaseMaxHullPoints() const { return GetLevelValue(m_pDef->record.MaxHullPoints); }         \
    float Ship::GetBaseMaxShieldPoints() const { return GetLevelValue(m_pDef->record.MaxShieldPoints); }     \
    float Ship::GetBaseHullPointRestoreRate() const                                                          \
    {                                                                                                        \
        return GetLevelValue(m_pDef->record.HullPointRestoreRate);                                           \
    }                                                                                                        \
    float Ship::GetBaseShieldPointRestoreRate() const                                                        \
    {                                                                                                        \
        return GetLevelValue(m_pDef->record.ShieldPointRestoreRate);                                         \
    }                                                                                                        \
    float Ship::GetBaseMaxShieldMitigation() const { return GetLevelValue(m_pDef->record.maxMitigation); }   \
    void Ship::UpdateDead(float elapsed) { m_Parts.UpdateDead(elapsed); }                                    \
    void Ship::LoadMesh(const char16_t* meshName) { m_Parts.LoadMesh(meshName); }                            \
    void Ship::ReleaseMesh() { m_Parts.ReleaseMesh(); }                                                      \
    void Ship::ApplyMeshInfo(int index) { m_Parts.ApplyMeshInfo(index); }                                    \
    void Ship::ClearMeshInfo() { m_Parts.ClearMeshInfo(); }                                                  \
    void Ship::ResetMesh() { m_Parts.ResetMesh(GetMeshIndexInUse()); }                                       \
    Mesh* Ship::UpdateMeshState(CameraID::Enum cameraID) { return m_Parts.UpdateMeshState(cameraID); }       \
    float Ship::GetVisibilityAlpha(CameraID::Enum cameraID) const { return m_Parts.GetVisibilityAlpha(cameraID); } \
    void Ship::OnPlayerIndexChanged(int oldPlayerIndex, int reason)                                          \
    {                                                                                                        \
        OnShipOwnerChanged(*this, oldPlayerIndex, reason);                                                   \
    }                                                                                                        \
    void Ship::OnPlayerIndexChangeFinished() { m_Parts.RecolourExhaust(GetPlayerIndex()); }                  \
    Color Ship::GetOwnerColor(float alpha) const                                                             \
    {                                                                                                        \
        return g_HUDColor.GetPlayerDisplayColor(GetPlayerIndex(), alpha);                                    \
    }                                                                                                        \
    void Ship::Release() { ReleaseShip(*this); }                                                             \
    float Ship::GetBaseScuttleTime() const { return ShipScuttleTime(*this, m_pDef->record.BuildTime); }      \
    bool Ship::CanBuildSquads() const { return ISquadOwner::CanBuildSquads() && !IsPhasedOut(); }            \
    float Ship::GetMinZoomDistance() const                                                                   \
    {                                                                                                        \
        return GetRenderRadius() * m_pDef->userInterfaceDef.GetMinZoomDistanceMult();                        \
    }                                                                                                        \
    Brush* Ship::GetPicture() const { return m_pDef->record.picture.GetBrush(); }                            \
    IWeaponOwnerMeshDefData* Ship::GetWeaponPointsData() { return m_Parts.GetWeaponPoints(GetMeshIndexInUse()); } \
    void Ship::Load(Archive& archive)                                                                        \
    {                                                                                                        \
        ArchiveReader io{archive};                                                                           \
        Transfer(io);                                                                                        \
    }                                                                                                        \
    void Ship::Save(Archive& archive)                                                                        \
    {                                                                                                        \
        ArchiveWriter io{archive};                                                                           \
        Transfer(io);                                                                                        \
    }                                                                                                        \
    static_assert(true)

// The bases from IDamage to IHyperspace.
#define KVAR_SHIP_ENTITY_COMMON_BASES(def)                                                                   \
    IDamage(this, &(def).damageDef), IEmpireWindow(this), IFleetMember(this, &(def).fleetMemberDef),         \
        IFormationMember(this, &(def).formationMemberDef), IHUD(&(def).hudDef), IHyperspace(this)

// The bases from IOrder to IUnitSound.
#define KVAR_SHIP_ENTITY_BODY_BASES(def)                                                                     \
    IOrder(this), IParent(this), IPlayerOwned(this), IRender(this, 10, &(def).renderDef),                    \
        IRigidBody(this, &(def).rigidBodyDef), IScuttle(this), IShipPhysics(this, &(def).shipPhysicsDef),    \
        IShield(&(def).shieldDef, (def).name.GetText()), ISquadOwner(this, &(def).squadOwnerDef),            \
        IUnitSound(&(def).unitSoundDef)
