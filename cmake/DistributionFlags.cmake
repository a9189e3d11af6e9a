# The distribution's build flags, as Debian builds its packages: FORTIFY, the
# stack protector, relro with BIND_NOW (PIE is the compiler's default there),
# and no trace of the folders the build ran in. They are taken from
# dpkg-buildflags, so DEB_*FLAGS_APPEND and friends work as they do for any
# Debian package.
#
# Off by default: a plain CMake build keeps the compiler's and the build
# type's flags. scripts/build turns it on, so the cpack package is built this
# way. A packager who gives flags of their own (CXXFLAGS, CPPFLAGS or LDFLAGS
# in the environment, as debhelper does, or CMAKE_CXX_FLAGS) gets exactly
# theirs: nothing is added, so no flag comes twice and none is overridden.
option(TEKRUM_DISTRIBUTION_FLAGS "Build with the flags dpkg-buildflags gives (hardening=+all unless chosen otherwise)" OFF)
if(NOT TEKRUM_DISTRIBUTION_FLAGS)
  return()
endif()

set(tekrum_packager_flags)
foreach(variable CXXFLAGS CPPFLAGS LDFLAGS)
  if(DEFINED ENV{${variable}})
    list(APPEND tekrum_packager_flags "${variable} in the environment")
  endif()
endforeach()
foreach(variable CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS)
  if(NOT "${${variable}}" STREQUAL "")
    list(APPEND tekrum_packager_flags ${variable})
  endif()
endforeach()
if(tekrum_packager_flags)
  list(JOIN tekrum_packager_flags ", " tekrum_packager_flags)
  message(STATUS "Distribution flags: the packager's own (${tekrum_packager_flags}), nothing added")
  return()
endif()

find_program(TEKRUM_DPKG_BUILDFLAGS dpkg-buildflags)

# hardening=+all is this project's choice only where the packager has made
# none: any hardening= word in DEB_BUILD_MAINT_OPTIONS is theirs and stands.
set(tekrum_maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
if(NOT tekrum_maint_options MATCHES "(^|[ \t,])hardening=")
  string(STRIP "${tekrum_maint_options} hardening=+all" tekrum_maint_options)
endif()

function(tekrum_buildflags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${tekrum_maint_options}"
            ${TEKRUM_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed: ${result}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # Optimisation and debug information are the build type's to choose
  # (Debug stays -O0): only the other flags are taken.
  list(FILTER flags EXCLUDE REGEX "^-(O[0-9sgz]?|g[0-9]?)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

set(tekrum_cppflags)
set(tekrum_cxxflags)
set(tekrum_ldflags)
if(TEKRUM_DPKG_BUILDFLAGS)
  tekrum_buildflags(CPPFLAGS tekrum_cppflags)
  tekrum_buildflags(CXXFLAGS tekrum_cxxflags)
  tekrum_buildflags(LDFLAGS tekrum_ldflags)
endif()

# Where the source and the build folder lie must not matter to the program's
# bytes: their paths reach the debug information, __FILE__ and so the
# build-id, which stays in the stripped program. The source is "." (as
# dpkg-buildflags maps it), the build folder "build" wherever it is; GCC tries
# the last map first, so a build folder inside the source maps the same way
# as one outside it.
set(tekrum_source_map "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
list(REMOVE_ITEM tekrum_cxxflags "${tekrum_source_map}")
list(APPEND tekrum_cxxflags "${tekrum_source_map}" "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")

add_compile_options(${tekrum_cppflags} ${tekrum_cxxflags})
add_link_options(${tekrum_ldflags})
message(STATUS "Distribution flags (${tekrum_maint_options}): ${tekrum_cppflags} ${tekrum_cxxflags} | ${tekrum_ldflags}")
