// The galaxy's whole tick (Galaxy::Update: the step table, the dead-entity
// pass, the flushes) over the generated galaxy filled to the pools'
// capacities (Support/GeneratedGalaxy.h: 10 players, 20 stars, 300 planets,
// capital ships, frigates, squads and fighters, modules, mines, their
// weapons, abilities and buffs), every unit parked in its owner's home well.
// A recording AI hears every computer-player step.
//  - BM_GalaxyTick: 5,000 ticks; counters: the entities, the mean and the
//    largest tick, the largest detection pass (the sensor step of a
//    detecting tick), the largest two also in processor time, the AI steps
//    heard; each step's share of the time (and its heap allocations) is
//    printed after the run, with the game tick of its largest time and
//    the minor page faults (pages first touched) in all and in that largest
//    time; then the five largest ticks on the wall clock and in processor
//    time with their steps, and the mean processor time of every 100th,
//    other 50th and other 10th tick, step by step (on a core shared with
//    other work the wall clock's largest ticks are the scheduler's, and
//    the kinds of tick show what a slow step adds where the work lands).
//    Targets (Release): mean tick under 2 ms, none above 20 ms, a
//    detection pass under 5 ms. The galaxy's checksum and the deterministic
//    stream's state are printed at the end: a change for speed must leave
//    both as they were.
//    Floor: the moving units' hot state (basis, momentum, steering, the
//    segment they follow) is about 4 MB at 64k entities, which memory
//    streams in well under 1 ms; the unit steps read more than that (each
//    unit's owner, well and player through pointers, about 2,200
//    instructions a fighter's physics step), so 2 ms leaves the per-unit
//    work where it is and asks only that no step adds a walk or a miss per
//    unit. A largest tick is a slow step (every 50th or 100th tick) or a
//    mass move of units; 20 ms is ten mean ticks, what a game drops
//    unseen. The largest ticks on a shared machine are the scheduler's:
//    read the processor times and the page faults beside them (a fault
//    costs 20 to 35 microseconds on these virtual machines). The squads
//    step's largest (tick 50) is 3,000 squads joining their home wells at
//    once: the wells' indexes had room for it made between ticks
//    (IParent::MakeRoom), so it allocates nothing, and the list nodes past
//    the full entity-list pool come from a heap chunk of system pages put
//    in place at once (Pool), so it faults no page in (it faulted 256, 14
//    of its 21 ms). A body's knowledge classifies each arriving child once
//    for its eleven players' views (PlayerOrbitBodyInfo::ChildFacts); each
//    view still asks its player's friendliness and files the squad, eleven
//    list inserts a squad. Tick 50 (callgrind) executes about 80 M
//    instructions, 20 M of them the squads step and 40 M the physics every
//    tenth tick runs; a steering step asks once whether its unit is in a
//    safe zone for the limits it reads together (the first 51 ticks: 373 M
//    instructions, 383 M when each limit asked). The scene, set up at once,
//    has every well ask for that room at its first tick, and a mass
//    arrival its home wells at once; the growth is spread over the ticks
//    that follow, one crowded well a tick (GalaxySystems::MakeRoom), as the
//    new indexes fault their pages in: tick 50 ends with 48 faults (216
//    when four wells grew at once).
//    The clock counts it in the tick's last step, with the target notes'
//    tables below. The "ai" step's allocations are the computer players'
//    searches, sized at its first tick, each player's reference entities,
//    built when first asked (ticks 1 to 45: the scene fills the fighter
//    pool, so reference fighters come from the heap), and what the computer
//    players create (the first mission's pool block, the galaxy's record
//    index doubling). The target notes' tables grow between ticks
//    (TargetHolders::MakeRoom), which the clock counts in the tick's last
//    step, the one that also takes the flushes. The "sensor" step's
//    allocations are the first pass's lists: each well keeps its counts of
//    its children by owner from its first child on (made at set-up, one a
//    well), so no pass walks a well's children to count them.
//    The detection pass (every 50th tick) learns who has units at a well
//    from those counts and the proxy sensors of the well's planets; it
//    visits a well's units only while some unit off a planet carries a
//    proxy sensor (none in this scene). At tick 50 (callgrind, cache
//    simulation with an 8 MB last level) it executes 1.15 M instructions
//    with 9.4 k last-level misses, against 2.0 M and 61 k when it visited
//    the 64k units; the first pass (tick 0) 1.13 M and 11.4 k (1.68 M
//    when it counted every well's children there).
//    Where it stands (Release, one core of a shared machine at load 5 to
//    6, medians of 5 runs alternated with the build before these notes):
//    the squads step at tick 50 6.9 ms (14.2 ms when its nodes faulted in),
//    tick 50 about 20 ms of processor time (26 to 27), the first tick's
//    detection pass 0.7 to 4.7 ms (3.8 to 16 ms), the mean tick 1.93 ms
//    (1.91: the instructions fell 3 %, the time within the noise). The
//    largest tick, 24 to 31 ms (29 to 49 ms before), is now another 50th
//    tick where a mass move of squads (10 ms) meets the physics, or the
//    first tick, which runs on caches cold from the set-up.
//    The buffs step (every 50th tick) walks only the 9.7k of its 31k
//    containers that carry a buff, kept in the list's order (BuffSystem);
//    a squad counts its illusions, so the squads step reads no fighter of
//    a squad without one; a planet's ship builder collects factories only
//    for the players who own something at it; a player's ship-slot count
//    skips the builders without requests; the long walks (buffs, squads,
//    squad positions, abilities, mines) load their entities a few entries
//    ahead (PrefetchAheadRange). The first 101 ticks under callgrind
//    (KVAR_GALAXY_TICKS=101, 8 MB last level): buffs 581k last-level misses
//    before, 387k after; squads 504k and 375k; planets 6.4 and 4.4 M
//    instructions, players 2.6 and 1.1 M. On the clock (core 5, load 3 to
//    6, medians of 4 runs alternated with the build before): the slow
//    steps of a 100th tick (buffs, squads, squad positions, planets, orbit,
//    abilities, players, mines) 5.30 ms before, 3.56 ms after: buffs 1.67
//    and 0.88, squads 1.53 and 0.75, planets 0.61 and 0.53, players 0.38
//    and 0.32; orbit, abilities, mines and squad positions (0.2 to 0.35 ms
//    each) still visit every unit of their kind, and the largest tick is
//    still set by the physics steps or the first tick (25 to 60 ms).
//    The detection pass grows as the game goes on (1 to 2 ms in the first
//    15,000 ticks, 3 to 9 ms after) with the active player's detected
//    wells: it lists every child of each for the view.
//    That list is now a flat array whose entities keep their own slot
//    (PotentiallyVisibleList): an append is two stores, no table entry and
//    no node, and the pass's page faults went (257 in the fourth of five
//    repetitions before, none or one off a growth after). Late in a run
//    the pass is the viewer's defeat: the setup shows a loser everything,
//    so each pass lists all 64k placed entities, and half of its time
//    (perf) waits on the spatial list's links, scattered by then; its share
//    fell from 2.7 to 3.0 % to 2.0 to 2.4 % of the late repetitions (core 5
//    and 7, load 11 to 18). Keeping the list as the spatial list's copy
//    between passes, appending the spatial list's new tail, would end it.
//    The basis samples: each schedule entry keeps the address of its
//    entity's spatial basis, so the walk loads render and basis in one
//    stage and never waits for the entity's line. At tick 0 of the smoke
//    scene, where every render samples (callgrind, 8 MB last level): 420 k
//    instructions, 22.5 k first-level and 15.8 k last-level read misses
//    before, 278 k, 11.6 k and 9.1 k after; the spatial step's share of
//    single runs 9.1 to 10.8 % before, 6.2 to 8.2 % after (3 alternated
//    runs on core 5, load 11 to 19). KVAR_GALAXY_TICKS=n runs the first n
//    ticks alone, for callgrind over the full scene: its ticks 0 and 1 take
//    68 M instructions and 1.15 M last-level read misses, every step
//    bringing its state in from memory (the set-up's writes long evicted),
//    which is most of the first tick's 30-odd ms; the fresh memory it
//    writes is the AI's searches (ReservePlayerSearches, 0.9 M instructions)
//    and the wells' room made after it (IParent::MakeRoom, 16 k lines).
//    The collisions step (every 10th tick, the look-ahead every 100th)
//    refreshes the volumes of its bubbles' members and the body's alone,
//    each member once, instead of every child of every well (the fighters
//    and mines, a cache miss each, and the swept volumes that only the
//    look-ahead reads). Over BM_GalaxyTickCurve/100/0 (callgrind, the step
//    alone, 8 MB last level): 252 M instructions, 3.60 M last-level read
//    and 0.85 M write misses before, 135 M, 1.93 M and 0.21 M after; its
//    share of the processor's samples over BM_GalaxyTick fell from 0.56 to
//    0.30 of the three physics functions' (perf, core 6, load 8 to 20), and
//    its mean pass over that curve scene from 3.8 to 2.4 ms (core 4, load 8,
//    medians of 5 runs alternated with the build before).
//    What is left is the bubble build (92 % of the misses): for each ship
//    its list node, its move and velocities, its basis and radius and the
//    sphere it caches (which the sync checksum reads). Reading the ships
//    into an array before the two walks was slower (0.45 against 0.38).
//    The two physics steps (every 10th tick: 15,000 fighters; 14,410
//    capital ships, frigates and mines) wait on memory: a unit's step
//    reads about 17 lines of its 3.8 KB object and what it points to
//    (ticks 0 to 300, callgrind with an 8 MB last level: 16.1 M last-level
//    misses in 31 passes of each). A step keeps its unit's mass (read four
//    to six times before, each a walk to the owner's research), limits and
//    safe-zone answer from their first read: 1.27 G instructions before,
//    0.99 G after. The pass hints each unit's parts a few units ahead
//    (MotionPasses::RunDynamicsPass; about 130 instructions a unit, 1.11 G
//    in all; callgrind counts no gain from a hint). On the clock (core 5,
//    load 15 to 17, medians of 3 runs alternated with the build before):
//    the mean tick 3.20 to 2.70 ms of processor time, the small ships'
//    share of it 35.6 to 29.5 % (about 11.4 to 8.0 ms a physics tick), the
//    ships' 11.3 to 9.6 % (3.6 to 2.6 ms); the hints alone (one binary,
//    switched) took the small ships from 30 to 27 %. Their largest times
//    are the scheduler's on such a load. What is left is a unit's lines
//    themselves and the integration's matrix products (180 instructions
//    a unit), whose rounding the results keep.
//    A settled unit's step (its goal done, at rest: most fighters in this
//    scene) reads its own lines and little else, so those lines were made
//    fewer: the steering state's head (the done parts, the roll, the speed
//    cap) shares the part's first line with the owner link, and the pass
//    hints the rest of that state and the child part only for a unit still
//    steering; an entity pool's slot is whole cache lines, so every entity
//    starts one; and the fighter's parts are ordered so that a settled
//    fighter's step reads nine lines of it (Fighter.h), thirteen before
//    (where a fighter started within its line varied by slot). Ticks 0 to
//    100 under callgrind (8 MB last level), the small ships' passes: 121.6 M
//    instructions and 2.53 M last-level read misses before, 118.5 M and
//    1.82 M after (15.3 to 11.0 a fighter's step); the ships' passes 2.17 M
//    and 1.98 M misses. On the clock (core 2, load 19 to 27, ten runs of
//    each alternated with the build before; processor ms, median / worst):
//    the small ships at an ordinary tenth tick 4.80 / 5.67 to 4.25 / 4.55,
//    the whole such tick 10.95 / 12.91 to 9.98 / 10.90, the mean tick 1.72
//    / 1.94 to 1.62 / 1.74; the largest tick 44.9 / 134 to 36.4 / 128, at
//    that load mostly the machine's. The step planned next was
//    the compact state itself: a fighter's rigid body, steering head and
//    basis, with the flags its settled step reads of other parts (dead,
//    carrying a buff, the squad, the player), in one dense array walked in
//    the list's order, which needs every writer of those flags to keep the
//    copy. Measured before building it, it would gain little: the pass costs
//    as much a unit at a tenth of the scene as at the whole, where a unit
//    misses the last level about three times as often (the curve's notes
//    below): BM_GalaxyTickCurve at 10 and 100 %, core 5, load 25, three runs:
//    11.2 and 11.0, 9.0 and 10.2 us a tick per thousand units spread, 9.5 and
//    8.9 parked, while the spatial samples, which do wait on memory, grow
//    from 1.9 to 2.2 us at 10 % to 4.6 to 5.1. The stages ahead already hide
//    its misses; its time is its instructions. Ticks 0 to 1,100 under
//    callgrind (8 MB last level): 19.6 M instructions a small ships' pass,
//    about 1,300 a fighter (the steering 670, of which the limits and the
//    safe-zone test 225; the integration 260), and 198 k last-level read
//    misses; the ships' pass 9.2 M and 182 k. A 100th tick executes about 51
//    M, a 10th 37 M. Beside seven builds (core 5, load 20 to 25, two
//    5-repetition runs) a 100th tick took 17.7 and 13.5 ms of processor time
//    on the mean, a 10th 11.8 and 9.5, and each run's largest tick about
//    twice its 100th's mean in processor time (median 33.8 and 27.1 ms; on
//    the wall clock 59.9 and 34.9, worst 97 and 42): a largest tick under 20
//    ms on such a machine needs a 100th tick of about half its instructions,
//    not fewer misses.
//    The "ai" step (a fifth of the tick) runs about 670 unit steps a
//    tick, every unit's once in 50 ticks, 300 of them fighters in
//    formation; a unit is 3 to 10 KB of parts, and a step reads a few dozen
//    scattered lines of its unit (the first 300 ticks under callgrind with
//    an 8 MB last level: 1.1 M instructions and 11 k last-level misses a
//    tick, 16 misses a step). The stagger updater's walk loads ahead in
//    stages (the list node, the unit's first line, the parts its step reads
//    first, the front of its move queue), which callgrind does not model:
//    judge it by the clock. The ai step's processor time a tick (a local
//    sum of each step's processor time, 2,000 ticks; the old and new
//    binaries run at once on two cores, swapped each round; three sets of
//    four runs at load 3 to 16): 4 to 21 % less in each core's comparison
//    (0.82 to 0.65 ms on a core shared with heavy work, 0.39 to 0.37 ms on
//    a quiet one): the loads ahead pay most where the caches are
//    contended. The full run's ai share (core 6, load 3 to 4, two
//    alternated runs each): 22.5 and 23.3 % before, 20.8 and 21.8 % after. A
//    computer player's own step (one every 91 ticks) executes 0.8 to 1.1 M
//    instructions (callgrind, the first 19 of them), as many as a tick's
//    unit steps: the ai step of its tick takes about twice the mean, and
//    its largest needs a cheaper player step.
//    The run prints its five largest ticks with each step of half a
//    millisecond or more in them. After the changes above (core 6, load
//    about 1, a host whose speed varied by a third within minutes; 5
//    repetitions, medians): the mean tick 1.53 to 1.91 ms, the largest 20.2
//    to 26.6 ms (the build before, alternated: 2.58 to 3.01 and 35 to 42).
//    Such a tick is a 50th or 100th: small ships' physics 9 to 11.5 ms,
//    ships' 2.2 to 2.5, spatial 2, squads 1.5 to 1.9, buffs and collisions
//    about 1.1 each, detection 0.6 to 4 (late, as above). The planets step
//    of every 5,000th tick takes 7 to 11 ms (0.8 ms otherwise; see below).
//    The viewer loses at tick 15,050 (the fourth repetition) and sees
//    everything from then on: the potentially-visible list is then kept as
//    the spatial list's copy, and a pass appends only what was placed since
//    the last (none late in this scene, 33,780 placed entities): a full-sight
//    pass lists in a median 2 microseconds (its whole pass 0.35 ms) where it
//    walked the scattered spatial list and wrote every entity's slot; the
//    first full pass still does (2.4 ms, with 66 page faults as the array
//    grows). A pass asks each player's culture research once and looks up a
//    body's owner only for players who share vision: the first 301 ticks
//    (callgrind, the sensor step alone, 8 MB last level) 6.78 M instructions
//    in the detection passes before, 3.81 M after (DetectOrbitBodies 5.74 M
//    and 2.76 M), last-level misses 64.7 k and 62.5 k. On the clock (core 6,
//    load 4.3 to 5.9, three 5-repetition runs alternated with the build
//    before): the sensor step's share of the fourth and fifth repetitions
//    2.18 to 2.37 % before, 0.62 to 0.68 % after, the first three's 0.77 to
//    1.01 and 0.70 to 0.86 %; a partial-sight pass a median 0.35 ms after the
//    research change, 0.48 ms before (one run each). The step's largest is
//    now the orbit-body knowledge refresh (one body every 10th tick): a home
//    well's visit every 320 ticks sums each detecting player's fleet over the
//    well's thousands of units (FleetInfo::AddEntity, about 3.5 M
//    instructions when cold), 0.8 to 0.9 ms (core 6, load 8), and the step
//    1.8 to 2.2 ms of processor time where it meets a pass (tick 2,250) in
//    the runs above.
//    The slow steps of a 50th or 100th tick (buffs, squads, collisions,
//    players, planets, orbit, mines) take 3 to 4 ms of it together. Over
//    the first 5,000 ticks (callgrind, the steps alone, 8 MB last level) a
//    pass of the buffs step executes 3.3 M instructions with 91 k
//    last-level misses (9.7 k containers: 9 misses each, a chain of lines
//    each found through the one before), the squads step 3.5 M and 86 k
//    (3,190 carriers, 19 misses each, mostly their own chain of questions:
//    dead, jumping, kept from building, the player's), the collision pass
//    2.9 M and 40 k every tenth tick (92 % of them in the bubble build, on
//    the nodes of the wells' ship lists and each ship's parts), planets
//    1.5 M and 10 k. Walks that follow such a chain now hint it in stages
//    (StagedPrefetchWalk, or the buff step's own entries: the element far
//    ahead, its parts nearer, what they point to nearer still, each stage
//    reading only what the one before loaded): the buffs step (a
//    container's list, the list's first node, that buff's entity, its buff
//    part; each entry keeps its container's damage part), the collision
//    pass over the wells (their lists, then the lists' first nodes) and
//    over a well's ships in the bubble build (spatial, move and rigid-body
//    parts, then the basis), a player's ship-slot count over its ships,
//    and the planets step (the next planet's planet and ship-builder
//    parts, about 35 lines, while one is updated; it had no hint). On the
//    clock (the old and new binaries at once on cores 4 and 7, swapped
//    each round, medians of 6 single runs, load 4 to 6): buffs 0.75 to
//    0.47 ms a pass, collisions 0.99 to 0.92 with the ships' hints alone
//    (load 10: 14 % less of the tick with the wells' too), the players
//    step 0.27 to 0.26; planets 10 to 13 % less of the tick (4 runs
//    alternated on core 7, load 7 to 13). The same hints over the squads
//    step's carriers and squads cost 5 to 10 %, and over the mines (a list
//    in memory order already, two small parts a mine) 10 %: left out.
//    What is left in the squads step is its instructions as much as its
//    misses (about 840 a carrier: a request drawn for every AI carrier,
//    four slots' construction, each squad's fighter limit from research);
//    an empty slot now returns at once (34.0 M to 33.3 M instructions over
//    the first five passes). Five repetitions, three of each build
//    alternated on core 7 at load 6 to 13: the largest ticks 40 to 55 ms
//    either way (the shared machine's, twice the idle figure), the fifth
//    repetition's buffs 27 % less of the rest of the tick, planets 8 %,
//    collisions and squads within the noise.
//    The spatial step is the basis samples: every 10th tick the 32,410
//    renders of 10 ticks (fighters, squads, frigates, capital ships, mines),
//    every 50th also the 1,370 of 50 (planets, modules, stars); it costs
//    as much at a 100th tick as at any 10th. Each sample reads its entity's
//    spatial basis and writes its render's two samples, tick, still-basis
//    state and first view's basis, in an entity last touched ten ticks
//    before: about 7 to 8 lines over one or two pages, the same at every
//    sampling tick (55 to 65 % of the samples of the first 2,000 ticks take
//    a basis bit-equal to the sample before, but a sample must read the
//    basis to know it). Touching one line an entity alone takes about 0.4
//    ms a sampling tick, the whole sample 0.9 to 1.0 on a fast host and 2
//    on a slow one (core 5, load 2 to 10): under 0.8 ms needs a walk that
//    skips entities, which only a mark set where the bases are written could
//    tell it. Tried and left: the render's members ordered so that what a
//    sample writes is one run (the still basis's state before the samples)
//    cut the step's last-level misses over the first 101 ticks (callgrind,
//    8 MB last level) from 2.82 to 2.56 M, 7.7 to 7.0 a sample, but not its
//    time (its share in 16 alternated pairs of 2,001-tick runs, load 1 to
//    5: medians 8.9 % before, 9.1 % after); walking each group in address
//    order (kept by a place each render holds) was 18 % faster with the
//    caches emptied before each walk but 18 % slower inside the tick (1.41
//    against 1.19 ms a sampling tick, medians of six alternated pairs); two
//    or four interleaved walks slower still; prefetch distances of 4 to 24
//    the same; writing only the bytes that change no faster.
//    With all of the above (core 6, load 1 to 4, a fast hour of the host,
//    three 5-repetition runs alternated with the build before): the largest
//    tick's median 18.1, 18.2 and 20.0 ms (19.8, 25.6 and 19.3 before), the
//    mean tick 1.39 to 1.41 ms (1.41 to 1.53). The fifth repetition's
//    largest ticks are now 14 to 16 ms (17 to 23 before); the median is set
//    by the first tick (24 ms: the computer players' first searches, the
//    buffs' and victory checks' first pages), the first full-sight pass of
//    the fourth repetition (25 ms) and every 5,000th tick, where the
//    planets step takes 7 to 11 ms with 1,711 allocations. That is the
//    game's own tick, not the repetition it opens: in five repetitions of
//    1,250 ticks (KVAR_GALAXY_TICKS=1250; the count is capped at 5,000, so
//    a single run never reaches tick 5000) the repetitions opening at
//    1,250, 2,500 and 3,750 are ordinary and the one at 5,000 is not.
//    There planets change owners in the planets step (IPlanet::Update), and
//    each change has every player count its route steps to the owner
//    (PlayerDiplomacyAI::UpdateEmpireDistances, PlayerAI::
//    GetRouteStepsToPlayer: a breadth-first count over the map, then
//    searches): 1,711 counts in the tick, each allocating its list of hop
//    counts (a debugger's break on the allocations, KVAR_GALAXY_TICKS=1250).
//    Each player now keeps that list between counts (PlayerAI), so the
//    step allocates twice in that tick, not 1,711 times; the counts
//    themselves are its time (6.5 ms, core 6, load 4).
//    A player's count now starts from its pass of the tick when nothing
//    that pass rests on has changed (PathFinder::FindFewestHops: the same
//    sources, options and research, no connection, explored mark or body's
//    availability changed, no wormhole met, no gate end point anywhere):
//    the bodies' records are written back as the pass left them, so the
//    searches after it see what they saw. At tick 5000 the passes were 84 %
//    of the owner changes' 52 M instructions (callgrind, the changes alone).
//    The planets step of tick 5000 (KVAR_GALAXY_TICKS=1250, 5 repetitions,
//    core 6, load 16 to 19, three runs alternated with the build before):
//    7.3, 11.1 and 8.0 ms before, 2.7, 3.9 and 2.7 after. Tick 15,000's
//    (9.6 to 10.8 ms) is not the counts: there the changes refresh home
//    wells' knowledge (IPlanet::RefreshPlayerKnowledge), and each detecting
//    player's fleet sum asks each of the well's thousands of units its
//    damage per second and effective hit points (FleetInfo::AddEntity:
//    37 M of the 44.7 M instructions the changes of ticks 5000 and 15,000
//    execute after this change; what such a sum repeats is below, after
//    the first tick's paragraph). The victory check
//    of tick 15,000 (3 to 4.5 ms) is the viewer's defeat: IPlayer::SetLost
//    clears the orders of each of its ships (IOrder::ClearOrders, 11.1 M of
//    the step's 13.3 M instructions over the first 20,000 ticks). The
//    players step executes about 0.8 M instructions a pass over those
//    ticks; its largest times (5 to 16 ms) fall on another tick in each
//    run: the host's, not the step's.
//    The unit physics steps' instructions (callgrind, the dynamics pass alone
//    over the first 301 ticks, 31 passes of each kind) were 891 M: the small
//    ships' 559 M (1,200 a fighter), the ships' 332 M. The world inverse
//    inertia and the momentum's turn are summed in four-float lanes down the
//    columns, term for term in Matrix33's order (Integrate 283 to 191
//    instructions a call); the at-rest test compares the floats' bits (137 to
//    87). Tried and left: a pass keeping the constants and their six engine
//    multipliers, where each of a step's three limits asks the galaxy's
//    options, the constants and the game speed and divides, with a step
//    finding its drive, fighter part and rigid body once (779 M in all with
//    the lanes, 497 M the small ships'): single runs on a quiet core 6, the
//    build before, the lanes alone and both alternated three times, a physics
//    tick's small ships 6.09 to 6.45, 6.04 to 6.33 and 6.76 to 6.90 ms, its
//    ships 2.72 to 2.79, 2.18 to 2.24 and 1.86 to 1.94: the fewer
//    instructions cost the small ships more than they saved the ships; the
//    hint stages keeping each unit's parts for the step (the ring's larger
//    entries cost what the saved calls did: 849 M against 842); the last
//    safe-zone answer kept for a parent and player through the pass (5.6 M
//    fewer, not worth an answer that a drive's step could make stale). What
//    is left is spread thin: the hint stages (170 instructions a unit, most
//    of them part lookups), the step's own (165), a fighter's steering (320),
//    the safe-zone test when asked (185: the walk up to the well, its
//    knowledge of fleets), the mass (75). The small ships' pass waits on its
//    units' lines: what it does not read, not what it computes, is what would
//    show on the clock.
//    The first tick no longer makes the room its set-up left to it: a
//    well that crowds outside a tick (the scene's placing, a load) grows at
//    once, a flush outside a tick grows the target notes' tables, and the
//    galaxy sizes the computer players' searches at start-up, beside the
//    route finder's nodes (Galaxy::Startup); inside a tick a well still
//    waits for the tick's end. The buff step's first pass takes its sorted
//    noted containers as its list instead of merging them into a third
//    array (76 of its 152 page faults), and loads the noted containers a
//    few ahead while it looks up their numbers. Tick 0 (KVAR_GALAXY_TICKS=1,
//    the build before and after alternated, one core of 5 to 7): at load 12
//    to 14 with four helpers' builds, medians of 4 and of 6 pairs, 20.4 and
//    24.2 ms before, 13.8 and 18.9 after; victoryConditions (where the clock
//    counts the room made) 2.8 ms and 176 page faults before, 0.01 ms and
//    none after; buffs 5.2 and 3.0 ms (152 and 30 page faults); the ai
//    step's allocations 191 and 2, its time 1.3 and 0.6 ms at its least.
//    In a third to a half of either build's runs the ai step of tick 0
//    takes 4 to 12 ms with 3 page faults: the game's first move segment
//    (IMove::PushMoveSegment) takes the segment pool's first slot, whose
//    block is reserved then, unpopulated, with huge pages
//    (Platform::ReserveLargeBlock), and its first write faults in a whole
//    huge page: the kernel zeroes 2 MiB (perf: clear_page_erms, 8 ms in
//    one run) at the host's cost for fresh memory. Each further 2 MiB of
//    a pool filled during ticks likely costs the same (the ai step's
//    largest times at ordinary ticks, 5 to 20 ms; not checked); a pool
//    filled during ticks on small pages would spread that cost over its
//    pages' first writes, for more address-translation misses. Over the
//    first repetition the room made between ticks faults 485 pages in,
//    1,105 before. Tried
//    and left out: the buffs' arrays and the potentially-visible array in
//    blocks whose pages come in place at once (Platform::AllocateLargeBlock
//    from 128 KiB, whole huge pages from 256 KiB): 512 KiB written alone
//    took 1.4 to 2.0 ms faulted page by page, 0.7 to 0.9 ms populated at
//    once and 0.1 ms in one huge page, but inside the tick, beside builds,
//    the first buff step with huge pages took 2.4 to 28 ms where the
//    heap's took 3.2 to 7.8 (a huge page asked for under memory pressure
//    waits on the kernel's compaction), and with populated pages no less
//    than the heap's (medians of 4: 2.9 ms each). The first full-sight
//    pass (tick 15,050) keeps its 66 page faults (5.4 ms at load 12).
//    A well's strength sums do not repeat across players in this scene.
//    Over ticks 0 to 6,249 (KVAR_GALAXY_TICKS=1250, 5 repetitions; callgrind
//    collecting only in the sensor step's orbit-body refresh, 426 visits,
//    and in IPlanet::RefreshPlayerKnowledge, 390 owner changes) the sums
//    execute 77.3 M of the refreshes' 80.9 M instructions: damage per
//    second 30.5 M, effective hit points 23.0 M, and within both the
//    owner's player found again for each weapon and each unit (OwnerPlayerOf
//    and Galaxy::GetPlayer, 18.2 M). A table of each unit's two answers kept
//    for one refresh, shared by every player's sum in it, was tried and
//    left out: the units were asked exactly as often as without it (30.5 M
//    either way: no unit was summed by a second player within a refresh) and
//    the table added 8.4 M instructions; tick 15,000's planets step took
//    8.6 and 8.8 ms of processor time before, 8.9 and 10.3 with it (two
//    5-repetition pairs run at once on cores 5 and 6, swapped; load 15 to
//    20). What a sum repeats is within a unit: each weapon's damage and
//    cooldown and each unit's hit points look up the same owner and its
//    research (IDamage::GetEffectiveHitPoints already takes an
//    OwnerResearch a caller may keep for one owner's list).
//    With all of the above (5 repetitions, core 6, the build of the start of
//    these paragraphs and the new one alternated: three pairs at load 1 to 3
//    while the physics pass's table of constants was still in, three of the
//    final build beside a two-core build): the largest tick's median 19.4,
//    27.3 and 21.7 ms before, 19.9, 21.2 and 20.5 after; beside the build
//    28.7, 21.5 and 21.2 before, 26.6, 21.4 and 20.3 after. The first tick is
//    no longer the first repetition's largest, and tick 5000 takes 19 to 23
//    ms (its planets step 3.5 ms, 10.4 before). What sets the median now is
//    the ordinary 100th tick, 18 to 20 ms on a quiet host, of which the small
//    ships' physics is 6 to 8 ms, and tick 50, where the squads step's first
//    pass takes 8.4 to 8.7 ms in either build. Tick 15,000 (25 to 43 ms: the
//    planets step's fleet sums 13 ms and the viewer's defeat 5 ms, above) is
//    the fourth repetition's largest in every run.
//    At tick 15,000 every player's home planet changes owner: ten
//    refreshes, each its owner's sum over the home well (1,744 children,
//    about 1,050 of them mines, and 1,500 fighters reached through their
//    carriers' squads), 0.8 to 1.5 ms each. A sum of a list now finds each
//    run of one owner's units' player and research once (FleetInfo::
//    AddEntities; a weapon's damage and cooldown take that player), sums a
//    weapon's banks with the owner's factors found once, loads the units a
//    few ahead (their damage, build, owner and weapon parts and the buff
//    entries the sum reads) and lists a carrier's fighters before summing
//    them, so their lines load together. Over the first 700 ticks
//    (callgrind, the knowledge refreshes alone) 11.10 M instructions
//    before, 8.23 M after; a sum's second run over the same well, warm,
//    takes 350 to 400 us against 480 cold: what is left is instructions,
//    spread over a unit's part look-ups (each a virtual call), its armour
//    and shield figures and each mine's valuing draw. The planets step of
//    tick 15,000 (four 4-repetition pairs at once on cores 5 and 6,
//    swapped, load 11 to 15): 8.2, 8.3, 8.5 and 11.2 ms before, 5.6, 5.7,
//    5.9 and 10.3 after. The victory check of that tick is ten defeats
//    (every player loses there), each clearing 391 ships' orders with one
//    target refresh a ship and no search of the well (0.55 to 1.0 ms a
//    defeat); loading the ships and their order, attacker, move and
//    formation parts ahead made it slower (2.97 and 3.31 ms against 2.54
//    and 2.61): left out.
//    Tick 50's squads step is the 3,000 squads' arrival at their home wells
//    (ISquad::UpdateParent, 17.3 M of the pass's 20 M instructions): a body's
//    knowledge files each squad for its eleven players' views (IsFriendly,
//    7.5 M, 214 instructions a view), about 14 indexed-list inserts a squad
//    (4.5 M, with 46 k last-level read and 26 k write misses: each insert's
//    index slot is a random line of a table far larger than the caches). The
//    views now say first where they file the squad and load those slots
//    together (AllPlayerOrbitBodyInfo::OnEntityAdded), then insert in the
//    same order: the squads step of tick 50 (KVAR_GALAXY_TICKS=51, core 6,
//    old and new alternated, processor time) 5.96 to 6.10 ms before, 3.45
//    to 3.66 after at load 4 to 10; 9.5 to 19 and 5.5 to 6.3 at load 21.
//    What is left is instructions (about 5,700 a squad, the friendliness
//    questions and the inserts' hashing and nodes): under 2 ms needs fewer
//    views asked per arrival, not fewer misses. Tick 0: the ai step's 4 to
//    12 ms were the move segments' pool block, reserved at the first unit
//    step and its first huge page cleared by the system there; a galaxy's
//    start-up now reserves it and puts that page in place (Pool::
//    PrepareBlock), and the ai step of tick 0 takes 0.5 ms with 2 page faults
//    (4 before, 0.5 to 14 ms of processor time in alternated runs). The buffs
//    step's first sort of a set-up's 9.7 k noted containers (2.1 M
//    instructions, 19.5 k last-level misses and the 30 page faults of its
//    array) is done by the set-up's flush outside the tick (BuffSystem::
//    SortInNotedOutsideTick): its tick 0 1.7 to 2.8 ms with no page fault,
//    3.7 to 5.2 before; tick 0 in all 17.4 to 24.5 ms, 21.2 to 34.4 before
//    (seven alternated pairs, core 6, load 10 to 19). The single
//    steps' spikes of the lead's run (collisions 3.4 ms at tick 20,550 and
//    2.1 at 9,900, buffs 3.3 at 24,100, squads 2.0 at 15,350) are the
//    host's: each step's thread processor time at every tick it ran, in two
//    5-repetition runs on cores 5 and 6 (load 11 to 21), is at those ticks
//    within the range of the ten ticks around them (collisions 0.85 to
//    1.21 ms, buffs 0.96 to 1.02, squads 1.00 to 1.26), and each run's
//    largest of each step falls on other ticks (collisions 8 to 18 ms at
//    2,400, 6,940, 17,980, 21,140): no tick of them carries extra work.
//    A physics step reads its unit's buff tables only where a buff put
//    there something it reads: the entity's first line, loaded for the
//    step anyway, keeps two bits beside the view switches (Entity::
//    HasMotionBuffModifiers: a switch or a thrust, top speed or angular
//    thrust modifier added since the tables were last cleared;
//    MayHaveMotionBuff: a buff of the unit was given physics values).
//    Without the first the engines' switches are off and the limits'
//    multipliers 1, and neither the step nor the pass's hints touch the
//    tables (the container's owner, switches and the two lines of those
//    entries, hinted for every unit before, mines at rest included);
//    without the second the step does not walk the buffs for a velocity
//    (list node, buff, its part: a chain no hint reached). Here the 9,500
//    lasting buffs (every ship and module, a third of the fighters) add
//    hull points alone. The first 101 ticks (callgrind, the dynamics pass
//    alone, 8 MB last level): 236.1 M instructions and 5.17 M last-level
//    read misses before, 222.4 M and 4.70 M after (the buff walk 265 k,
//    the engines' switches 185 k). On the clock (core 6, load 12 to 16,
//    three single runs alternated with the build before): a physics
//    tick's small ships 11.3, 10.6 and 5.5 ms before, 9.6, 7.4 and 4.6
//    after, its ships 3.6, 3.3 and 1.8 before, 2.8, 2.4 and 1.5 after;
//    perf's samples in the physics functions over 2,001 ticks 11 % fewer.
//    On a quieter core 7 (load 2 to 8, three pairs): small ships 4.70,
//    4.63 and 4.77 ms before, 4.15, 4.17 and 4.06 after; ships 1.47, 1.39
//    and 1.49 before, 1.43, 1.32 and 1.25 after. Five repetitions, two
//    alternated pairs: the largest tick's median 19.1 and 15.6 ms before,
//    15.7 and 15.4 after; the fifth repetition's share of the small ships
//    40.0 and 40.4 % before, 37.4 and 37.4 % after.
//    What is left per unit is its own lines (entity, parts, rigid body,
//    steering state, basis) and the safe-zone walk up to the well
//    (IChild::FindAncestorOfType, 2 % of the samples).
//    Together (5 repetitions, core 6, load 1 to 6, three pairs alternated
//    with the build before these four paragraphs): the largest tick's
//    median 16.2, 16.5 and 22.8 ms before, 15.6, 15.3 and 22.6 after; the
//    mean tick 1.37, 1.34 and 1.41 before, 1.34, 1.31 and 1.39 after. The
//    third pair is the host's: single steps of 7 to 11 ms (spatial, buffs,
//    the physics) on ticks whose neighbours take 1 to 5, in both builds and
//    in processor time as well, a time slice the machine gave elsewhere.
//    An ordinary 100th tick now takes 13 to 15 ms, the small ships' physics
//    5 to 5.5 of it; tick 15,000 is the fourth repetition's largest, 21 to
//    22 ms (24 to 25 before): its planets step 5.9 ms, its ten defeats
//    2.7.
//    Beside seven other developers' builds (core 5, load 13 to 24, six
//    runs) a 10th tick takes 8.9 to 10.6 ms of processor time on the
//    mean, a 50th 12.3 to 15.5 and a 100th 12.8 to 16.3: the 10th's steps
//    (small ships' physics 3.9 to 4.8 ms, ships' 1.4 to 1.9, the spatial
//    samples 1.5 to 2.5, collisions 0.9 to 1.5) are most of every heavy
//    tick, and the slow steps add 3 to 6 ms. No step's pass is heavier at
//    a 100th tick than at another 10th: under callgrind (8 MB last level)
//    the small ships' pass of tick 100 executes 13.7 M instructions with
//    237 k last-level read misses, tick 90's 13.3 M and 236 k (about 15
//    misses a fighter). The largest ticks (22 to 105 ms of processor time,
//    median 34) are such ticks slowed by the caches and memory the machine
//    shares. The release tick of BM_SlowTickReleasingThousand (tick 5000
//    after this run) takes 23 to 32 ms of processor time: the small ships
//    5, planets 2.5 to 2.8, the release flush (counted in the last step) 6
//    to 7; the flush executes 10.2 M instructions for the 2,000 entities
//    with 107 k first-level instruction misses (each release runs some
//    twenty systems' removals in turn) and 56 k last-level read misses.
//  - BM_GeneratedMapRoute: a route by travel time across the generated map
//    with a cold cache (outside a tick nothing is cached). Target: under
//    50 microseconds.
//  - BM_SlowTickReleasingThousand: 1,000 ships (fighters first, then
//    frigates) are listed for release and the next tick (5,000 after a full
//    run: a multiple of 50 and of 100, where every slow step runs) releases
//    them all ("ships"); "released" counts every entity gone with them (their
//    buffs). The whole tick is timed, also in processor time
//    ("releaseTickCpu_ms"), each step printed.
//  - BM_CreateAndReleaseThousand: at ordinary ticks (no multiple of 50), the
//    squads' carriers build 1,000 fighters, the flush registers them, the
//    1,000 oldest fighters are released and the release flush runs; between
//    two rounds the galaxy ticks once, untimed. Counters: the mean and the
//    largest round, the release flush alone, in wall and processor time.
//    Target (Release): a round under 5 ms.
//    The whole run meets the churn after BM_GalaxyTick's 5,000 ticks of
//    fighting, as a game does once it has played a while (fighters out of
//    their squads, notes of targets held); run alone, it meets a fresh
//    scene. Measure a change by the instructions of the ten timed rounds
//    (Release with -g), one command line:
//      valgrind --tool=callgrind --cache-sim=yes --collect-atstart=no
//        --toggle-collect='*BM_CreateAndReleaseThousand*'
//        --toggle-collect='Kvar::Bench::StepClock::Tick*'
//        --toggle-collect='*(anonymous namespace)::Scene()' GalaxyTickBench
//    (the simulated instruction-cache misses move with the code's layout
//    alone: no measure). Where it stands: about 4 ms a round on a quiet
//    core, fresh or after the fighting; 5 to 8 ms on the slow cores or
//    beside a build. The flush waits on memory: what is left is a probe
//    and a list erase in each system that lists the entity, and the walk
//    over the players for each release; fewer of them needs the systems
//    to share one removal record per entity.
//  - BM_Teardown: the whole galaxy is released. It ends the shared scene.
//  - BM_GalaxyTickCurve/percent/spread: the growth with the number of units.
//    A scene of its own (the shared one released first) with each player's
//    capital ships, frigates, squads and mines scaled to the percent, parked
//    in the home wells (spread 0) or spread round the owned planets as in
//    play (spread 1); 500 ticks. Counters: the entities, the units (ships,
//    squads, fighters and mines: what the percent scales), the mean tick and
//    the mean tick per thousand units. After the last scene the curve of
//    each placement is printed: for each point the mean tick, the time a
//    thousand units take, and the time each thousand units adds from the
//    point before (constant when the cost is linear), then each step's time
//    a tick per thousand units, which shows the steps whose cost per unit
//    grows. The entities beside the units are the galaxy's fixed part
//    (stars, planets, their links and modules, players) and the units'
//    weapons, abilities and buffs (the buffs capped), so a time per thousand
//    entities mixes a fixed cost into the growth and hides it. At a fixed
//    density (spread: the wells scale with the units) the cost should grow
//    linearly. Judge the instructions and the misses by callgrind, which a
//    shared machine does not stretch (Release with -g, one scene a run, one
//    command line; an 8 MB last level stands for this machine's share of
//    its cache):
//      valgrind --tool=callgrind --cache-sim=yes --LL=8388608,16,64
//        --collect-atstart=no --toggle-collect='Kvar::Bench::StepClock::Tick*'
//        GalaxyTickBench --benchmark_filter='BM_GalaxyTickCurve/10/1/'
//    and the same at 100. Where it stands: 1.03 and 3.75 G instructions
//    over the 500 ticks at 25 % and 100 % (spread), every step's count
//    growing with its own units (the small ships' physics, the ships'
//    physics, squads and spatial samples 4.0 times for 4 times the units;
//    buffs less, their count is capped); parked, where a home well holds
//    four times as many at 100 %, 1.17 and 3.94 G: no step visits pairs of
//    a well's units but the collision bubbles, whose pairs stay few (the
//    collisions grow 2.1 times). On the clock (spread, 3,250 to 32,410
//    units, medians of five runs on one core at load 3): the mean tick 0.27,
//    0.52, 0.96 and 1.92 ms; a thousand units take 82, 64, 59 and 59 us a
//    tick (the fixed part spreading), and each thousand added adds 52, 55
//    and 59 us: close to linear, the rest of the growth the caches'. Per
//    thousand units the steps that stream over every unit's state grow
//    from 10 % to 100 % (spatial samples 3.5 to 7.0 us, the small ships'
//    physics 12.2 to 20.1, ships' physics 5.4 to 6.9, squads 0.8 to 1.6,
//    squad positions 0.3 to 0.8) while the others fall. That growth is
//    the hardware's: the tick's first-level misses per unit stay as they are
//    (5.8 at 10 %, 4.1 at 100 %; the spatial samples 1.15 and 1.07, the
//    small ships' physics 1.03 and 0.96) while its last-level misses double
//    (1.9 and 3.8; spatial 0.34 and 1.05, small ships 0.32 and 0.92): the
//    small scene's unit state fits an 8 MB last level, the full one's
//    does not, and each miss goes to memory. The walks already follow
//    memory order (four in five of a sample list's renders follow the
//    one before in address, seven in ten within 4 KB of it) and load
//    ahead; what would flatten the curve further is fewer bytes a unit
//    (a sample copies three 80-byte bases of a 568-byte render part).
//    The physics passes, late in a run (perf over five repetitions): the
//    steering's and the integration's arithmetic are half of their
//    samples; a fighter's carrier (squad, owner field, carrier, drive:
//    four dependent misses, once a squad) and the list's next node were
//    the largest waits. The pass now loads the carrier's chain in stages
//    ahead and the next node one unit early, a step asks its carrier once
//    and skips the buff walks of an unbuffed unit, and the players' mass
//    factors are kept for a pass (PlayerMassFactors). The first 101 ticks
//    (callgrind, the two passes alone, 8 MB last level): 343.1 M
//    instructions before, 329.6 M after (the mass 38.5 and 17.5 M; the
//    stages add about 16 M). One binary switching every other pass
//    between the old hints and the new (5 repetitions, cores 3 to 7, load
//    9 to 14, two runs): fighters 0.85 and 1.08 of the old time, mines
//    0.89 and 0.90, frigates 0.81 and 0.97; with the links stage one unit
//    behind the parts, the ships' passes took 1.25 to 1.47 times as long.
//    Old and new run at once on cores 3 and 4 (load 9, two rounds): the
//    fifth repetition's small ships 39.2 and 38.6 % of the time before,
//    36.9 and 35.8 % after; the ships' 10.0 and 10.4 %, 10.6 and 10.8 %
//    (about the same time). Far from 4.5 and 1.5 ms: what is left is the
//    arithmetic, which the results keep, and the safe-zone test's walk
//    to the well and its owner, the same for a squad's fighters.
//    Which units' physics step changes nothing (a counter in a local
//    build, every step of the five repetitions): of the ships' 36.0 M
//    steps (14,410 ships a pass: mines, frigates, capital ships) 99.7 % find
//    the body at rest (momenta, velocities, force and torque +0) and
//    99.5 % leave every value they write as it was; the rest at rest were
//    sent off or pushed since their last step. Of the fighters' 37.5 M
//    only 4.7 % are at rest and 1.8 % unchanged: a squad's fighters fly.
//    A step at rest with its goal done, a level hull and no buff now ends
//    before the steering (IRigidBody::IsStill, StaysAtRest: the checks
//    under which the stops and the integration provably write back the
//    same bits). The first 101 ticks (callgrind, cache simulation): the
//    ships' passes 156.8 M instructions before, 116.0 M after, the
//    fighters' 172.9 and 139.4 M (they start at rest), first-level write
//    misses a third. On the clock (core 7, load 1 to 3, three runs
//    alternated with the build before): the ships' share 13.1, 13.2 and
//    13.3 % before, 11.3, 11.3 and 10.8 % after, 16 to 23 % less time;
//    writing the unchanged position back (GalaxyPosition's zero move) made
//    it slower than before (14.5 to 15.3 % in nine of twelve runs), so a
//    position is written only when that move changes it (outside its
//    sector, a -0).
//    The largest ticks stay the small ships' (8.5 to 9 ms of 20 to 24).
//    The squads and collisions steps over all 5,000 ticks (callgrind, the
//    two steps alone, 8 MB last level): a squads pass executes 3.39 M
//    instructions with 86 k last-level and 106 k first-level read misses
//    (3,160 carriers: the carrier's update 2.55 M and 62 k, about 20 misses
//    a carrier: its state checks 5.6, its four slots 4.5, its squads' lines
//    5, its player and mission 3.5; the squads' parent checks 0.5 M and
//    16 k, 9 k of them looking for a fighter out of its carrier). A squad
//    now counts its fighters out (ISquad::HasUndockedFighter, kept as they
//    join, leave, dock and launch) and a builder's construction check asks
//    its buff switches first: 3.26 M instructions, 71.5 k and 91 k misses. A
//    collision pass: 3.31 M instructions, 67.6 k first-level and 39.9 k
//    last-level read misses before; the bubble build now refreshes every
//    ship's sphere in its first walk and joins from those held on the
//    stack (up to 1,024 ships a well), so its second walk reads no node
//    or part again: 3.26 M, 59.1 k and 39.9 k (the lines it re-read were
//    still in the last level; what is left is the first touch of each
//    ship, about 9 lines: node, entity, spatial part, basis, move queue,
//    velocities, mesh radius, cached sphere). On the clock (core 5, load
//    17 to 19, five single runs alternated with the build before) both
//    steps within the noise: squads 0.76 to 0.97 ms a pass before, 0.80 to
//    0.99 after (medians 0.91 and 0.86), collisions 1.00 to 1.15 and 0.96
//    to 1.15 (1.04 and 1.02). Halving either needs fewer lines a unit: a
//    carrier's slots and state flags side by side in one line, and a mark
//    set wherever a ship's basis or radius is written, so that the bubble
//    build skips the ships that neither move nor were moved (their cached
//    spheres, which the sync checksum reads, would stay as they are).

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Galaxy/AIUpdateSystem.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Galaxy/PathFinder.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Support/GeneratedGalaxy.h"
#include "Support/SmokeRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kvar
{
    namespace
    {
        constexpr int TICK_COUNT = 5000;

        // KVAR_GALAXY_TICKS shortens BM_GalaxyTick for a run under callgrind
        // (101: the first 50th and 100th ticks).
        int GalaxyTickCount()
        {
            const char* ticks = std::getenv("KVAR_GALAXY_TICKS");
            return ticks != nullptr ? std::clamp(std::atoi(ticks), 1, TICK_COUNT) : TICK_COUNT;
        }

        using Bench::GeneratedGalaxy;
        using Bench::GeneratedName;

        constexpr int RELEASE_COUNT = 1000;

        // One scene serves every benchmark: a full galaxy is costly to make
        // and to release. BM_Teardown ends it.
        std::unique_ptr<GeneratedGalaxy>& SceneHolder()
        {
            static std::unique_ptr<GeneratedGalaxy> scene;
            return scene;
        }

        GeneratedGalaxy& Scene()
        {
            std::unique_ptr<GeneratedGalaxy>& scene = SceneHolder();
            if (scene == nullptr)
            {
                scene = std::make_unique<GeneratedGalaxy>(GeneratedGalaxy::Units::Parked);
            }
            return *scene;
        }

        class RecordingAI final : public AIStepObserver
        {
        public:
            void OnAIStep(Step, Entity&) override { ++steps; }
            long long steps = 0;
        };

        // A tick's time and its steps' times, kept among the five largest.
        struct Slow
        {
            double seconds = 0.0;
            int tick = 0;
            std::vector<double> steps;
        };

        // slowest is kept smallest first.
        void KeepIfSlower(Slow (&slowest)[5], double seconds, int tick, const std::vector<double>& stepSeconds)
        {
            if (seconds > slowest[0].seconds)
            {
                slowest[0].seconds = seconds;
                slowest[0].tick = tick;
                slowest[0].steps = stepSeconds;
                std::sort(std::begin(slowest), std::end(slowest),
                          [](const Slow& a, const Slow& b) { return a.seconds < b.seconds; });
            }
        }

        // The five ticks, largest first, each with its steps of half a
        // millisecond or more.
        void PrintSlowest(const char* title, const Slow (&slowest)[5], const Bench::StepClock& steps)
        {
            std::printf("%s", title);
            for (auto it = std::rbegin(slowest); it != std::rend(slowest); ++it)
            {
                std::printf(" %.3f ms at tick %d;", 1000.0 * it->seconds, it->tick);
            }
            std::printf("\n");
            for (auto it = std::rbegin(slowest); it != std::rend(slowest); ++it)
            {
                std::printf("  tick %d:", it->tick);
                for (size_t i = 0; i < it->steps.size(); ++i)
                {
                    if (it->steps[i] >= 0.0005)
                    {
                        const std::u16string name = steps.GetTotals()[i].name;
                        std::printf(" %s %.2f", std::string(name.begin(), name.end()).c_str(), 1000.0 * it->steps[i]);
                    }
                }
                std::printf("\n");
            }
        }

        // The mean processor time of each kind of tick (every 100th, the
        // other 50ths, the other 10ths) and of its steps.
        class TickKinds
        {
        public:
            void Add(int tick, double cpu, const std::vector<double>& stepCpu)
            {
                const int kind = tick % 100 == 0 ? 0 : tick % 50 == 0 ? 1 : tick % 10 == 0 ? 2 : -1;
                if (kind < 0)
                {
                    return;
                }
                Kind& sum = m_Kinds[kind];
                ++sum.ticks;
                sum.cpu += cpu;
                sum.steps.resize(std::max(sum.steps.size(), stepCpu.size()), 0.0);
                for (size_t i = 0; i < stepCpu.size(); ++i)
                {
                    sum.steps[i] += stepCpu[i];
                }
            }

            // The steps of a tenth of a millisecond or more in some kind.
            void Print(const Bench::StepClock& steps) const
            {
                std::printf("processor ms a tick, mean: %-18s %9s %9s %9s\n", "", "100th", "50th", "10th");
                std::printf("  %-42s", "whole tick");
                for (const Kind& kind : m_Kinds)
                {
                    std::printf(" %9.3f", kind.ticks > 0 ? 1000.0 * kind.cpu / kind.ticks : 0.0);
                }
                std::printf("\n");
                for (size_t i = 0; i < steps.GetTotals().size(); ++i)
                {
                    bool isShown = false;
                    for (const Kind& kind : m_Kinds)
                    {
                        isShown = isShown || (kind.ticks > 0 && i < kind.steps.size() &&
                                              1000.0 * kind.steps[i] / kind.ticks >= 0.1);
                    }
                    if (!isShown)
                    {
                        continue;
                    }
                    const std::u16string name = steps.GetTotals()[i].name;
                    std::printf("  %-42s", std::string(name.begin(), name.end()).c_str());
                    for (const Kind& kind : m_Kinds)
                    {
                        const double ms = kind.ticks > 0 && i < kind.steps.size() ? 1000.0 * kind.steps[i] / kind.ticks : 0.0;
                        std::printf(" %9.3f", ms);
                    }
                    std::printf("\n");
                }
            }

        private:
            struct Kind
            {
                int ticks = 0;
                double cpu = 0.0;
                std::vector<double> steps;
            };
            Kind m_Kinds[3];
        };

        void BM_GalaxyTick(benchmark::State& state)
        {
            GeneratedGalaxy& scene = Scene();
            Galaxy& galaxy = scene.GetGalaxy();
            RecordingAI ai;
            galaxy.GetSystems()->ai.SetStepObserver(&ai);
            Bench::StepClock steps;
            galaxy.GetSystems()->SetTickObserver(&steps);
            const int entities = scene.CountEntities();
            scene.PrintEntityCounts("at the start");
            double total = 0.0;
            double largest = 0.0;
            double largestCpu = 0.0;
            int ticks = 0;
            // The five largest ticks with their game ticks and their steps'
            // times: which kind of tick (a slow step, a mass move, a cold
            // start) sets the figure, and which steps in it.
            Slow slowest[5];
            // The same in processor time, which a core shared with other
            // work does not stretch with the time the process waits for it.
            Slow slowestCpu[5];
            // Each kind of tick's processor time by step: which steps make
            // a 100th tick heavier than a 10th.
            TickKinds kinds;
            for (auto _ : state)
            {
                const int tick = g_TimeSystem.GetGameTimeTick();
                const double seconds = steps.Tick(galaxy);
                total += seconds;
                largest = std::max(largest, seconds);
                largestCpu = std::max(largestCpu, steps.GetLastTickCpu());
                KeepIfSlower(slowest, seconds, tick, steps.GetLastTickSteps());
                KeepIfSlower(slowestCpu, steps.GetLastTickCpu(), tick, steps.GetLastTickStepsCpu());
                kinds.Add(tick, steps.GetLastTickCpu(), steps.GetLastTickStepsCpu());
                ++ticks;
            }
            galaxy.GetSystems()->ai.SetStepObserver(nullptr);
            const GeneratedGalaxy::Made& made = scene.GetMade();
            state.counters["entities"] = double(entities);
            state.counters["entitiesAtEnd"] = double(scene.CountEntities());
            state.counters["capitalShips"] = double(made.capitalShips);
            state.counters["frigates"] = double(made.frigates);
            state.counters["fighters"] = double(made.fighters);
            state.counters["modules"] = double(made.modules);
            state.counters["mines"] = double(made.mines);
            state.counters["meanTick_ms"] = 1000.0 * total / double(std::max(ticks, 1));
            state.counters["largestTick_ms"] = 1000.0 * largest;
            state.counters["largestTickCpu_ms"] = 1000.0 * largestCpu;
            state.counters["detection_ms"] = 1000.0 * steps.Find(u"sensor").largest;
            state.counters["detectionCpu_ms"] = 1000.0 * steps.Find(u"sensor").largestCpu;
            state.counters["aiSteps"] = double(ai.steps);
            state.counters["reports"] = double(scene.reports.count);
            galaxy.GetSystems()->SetTickObserver(nullptr);
            steps.Print(total, ticks);
            PrintSlowest("largest ticks:", slowest, steps);
            PrintSlowest("largest ticks in processor time:", slowestCpu, steps);
            kinds.Print(steps);
            scene.PrintEndState();
            scene.PrintEntityCounts("at the end");
            scene.reports.Print();
        }
        BENCHMARK(BM_GalaxyTick)->Iterations(Bench::FixedIterations(GalaxyTickCount()))->Unit(benchmark::kMillisecond);

        void BM_GeneratedMapRoute(benchmark::State& state)
        {
            GeneratedGalaxy& scene = Scene();
            Galaxy& galaxy = scene.GetGalaxy();
            for (Entity* body : *galaxy.GetOrbitBodyEntities())
            {
                if (PlayerOrbitBodyInfo* info = body->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0))
                {
                    info->SetExplored(true);
                }
            }
            // The chain ends of star 0 and of star 10, across the ring.
            Entity* from = scene.FindPlanet(GeneratedName("Planet", 0, 4));
            Entity* to = scene.FindPlanet(GeneratedName("Planet", GeneratedGalaxy::STAR_COUNT / 2, 9));
            if (from == nullptr || to == nullptr)
            {
                state.SkipWithError("the map has too few planets");
                return;
            }
            PathFinderParams params(from, to, galaxy.GetPlayer(0));
            params.failIfStarTravelResearchNeeded = false;
            PathFinder& finder = galaxy.GetPathFinder();
            EntityList route;
            int code = -1;
            for (auto _ : state)
            {
                code = finder.FindPath(params, &route);
                benchmark::DoNotOptimize(code);
            }
            if (code != PathFindResult::Success)
            {
                state.SkipWithError("no route across the map");
                return;
            }
            state.counters["bodies"] = double(route.Size());
            state.counters["orbitBodies"] = double(galaxy.GetOrbitBodyEntities()->Size());
        }
        BENCHMARK(BM_GeneratedMapRoute)->Unit(benchmark::kMicrosecond);

        void BM_SlowTickReleasingThousand(benchmark::State& state)
        {
            GeneratedGalaxy& scene = Scene();
            Galaxy& galaxy = scene.GetGalaxy();
            Bench::StepClock steps;
            galaxy.GetSystems()->SetTickObserver(&steps);
            const int before = scene.CountEntities();
            double seconds = 0.0;
            std::vector<Entity*> doomed;
            for (auto _ : state)
            {
                doomed.clear();
                for (EntityType::Enum type : {EntityType::Fighter, EntityType::Frigate})
                {
                    for (Entity* ship : *galaxy.GetEntityListOfType(type))
                    {
                        if (int(doomed.size()) < RELEASE_COUNT)
                        {
                            doomed.push_back(ship);
                        }
                    }
                }
                for (Entity* ship : doomed)
                {
                    galaxy.ReleaseEntity(*ship);
                }
                seconds = steps.Tick(galaxy);
                state.SetIterationTime(seconds);
            }
            galaxy.GetSystems()->SetTickObserver(nullptr);
            state.counters["ships"] = double(doomed.size());
            state.counters["released"] = double(before - scene.CountEntities());
            state.counters["releaseTick_ms"] = 1000.0 * seconds;
            state.counters["releaseTickCpu_ms"] = 1000.0 * steps.GetLastTickCpu();
            steps.Print(seconds, 1);
        }
        BENCHMARK(BM_SlowTickReleasingThousand)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

        // Fighters for the squads that lack them, as their carriers build
        // them, squads in list order; how many were built.
        int BuildMissingFighters(Galaxy& galaxy, int count)
        {
            int built = 0;
            for (Entity* squadEntity : *galaxy.GetEntityListOfType(EntityType::Squad))
            {
                const ISquad& squad = *squadEntity->GetISquadPtr();
                ISquadOwner* carrier = squad.GetOwner() != nullptr ? squad.GetOwner()->GetISquadOwnerPtr() : nullptr;
                while (carrier != nullptr && built < count && squad.GetFighters().Size() < squad.GetMaxNumFighters())
                {
                    const int before = squad.GetFighters().Size();
                    carrier->BuildFighter(squadEntity);
                    if (squad.GetFighters().Size() == before)
                    {
                        break;
                    }
                    ++built;
                }
                if (built == count)
                {
                    break;
                }
            }
            return built;
        }

        int CountMissingFighters(const Galaxy& galaxy)
        {
            int missing = 0;
            for (Entity* squadEntity : *galaxy.GetEntityListOfType(EntityType::Squad))
            {
                const ISquad& squad = *squadEntity->GetISquadPtr();
                missing += std::max(0, squad.GetMaxNumFighters() - squad.GetFighters().Size());
            }
            return missing;
        }

        // The count oldest fighters (first in their type list) released.
        void ReleaseOldestFighters(Galaxy& galaxy, int count)
        {
            std::vector<Entity*> doomed;
            for (Entity* fighter : *galaxy.GetEntityListOfType(EntityType::Fighter))
            {
                if (int(doomed.size()) == count)
                {
                    break;
                }
                doomed.push_back(fighter);
            }
            for (Entity* fighter : doomed)
            {
                galaxy.ReleaseEntity(*fighter);
            }
        }

        // One untimed tick, and another when it would land on a multiple of
        // 50, so that the next round starts at an ordinary tick.
        void TickToOrdinary(Galaxy& galaxy, Bench::StepClock& steps)
        {
            do
            {
                steps.Tick(galaxy);
            } while (g_TimeSystem.GetGameTimeTick() % 50 == 0);
        }

        void BM_CreateAndReleaseThousand(benchmark::State& state)
        {
            GeneratedGalaxy& scene = Scene();
            Galaxy& galaxy = scene.GetGalaxy();
            Bench::StepClock steps;
            galaxy.GetSystems()->SetTickObserver(&steps);
            // The pools are full in a fresh scene: room for the first round.
            if (CountMissingFighters(galaxy) < RELEASE_COUNT)
            {
                ReleaseOldestFighters(galaxy, RELEASE_COUNT);
            }
            TickToOrdinary(galaxy, steps);
            const int before = scene.CountEntities();
            using Clock = std::chrono::steady_clock;
            double total = 0.0;
            double largest = 0.0;
            double totalCpu = 0.0;
            double releaseTotal = 0.0;
            double releaseLargest = 0.0;
            int built = 0;
            int rounds = 0;
            for (auto _ : state)
            {
                const Clock::time_point start = Clock::now();
                const std::clock_t startCpu = std::clock();
                built = BuildMissingFighters(galaxy, RELEASE_COUNT);
                galaxy.FlushCreatedEntities();
                ReleaseOldestFighters(galaxy, RELEASE_COUNT);
                const Clock::time_point releaseStart = Clock::now();
                galaxy.ProcessReleases();
                const Clock::time_point end = Clock::now();
                const double seconds = std::chrono::duration<double>(end - start).count();
                const double releaseSeconds = std::chrono::duration<double>(end - releaseStart).count();
                totalCpu += double(std::clock() - startCpu) / CLOCKS_PER_SEC;
                state.SetIterationTime(seconds);
                total += seconds;
                largest = std::max(largest, seconds);
                releaseTotal += releaseSeconds;
                releaseLargest = std::max(releaseLargest, releaseSeconds);
                ++rounds;
                TickToOrdinary(galaxy, steps);
            }
            galaxy.GetSystems()->SetTickObserver(nullptr);
            rounds = std::max(rounds, 1);
            state.counters["built"] = double(built);
            state.counters["entitiesChange"] = double(scene.CountEntities() - before);
            state.counters["round_ms"] = 1000.0 * total / rounds;
            state.counters["largestRound_ms"] = 1000.0 * largest;
            state.counters["roundCpu_ms"] = 1000.0 * totalCpu / rounds;
            state.counters["releaseFlush_ms"] = 1000.0 * releaseTotal / rounds;
            state.counters["largestReleaseFlush_ms"] = 1000.0 * releaseLargest;
        }
        BENCHMARK(BM_CreateAndReleaseThousand)->Iterations(Bench::FixedIterations(10))->UseManualTime()->Unit(benchmark::kMillisecond);

        void BM_Teardown(benchmark::State& state)
        {
            int entities = 0;
            for (auto _ : state)
            {
                entities = Scene().CountEntities();
                const auto start = std::chrono::steady_clock::now();
                SceneHolder().reset();
                state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            }
            state.counters["entities"] = double(entities);
        }
        BENCHMARK(BM_Teardown)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

        constexpr int CURVE_TICKS = 500;

        // One scene of the curve: its size and each step's mean time a tick.
        struct CurvePoint
        {
            bool spread = false;
            int percent = 0;
            int entities = 0;
            // What the percent scales: ships, squads, fighters and mines.
            // The other entities are their weapons, abilities and buffs and
            // the galaxy's fixed part.
            int units = 0;
            double meanTickMs = 0.0;
            std::vector<std::pair<std::string, double>> stepMs;
        };

        std::vector<CurvePoint>& CurvePoints()
        {
            static std::vector<CurvePoint> points;
            return points;
        }

        std::string StepName(const char16_t* name)
        {
            std::string narrow;
            for (const char16_t* c = name; *c != 0; ++c)
            {
                narrow.push_back(char(*c));
            }
            return narrow;
        }

        void BM_GalaxyTickCurve(benchmark::State& state)
        {
            // The entity pools hold one full scene: the shared one goes first.
            SceneHolder().reset();
            const int percent = int(state.range(0));
            const bool spread = state.range(1) != 0;
            GeneratedGalaxy scene(spread ? GeneratedGalaxy::Units::Spread : GeneratedGalaxy::Units::Parked,
                                  GeneratedGalaxy::Players::OneHuman, percent);
            Galaxy& galaxy = scene.GetGalaxy();
            Bench::StepClock steps(false);
            galaxy.GetSystems()->SetTickObserver(&steps);
            const int entities = scene.CountEntities();
            const GeneratedGalaxy::Made& made = scene.GetMade();
            const int units = made.capitalShips + made.frigates + made.squads + made.fighters + made.mines;
            double total = 0.0;
            int ticks = 0;
            for (auto _ : state)
            {
                total += steps.Tick(galaxy);
                ++ticks;
            }
            galaxy.GetSystems()->SetTickObserver(nullptr);
            ticks = std::max(ticks, 1);
            const double meanMs = 1000.0 * total / double(ticks);
            state.counters["entities"] = double(entities);
            state.counters["units"] = double(units);
            state.counters["meanTick_ms"] = meanMs;
            state.counters["meanTickPerThousandUnits_ms"] = meanMs * 1000.0 / double(std::max(units, 1));
            std::printf("curve (%s): %d%% of the units, %d entities, %d units, mean tick %.3f ms over %d ticks\n",
                        spread ? "spread" : "parked", percent, entities, units, meanMs, ticks);
            scene.PrintEntityCounts("in the scene");
            steps.Print(total, ticks);
            std::fflush(stdout);
            CurvePoint point{spread, percent, entities, units, meanMs, {}};
            for (const Bench::StepClock::Total& step : steps.GetTotals())
            {
                point.stepMs.emplace_back(StepName(step.name), 1000.0 * step.seconds / double(ticks));
            }
            CurvePoints().push_back(std::move(point));
        }

        // The curve of each kind of scene, once all its points ran. The whole
        // tick per thousand entities mixes in the galaxy's fixed part, and
        // the mean per thousand units its fixed cost: what shows whether the
        // cost grows linearly is the time each thousand units adds from one
        // point to the next, and each step's time per thousand units.
        void PrintCurves()
        {
            for (const bool spread : {true, false})
            {
                std::vector<CurvePoint> points;
                for (const CurvePoint& point : CurvePoints())
                {
                    if (point.spread == spread)
                    {
                        points.push_back(point);
                    }
                }
                if (points.empty())
                {
                    continue;
                }
                std::sort(points.begin(), points.end(),
                          [](const CurvePoint& a, const CurvePoint& b) { return a.units < b.units; });
                std::printf("\nthe curve (%s): mean tick against the units\n", spread ? "spread" : "parked");
                std::printf("  %7s %9s %7s %6s %9s %14s %16s\n", "percent", "entities", "units", "other", "tick ms",
                            "us a 1k units", "us each 1k adds");
                for (size_t i = 0; i < points.size(); ++i)
                {
                    const CurvePoint& point = points[i];
                    const double perThousand = 1000.0 * point.meanTickMs / (double(std::max(point.units, 1)) / 1000.0);
                    std::printf("  %6d%% %9d %7d %6d %9.3f %14.2f", point.percent, point.entities, point.units,
                                point.entities - point.units, point.meanTickMs, perThousand);
                    if (i > 0 && point.units > points[i - 1].units)
                    {
                        const double added = 1000.0 * (point.meanTickMs - points[i - 1].meanTickMs) /
                                             (double(point.units - points[i - 1].units) / 1000.0);
                        std::printf(" %16.2f", added);
                    }
                    std::printf("\n");
                }
                std::printf("  each step, us a tick per thousand units (steps under 1%% of every tick left out):\n");
                std::printf("  %-18s", "step");
                for (const CurvePoint& point : points)
                {
                    std::printf(" %7d%%", point.percent);
                }
                std::printf("\n");
                for (size_t s = 0; s < points.front().stepMs.size(); ++s)
                {
                    const std::string& name = points.front().stepMs[s].first;
                    bool isShown = false;
                    for (const CurvePoint& point : points)
                    {
                        for (const auto& [stepName, ms] : point.stepMs)
                        {
                            isShown = isShown || (stepName == name && ms >= 0.01 * point.meanTickMs);
                        }
                    }
                    if (!isShown)
                    {
                        continue;
                    }
                    std::printf("  %-18s", name.c_str());
                    for (const CurvePoint& point : points)
                    {
                        double ms = 0.0;
                        for (const auto& [stepName, stepMs] : point.stepMs)
                        {
                            ms += stepName == name ? stepMs : 0.0;
                        }
                        std::printf(" %8.2f", 1000.0 * ms / (double(std::max(point.units, 1)) / 1000.0));
                    }
                    std::printf("\n");
                }
            }
            std::fflush(stdout);
        }

        // A smoke run makes one small scene; a run for figures makes the
        // curve's points, about 13k to 64k entities.
        void CurveArguments(benchmark::internal::Benchmark* bench)
        {
            const bool isSmoke = std::getenv("KVAR_BENCH_SMOKE") != nullptr;
            for (int spread : {1, 0})
            {
                for (int percent : {10, 25, 50, 100})
                {
                    if (!isSmoke || (percent == 10 && spread == 1))
                    {
                        bench->Args({percent, spread});
                    }
                }
            }
        }
        BENCHMARK(BM_GalaxyTickCurve)
            ->Apply(CurveArguments)
            ->Iterations(Bench::FixedIterations(CURVE_TICKS))
            ->Unit(benchmark::kMillisecond);
    }
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    Kvar::PrintCurves();
    // A run that leaves out the teardown still ends the scene here, before
    // the globals the galaxy's release uses are destroyed.
    Kvar::SceneHolder().reset();
    benchmark::Shutdown();
    return 0;
}
