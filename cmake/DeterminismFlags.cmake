# The simulation must compute the same bits on every machine, so the code
# that runs it is compiled with -ffp-contract=off and without fast-math. This
# file checks a list of compiler flags for that:
#   - included, kvar_check_determinism_flags(target...) checks each target's
#     flags (its own, its folder's and CMAKE_CXX_FLAGS with the build type's)
#     and stops the configuration when one would change the bits;
#   - run as a script (cmake "-DKVAR_CHECK_FLAGS=-O2 -ffast-math" -P
#     DeterminismFlags.cmake) it checks the given command line and fails the
#     same way, which the tests use.

# Sets out_var to what is wrong with the flags, or to "" when nothing is.
function(kvar_determinism_flags_problem flags out_var)
  set(contract "")
  set(problem "")
  foreach(flag IN LISTS flags)
    if(flag MATCHES "^-ffp-contract=(.*)$")
      set(contract "${CMAKE_MATCH_1}")
    elseif(flag STREQUAL "-fno-fast-math")
      set(problem "")
    elseif(flag MATCHES "^(-ffast-math|-Ofast|-funsafe-math-optimizations|-fassociative-math)$")
      set(problem "${flag} reorders floating-point arithmetic")
    endif()
  endforeach()
  if(problem STREQUAL "" AND NOT contract STREQUAL "off")
    set(problem "-ffp-contract=off is missing (multiply-adds would be fused)")
  endif()
  set(${out_var} "${problem}" PARENT_SCOPE)
endfunction()

function(kvar_check_determinism_flags)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
  foreach(target IN LISTS ARGN)
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_directory_property(folder_options DIRECTORY ${source_dir} COMPILE_OPTIONS)
    get_target_property(target_options ${target} COMPILE_OPTIONS)
    if(NOT target_options)
      set(target_options "")
    endif()
    separate_arguments(global_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}")
    kvar_determinism_flags_problem("${global_flags};${folder_options};${target_options}" problem)
    if(NOT problem STREQUAL "")
      message(FATAL_ERROR "${target}: ${problem}; the simulation would not compute the same bits everywhere")
    endif()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED KVAR_CHECK_FLAGS)
  separate_arguments(flags UNIX_COMMAND "${KVAR_CHECK_FLAGS}")
  kvar_determinism_flags_problem("${flags}" problem)
  if(NOT problem STREQUAL "")
    message(FATAL_ERROR "${problem}")
  endif()
endif()
