# The distribution's build flags, as Debian builds its packages: FORTIFY, the
# stack protector, relro with BIND_NOW (PIE is the compiler's default there).
# They are taken from dpkg-buildflags, so what the package holds is built the
# way Debian's own tools would build it, and DEB_*FLAGS_APPEND and friends work
# as they do for any Debian package.
option(TEKRUM_DISTRIBUTION_FLAGS "Build with the flags dpkg-buildflags gives (hardening=+all)" ON)
find_program(TEKRUM_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT TEKRUM_DISTRIBUTION_FLAGS OR NOT TEKRUM_DPKG_BUILDFLAGS)
  return()
endif()

function(tekrum_buildflags kind out)
  if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
    set(options "$ENV{DEB_BUILD_MAINT_OPTIONS} hardening=+all")
  else()
    set(options "hardening=+all")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${options}"
            ${TEKRUM_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed: ${result}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

tekrum_buildflags(CPPFLAGS tekrum_cppflags)
tekrum_buildflags(CXXFLAGS tekrum_cxxflags)
tekrum_buildflags(LDFLAGS tekrum_ldflags)
add_compile_options(${tekrum_cppflags} ${tekrum_cxxflags})
add_link_options(${tekrum_ldflags})
message(STATUS "Distribution flags: ${tekrum_cppflags} ${tekrum_cxxflags} | ${tekrum_ldflags}")
