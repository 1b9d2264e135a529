# Writes the stored layout into a C++ source as a raw string literal, so the
# program reads nothing from disk when it starts.
#   cmake -DINPUT=<layout> -DOUTPUT=<cpp> -DSYMBOL=<name> -P embed_layout.cmake
file(READ "${INPUT}" text)
string(FIND "${text}" ")layout\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} contains the sequence )layout\" that ends the embedded text")
endif()
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
  "// Generated from ${name} by embed_layout.cmake; edit the layout, not this file.\n"
  "#include \"window/layout_text.h\"\n\n"
  "extern const std::string_view ${SYMBOL} = R\"layout(${text})layout\";\n")
