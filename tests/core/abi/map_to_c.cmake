# Writes a C file that takes the address of every name in the linker map, so
# that a name the headers do not declare fails the build.
file(STRINGS ${MAP} lines)
set(body "#include \"zvopix.h\"\n#include <stddef.h>\nvoid (*const zvopix_map_names[])(void) = {\n")
foreach(line ${lines})
  if(line MATCHES "^[ \t]*((zvoi|zvopix)[A-Za-z0-9_]+);")
    string(APPEND body "  (void (*)(void))${CMAKE_MATCH_1},\n")
  endif()
endforeach()
string(APPEND body "  NULL\n};\n")
file(WRITE ${OUT} "${body}")
