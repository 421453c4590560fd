# The tree is cut into rooms (engine, envelope, processor, editor, plug-in glue, host tool) whose
# arrows point one way: editor -> processor -> engine -> envelope. A room's code includes headers as
# "room/File.h", so a single include root would let any file reach any room. Instead each target
# gets a view: a folder in the build tree holding links to exactly the rooms it may see. An include
# that crosses a boundary then fails to compile.
function(quorveline_room_view target scope)
  set(view ${CMAKE_BINARY_DIR}/views/${target})
  foreach(room IN LISTS ARGN)
    get_filename_component(parent ${view}/${room} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${view}/${room})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${room} ${view}/${room} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${view})
endfunction()

# What the engine's hot paths need from the compiler, for the libraries the plug-in links.
function(quorveline_dsp_library target)
  # The fuzzing build's clang would need its own linker for link-time optimisation; the sanitizer
  # builds would redo the instrumented engine's code generation at every link (minutes each).
  if(QUORVELINE_FUZZ OR QUORVELINE_SANITIZE)
    set(link_time_optimisation FALSE)
  else()
    set(link_time_optimisation TRUE)
  endif()
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON
                                             INTERPROCEDURAL_OPTIMIZATION ${link_time_optimisation})
  # The library is position-independent for the plug-in; without this, GCC treats every function of
  # it as replaceable by another shared object at load time, and so never inlines one into another
  # (an oscillator's sync read, an envelope's tick): a cost on every sample for a freedom no host uses.
  target_compile_options(${target} PUBLIC $<$<CXX_COMPILER_ID:GNU>:-fno-semantic-interposition>)
  target_compile_features(${target} PUBLIC cxx_std_17)
  target_link_libraries(${target} PRIVATE quorveline_warnings)
endfunction()
