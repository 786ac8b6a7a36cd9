# Hardening as Debian builds its packages: the flags dpkg-buildflags gives
# for hardening=+all (stack protector, fortified C library calls, format
# string checks, read-only relocations, immediate binding), and only those.
# They are what hardening=+all adds over hardening=-all, so the optimisation
# level stays the build type's and nothing that could change the arithmetic
# of the pictures comes along.
option(QUILTMERE_HARDEN "Build with the hardening flags of dpkg-buildflags" ON)

# Sanitizer and fuzzing builds are never shipped, and the fortified calls
# would only get in the way of their own checks.
if(NOT QUILTMERE_HARDEN OR QUILTMERE_SANITIZE OR QUILTMERE_FUZZ)
  return()
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(WARNING "dpkg-buildflags not found (package dpkg-dev): building without hardening")
  return()
endif()

function(quiltmere_hardening_flags kind out)
  foreach(setting +all -all)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=${setting}
              ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags${setting} UNIX_COMMAND "${flags}")
  endforeach()
  set(hardening ${flags+all})
  if(flags-all)
    list(REMOVE_ITEM hardening ${flags-all})
  endif()
  set(${out} ${hardening} PARENT_SCOPE)
endfunction()

quiltmere_hardening_flags(CPPFLAGS hardening_cppflags)
quiltmere_hardening_flags(CXXFLAGS hardening_cxxflags)
quiltmere_hardening_flags(LDFLAGS hardening_ldflags)
list(JOIN hardening_cppflags " " shown)
foreach(kind cxxflags ldflags)
  list(JOIN hardening_${kind} " " more)
  string(APPEND shown " ${more}")
endforeach()
message(STATUS "Hardening: ${shown}")

# _FORTIFY_SOURCE needs an optimised build; a Debug build goes without.
foreach(flag IN LISTS hardening_cppflags)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
endforeach()
add_compile_options(${hardening_cxxflags})
add_link_options(${hardening_ldflags})
