# Hardening of the Linux program as Debian builds its packages: checked
# buffer functions, a stack guard, a position-independent executable and a
# read-only relocation table bound at start. The Windows build keeps the
# flags of its own toolchain.
include(CheckPIESupported)

# Applies the hardening to an executable and to every static library of this
# project that goes into it, since the buffer checks work only where the code
# is compiled with them.
function(min_max_harden_program program)
  if(WIN32 OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
  endif()
  check_pie_supported(LANGUAGES CXX)
  set(pending ${program})
  set(seen)
  while(pending)
    list(POP_FRONT pending target)
    get_target_property(aliased ${target} ALIASED_TARGET)
    if(aliased)
      set(target ${aliased})
    endif()
    get_target_property(imported ${target} IMPORTED)
    if(imported OR target IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${target})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      # Compiles nothing itself; only what it brings in does.
      get_target_property(libraries ${target} INTERFACE_LINK_LIBRARIES)
    elseif(target STREQUAL program OR type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY")
      # The checks need the optimiser; without it glibc only warns.
      target_compile_options(${target} PRIVATE
        "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
        -fstack-protector-strong)
      set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE ON)
      get_target_property(libraries ${target} LINK_LIBRARIES)
      # A backend's factory comes as the objects of an object library that
      # the backend names among its interface sources.
      get_target_property(interface_sources ${target} INTERFACE_SOURCES)
      if(interface_sources)
        string(REGEX MATCHALL "TARGET_OBJECTS:[^>]+" object_refs "${interface_sources}")
        list(TRANSFORM object_refs REPLACE "^TARGET_OBJECTS:" "")
        list(APPEND libraries ${object_refs})
      endif()
    else()
      continue()
    endif()
    foreach(library IN LISTS libraries)
      if(TARGET ${library})
        list(APPEND pending ${library})
      endif()
    endforeach()
  endwhile()
  target_link_options(${program} PRIVATE "LINKER:-z,relro" "LINKER:-z,now")
endfunction()
