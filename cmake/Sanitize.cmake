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

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tekrum_add_sanitizer_defaults
  ${CMAKE_SOURCE_DIR})
