# Run by cpack on each package it made: the modes in the .deb's own ar
# headers (debian-binary, control.tar, data.tar) are those of the files cpack
# wrote, which follow the builder's umask. They are set to 0644 in place.
#
# An ar archive is "!<arch>\n" and then, for each member, a 60-byte header
# (the mode as octal text at 40, 8 bytes; the size as decimal text at 48,
# 10 bytes) and the member's data, padded to an even length.
foreach(package ${CPACK_PACKAGE_FILES})
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" total)
  file(READ "${package}" magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${package} is no ar archive")
  endif()
  set(header 8)
  while(header LESS total)
    math(EXPR mode_at "${header} + 40")
    math(EXPR size_at "${header} + 48")
    file(READ "${package}" size OFFSET ${size_at} LIMIT 10)
    string(STRIP "${size}" size)
    execute_process(
      COMMAND sh -c "printf '100644  ' | dd of=\"$1\" bs=1 seek=$2 conv=notrunc status=none" sh "${package}" ${mode_at}
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "cannot set the mode of a member of ${package}")
    endif()
    math(EXPR header "${header} + 60 + ${size} + ${size} % 2")
  endwhile()
endforeach()
