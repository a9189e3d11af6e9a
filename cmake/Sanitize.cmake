# The sanitizer configuration (TEKRUM_SANITIZE=ON, clang only): every target of
# the project is built with AddressSanitizer and UndefinedBehaviorSanitizer, and
# undefined behaviour ends the process, so a test that meets it fails. The
# libFuzzer targets in tests/fuzz are built only here.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TEKRUM_SANITIZE needs clang: configure with CXX=clang++")
endif()

set(tekrum_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
add_compile_options(${tekrum_sanitize_flags})
add_link_options(-fsanitize=address,undefined)

# The sanitizers' options. detect_leaks reports memory still held at exit;
# halt_on_error with -fno-sanitize-recover makes undefined behaviour a failure,
# not a message. The leak suppressions name libraries of the system only.
set(TEKRUM_ASAN_OPTIONS "detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1")
set(TEKRUM_UBSAN_OPTIONS "print_stacktrace=1:halt_on_error=1")
set(TEKRUM_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/lsan.supp)
set(TEKRUM_LSAN_OPTIONS "suppressions=${TEKRUM_LSAN_SUPPRESSIONS}:print_suppressions=0")

# Tests, and the programs they start, get them from the environment that CTest
# gives them...
configure_file(${CMAKE_CURRENT_LIST_DIR}/SanitizerEnvironment.cmake.in
  ${CMAKE_BINARY_DIR}/SanitizerEnvironment.cmake @ONLY)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
  ${CMAKE_BINARY_DIR}/SanitizerEnvironment.cmake)
# ...and every program of this build has them built in as its defaults, for
# tests that start a program with an environment of their own making.
file(READ ${TEKRUM_LSAN_SUPPRESSIONS} TEKRUM_LSAN_SUPPRESSION_TEXT)
configure_file(${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp.in
  ${CMAKE_BINARY_DIR}/SanitizerDefaults.cpp @ONLY)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${TEKRUM_LSAN_SUPPRESSIONS})

function(tekrum_add_sanitizer_defaults dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/SanitizerDefaults.cpp)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    tekrum_add_sanitizer_defaults(${subdir})
  endforeach()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Cp932Source.cmake)

# clang knows no execution character set but UTF-8: each source that g++
# compiles with -fexec-charset=CP932 is compiled here from a copy that spells
# its CP932 bytes out (see Cp932Source.cmake). Runs once every directory is
# read, when the sources and their options are known.
function(tekrum_replace_cp932_sources)
  foreach(dir race scene app)
    get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR}/${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(sources ${target} SOURCES)
      if(NOT sources)
        continue()
      endif()
      set(changed FALSE)
      set(new_sources)
      foreach(src IN LISTS sources)
        get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR}/${dir})
        get_source_file_property(options ${abs} DIRECTORY ${CMAKE_SOURCE_DIR}/${dir}
          COMPILE_OPTIONS)
        if(options MATCHES "-fexec-charset=CP932")
          get_filename_component(name ${src} NAME)
          set(copy ${CMAKE_BINARY_DIR}/cp932/${dir}/${name})
          tekrum_cp932_source(${abs} ${copy})
          set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${abs})
          list(FILTER options EXCLUDE REGEX "^-f(exec|input)-charset=")
          set_source_files_properties(${copy} DIRECTORY ${CMAKE_SOURCE_DIR}/${dir}
            PROPERTIES COMPILE_OPTIONS "${options}"
                       INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR}/${dir})
          list(APPEND new_sources ${copy})
          set(changed TRUE)
        else()
          list(APPEND new_sources ${src})
        endif()
      endforeach()
      if(changed)
        set_property(TARGET ${target} PROPERTY SOURCES ${new_sources})
      endif()
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tekrum_replace_cp932_sources)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tekrum_add_sanitizer_defaults
  ${CMAKE_SOURCE_DIR})
