# Turns PNG files into one C++ source of byte arrays named resource_<file stem>_png with sizes
# resource_<file stem>_pngSize, declared in editor/EmbeddedPictures.h.
# Usage: cmake -DINPUTS="a.png|b.png" -DOUTPUT=file.cpp -P EmbedPictures.cmake
string(REPLACE "|" ";" INPUTS "${INPUTS}")
set(text "// Generated from the pictures in resources/ at build time; do not edit.\n#include \"editor/EmbeddedPictures.h\"\n")
foreach(input IN LISTS INPUTS)
  get_filename_component(stem "${input}" NAME_WE)
  file(READ "${input}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(APPEND text "\nconst unsigned char resource_${stem}_png[] = {\n${bytes}};\nconst int resource_${stem}_pngSize = ${size};\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "${text}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
