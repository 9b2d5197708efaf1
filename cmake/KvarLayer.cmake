# The build of scripts/test.sh is a unity build (CMAKE_UNITY_BUILD): each
# batch of CMAKE_UNITY_BUILD_BATCH_SIZE sources of a target, in path order, is
# compiled as one file, which parses the headers they share once. The files of
# a batch share one anonymous namespace, so a name that two of them define
# there clashes: the files of KVAR_UNITY_ALONE (cmake/UnityAlone.cmake) are
# compiled alone. A file leaving a batch leaves the others where they were.
# The developers' own builds compile every file alone, which keeps each file's
# include list honest.
#
# The tests' own sources go in larger batches when KVAR_TEST_UNITY_BATCH_SIZE
# says so: each batch compiles every inline function and template that its
# files use once more (GoogleTest's, the test support's, the code base's
# headers), and under the sanitizers that code generation, not the parsing,
# is most of a test batch's compile; two batches of 16 made one of 32 took
# a fifth to a third less processor time. A larger batch meets more clashes
# of names (see above).
include(${CMAKE_CURRENT_LIST_DIR}/UnityAlone.cmake)
set(KVAR_TEST_UNITY_BATCH_SIZE "" CACHE STRING "Sources per unity batch of the tests (empty: CMAKE_UNITY_BUILD_BATCH_SIZE)")
function(kvar_unity_batches target)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  if(KVAR_TEST_UNITY_BATCH_SIZE)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE ${KVAR_TEST_UNITY_BATCH_SIZE})
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  get_target_property(sources ${target} SOURCES)
  kvar_unity_groups(${target} ${sources})
endfunction()

# Puts the sources (in path order) in the batches named <prefix>_<n>.
function(kvar_unity_groups prefix)
  set(index 0)
  foreach(source ${ARGN})
    if(source MATCHES "\\.cpp$")
      file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${source})
      if(path IN_LIST KVAR_UNITY_ALONE)
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      else()
        math(EXPR batch "${index} / ${CMAKE_UNITY_BUILD_BATCH_SIZE}")
        set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${prefix}_${batch})
      endif()
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
endfunction()

# A layer is one static library made of every source below its folder. Areas
# add files without touching the build: a new .cpp is picked up on the next
# configure (CONFIGURE_DEPENDS re-globs on every build).
#
# In the test script's tree (KVAR_FUZZ) the code base is optimised a little
# (fuzz/CMakeLists.txt), but the screens, the HUD, the drawing and the
# developer's tools (the folders of KVAR_PLAIN_FOLDERS) run little in the
# tests and the fuzz runs, and compile over twice as fast unoptimised: their
# sources go in an object library of their own, <name>Plain, whose objects
# the layer's library holds. Each keeps the batch it had, so no two files
# meet that did not before.
set(KVAR_PLAIN_FOLDERS Window HUD Render Debug Interaction)
function(kvar_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    set(optimised ${sources})
    set(plain "")
    if(KVAR_FUZZ)
      foreach(folder ${KVAR_PLAIN_FOLDERS})
        list(FILTER optimised EXCLUDE REGEX "^${dir}/${folder}/")
      endforeach()
      set(plain ${sources})
      list(REMOVE_ITEM plain ${optimised})
    endif()
    add_library(${name} STATIC ${optimised})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    if(plain)
      add_library(${name}Plain OBJECT ${plain})
      target_include_directories(${name}Plain PRIVATE ${CMAKE_SOURCE_DIR}/src)
      target_sources(${name} PRIVATE $<TARGET_OBJECTS:${name}Plain>)
    endif()
    if(CMAKE_UNITY_BUILD)
      set_target_properties(${name} PROPERTIES UNITY_BUILD_MODE GROUP)
      if(plain)
        set_target_properties(${name}Plain PROPERTIES UNITY_BUILD_MODE GROUP)
      endif()
      kvar_unity_groups(${name} ${sources})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
  endif()
endfunction()

# The tests' and benchmarks' own code (not the code base's) is instrumented
# with all of AddressSanitizer and all of the undefined-behaviour checks but
# three, which made up most of the checks' code there and a fifth to a
# third of its compile: "function" (a call through a function pointer cast to
# another type: the test code casts no function pointers), "null" (a null
# pointer dereferenced: it still faults, and AddressSanitizer reports the
# fault with its stack; only a reference bound to null and never read, or a
# member function called on null that reads no member, goes unseen there)
# and "alignment" (a misaligned access, which the processors we run on
# perform anyway). The code base keeps every check, also on what a test
# hands it.
function(kvar_test_code target)
  if(KVAR_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -fno-sanitize=function,null,alignment)
  endif()
endfunction()

# About this many test cases run in one process. A process per case would
# pay the sanitizer runtime's start and the globals' construction over a
# thousand times; a process per program would leave cores idle behind the
# biggest programs.
set(KVAR_TESTS_PER_SHARD 24 CACHE STRING "Test cases per ctest entry (one process each)")

# Registers a GoogleTest program with ctest as shards, each one process that
# runs its share of the program's tests (GoogleTest's own sharding, so every
# test runs exactly once whatever the count). The count follows the number of
# tests in the program's sources, so shards stay short as a program grows.
# GTEST_BRIEF keeps a failing shard's output to its failures. A program whose
# tests are slow (each runs the tool as a process, say) passes a smaller
# number of tests per shard.
function(kvar_add_test_program target)
  set(per_shard ${KVAR_TESTS_PER_SHARD})
  if(ARGC GREATER 1)
    set(per_shard ${ARGV1})
  endif()
  if(KVAR_TEST_PCH)
    target_precompile_headers(${target} REUSE_FROM ${KVAR_TEST_PCH})
  endif()
  kvar_test_code(${target})
  kvar_unity_batches(${target})
  get_target_property(sources ${target} SOURCES)
  set(count 0)
  foreach(source ${sources})
    if(source MATCHES "\\.cpp$" AND EXISTS ${source})
      file(STRINGS ${source} cases REGEX "^[ \t]*TEST(_F|_P)?[ \t]*\\(")
      list(LENGTH cases found)
      math(EXPR count "${count} + ${found}")
    endif()
  endforeach()
  math(EXPR shards "(${count} + ${per_shard} - 1) / ${per_shard}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  math(EXPR cost "${KVAR_TESTS_PER_SHARD} * ${KVAR_TESTS_PER_SHARD} / ${per_shard}")
  foreach(index RANGE ${last})
    set(name ${target})
    if(shards GREATER 1)
      set(name ${target}/${index})
    endif()
    add_test(NAME ${name} COMMAND ${target})
    # Without timings of an earlier run, ctest starts the costliest first, so
    # the slow shards do not end the run on one core.
    set_tests_properties(${name} PROPERTIES COST ${cost} ENVIRONMENT
      "KVAR_USER_DATA_ROOT=${CMAKE_BINARY_DIR}/test-user-data;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index};GTEST_BRIEF=1")
  endforeach()
endfunction()

# One test executable per area folder below tests/<layer>/, registered with ctest.
function(kvar_area_tests layer_dir prefix)
  file(GLOB areas RELATIVE ${layer_dir} CONFIGURE_DEPENDS ${layer_dir}/*)
  foreach(area ${areas})
    if(IS_DIRECTORY ${layer_dir}/${area})
      file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${layer_dir}/${area}/*.cpp)
      if(test_sources)
        set(target Test_${prefix}_${area})
        # Linked as objects, not through a library, so every global is constructed.
        add_executable(${target} ${test_sources} $<TARGET_OBJECTS:KvarGlobals>)
        target_link_libraries(${target} PRIVATE KvarTestSupport ${ARGN})
        kvar_add_test_program(${target})
      endif()
    endif()
  endforeach()
endfunction()
