# Installs the build into PREFIX from scratch, so that a file left there by an
# older build cannot hide one the rules no longer install.
#
# cmake --install records what it copied in the build's install_manifest.txt,
# which is what a user uninstalls by; the test's own install must not replace
# the record of the user's.
set(manifest "${BUILD}/install_manifest.txt")
set(saved "${BUILD}/install_manifest.txt.user")
if(EXISTS "${manifest}")
  file(RENAME "${manifest}" "${saved}")
endif()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result)

file(REMOVE "${manifest}")
if(EXISTS "${saved}")
  file(RENAME "${saved}" "${manifest}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
