# One build target per layer of src/ (ARCHITECTURE.md lists the layers and what each may include).
#
#   tamberlo257_layer(NAME [FOLDER folder] [USES layer...] [PUBLIC_LIBRARIES lib...]
#                     [PRIVATE_LIBRARIES lib...] [DEFINITIONS def...])
#
# makes the object library tamberlo257_NAME from every .cpp under src/FOLDER (FOLDER defaults to NAME).
# USES names the lower layers whose headers it includes; PUBLIC_LIBRARIES are the outside libraries
# its own headers include, PRIVATE_LIBRARIES those only its .cpp files include, DEFINITIONS the
# compile definitions of its .cpp files. Object libraries, not static ones: the shared library takes
# every object of every layer, also the class descriptions that only register themselves when the
# library is loaded and that nothing references.
function(tamberlo257_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "USES;PUBLIC_LIBRARIES;PRIVATE_LIBRARIES;DEFINITIONS")
  if(NOT arg_FOLDER)
    set(arg_FOLDER ${name})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${arg_FOLDER}/*.cpp)
  set(target tamberlo257_${name})
  add_library(${target} OBJECT ${sources})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>)
  list(TRANSFORM arg_USES PREPEND tamberlo257_)
  target_link_libraries(${target} PUBLIC ${arg_USES} ${arg_PUBLIC_LIBRARIES} PRIVATE ${arg_PRIVATE_LIBRARIES})
  target_compile_definitions(${target} PRIVATE ${arg_DEFINITIONS})
endfunction()
