# One place for the warning policy: everything the project compiles itself is warning-clean.
add_library(quorveline_warnings INTERFACE)
target_compile_options(quorveline_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wfloat-conversion
  # g++ 12 reports a false dangling pointer inside JUCE's listener list at -O3.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer>
  # Eight-lane vectors pass only between helpers that are always inlined into the code compiled for
  # each instruction set (engine/LaneMath.h), never through a call, so the note that their calling
  # convention differs without AVX does not apply.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-psabi>)
if(QUORVELINE_WERROR)
  target_compile_options(quorveline_warnings INTERFACE -Werror)
endif()
