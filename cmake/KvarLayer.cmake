# A layer is one static library made of every source below its folder. Areas
# add files without touching the build: a new .cpp is picked up on the next
# configure (CONFIGURE_DEPENDS re-globs on every build).
function(kvar_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
  endif()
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
        gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
          PROPERTIES ENVIRONMENT "KVAR_USER_DATA_ROOT=${CMAKE_BINARY_DIR}/test-user-data")
      endif()
    endif()
  endforeach()
endfunction()
