# tekrum_cp932_sources(<target> <files...>)
# The program's texts are written in UTF-8 and held in the binary as Shift-JIS
# (CP932), which is how it draws them. Each of these sources of <target> is
# compiled from a copy that spells its CP932 bytes out, the one rule for every
# compiler: clang knows no execution character set but UTF-8, and g++ stores
# the same bytes from the copy as it would with -fexec-charset=CP932.
function(tekrum_cp932_sources target)
  foreach(src IN LISTS ARGN)
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(root ${PROJECT_SOURCE_DIR} ABSOLUTE)
    file(RELATIVE_PATH rel ${root} ${abs})
    set(copy ${CMAKE_BINARY_DIR}/cp932/${rel})
    tekrum_cp932_source(${abs} ${copy})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${abs})
    # Includes relative to the original's folder still find their files.
    set_source_files_properties(${copy} PROPERTIES INCLUDE_DIRECTORIES ${CMAKE_CURRENT_SOURCE_DIR})
    get_target_property(sources ${target} SOURCES)
    list(TRANSFORM sources REPLACE "^(${CMAKE_CURRENT_SOURCE_DIR}/)?${src}$" ${copy})
    set_property(TARGET ${target} PROPERTY SOURCES ${sources})
  endforeach()
endfunction()

# tekrum_cp932_source(<in> <out>)
# Writes a copy of the UTF-8 source <in> whose non-ASCII characters are the
# octal escapes of their CP932 bytes.
# Octal escapes end after three digits, so a following character never joins
# them, and a CP932 trail byte 0x5C stays an escape, never a backslash that
# would start one. The copy is pure ASCII; a #line keeps the original's name
# and line numbers in diagnostics and debug information.
function(tekrum_cp932_source in out)
  find_program(TEKRUM_ICONV iconv REQUIRED)
  get_filename_component(out_dir ${out} DIRECTORY)
  file(MAKE_DIRECTORY ${out_dir})
  execute_process(COMMAND ${TEKRUM_ICONV} -f UTF-8 -t CP932 ${in}
    OUTPUT_FILE ${out}.cp932 RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "${in}: text without a CP932 form")
  endif()
  file(READ ${out}.cp932 hex HEX)
  file(REMOVE ${out}.cp932)
  string(REGEX MATCHALL ".." bytes "${hex}")
  set(text "#line 1 \"${in}\"\n")
  set(trail FALSE)
  foreach(b IN LISTS bytes)
    math(EXPR v "0x${b}")
    # Lead bytes of double-byte characters: 0x81-0x9F and 0xE0-0xFC.
    if(trail OR v GREATER_EQUAL 128)
      math(EXPR d1 "${v} / 64")
      math(EXPR d2 "(${v} / 8) % 8")
      math(EXPR d3 "${v} % 8")
      string(APPEND text "\\${d1}${d2}${d3}")
      if(NOT trail AND ((v GREATER_EQUAL 129 AND v LESS_EQUAL 159) OR
                        (v GREATER_EQUAL 224 AND v LESS_EQUAL 252)))
        set(trail TRUE)
      else()
        set(trail FALSE)
      endif()
    else()
      string(ASCII ${v} c)
      string(APPEND text "${c}")
    endif()
  endforeach()
  # Rewritten only when it changes, so that configuring again rebuilds nothing.
  if(EXISTS ${out})
    file(READ ${out} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${out} "${text}")
endfunction()
