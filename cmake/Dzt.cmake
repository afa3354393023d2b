# dzt_glob(OUT dir...): every .cpp below the given source folders.
function(dzt_glob out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# dzt_layer(target folder [uses...]): the sources of one folder as an object
# library that may use only the layers it names (the table in
# docs/architecture.md says which; scripts/check-layers.sh holds both to it).
# The folder's objects join the shared library named by DZT_LAYER_PRODUCT.
function(dzt_layer target folder)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_library(${target} OBJECT ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  foreach(dep ${ARGN})
    if(TARGET ${dep})
      target_link_libraries(${target} PUBLIC ${dep})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY DZT_LAYERS_${DZT_LAYER_PRODUCT} ${target})
endfunction()

# dzt_layer_objects(OUT product): the object files of every layer of a product.
function(dzt_layer_objects out product)
  get_property(layers GLOBAL PROPERTY DZT_LAYERS_${product})
  set(objects)
  foreach(layer ${layers})
    list(APPEND objects $<TARGET_OBJECTS:${layer}>)
  endforeach()
  set(${out} ${objects} PARENT_SCOPE)
endfunction()

# dzt_add_test_folder(name LINKS...): one GoogleTest executable for tests/<name>.
function(dzt_add_test_folder name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}_tests ${srcs})
  target_link_libraries(${name}_tests PRIVATE dzt_testmain ${ARGN})
  target_compile_definitions(${name}_tests PRIVATE
    DZT_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${name}/data"
    DZT_BIN_DIR="${DZT_BIN_DIR}")
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
