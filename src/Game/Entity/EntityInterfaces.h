/*
 * Keeps one list of interfaces as a macro that takes two other macros and applies one of them to
 * each entry. A user passes in what it wants generated and gets one piece of text per entry, in
 * list order. Here the list is expanded twice: first into forward declarations, then into a sum of
 * ones that a static_assert compares with the expected count. The list macro stays defined for
 * files that include this one, while the helper macros are undefined again after their last use. A
 * new interface therefore needs its entry in the list and a higher number in the assertion.
 */
#pragma once
// The interfaces an entity can have, in the order of Entity's accessor pairs.
// This list is the only place they are named: Entity's accessors, their NULL
// bodies and the forward declarations below all come from it.
//
// X(Interface) gives the accessor GetInterfacePtr returning Interface;
// XN(Name, Type) gives GetNamePtr returning Type (the four level-mesh
// accessors share the IChangeMesh template).

#define KVAR_ENTITY_INTERFACES(X, XN)                      \
    X(IAbility)                                            \
    X(IAbilityContainer)                                   \
    X(IAntiMatterPool)                                     \
    X(IArchive)                                            \
    X(IAttacker)                                           \
    X(IAutoRotate)                                         \
    X(IBombPlanet)                                         \
    X(IBuildOverTime)                                      \
    X(IBuff)                                               \
    X(IBuffContainer)                                      \
    X(IBuildEffectHolder)                                  \
    X(ICannonShell)                                        \
    X(ICapitalShip)                                        \
    X(ICargoShip)                                          \
    XN(IChangeMeshCapitalShip, IChangeMesh<10>)            \
    XN(IChangeMeshFrigate, IChangeMesh<10>)                \
    XN(IChangeMeshPlanetModule, IChangeMesh<10>)           \
    XN(IChangeMeshStarBase, IChangeMesh<25>)               \
    X(IChild)                                              \
    X(ICheckSum)                                           \
    X(ICollidable)                                         \
    X(ICultureRepel)                                       \
    X(IDamage)                                             \
    X(IDebris)                                             \
    X(IEmpireWindow)                                       \
    X(IEmpireWindowNode)                                   \
    X(IEntryVehicle)                                       \
    X(IExperience)                                         \
    X(IFleet)                                              \
    X(IFleetMember)                                        \
    X(IFormation)                                          \
    X(IFormationMember)                                    \
    X(IFrigate)                                            \
    X(IGameEvent)                                          \
    X(IHUD)                                                \
    X(IHyperspace)                                         \
    X(ILinearVelocity)                                     \
    X(IMainViewIcon)                                       \
    X(IMesh)                                               \
    X(IMission)                                            \
    X(IMissionAttackPlanet)                                \
    X(IMissionCaptureResources)                            \
    X(IMissionColonize)                                    \
    X(IMissionBuildStarBase)                               \
    X(IMissionBuildMines)                                  \
    X(IMissionRosterMember)                                \
    X(IMissionRaid)                                        \
    X(IMissionFosterRelationships)                         \
    X(IModuleConstructor)                                  \
    X(IMove)                                               \
    X(IMovingSound)                                        \
    X(IName)                                               \
    X(IOrbitBody)                                          \
    X(IOrbiter)                                            \
    X(IParent)                                             \
    X(IPing)                                               \
    X(IPipCloud)                                           \
    X(IPipCloudContainer)                                  \
    X(IPlanet)                                             \
    X(IPlanetBonus)                                        \
    X(IPlanetModule)                                       \
    X(IPlanetConnection)                                   \
    X(IPlayer)                                             \
    X(IPlayerOwned)                                        \
    X(IRefinery)                                           \
    X(IQuest)                                              \
    X(IRelease)                                            \
    X(IRender)                                             \
    X(IResearchSubject)                                    \
    X(IResourceAsteroid)                                   \
    X(IRigidBody)                                          \
    X(IScuttle)                                            \
    X(IShield)                                             \
    X(IShipBuilder)                                        \
    X(IShipBuilderFactory)                                 \
    X(IShipPhysics)                                        \
    X(ISpaceMine)                                          \
    X(ISpatial)                                            \
    X(ISpatialModification)                                \
    X(IStar)                                               \
    X(IStarBase)                                           \
    X(IStarBaseUpgrade)                                    \
    X(IStats)                                              \
    X(ISquad)                                              \
    X(IFighter)                                            \
    X(ISquadOwner)                                         \
    X(ITradePort)                                          \
    X(IUnitSound)                                          \
    X(IUserInterface)                                      \
    X(IOrder)                                              \
    X(IWeapon)                                             \
    X(IWeaponOwner)                                        \
    X(IEnvoy)

// The semicolon belongs to the macro because the entries follow one another with nothing between
// them: X(IAbility) becomes a complete declaration and the next entry starts straight after it. An
// entry must be a plain class name in this namespace, as a qualified name could not be declared
// this way.
#define KVAR_ENTITY_INTERFACE_DECLARE(Interface) class Interface;
// Expands to nothing, since a template's instance such as IChangeMesh<10> cannot be forward
// declared like a plain class; the template declaration below serves all four named entries. The
// type argument may hold no comma outside parentheses: the preprocessor ignores angle brackets and
// would split a template with two arguments into an extra macro argument.
#define KVAR_ENTITY_INTERFACE_DECLARE_NAMED(Name, Type)

namespace Kvar
{
    // This declaration is enough for pointers to IChangeMesh<10> and IChangeMesh<25>; calling
    // through such a pointer needs the template's full definition. An XN entry of any other type
    // would need its own declaration here.
    template <int LEVEL_COUNT>
    class IChangeMesh;

    // The types stay incomplete, so a file that includes only this one can hold and pass the
    // pointers but needs an interface's definition to use its members. The 89 X entries become 89
    // declarations and the four XN entries add none.
    KVAR_ENTITY_INTERFACES(KVAR_ENTITY_INTERFACE_DECLARE, KVAR_ENTITY_INTERFACE_DECLARE_NAMED)

#define KVAR_ENTITY_INTERFACE_COUNT_ONE(...) +1
    inline constexpr int ENTITY_INTERFACE_COUNT =
        0 KVAR_ENTITY_INTERFACES(KVAR_ENTITY_INTERFACE_COUNT_ONE, KVAR_ENTITY_INTERFACE_COUNT_ONE);
#undef KVAR_ENTITY_INTERFACE_COUNT_ONE
    // The sum starts at 0 and each entry appends +1: 89 X entries and 4 XN entries give 93. The
    // counting macro is variadic, so it takes the one argument of X and the two of XN alike.
    // Adding or removing an entry stops the build until this number follows, but moving an entry
    // does not, as a sum does not see order.
    static_assert(ENTITY_INTERFACE_COUNT == 93, "one accessor pair per interface, in the fixed order");
}

#undef KVAR_ENTITY_INTERFACE_DECLARE
#undef KVAR_ENTITY_INTERFACE_DECLARE_NAMED
